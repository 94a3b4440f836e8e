// The client view and the case view on real widgets over small master files: where they
// open, what they give back, their orders and incremental search, the search by criteria
// with its messages and navigator, showing the found records alone, and the commands of
// the maintenance design that stay disabled.
#include "ViewsTestSupport.h"

#include "data/QVWDatModU.h"
#include "views/CaseGridU.h"
#include "views/ClientGridU.h"
#include "views/FilterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

// There are five clients, whose codes sort as ACME, JONES, JONESX, MERID, ZEN. JONES and JONESX
// are both in Boston, and ZEN alone is in Chicago. Of the five cases, JONES 3 has status1 'X', and
// ACME 1 and ZEN 7 carry alternate ids.
class GridViewsTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        HostFiles f;
        f.client({"ACME", "Acme Manufacturing, Inc.", "", '6', "Denver", "CO 80202"});
        f.client({"JONES", "Jones", "Robert", '0', "Boston", "MA 02110"});
        f.client({"JONESX", "Jonesworth", "Ann", 'B', "Boston", "MA 02111"});
        f.client({"MERID", "Meridian Health Systems", "", '7', "Evanston", "IL 60201"});
        f.client({"ZEN", "Zenith", "Anna", '0', "Chicago", "IL 60601"});
        f.matter({.client = "ACME", .suffix = "1", .description = "Acme patent", .altId = "ACME-LIT"});
        f.matter({.client = "JONES", .suffix = "1", .description = "Jones v. Northside"});
        f.matter({.client = "JONES", .suffix = "12", .description = "Jones estate plan"});
        f.matter({.client = "JONES", .suffix = "3", .description = "Jones farm lease", .status1 = 'X'});
        f.matter({.client = "ZEN", .suffix = "7", .description = "Zenith estate", .altId = "Z-EST"});
        f.write(master, {"YClient.LF", "YCase.LF"});
    }

    void TearDown() override
    {
        // The data module is closed first, then no window may be left visible.
        dm.closeAll();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        QvwTest::TearDown();
    }

    // Ten rows fit (the windows are not shown, so their grids have no height of their own).
    static void fit(BrowseViewForm& v) { v.browseWindow().setPageSize(10); }

    // Returns the trimmed client code of the current record, or an empty string when there is
    // none.
    static QString code(const BrowseViewForm& v)
    {
        return v.currentRecord() ? layout::fieldTrimmed(v.currentRecord()->bytes(), layout::YClient::Code) : QString();
    }
    // Returns the client/suffix of the current case, such as JONES/12, or an empty string when
    // there is none.
    static QString caseOf(const BrowseViewForm& v)
    {
        if (!v.currentRecord())
            return {};
        const QByteArray& r = v.currentRecord()->bytes();
        return layout::fieldTrimmed(r, layout::YCase::ClientCode) + QLatin1Char('/') +
               layout::fieldTrimmed(r, layout::YCase::CaseSuffix);
    }
    // The clients the grid shows, by code.
    static QStringList shownCodes(const BrowseViewForm& v)
    {
        QStringList out;
        // browseWindow() is reached through a const_cast, because this helper takes the view by
        // const reference.
        for (const TableRecord& r : const_cast<BrowseViewForm&>(v).browseWindow().rows())
            out << layout::fieldTrimmed(r.bytes(), layout::YClient::Code);
        return out;
    }

    // The filter dialog answered with `values` (field name, value) and OK, or cancelled
    // when there are none left; counts how often it was shown.
    std::function<int(QDialog&)> answers(std::vector<std::vector<std::pair<const char*, const char*>>> runs)
    {
        // runs is copied into the lambda. filterShown is a fixture member that is never reset, so
        // the index into runs counts every showing since the test began, including earlier
        // searches.
        return [this, runs](QDialog& d) {
            auto* dialog = qobject_cast<FilterDialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            const std::size_t run = static_cast<std::size_t>(filterShown++);
            // A dialog that is not a FilterDialog, or a showing beyond the scripted runs, is
            // cancelled.
            if (!dialog || run >= runs.size())
                return int(QDialog::Rejected);
            for (const auto& [name, value] : runs[run])
                EXPECT_TRUE(dialog->setValue(QLatin1String(name), QLatin1String(value))) << name;
            return int(QDialog::Accepted);
        };
    }

    // The data module whose tables the views open and close; TearDown closes all of them.
    TDM dm;
    QString master;
    int filterShown = 0;
};

} // namespace

TEST_F(GridViewsTest, ClientViewOpensOnThePassedCodeAndGivesTheChosenOneBack)
{
    {
        TClientGridF view(dm);
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Quorvel Client Grid View"));
        // In the code order, mer is searched for as upper case and lands on MERID.
        view.start(master, QStringLiteral("mer"));
        fit(view);
        EXPECT_EQ(code(view), QStringLiteral("MERID"));
        EXPECT_EQ(view.indexName(), QStringLiteral("1"));
        // Cancelling returns the code that was passed, unchanged.
        view.reject(); // the close box
        EXPECT_EQ(view.resultClientCode(), QStringLiteral("mer")) << "what was passed in comes back";
    }
    {
        TClientGridF view(dm);
        view.start(master, QString());
        fit(view);
        EXPECT_EQ(code(view), QStringLiteral("ACME")) << "no code: the first client";
        // One row down from ACME is JONES, which OK returns.
        view.Grid->keyMove(Qt::Key_Down);
        view.OKBitBtnClick();
        EXPECT_EQ(view.resultClientCode(), QStringLiteral("JONES"));
    }
    // Both views have been destroyed at this point.
    EXPECT_FALSE(dm.Client.active()) << "the view closes its table";
}

TEST_F(GridViewsTest, ClientViewSortsByNameSearchingAsTypedAndByCodeInUpperCase)
{
    TClientGridF view(dm);
    view.start(master, QStringLiteral("ZEN"));
    fit(view);
    // The name column switches to index 3, where searches keep their case.
    view.GridTitleClick(1); // "Name"
    EXPECT_EQ(view.indexName(), QStringLiteral("3"));
    EXPECT_TRUE(view.SortByName->isChecked());
    EXPECT_FALSE(view.upperCaseSearch());
    EXPECT_EQ(code(view), QStringLiteral("ZEN")) << "the current client stays current";
    // Jonesw matches Jonesworth, client JONESX.
    view.SearchEditChange(QStringLiteral("Jonesw"));
    EXPECT_EQ(code(view), QStringLiteral("JONESX"));
    view.SearchEditChange(QStringLiteral("jonesw"));
    EXPECT_EQ(code(view), QStringLiteral("JONESX")) << "lower case sorts after every capital: nothing at or after it";

    // Back on the code column, index 1 is used and searches are upper-cased, so ac finds ACME.
    view.GridTitleClick(0); // "Code"
    EXPECT_EQ(view.indexName(), QStringLiteral("1"));
    EXPECT_TRUE(view.upperCaseSearch());
    view.SearchEditChange(QStringLiteral("ac"));
    EXPECT_EQ(code(view), QStringLiteral("ACME"));
    // SortByClick(true) returns to the name order.
    view.SortByClick(true);
    EXPECT_EQ(view.indexName(), QStringLiteral("3"));
    view.reject();
}

TEST_F(GridViewsTest, SearchSelectsTheHitsAndTheNavigatorStepsThroughThem)
{
    TClientGridF view(dm);
    // One scripted search, city boston, which matches both Boston clients.
    view.setModalRunner(answers({{{"City", "boston"}}}));
    view.start(master, QStringLiteral("ZEN"));
    fit(view);
    EXPECT_TRUE(view.Navigator->isHidden()) << "hidden until a search selected records";
    // The view starts on ZEN and moves to the first selected record.
    view.SearchBitBtnClick();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("2 records found that match your criteria.\r\r"
                                                  "Use the red scrolling arrows to move from one selected record to another"));
    EXPECT_EQ(view.selection().count(), 2);
    EXPECT_FALSE(view.Navigator->isHidden());
    EXPECT_EQ(code(view), QStringLiteral("JONES")) << "the first selected record";
    EXPECT_EQ(shownCodes(view).size(), 5) << "the filter is removed: every client is shown";
    // At the first selected record, First and Prior are greyed and Next is enabled.
    EXPECT_FALSE(view.NavFirst->isEnabled());
    EXPECT_FALSE(view.NavPrior->isEnabled());
    EXPECT_TRUE(view.NavNext->isEnabled());
    view.NavigatorClick(BrowseViewForm::NavButton::Next);
    // Next moves to JONESX, the last selected record.
    EXPECT_EQ(code(view), QStringLiteral("JONESX"));
    EXPECT_FALSE(view.NavNext->isEnabled()) << "at the end of the selection";
    EXPECT_FALSE(view.NavLast->isEnabled());
    view.NavigatorClick(BrowseViewForm::NavButton::Last);
    EXPECT_EQ(code(view), QStringLiteral("JONESX")) << "a greyed button does nothing";
    // End moves to ZEN, which lies beyond the selection.
    view.Grid->keyMove(Qt::Key_End);
    view.NavigatorClick(BrowseViewForm::NavButton::Prior);
    EXPECT_EQ(code(view), QStringLiteral("JONESX")) << "prior from ZEN: the nearest selected record before it";
    view.NavigatorClick(BrowseViewForm::NavButton::First);
    EXPECT_EQ(code(view), QStringLiteral("JONES"));

    // Selecting by hand in the client view hides the navigator.
    view.Grid->clickRow(0, true);
    EXPECT_TRUE(view.Navigator->isHidden());
    view.UnselectAllBitBtnClick();
    EXPECT_EQ(view.selection().count(), 0);
    view.reject();
}

TEST_F(GridViewsTest, OnlyFoundRecordsAreShownUntilShowAll)
{
    TClientGridF view(dm);
    // Searching for client code jones finds JONES and JONESX.
    view.setModalRunner(answers({{{"Client Code", "jones"}}}));
    view.start(master, QString());
    fit(view);
    // With only found records shown, a search that has hits shows no message.
    view.OnlyFoundCheckBox->setChecked(true);
    view.SearchBitBtnClick();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(shownCodes(view), (QStringList{QStringLiteral("JONES"), QStringLiteral("JONESX")}));
    EXPECT_TRUE(view.showingFoundOnly());
    EXPECT_TRUE(view.ShowAllBitBtn->isEnabled());
    EXPECT_FALSE(view.Navigator->isHidden());
    view.Grid->keyMove(Qt::Key_Down);
    EXPECT_EQ(code(view), QStringLiteral("JONESX"));

    // Show all brings back all five clients and disables its own button again.
    view.ShowAllBitBtnClick();
    EXPECT_FALSE(view.showingFoundOnly());
    EXPECT_FALSE(view.ShowAllBitBtn->isEnabled());
    EXPECT_EQ(code(view), QStringLiteral("JONESX")) << "the current record stays";
    EXPECT_EQ(shownCodes(view).size(), 5);
    view.reject();
}

TEST_F(GridViewsTest, NoHitsAsksToSearchAgainAndResetsTheView)
{
    TClientGridF view(dm);
    // Two scripted runs: Paris finds nothing, then Chicago finds ZEN.
    view.setModalRunner(answers({{{"City", "Paris"}}, {{"City", "Chicago"}}}));
    view.start(master, QStringLiteral("JONES"));
    fit(view);
    view.GridTitleClick(1);
    // The Yes answer to the no-hits prompt makes the view show the dialog again.
    prompts.answer(BtnYes);
    view.SearchBitBtnClick();
    ASSERT_GE(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("No records found that match your criteria.\rSearch again?"));
    EXPECT_EQ(prompts.shown()[0].buttons, kYesNo);
    EXPECT_EQ(filterShown, 2) << "Yes shows the dialog again";
    EXPECT_EQ(view.selection().count(), 1);
    EXPECT_EQ(code(view), QStringLiteral("ZEN"));
    EXPECT_EQ(view.indexName(), QStringLiteral("1")) << "the order was reset";

    // With only the found records shown, the client view just says so.
    prompts.clear();
    // filterShown is already 2, so the first two entries are never read and this search gets the
    // third, Paris.
    view.setModalRunner(answers({{}, {}, {{"City", "Paris"}}}));
    view.OnlyFoundCheckBox->setChecked(true);
    view.SearchBitBtnClick();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No records found that match your criteria."));
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(code(view), QStringLiteral("ACME")) << "back at the first record";
    EXPECT_FALSE(view.showingFoundOnly());
    view.reject();
}

TEST_F(GridViewsTest, MaintenanceCommandsAreDisabledAndTitlesFollowTheFocus)
{
    TClientGridF view(dm);
    view.start(master, QString());
    fit(view);
    // Disabled and drawn so: the teal of the working buttons is not their disabled colour.
    const QColor teal = view.OKBitBtn->palette().color(QPalette::Active, QPalette::ButtonText);
    // These four buttons stay disabled in this view, and their disabled text colour must differ
    // from the teal used by enabled buttons.
    for (QPushButton* b : {view.SaveToScanBitBtn, view.ReplaceBitBtn, view.FinishedBitBtn, view.ShowAllBitBtn}) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), teal) << b->text().toStdString();
    }
    // The titles are drawn in the grid's font, whose lines the title row is made for.
    EXPECT_TRUE(view.Grid->view()->horizontalHeader()->styleSheet().contains(
        QStringLiteral("%1pt").arg(view.Grid->view()->font().pointSizeF())));
    EXPECT_EQ(view.SearchBitBtn->toolTip(), QStringLiteral("Find cases that meet the criteria you specify"));
    // The title row is white while the grid lacks focus and yellow while it has focus.
    EXPECT_EQ(view.Grid->titleColour(), QColor(Qt::white));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(view.Grid->view(), &in);
    EXPECT_EQ(view.Grid->titleColour(), QColor(Qt::yellow));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view.Grid->view(), &out);
    EXPECT_EQ(view.Grid->titleColour(), QColor(Qt::white));
    view.reject();
}

TEST_F(GridViewsTest, CaseViewOpensOnClientAndRightAlignedSuffix)
{
    TCaseGridF view(dm);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Quorvel Case Search and Replace"));
    EXPECT_EQ(view.FinishedBitBtn->text(), QStringLiteral("&Cancel"));
    // The suffix is passed right-aligned in seven characters. false means closed cases are not
    // hidden.
    view.start(master, QStringLiteral("JONES"), QStringLiteral("     12"), false);
    fit(view);
    EXPECT_EQ(caseOf(view), QStringLiteral("JONES/12"));
    EXPECT_EQ(view.indexName(), QStringLiteral("1"));
    view.reject();
    EXPECT_EQ(view.resultClientCode(), QStringLiteral("JONES"));
    EXPECT_EQ(view.resultCaseSuffix(), QStringLiteral("     12")) << "the suffix as passed, right-aligned";

    TCaseGridF other(dm);
    // An empty suffix opens on the client's only case, ZEN/7.
    other.start(master, QStringLiteral("ZEN"), QString(), false);
    fit(other);
    EXPECT_EQ(caseOf(other), QStringLiteral("ZEN/7")) << "the client alone";
    // Home moves to the first case in the order, ACME/1, whose suffix comes back padded to seven
    // characters.
    other.Grid->keyMove(Qt::Key_Home);
    other.OKBitBtnClick();
    EXPECT_EQ(other.resultClientCode(), QStringLiteral("ACME"));
    EXPECT_EQ(other.resultCaseSuffix(), QStringLiteral("      1"));
}

TEST_F(GridViewsTest, CaseViewBudgetColumnHoldsBudgetsInTheMillions)
{
    TCaseGridF view(dm);
    view.start(master, QStringLiteral("JONES"), QString(), false);
    fit(view);
    QTableView* grid = view.Grid->view();
    // Column 9 is identified as the fee budget column by the first eight characters of its header.
    const int budget = 9;
    ASSERT_EQ(grid->model()->headerData(budget, Qt::Horizontal).toString().left(8), QStringLiteral("Fee Budg"));
    const QFontMetrics fm(grid->font());
    // The column must fit each figure, up to 1500000.00, plus 8 pixels in the grid's font.
    for (const char* figure : {"150000.00", "1500000.00"})
        EXPECT_GE(grid->columnWidth(budget), fm.horizontalAdvance(QLatin1String(figure)) + 8) << figure;
}

TEST_F(GridViewsTest, CaseViewOrders)
{
    TCaseGridF view(dm);
    view.start(master, QStringLiteral("JONES"), QStringLiteral("      1"), false);
    fit(view);
    struct Row {
        QRadioButton* TCaseGridF::*button;
        bool rightJustify;
        const char* index;
    };
    // Client/case gives index 4, or 1 when right-justified. Suffix gives 5, or 6 when
    // right-justified. Alternate id gives 3 either way.
    const Row rows[] = {
        {&TCaseGridF::SortByClientCase, false, "4"}, {&TCaseGridF::SortByClientCase, true, "1"},
        {&TCaseGridF::SortBySuffix, false, "5"},     {&TCaseGridF::SortBySuffix, true, "6"},
        {&TCaseGridF::SortByAltId, false, "3"},      {&TCaseGridF::SortByAltId, true, "3"},
    };
    for (const Row& r : rows) {
        (view.*r.button)->setChecked(true);
        view.RightJustifyCheckBox->setChecked(r.rightJustify);
        view.SortChanged();
        EXPECT_EQ(view.indexName(), QLatin1String(r.index)) << r.index;
        EXPECT_EQ(caseOf(view), QStringLiteral("JONES/1")) << "the current case stays current";
    }
    // The last order set is alternate id, where z- is upper-cased to Z- and matches ZEN 7's Z-EST.
    view.SearchEditChange(QStringLiteral("z-"));
    EXPECT_EQ(caseOf(view), QStringLiteral("ZEN/7")) << "upper case along the alternate identifier";
    view.reject();
}

TEST_F(GridViewsTest, HideClosedCasesLeavesThemOut)
{
    TCaseGridF view(dm);
    // true hides closed cases, so JONES 3, with status1 'X', is left out.
    view.start(master, QStringLiteral("JONES"), QString(), true);
    fit(view);
    QStringList shown;
    for (const TableRecord& r : view.browseWindow().rows())
        shown << layout::fieldTrimmed(r.bytes(), layout::YCase::ClientCode) + QLatin1Char('/') +
                     layout::fieldTrimmed(r.bytes(), layout::YCase::CaseSuffix);
    EXPECT_FALSE(shown.contains(QStringLiteral("JONES/3")));
    EXPECT_TRUE(shown.contains(QStringLiteral("JONES/12")));
    view.reject();

    TCaseGridF all(dm);
    // Without hiding, the view can open directly on the closed case.
    all.start(master, QStringLiteral("JONES"), QStringLiteral("      3"), false);
    fit(all);
    EXPECT_EQ(caseOf(all), QStringLiteral("JONES/3"));
    all.reject();
}
