// The accounts receivable grid on real widgets: reset and layout, the switches that
// toggle it, the figures written when it is shown, the colours it is drawn in, and the
// messages of a billing file that is missing.
#include "ViewsTestSupport.h"

#include "data/QVWDatModU.h"
#include "views/ReceivablesPanel.h"

#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

// Bill dates are set relative to this day, so invoice 1 is 10 days old and lands in "< 30 days",
// and invoice 2 is 200 days old and lands in ">120 days".
const QDate kToday(2026, 3, 2);
// This is the default highlight. CellColours expects row 0 and column 0 of row 3 to take whatever
// highlight the callback returns.
const QColor kPaleYellow(0xFF, 0xFF, 0xD9);

class ReceivablesPanelTest : public qvw::test::QvwTest {
protected:
    // Every test starts after LayoutARGrid and ResetARGrid(true). bill.lf holds one JONES bill for
    // case "1" of 123456 hundredths and one for case "2" of 50000 hundredths.
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        HostFiles f;
        // Amounts are in hundredths: 123456 appears in the grid as "1,234.56".
        f.bill({"JONES", "1", 'B', kToday.addDays(-10), "00000001", 123456, 0, 0, 'B'});
        f.bill({"JONES", "2", 'B', kToday.addDays(-200), "00000002", 50000, 0, 0, 'B'});
        f.write(master, {"bill.lf"});
        parent.resize(700, 200);
        grid = new QTableWidget(&parent);
        // The grid is 640 wide, but the layout test works from the viewport width, not from this
        // number.
        grid->setGeometry(8, 8, 640, 68);
        on = new QRadioButton(QStringLiteral("On"), &parent);
        off = new QRadioButton(QStringLiteral("Off"), &parent);
        batchList = new QWidget(&parent);
        ReceivablesPanel::Sources s;
        // Each source reads a fixture field when the panel calls it. A test can therefore change
        // client, caseSuffix, master, autoShow, larger or highlight after construction, and the
        // panel sees the new value.
        s.currentCase = [this](QString& c, QString& k) {
            c = client;
            k = caseSuffix;
        };
        s.masterDir = [this] { return master; };
        s.autoShow = [this] { return autoShow; };
        s.highlightColour = [this] { return highlight; };
        s.largerScreen = [this] { return larger; };
        s.today = [] { return kToday; };
        // The four widgets belong to parent. TearDown drops the panel before the data tables are
        // closed.
        panel = std::make_unique<ReceivablesPanel>(ReceivablesPanel::Parts{grid, on, off, batchList}, dm, s);
        panel->LayoutARGrid();
        panel->ResetARGrid(true);
    }
    void TearDown() override
    {
        panel.reset();
        dm.closeAll();
        QvwTest::TearDown();
    }

    // Reads column 0, which holds the caption, then the five age buckets, then the total in column
    // 6. Each cell must already hold an item, as it does after a reset.
    QStringList rowTexts(int row) const
    {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << grid->item(row, c)->text();
        return out;
    }

    QWidget parent;
    QTableWidget* grid = nullptr;
    QRadioButton* on = nullptr;
    QRadioButton* off = nullptr;
    QWidget* batchList = nullptr;
    TDM dm;
    std::unique_ptr<ReceivablesPanel> panel;
    QString master;
    QString client = QStringLiteral("JONES");
    QString caseSuffix = QStringLiteral("1");
    bool autoShow = false;
    bool larger = false;
    QColor highlight = kPaleYellow;
};

} // namespace

// After a reset, row 0 holds the bucket captions and row 1 holds zeros. The grid is hidden, the
// batch list is shown, and both switches are disabled and unchecked.
TEST_F(ReceivablesPanelTest, ResetShowsCaptionsAndZerosWithTheSwitchesOff)
{
    EXPECT_EQ(rowTexts(0), (QStringList{QString(), QStringLiteral("< 30 days"), QStringLiteral("31 - 60"),
                                        QStringLiteral("61 - 90"), QStringLiteral("91 - 120"), QStringLiteral(">120 days"),
                                        QStringLiteral("Total A/R")}));
    EXPECT_EQ(rowTexts(1), (QStringList{QStringLiteral("Current Case"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                        QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                        QStringLiteral("0.00")}));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Total for Client"));
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(batchList->isHidden());
    for (QRadioButton* b : {on, off}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    // Disabled switches do nothing.
    panel->AROnClick();
    EXPECT_TRUE(grid->isHidden());
}

// Row 1 is case "1" alone. Row 2 is the whole client, so it adds case "2"'s 500.00 under ">120
// days", and the total is 1,234.56 + 500.00 = 1,734.56.
TEST_F(ReceivablesPanelTest, AFoundCaseEnablesTheSwitchesAndEitherOneToggles)
{
    panel->caseFound();
    EXPECT_TRUE(on->isEnabled() && off->isEnabled());
    EXPECT_TRUE(off->isChecked());
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(batchList->isHidden());

    off->click(); // either switch: hidden, so computed and shown
    EXPECT_FALSE(grid->isHidden());
    EXPECT_TRUE(batchList->isHidden());
    EXPECT_EQ(rowTexts(1).mid(1), (QStringList{QStringLiteral("1,234.56"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                               QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("1,234.56")}));
    EXPECT_EQ(rowTexts(2).mid(1), (QStringList{QStringLiteral("1,234.56"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                               QStringLiteral("0.00"), QStringLiteral("500.00"), QStringLiteral("1,734.56")}));
    on->click(); // shown: hidden again, the batch list back
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(batchList->isHidden());
    EXPECT_TRUE(prompts.shown().empty());
}

// With the option on, caseFound checks "On" and shows computed figures without a click.
TEST_F(ReceivablesPanelTest, AutomaticallyShownWhenTheOptionIsOn)
{
    autoShow = true;
    panel->caseFound();
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("1,234.56"));
    // Another case reset the grid; the next one found is computed afresh.
    panel->ResetARGrid(true);
    caseSuffix = QStringLiteral("2");
    // After the reset, case "2" is computed afresh: 500.00 in column 5 and nothing in the first
    // bucket, so no figures carry over from case "1".
    panel->caseFound();
    EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("500.00"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("0.00"));
}

// master points at a path that does not exist, yet no prompt appears and the zeros remain, so an
// empty suffix never opens the billing file.
TEST_F(ReceivablesPanelTest, WithoutACaseSuffixTheGridShowsZerosAndReadsNothing)
{
    panel->caseFound();
    caseSuffix = QString();
    master = env->file(QStringLiteral("nowhere"));
    off->click();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(grid->item(2, 6)->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(prompts.shown().empty());
}

// An existing but empty master directory produces exactly one error prompt. The grid is still
// shown, with the reset zeros.
TEST_F(ReceivablesPanelTest, AMissingBillingFileIsReportedAndTheZerosStay)
{
    panel->caseFound();
    master = env->mkdir(QStringLiteral("empty"));
    off->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Bill.lf could not be located in ")));
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("0.00"));
}

TEST_F(ReceivablesPanelTest, LayoutSharesTheWidthAndCaptionsFollowTheScreen)
{
    const int width = grid->viewport()->width();
    // With a viewport width w, each of the six figure columns gets (w - w/6)/6. For w = 636 that
    // is (636 - 106)/6 = 88. Column 0 takes the rest less 7, here 636 - 528 - 7 = 101.
    const int other = (width - width / 6) / 6;
    EXPECT_EQ(grid->columnWidth(1), other);
    EXPECT_EQ(grid->columnWidth(6), other);
    EXPECT_EQ(grid->columnWidth(0), width - 6 * other - 7);
    // Only a new layout picks up the larger-screen setting, which pads the row captions with two
    // trailing spaces.
    larger = true;
    panel->LayoutARGrid();
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Current Case  "));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Total for Client  "));
    EXPECT_EQ(ReceivablesPanel::columnCaption(3), QStringLiteral("61 - 90"));
}

// The highlight callback is read on every call, so each row of the table can set its own
// highlight. With the silver highlight, row 1 column 0 follows the highlight instead of
// (0xEB,0xEB,0xEB), and row 2 column 4 is white.
TEST_F(ReceivablesPanelTest, CellColours)
{
    struct Row {
        QColor highlight;
        int row;
        int column;
        QColor colour;
    };
    const QColor silver(0xC0, 0xC0, 0xC0);
    const Row rows[] = {
        {kPaleYellow, 0, 3, kPaleYellow},          {kPaleYellow, 3, 0, kPaleYellow},
        {kPaleYellow, 1, 0, QColor(0xEB, 0xEB, 0xEB)}, {kPaleYellow, 1, 1, QColor(128, 200, 215)},
        {kPaleYellow, 2, 6, QColor(128, 200, 85)}, {silver, 1, 0, silver},
        {silver, 2, 4, QColor(Qt::white)},         {silver, 0, 2, silver},
    };
    for (const Row& r : rows) {
        highlight = r.highlight;
        EXPECT_EQ(panel->cellBackground(r.row, r.column), r.colour) << r.row << "," << r.column;
    }
}
