// The phase and fee budget windows on real widgets: what RefreshPhaseAndBudget shows for
// hours and dollars, negative remainders in red, the delinquency mark, hiding, the
// statistics of every phase, placement, and a fee file that cannot be read.
#include "ViewsTestSupport.h"

#include "data/BFilesU2.h"
#include "views/AllPhasU.h"
#include "views/BudgetPanels.h"
#include "views/BudgetStats.h"
#include "views/CaBudgU.h"
#include "views/PhaseU.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

// Each test starts with one case, JONES 1. Its phase L1 is limited to 10 hours and its phase L3 to
// 500 dollars. The fees are 12.50 hours and 2500.00 for L1 in the history file, and 1.00 hour and
// 300.00 for L3 in the current file. YTable.LF gives each code a fee-group description.
class BudgetPanelsTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        HostFiles f;
        f.phase("JONES", "1", "L1", "10", "0");
        f.phase("JONES", "1", "L3", "0", "500");
        f.fee("HFee.lf", "JONES", "1", 'F', "L1", 1250, 250000);
        f.fee("Fee.lf", "JONES", "1", 'F', "L3", 100, 30000);
        f.code('G', 'F', "L1", "Case assessment");
        f.code('G', 'F', "L3", "Trial");
        f.write(master, {"BPhases.lf", "Fee.lf", "HFee.lf", "YTable.LF"});

        BudgetSources s;
        s.masterDir = [this] { return master; };
        // The case lookup ignores the suffix and knows only JONES. It answers with a record that
        // carries just the fee budget, read from budgetCents at each call, so a test can change
        // the budget before refreshing. Any other client has no case.
        s.findCase = [this](const QString& client, const QString&, QByteArray& record) {
            if (client.trimmed() != QLatin1String("JONES"))
                return false;
            RecordBuilder b(layout::YCase::file);
            b.packed(layout::YCase::FeeBudget, budgetCents);
            record = QByteArray::fromStdString(b.record());
            return true;
        };
        stats = std::make_unique<BudgetStats>(s);
        BudgetPanels::Sources p;
        p.entry = [this] { return entry; };
        p.delinquentShown = [this] { return delinquent; };
        p.mainFrame = [] { return QRect(100, 50, 800, 600); };
        p.caseSuffixField = [] { return QRect(316, 160, 80, 22); };
        p.clientNameField = [] { return QRect(92, 160, 220, 22); };
        p.dateField = [] { return QRect(266, 116, 80, 22); };
        // No dialog is really shown. Each modal run is counted, handed to onAllPhases when a test
        // has set one, and reported as accepted.
        p.runModal = [this](QDialog& d) {
            ++modalRuns;
            if (onAllPhases)
                onAllPhases(static_cast<TAllPhasF&>(d));
            return int(QDialog::Accepted);
        };
        // The three windows are members declared before stats and panels, so C++ destroys them
        // after both. TearDown still resets panels itself, after hiding the windows.
        panels = std::make_unique<BudgetPanels>(phase, budget, allPhases, *stats, p);
    }
    void TearDown() override
    {
        panels->HidePhaseAndBudget();
        panels.reset();
        stats->closePhaseFile();
        CloseAllRecordFiles();
        // Every test must leave all top-level windows hidden; a window still showing fails the
        // test here and is named by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        QvwTest::TearDown();
    }

    // The label's WindowText colour, which the tests compare against red for a negative remainder
    // and black otherwise.
    static QColor textColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

    QString master;
    // Rounded to whole dollars this is shown as 3001.00.
    std::int64_t budgetCents = 300050; // 3,000.50
    BudgetPanels::EntryValues entry{QStringLiteral("JONES"), QStringLiteral("1"), QStringLiteral("L1")};
    bool delinquent = false;
    int modalRuns = 0;
    std::function<void(TAllPhasF&)> onAllPhases;
    TPhaseF phase;
    TCaBudgF budget;
    TAllPhasF allPhases;
    std::unique_ptr<BudgetStats> stats;
    std::unique_ptr<BudgetPanels> panels;
};

} // namespace

TEST_F(BudgetPanelsTest, PhaseInHoursOverItsLimitAndTheFeeBudget)
{
    delinquent = true;
    // For hours, HFee.lf holds 12.50 of L1 against a limit of 10.00, so 10.00 - 12.50 leaves -2.50
    // in red. For dollars, 2500.00 + 300.00 = 2800.00 is used against the budget of 3000.50, which
    // is rounded to 3001 and leaves 201.00.
    panels->RefreshPhaseAndBudget();
    ASSERT_TRUE(phase.isVisible());
    EXPECT_EQ(phase.windowTitle(), QStringLiteral("Budget Phase Statistics"));
    EXPECT_EQ(phase.LabelUsedCaption->text(), QStringLiteral("Total hours used:"));
    EXPECT_EQ(phase.LabelLeftCaption->text(), QStringLiteral("Hours remaining:"));
    EXPECT_EQ(phase.LabelHoursUsed->text(), QStringLiteral("12.50"));
    EXPECT_EQ(phase.LabelPhaseLimit->text(), QStringLiteral("10.00"));
    EXPECT_EQ(phase.LabelHoursLeft->text(), QStringLiteral("-2.50"));
    EXPECT_EQ(textColour(phase.LabelHoursLeft), QColor(Qt::red));
    // delinquentShown answers true, so the delinquency mark is visible.
    EXPECT_FALSE(phase.LabelDelinquent->isHidden());

    ASSERT_TRUE(budget.isVisible());
    EXPECT_EQ(budget.windowTitle(), QStringLiteral("Fee Budget Statistics"));
    EXPECT_EQ(budget.LabelDollarsUsed->text(), QStringLiteral("2800.00"));
    EXPECT_EQ(budget.LabelFeeBudget->text(), QStringLiteral("3001.00")) << "rounded to whole dollars";
    EXPECT_EQ(budget.LabelDollarsLeft->text(), QStringLiteral("201.00"));
    EXPECT_EQ(textColour(budget.LabelDollarsLeft), QColor(Qt::black));

    panels->HidePhaseAndBudget();
    EXPECT_FALSE(phase.isVisible());
    EXPECT_FALSE(budget.isVisible());
}

TEST_F(BudgetPanelsTest, PhaseInDollarsAndNoPhase)
{
    entry.groupCode = QStringLiteral("L3");
    // L3 has no hours limit, so the phase window switches its captions and figures to dollars:
    // 300.00 used of 500.00, with 200.00 left in black. delinquent is false, so the mark stays
    // hidden.
    panels->RefreshPhaseAndBudget();
    ASSERT_TRUE(phase.isVisible());
    EXPECT_EQ(phase.LabelUsedCaption->text(), QStringLiteral("Total $ used:"));
    EXPECT_EQ(phase.LabelLeftCaption->text(), QStringLiteral("$ remaining:"));
    EXPECT_EQ(phase.LabelHoursUsed->text(), QStringLiteral("300.00"));
    EXPECT_EQ(phase.LabelPhaseLimit->text(), QStringLiteral("500.00"));
    EXPECT_EQ(phase.LabelHoursLeft->text(), QStringLiteral("200.00"));
    EXPECT_EQ(textColour(phase.LabelHoursLeft), QColor(Qt::black));
    EXPECT_TRUE(phase.LabelDelinquent->isHidden());

    // A grouping code that is no phase of the case hides the phase window only; a budget
    // of nothing hides the budget window.
    entry.groupCode = QStringLiteral("L9");
    budgetCents = 0;
    panels->RefreshPhaseAndBudget();
    EXPECT_FALSE(phase.isVisible());
    EXPECT_FALSE(budget.isVisible());
    // Hiding a window because there is no phase or no budget is silent; no message is shown.
    EXPECT_TRUE(prompts.shown().empty());
}

// Placed beside the case field and below the client name the first time, and left where
// the user put them afterwards.
TEST_F(BudgetPanelsTest, PlacedOnceNearTheirFields)
{
    panels->RefreshPhaseAndBudget();
    // x is the main frame's right edge (100 + 800), less the window's width and a 12-pixel margin.
    // y is at least the frame's top plus the case suffix field's top plus 6 pixels.
    EXPECT_EQ(phase.x(), 100 + 800 - phase.width() - 12);
    EXPECT_GE(phase.y(), 50 + 160 + 6);
    // The budget window sits 50 pixels left of the date field, x = 100 + 266 - 50 = 316. It sits
    // 50 pixels below the client name field's bottom, y = 50 + 160 + 22 + 50 = 282.
    EXPECT_EQ(budget.pos(), QPoint(100 + 266 - 50, 50 + 160 + 22 + 50));
    // Moved by hand, the window keeps that position through the next refresh.
    phase.move(5, 5);
    panels->RefreshPhaseAndBudget();
    EXPECT_EQ(phase.pos(), QPoint(5, 5));
}

TEST_F(BudgetPanelsTest, ShowAllListsEveryPhaseWithTotals)
{
    panels->RefreshPhaseAndBudget(); // the last phase found is in hours
    // Row L1 reads a 10.00 limit, 12.50 used and -2.50 left. L3 shows a 0.00 limit because the
    // grid uses hours, as the last phase found did. The totals add 12.50 and 1.00 to get 13.50
    // used, leaving 10.00 - 13.50 = -3.50.
    onAllPhases = [](TAllPhasF& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Complete Budget Phase Stats for JONES - 1"));
        ASSERT_EQ(w.StringGridAllPhases->rowCount(), 2);
        QStringList first;
        for (int c = 0; c < 5; ++c)
            first << w.StringGridAllPhases->item(0, c)->text();
        EXPECT_EQ(first, (QStringList{QStringLiteral("L1"), QStringLiteral("Case assessment"), QStringLiteral("10.00"),
                                      QStringLiteral("12.50"), QStringLiteral("-2.50")}));
        EXPECT_EQ(w.StringGridAllPhases->item(1, 2)->text(), QStringLiteral("0.00"));
        QStringList totals;
        for (int c = 0; c < 5; ++c)
            totals << w.StringGridTotals->item(0, c)->text();
        EXPECT_EQ(totals, (QStringList{QStringLiteral("Totals"), QString(), QStringLiteral("10.00"),
                                       QStringLiteral("13.50"), QStringLiteral("-3.50")}));
        EXPECT_TRUE(IsRecordFileOpen(109)) << "the phase file is open while the window shows";
    };
    // Showing all phases runs the dialog once through runModal. Record file 109 must be open
    // during that run and closed after it.
    emit phase.showAllClicked();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_FALSE(IsRecordFileOpen(109)) << "and closed with it";
}

TEST_F(BudgetPanelsTest, AFeeFileThatCannotBeReadIsReportedAndTheWindowsStayHidden)
{
    panels->RefreshPhaseAndBudget();
    ASSERT_TRUE(phase.isVisible());
    // The phase file is closed first, so the second refresh opens the files afresh and finds
    // HFee.lf gone.
    stats->closePhaseFile();
    QFile::remove(master + QStringLiteral("/HFee.lf"));
    panels->RefreshPhaseAndBudget();
    // Exactly one error prompt names the missing file, and neither window is left showing.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Unable to open HFee.lf.")));
    EXPECT_FALSE(phase.isVisible());
    EXPECT_FALSE(budget.isVisible());
}
