// The batch list grid on real widgets: one, two and three listed transactions with the
// text of every column, the third row only in a grid taller than 66 pixels, the header
// row and colours, the columns of each view, the padded figures, the first-refresh
// repair, refresh failures, and the description pop-up with its two-tick timer.
#include "BatchTestSupport.h"

#include "batch/BatchListGrid.h"
#include "batch/BatchTables.h"
#include "data/ValidationLayouts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::batchlist;
using namespace qvw::test;

namespace {

// Alternate IDs and client names for the calculated fields.
class FakeLookup final : public CaseClientLookup {
public:
    // Builds a blank case record of the file's record length, writes the case suffix
    // right-justified to seven characters and an alternate ID of "ALT-" plus the client, and
    // reports a hit for any input. For client SMITH this gives "ALT-SMITH", the text the view
    // tests expect in the alternate ID column.
    bool findCase(const QString& client, const QString& caseSuffix, QByteArray& record) override
    {
        record = QByteArray(layout::YCase::file.recordLength, ' ');
        layout::setFieldText(record, layout::YCase::CaseSuffix, caseSuffix.rightJustified(7));
        layout::setFieldText(record, layout::YCase::AltID, QStringLiteral("ALT-") + client);
        return true;
    }
    // Reports every client as found, with a blank record whose last name is the client plus "son".
    // SMITH becomes "SMITHson", and the grid shows it as "SMITHson (1)" in the client name column.
    bool findClient(const QString& client, QByteArray& record) override
    {
        record = QByteArray(layout::YClient::file.recordLength, ' ');
        layout::setFieldText(record, layout::YClient::LastName, client + QStringLiteral("son"));
        return true;
    }
};

// Each test gets a fresh 820x200 window holding one grid. The grid sits at x=10 and is 800 pixels
// wide, keeps the height it chose itself, and is tied to the fixture's batch tables before the
// window is shown.
class GridTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(820, 200);
        grid = new BatchListGrid(window.get());
        // Only the width is imposed here. The height is read back from the grid, so any height set
        // by showDataRows later stays the grid's own.
        grid->setGeometry(10, 10, 800, grid->height());
        grid->setBatchTables(tables.get());
        window->show();
    }
    void TearDown() override
    {
        // The grid is a Qt child of the window, so resetting the window deletes the grid as well.
        // The raw grid pointer must not be used after this line.
        window.reset();
        BatchTest::TearDown();
    }

    // A batch of `count` transactions opened as at start-up, the list set up.
    void listBatch(int count, int dataRows = 2)
    {
        // Order matters here. The batch file must exist before the tables open, and showDataRows
        // sets the grid's height before SetUpBatchList fills it. The number of rows listed follows
        // that height.
        makeBatchWith(count);
        openTables();
        grid->showDataRows(dataRows);
        grid->SetUpBatchList(true);
    }

    // Trimming each cell lets rows be compared without the leading spaces that pad the figure
    // columns.
    QStringList rowTexts(int row) const
    {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << grid->cellText(row, c).trimmed();
        return cells;
    }

    // Gives the trimmed texts of the nth transaction made by makeBatchWith, column by column.
    // These are the date, a blank employee, SMITH, case 1, blank alternate ID and client name,
    // Fee, a blank group, 0.00 hours, an amount of 100*n and sequence n. For n=3 the amount is
    // "300.00" and the sequence is "3".
    static QStringList feeRow(int n)
    {
        return {QStringLiteral("3/25/2005"), QString(), QStringLiteral("SMITH"), QStringLiteral("1"),
                QString(), QString(), QStringLiteral("Fee"), QString(), QStringLiteral("0.00"),
                QString::number(100 * n) + QStringLiteral(".00"), QString::number(n)};
    }

    // Mouse events for cells arrive on the viewport, so the click goes to the centre of the row's
    // first cell in viewport coordinates.
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), button, {}, r.center());
    }

    std::unique_ptr<QWidget> window;
    BatchListGrid* grid = nullptr;
};

struct RowsCase {
    const char* name;
    int transactions;
    int dataRows; // rows the grid is tall enough for
    // The number of data rows that should hold transactions. Any row past it must be blank in
    // every column.
    int listed;
};

class ListedRowsTest : public GridTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ListedRowsTest, NewestTransactionOnTop)
{
    const RowsCase& c = GetParam();
    listBatch(c.transactions, c.dataRows);
    // Each row is 16 pixels plus 3 pixels overall. Three rows (header and two data) give
    // 3*16+3=51, and four rows give 4*16+3=67.
    EXPECT_EQ(grid->height(), c.dataRows == 2 ? 51 : 67);
    for (int row = 1; row <= 3; ++row) {
        // Newest first: with five transactions, row 1 holds transaction 5 and row 3 holds
        // transaction 3.
        const int n = c.transactions - row + 1;
        if (row <= c.listed)
            EXPECT_EQ(rowTexts(row), feeRow(n)) << "row " << row;
        else
            EXPECT_EQ(rowTexts(row), QStringList(ColumnCount, QString())) << "row " << row;
    }
    // A normal listing raises no prompt of any kind.
    EXPECT_TRUE(prompts.shown().empty());
}

// A short grid stops at two rows even when three transactions exist. A tall grid shows only the
// three newest of five.
INSTANTIATE_TEST_SUITE_P(Cases, ListedRowsTest,
                         ::testing::Values(RowsCase{"empty", 0, 3, 0}, RowsCase{"one", 1, 3, 1},
                                           RowsCase{"two", 2, 3, 2},
                                           RowsCase{"three_in_a_short_grid", 3, 2, 2},
                                           RowsCase{"three_in_a_tall_grid", 3, 3, 3},
                                           RowsCase{"five_in_a_tall_grid", 5, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, HeaderRowColoursAndShape)
{
    EXPECT_EQ(grid->objectName(), QStringLiteral("BatchListGrid"));
    EXPECT_EQ(grid->columnCount(), ColumnCount);
    // The header row plus three data rows, whatever height the grid is given.
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < ColumnCount; ++c) {
        EXPECT_EQ(grid->cellText(0, c), headerTexts()[c]);
        EXPECT_EQ(grid->item(0, c)->background().color(), QColor(Qt::yellow));
        EXPECT_EQ(grid->item(0, c)->foreground().color(), QColor(0, 0, 128));
        EXPECT_EQ(grid->item(1, c)->background().color(), QColor(Qt::white));
        EXPECT_EQ(grid->item(1, c)->foreground().color(), QColor(Qt::black));
        // Header cells carry no selectable flag, so clicks and selection land only on data rows.
        EXPECT_FALSE(grid->item(0, c)->flags() & Qt::ItemIsSelectable);
    }
    EXPECT_EQ(grid->rowHeight(1), 16);
    // A requested height of 22 yields rows of 23 pixels, one more than asked.
    grid->setRowHeightPixels(22);
    EXPECT_EQ(grid->rowHeight(3), 23);
}

TEST_F(GridTest, FiguresAreRightAlignedWithBlanksAndTrustDebitsNegated)
{
    makeBatch();
    // The fee, 1234.50 with 2.25 hours, is sequence 1. The 25.00 trust debit is sequence 2, so the
    // debit is listed on row 1 and the fee on row 2.
    QByteArray fee = transactionRecord(1, "F", " ", 1234.5);
    layout::setFieldPacked(fee, layout::RemBatch::ActualHours, 2.25);
    insertRecords(trin, {fee, transactionRecord(2, "T", "D", 25.0)});
    openTables();
    grid->SetUpBatchList(true);

    EXPECT_EQ(grid->cellText(1, ColType), QStringLiteral("Trust Debit"));
    // A trust debit shows no hours at all, not "0.00".
    EXPECT_EQ(grid->cellText(1, ColHours), QString());
    EXPECT_EQ(grid->cellText(1, ColAmount).trimmed(), QStringLiteral("-25.00"));
    EXPECT_EQ(grid->cellText(2, ColHours).trimmed(), QStringLiteral("2.25"));
    EXPECT_EQ(grid->cellText(2, ColAmount).trimmed(), QStringLiteral("1234.50"));
    // This is the padding rule. The padded text fits the column, yet one more leading space would
    // pass the column width less 8 pixels, so figures are padded as far as that bound allows.
    const QFontMetrics fm(grid->font());
    for (int col : {ColHours, ColAmount}) {
        const QString text = grid->cellText(2, col);
        EXPECT_TRUE(text.startsWith(QLatin1Char(' '))) << col;
        EXPECT_LE(fm.horizontalAdvance(text), grid->columnWidth(col));
        EXPECT_GT(fm.horizontalAdvance(QLatin1Char(' ') + text), grid->columnWidth(col) - 8);
    }
}

struct ViewCase {
    const char* name;
    DisplayFormat format;
    bool validation;
    std::array<bool, 4> shown; // client, case, alternate ID, client name
};

class GridViewTest : public GridTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GridViewTest, ColumnsOfTheChosenView)
{
    const ViewCase& c = GetParam();
    FakeLookup lookup;
    // The lookup supplies the calculated fields. Validation has to be switched on in both the data
    // module and the grid.
    dm->setLookup(&lookup);
    dm->setValidationOn(c.validation);
    grid->setDisplayFormat(c.format);
    grid->setValidationOn(c.validation);
    listBatch(1);
    // Client, case, alternate ID and client name are four adjacent columns starting at ColClient.
    // A width of zero hides a column.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->columnWidth(ColClient + i) > 0, c.shown[i]) << "column " << ColClient + i;
    // The sequence column holds text, as the refresh test reads it, but it is never given any
    // width.
    EXPECT_EQ(grid->columnWidth(ColSequence), 0);
    // The calculated columns are filled only with validation on. Otherwise they stay empty even
    // though the lookup would answer.
    EXPECT_EQ(grid->cellText(1, ColAltId), c.validation ? QStringLiteral("ALT-SMITH") : QString());
    EXPECT_EQ(grid->cellText(1, ColClientName), c.validation ? QStringLiteral("SMITHson (1)") : QString());
}

// With validation off, the client name view falls back to the client and case columns.
INSTANTIATE_TEST_SUITE_P(Cases, GridViewTest,
                         ::testing::Values(ViewCase{"client_case", DisplayFormat::ClientCase, true, {true, true, false, false}},
                                           ViewCase{"alternate_id", DisplayFormat::AlternateId, true, {false, false, true, false}},
                                           ViewCase{"client_name", DisplayFormat::ClientName, true, {false, false, false, true}},
                                           ViewCase{"validation_off", DisplayFormat::ClientName, false, {true, true, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, FirstRefreshRepairsTheBatch)
{
    makeBatchWith(2);
    QByteArray leftover = transactionRecord(3, "F", " ", 0.0);
    // A trans date of "-1" marks a leftover record that the first refresh must deal with.
    layout::setFieldText(leftover, layout::RemBatch::StringTransDate, QStringLiteral("-1"));
    // The leftover comes first in the file.
    const auto saved = readRecords(trin);
    // The batch file is rebuilt from the blank copy so the leftover comes before the saved
    // transactions. The copy is given owner write permission so records can be inserted into it.
    QFile::remove(trin);
    ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/Trin.rm"), trin));
    QFile::setPermissions(trin, QFile::permissions(trin) | QFileDevice::WriteOwner);
    std::vector<QByteArray> again{leftover};
    for (QByteArray r : saved) {
        // Every saved record is written back with its first four bytes zeroed.
        r.replace(0, 4, QByteArray(4, '\0'));
        again.push_back(r);
    }
    insertRecords(trin, again);
    openTables();
    grid->SetUpBatchList(true);
    // After the first refresh the table holds only sequences 1 and 2, with the newest on row 1.
    // The next number is 4, one past the leftover's 3.
    EXPECT_EQ(sequenceNumbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(grid->cellText(1, ColSequence).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(tables->nextSequenceNumber(), 4);
}

TEST_F(GridTest, ChangingTheViewKeepsTheRowsAndPadsTheFiguresAnew)
{
    FakeLookup lookup;
    dm->setLookup(&lookup);
    dm->setValidationOn(true);
    grid->setValidationOn(true);
    listBatch(2);
    // The amount text is padded for the 800-pixel width. After narrowing the grid to 400 it must
    // come back shorter.
    const QString before = grid->cellText(1, ColAmount);
    grid->setGeometry(10, 10, 400, grid->height());
    grid->setDisplayFormat(DisplayFormat::AlternateId);
    // Passing false re-lays the columns for the new view and width. Row 1 still holds transaction
    // 2 with 200.00.
    grid->SetUpBatchList(false);
    EXPECT_EQ(grid->columnWidth(ColClient), 0);
    EXPECT_GT(grid->columnWidth(ColAltId), 0);
    EXPECT_EQ(grid->cellText(1, ColAltId), QStringLiteral("ALT-SMITH"));
    EXPECT_EQ(grid->cellText(1, ColAmount).trimmed(), QStringLiteral("200.00"));
    EXPECT_LT(grid->cellText(1, ColAmount).size(), before.size());
}

TEST_F(GridTest, TheDateColumnHoldsAWholeDateAtTheEntryScreensWidth)
{
    // At the entry screen's width the date column cut "12/13/2026".
    listBatch(1);
    grid->setGeometry(10, 10, 640, grid->height());
    // The focus frame margin plus one pixel is counted on each side of the text, the same as the
    // cell's own inset.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // A leading space is included because dates are listed with one.
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral(" 12/13/2026")) + 2 * margin;
    EXPECT_GE(grid->columnWidth(ColDate), needed);
    int total = 0;
    for (int c = 0; c < ColumnCount; ++c)
        total += grid->columnWidth(c);
    // All columns together still fit inside the viewport at the 640-pixel width.
    EXPECT_LE(total, grid->viewport()->width());
}

TEST_F(GridTest, RefreshFailureIsShownAndTheRowsStayEmpty)
{
    listBatch(2);
    // Closing the batch table makes the next refresh fail.
    dm->Batch_.close();
    grid->RefreshBatchList();
    ASSERT_EQ(prompts.texts().size(), 1);
    // Exactly one error prompt is raised, beginning with "Error in updatebatchlist." and two
    // carriage returns. The data rows are left blank.
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Error in updatebatchlist.\r\r")));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(rowTexts(1), QStringList(ColumnCount, QString()));
}

TEST_F(GridTest, ClearDataRowsKeepsTheHeader)
{
    listBatch(2);
    // Only the data rows are blanked; the header texts stay in row 0.
    grid->clearDataRows();
    EXPECT_EQ(rowTexts(1), QStringList(ColumnCount, QString()));
    EXPECT_EQ(grid->cellText(0, ColType), headerTexts()[ColType]);
}

TEST_F(GridTest, TopRowStaysTheFirstDataRow)
{
    listBatch(3, 2);
    // Scrolling to the maximum snaps back to 0. Even with three transactions in a two-row grid,
    // the header and the newest row stay on top.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

// ---- the description pop-up

TEST_F(GridTest, ClickShowsTheDescriptionForTwoTimerTicks)
{
    listBatch(2);
    // The expander upper-cases its input, so the pop-up shows that its text went through the
    // expander. With two transactions, row 2 holds transaction 1, whose description is "Work
    // number 1".
    grid->setNarrativeExpander([](const QString& s) { return s.toUpper(); });
    clickRow(2);
    QPlainTextEdit* memo = grid->GridMemo();
    ASSERT_TRUE(grid->memoShowing());
    EXPECT_EQ(memo->objectName(), QStringLiteral("GridMemo"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("WORK NUMBER 1"));
    const QRect row = grid->visualRect(grid->model()->index(2, 0));
    // The pop-up's top edge sits just under the clicked row, with the row's bottom mapped from
    // viewport to window coordinates.
    EXPECT_EQ(memo->geometry().top(), grid->viewport()->mapTo(window.get(), QPoint(0, row.bottom() + 1)).y());
    // The timer ticks every 5000 ms, so the pop-up lasts between one and two intervals.
    EXPECT_EQ(grid->MemoTimer()->interval(), 5000);
    EXPECT_TRUE(grid->MemoTimer()->isActive());

    grid->MemoTimerTimer(); // the first tick only marks it old
    EXPECT_TRUE(grid->memoShowing());
    // The second tick hides the pop-up and stops the timer.
    grid->MemoTimerTimer();
    EXPECT_FALSE(grid->memoShowing());
    EXPECT_FALSE(grid->MemoTimer()->isActive());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(GridTest, NewClickStartsTheTwoTicksAgain)
{
    listBatch(2);
    clickRow(1);
    // One tick has passed. The next click must start the two-tick count again and show the new
    // row's text.
    grid->MemoTimerTimer();
    clickRow(2);
    // Without an expander the stored description is shown unchanged.
    EXPECT_EQ(grid->GridMemo()->toPlainText(), QStringLiteral("Work number 1"));
    // A single tick after the new click leaves the pop-up up, so the earlier tick no longer
    // counts.
    grid->MemoTimerTimer();
    EXPECT_TRUE(grid->memoShowing());
}

TEST_F(GridTest, ClickOnThePopUpHidesIt)
{
    listBatch(1);
    clickRow(1);
    ASSERT_TRUE(grid->memoShowing());
    // A click inside the pop-up hides it and stops its timer at once.
    QTest::mouseClick(grid->GridMemo()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(grid->memoShowing());
    EXPECT_FALSE(grid->MemoTimer()->isActive());
}

TEST_F(GridTest, RightButtonOnlyOnRowsWithADate)
{
    listBatch(1, 3);
    // Row 2 of a three-row grid with one transaction has no date, so a right click there does
    // nothing.
    clickRow(2, Qt::RightButton);
    EXPECT_FALSE(grid->memoShowing());
    clickRow(1, Qt::RightButton);
    EXPECT_TRUE(grid->memoShowing());
    // A right click on a dated row shows the description and also selects that row.
    EXPECT_TRUE(grid->item(1, 0)->isSelected());
}

TEST_F(GridTest, HeaderAndEmptyRowsShowNothing)
{
    listBatch(1, 3);
    // The header row and a blank data row open no pop-up and raise no prompt.
    clickRow(0);
    clickRow(3);
    EXPECT_FALSE(grid->memoShowing());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(GridTest, WindowGrowsForThePopUpAndShrinksBack)
{
    // At 70 pixels the window is too short for a pop-up under row 2. It has to grow until the
    // pop-up's bottom fits, then return to 70 once the pop-up is dismissed.
    window->resize(820, 70);
    listBatch(2);
    clickRow(2);
    const QRect memo = grid->GridMemo()->geometry();
    EXPECT_GE(window->height(), memo.bottom());
    grid->GridMemoClick();
    EXPECT_EQ(window->height(), 70);
}

TEST_F(GridTest, PopUpPlacedByTheMainWindowIsUsedWhereItLives)
{
    // The main window's layout: a panel holding the grid and its own GridMemo.
    auto* panel = new QWidget(window.get());
    panel->setGeometry(0, 50, 820, 150);
    // The grid moves into a panel that already holds a GridMemo. setGridMemo makes the grid use
    // that editor instead of its own.
    grid->setParent(panel);
    grid->setGeometry(5, 5, 800, 67);
    auto* own = new QPlainTextEdit(panel);
    own->setObjectName(QStringLiteral("GridMemo"));
    grid->setGridMemo(own);
    panel->show();
    grid->show();
    listBatch(3, 3);
    clickRow(3);
    EXPECT_EQ(grid->GridMemo(), own);
    // The given editor stays in the panel, so its top edge is checked in panel coordinates.
    EXPECT_EQ(own->parentWidget(), panel);
    ASSERT_TRUE(own->isVisible());
    EXPECT_EQ(own->toPlainText(), QStringLiteral("Work number 1"));
    const QRect row = grid->visualRect(grid->model()->index(3, 0));
    EXPECT_EQ(own->geometry().top(), grid->viewport()->mapTo(panel, QPoint(0, row.bottom() + 1)).y());
    grid->GridMemoClick();
    EXPECT_FALSE(own->isVisible());
}

TEST_F(GridTest, UnreadableDescriptionFileIsReported)
{
    listBatch(1);
    // Closing the description table, clearing its name and deleting the file leaves the
    // description unreadable.
    dm->BatchDesc_.close();
    dm->BatchDesc_.setTableName(QString());
    QFile::remove(desc);
    clickRow(1);
    EXPECT_FALSE(grid->memoShowing());
    ASSERT_EQ(prompts.texts().size(), 1);
    // The click reports exactly one prompt, containing "could not be opened", and shows no pop-up.
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("could not be opened")));
}

} // namespace
