// The batch review window TBVF on real widgets: the grid's columns by layout, Edit and
// Delete with their refusals, the totals after a delete, Change date for one row and a
// range read back from the batch file, the totals windows, header sorting replayed on
// reopening, the compressed columns' closing, the search, a replace across the line
// boundary of stored descriptions, the description editor, Time at a Glance and the idle
// close.
#include "BatchTestSupport.h"
#include "DialogScript.h"

#include "batch/BVU.h"
#include "batch/EmpTotsU.h"
#include "batch/MonthCalendarU.h"
#include "batch/MonthU.h"
#include "batch/NewDateU.h"
#include "batch/ReviewGridModel.h"
#include "data/BatchLayouts.h"
#include "entry/QVDateSpinEditU.h"
#include "text/DescRplU.h"
#include "text/ReplaceU.h"
#include "text/SearchU.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace review;
using namespace layout;

// The fixture builds a batch file, opens the review window over it, and answers its dialogs
// through script.
class BVUTest : public BatchTest {
protected:
    // The sort history and the search state outlive a window, so they are reset here to stop one
    // test's header clicks or search text from reaching the next.
    void SetUp() override
    {
        BatchTest::SetUp();
        sortHistory().clear();
        text::searchState() = {};
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown, while the data module it was built on
        // still exists.
        review.reset();
        sortHistory().clear();
        text::searchState() = {};
        BatchTest::TearDown();
    }

    // A batch of `fees` fees (sequence 1.., amounts 100 x n, one description line each)
    // and the review window over it, filled as on showing.
    void open(int fees, std::function<void(std::vector<QByteArray>&, std::vector<QByteArray>&)> more = {})
    {
        // Odd sequences get employee JDS and even ones ABE. Each fee records 1.0 actual hour, and
        // each description is keyed by its sequence right-justified to 8 characters. The more
        // callback can change both lists before they are inserted.
        makeBatch();
        std::vector<QByteArray> records, lines;
        for (int i = 1; i <= fees; ++i) {
            QByteArray r = transactionRecord(i, "F", " ", 100.0 * i);
            setFieldPacked(r, RemBatch::ActualHours, 1.0);
            setFieldText(r, RemBatch::EmployeeCode, i % 2 ? QStringLiteral("JDS") : QStringLiteral("ABE"));
            records.push_back(r);
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       QStringLiteral("Work for Smith number %1").arg(i)));
        }
        if (more)
            more(records, lines);
        insertRecords(trin, records);
        // An empty description list is not inserted, since a callback may clear it.
        if (!lines.empty())
            insertRecords(desc, lines);
        openTables();
        reopen();
    }

    // Each reopen builds a new window from the same context. This is how the tests check what a
    // window reads back, such as the replayed sort or the compress setting.
    void reopen()
    {
        review.reset();
        TBVF::Context c;
        c.dataDir = dataDir;
        c.workstationId = QStringLiteral("AB");
        c.batchName = QStringLiteral("March");
        c.batchDate = QStringLiteral("03/02/26");
        TBVF::Hooks h;
        h.runner = script.runner();
        // Erase requests are only counted, and the idle-close check reads armed, so each test
        // controls both.
        h.eraseBatch = [this] { ++erases; };
        h.shutdownArmed = [this] { return armed; };
        review = std::make_unique<TBVF>(*dm, c, std::move(h));
        review->FormShow();
    }

    QString cell(int row, int column) const
    {
        return review->rows()[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    }

    DialogScript script;
    std::unique_ptr<TBVF> review;
    int erases = 0;
    bool armed = false;
};

TEST_F(BVUTest, CaptionRowsAndTheLastRowSelected)
{
    open(4);
    // The last row is current after showing, so the Time at a Glance button names row 3's
    // employee: fee 4 is even, which gives ABE.
    EXPECT_EQ(review->windowTitle(), QStringLiteral("Viewing Batch  ( March 03/02/26 )"));
    EXPECT_EQ(review->rows().size(), 4u);
    EXPECT_EQ(review->currentRow(), 3);
    EXPECT_EQ(review->BitBtnMonth->text(), QStringLiteral("Time at a &Glance: ABE"));
    // Four fees at 1.0 hour each make 4.00 hours, and amounts 100+200+300+400 make 1000.00.
    EXPECT_EQ(review->FeeHours->text(), QStringLiteral("4.00"));
    EXPECT_EQ(review->FeeAmt->text(), QStringLiteral("1000.00"));
    // Commands whose parts are not there stay disabled.
    EXPECT_FALSE(review->PrintBatch1->isEnabled());
    EXPECT_FALSE(review->Exportselectedtransactionsonly1->isEnabled());
    EXPECT_FALSE(review->BitBtnTime->isEnabled());
    EXPECT_TRUE(review->EraseBatch1->isEnabled());
}

struct LayoutCase {
    const char* name;
    // The layout chosen in the radio group, followed by which of the four identifying columns
    // should then be visible.
    Identify identify;
    bool client, caseColumn, altId, clientName;
};

class BVULayout : public BVUTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BVULayout, ColumnsShownForTheLayout)
{
    open(2);
    review->RadioGroup1Click(GetParam().identify);
    const QTableView* g = review->StringGridFind;
    EXPECT_EQ(!g->isColumnHidden(ColClient), GetParam().client);
    EXPECT_EQ(!g->isColumnHidden(ColCase), GetParam().caseColumn);
    EXPECT_EQ(!g->isColumnHidden(ColAltId), GetParam().altId);
    EXPECT_EQ(!g->isColumnHidden(ColClientName), GetParam().clientName);
    for (int c : {ColClock, ColDate, ColEmployee, ColType, ColGroup, ColHours, ColActual, ColBillable, ColDescription})
        EXPECT_FALSE(g->isColumnHidden(c)) << c;
    for (int c = ColAutoInc; c < ColumnCount; ++c)
        EXPECT_TRUE(g->isColumnHidden(c)) << c;
    // The model always has 23 columns. Only which ones are hidden depends on the layout, and every
    // column from ColAutoInc onward stays hidden in each layout.
    EXPECT_EQ(g->model()->columnCount(), 23);
}

INSTANTIATE_TEST_SUITE_P(Table, BVULayout,
                         ::testing::Values(LayoutCase{"ClientCase", Identify::ClientCase, true, true, false, false},
                                           LayoutCase{"AlternateId", Identify::AlternateId, false, false, true, false},
                                           LayoutCase{"ClientName", Identify::ClientName, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BVUTest, DeleteKeepsTheRowAndTakesItOutOfTheTotals)
{
    open(3);
    // Row 1 is the fee with sequence 2 and amount 200.
    review->selectRow(1);
    prompts.answer(BtnYes);
    review->BitBtnDeleteClick();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Are you sure you wish to delete the highlighted transaction?"));
    // The record leaves the batch file, but its row stays in the grid marked as deleted, with the
    // date shown in italics.
    EXPECT_EQ(sequenceNumbers(), (QStringList{"1", "3"}));
    EXPECT_EQ(review->rows().size(), 3u);
    EXPECT_EQ(cell(1, ColDeleted), QStringLiteral("deleted"));
    EXPECT_TRUE(review->result().rowDeleted);
    // 100+200+300 less the deleted 200 leaves 400.00, both for the whole batch and for today.
    EXPECT_EQ(review->FeeAmt->text(), QStringLiteral("400.00"));
    EXPECT_EQ(review->FeeAmtToday->text(), QStringLiteral("400.00"));
    const QModelIndex i = review->StringGridFind->model()->index(1, ColDate);
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().italic());

    // Refusals with their exact texts.
    prompts.clear();
    review->BitBtnEditClick();
    review->BitBtnDeleteClick();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("This transaction has been deleted and may not be edited."),
                                            QStringLiteral("This transaction has already been deleted!")}));
    EXPECT_FALSE(review->result().edit);
}

TEST_F(BVUTest, EditAndDeleteWithoutARow)
{
    open(2);
    // Both the selection and the current index are cleared, so neither Edit nor Delete can find a
    // row.
    review->StringGridFind->selectionModel()->clear();
    review->StringGridFind->setCurrentIndex(QModelIndex());
    review->BitBtnEditClick();
    review->BitBtnDeleteClick();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Please highlight the transaction you wish to edit first."),
                                            QStringLiteral("Please highlight the transaction you wish to delete first.")}));
    EXPECT_EQ(sequenceNumbers().size(), 2);
}

TEST_F(BVUTest, DeleteAnsweredNoChangesNothing)
{
    open(2);
    prompts.answer(BtnNo);
    review->BitBtnDeleteClick();
    EXPECT_EQ(sequenceNumbers().size(), 2);
    EXPECT_TRUE(cell(1, ColDeleted).isEmpty());
}

TEST_F(BVUTest, EditPositionsTheBatchOnTheRecordAndCloses)
{
    open(3);
    review->show();
    review->selectRow(0);
    review->StringGridFindDblClick();
    EXPECT_TRUE(review->result().edit);
    EXPECT_FALSE(review->isVisible());
    // Choosing Edit leaves the batch table positioned on the chosen record for the caller to edit.
    EXPECT_EQ(fieldTrimmed(dm->Batch_.current().bytes(), RemBatch::SequenceNumber), QStringLiteral("1"));
}

// The date dialog answered with a date typed into its field.
DialogScript::Step typeDate(const QString& text)
{
    return [text](QDialog& d) {
        auto& dialog = dynamic_cast<TNewDateF&>(d);
        dialog.DateEdit1->setText(text);
        dialog.OKBtnClick();
    };
}

TEST_F(BVUTest, ChangeDateOfARangeChangesFiveRecords)
{
    open(8);
    review->selectRange(2, 6);
    EXPECT_EQ(review->selectedRows(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(review->BitBtnEdit->isEnabled());
    EXPECT_FALSE(review->BitBtnDelete->isEnabled());
    // The step is queued before the click that opens the date dialog, and it answers that dialog.
    script.then(typeDate(QStringLiteral("03/05/2026")));
    review->Changedateofhighlightedtransaction1Click();
    EXPECT_TRUE(review->result().datesChanged);
    int changed = 0;
    for (const QByteArray& r : readRecords(trin)) {
        const int s = fieldTrimmed(r, RemBatch::SequenceNumber).toInt();
        // Grid rows 2 to 6 hold sequences 3 to 7, because sequence n sits in row n-1. Every other
        // record keeps the date transactionRecord gave it.
        const bool inRange = s >= 3 && s <= 7;
        EXPECT_EQ(fieldText(r, RemBatch::StringTransDate), inRange ? QStringLiteral("460305") : QStringLiteral("250325"));
        changed += inRange;
    }
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(cell(4, ColDate), QStringLiteral("03/05/2026"));
    EXPECT_EQ(cell(1, ColDate), QStringLiteral("03/25/2005"));
    // One row selected again: Edit and Delete come back.
    review->selectRow(1);
    EXPECT_TRUE(review->BitBtnEdit->isEnabled());
    EXPECT_TRUE(review->BitBtnDelete->isEnabled());
}

TEST_F(BVUTest, ChangeDateByRightClickOnOneRowAndCancel)
{
    open(3);
    // The first right-click on the date is cancelled and changes nothing. The second enters a date
    // that is written only to row 0's record.
    script.then([](QDialog& d) { d.reject(); });
    review->rightClick(0, ColDate);
    EXPECT_EQ(script.shown, QStringList{QStringLiteral("NewDateF")});
    EXPECT_FALSE(review->result().datesChanged);
    script.then(typeDate(QStringLiteral("12/31/2025")));
    review->rightClick(0, ColDate);
    EXPECT_EQ(fieldText(readRecords(trin)[0], RemBatch::StringTransDate), QStringLiteral("451231"));
    EXPECT_EQ(fieldText(readRecords(trin)[1], RemBatch::StringTransDate), QStringLiteral("250325"));
}

TEST_F(BVUTest, TotalsWindowsWithoutFeesHaveNothingToDo)
{
    // Zero fees plus two records of other types, so the totals windows find no fees and never open
    // a dialog.
    open(0, [](std::vector<QByteArray>& records, std::vector<QByteArray>&) {
        records.push_back(transactionRecord(1, "C", "D", 12.0));
        records.push_back(transactionRecord(2, "T", "C", 500.0));
    });
    review->DateTotals1Click();
    review->EmpTotals1Click();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Nothing to do!"), QStringLiteral("Nothing to do!")}));
    EXPECT_TRUE(script.shown.isEmpty());
}

TEST_F(BVUTest, TotalsByEmployeeWindow)
{
    open(3);
    QStringList firstLine;
    QString caption;
    script.then([&](QDialog& d) {
        auto& w = dynamic_cast<TEmpTotsF&>(d);
        caption = w.windowTitle();
        for (int c = 0; c < 4; ++c)
            firstLine << w.StringGrid1->item(0, c)->text();
    });
    review->EmpTotals1Click();
    EXPECT_EQ(caption, QStringLiteral("Quorvel Batch Totals By Employee"));
    // Among fees 1 to 3, only fee 2 belongs to ABE: 1.00 hour and 200.00, with nothing in the last
    // column.
    EXPECT_EQ(firstLine, (QStringList{QStringLiteral("ABE"), QStringLiteral("    1.00"), QStringLiteral("    200.00"),
                                      QStringLiteral("      0.00")}));
}

TEST_F(BVUTest, HeaderSortIsReplayedWhenTheReviewOpensAgain)
{
    open(3);
    // Two clicks on the same header put sequence 3 first. Reopening gives the same order because
    // the clicks are replayed from the sort history.
    review->headerClicked(ColActual);
    review->headerClicked(ColActual);
    EXPECT_EQ(cell(0, ColSequence).trimmed(), QStringLiteral("3"));
    reopen();
    EXPECT_EQ(cell(0, ColSequence).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(cell(2, ColSequence).trimmed(), QStringLiteral("1"));
}

TEST_F(BVUTest, CompressColumnsClosesTheWindow)
{
    open(2);
    // With no stored setting the option starts checked. Clicking it stores "N", warns, and closes
    // the window.
    ASSERT_TRUE(review->Compresscolumns1->isChecked()); // on when absent
    review->show();
    review->Compresscolumns1Click();
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("This screen will be closed to implement the change you have requested. Simply select "
                             "View Batch again to return to this screen."));
    EXPECT_FALSE(review->isVisible());
    EXPECT_EQ(stored(QStringLiteral("CompressColumns")), QStringLiteral("N"));
    reopen();
    EXPECT_FALSE(review->Compresscolumns1->isChecked());
    // Figures right-aligned in their field again.
    EXPECT_EQ(cell(0, ColActual).size(), 10);
}

TEST_F(BVUTest, SearchFindsThenNextOnTheLastRowForgetsTheText)
{
    open(3, [](std::vector<QByteArray>& records, std::vector<QByteArray>& lines) {
        // The three one-line descriptions are replaced so that only sequence 2 contains the
        // searched word.
        lines.clear();
        lines.push_back(descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("letter")));
        lines.push_back(descRecord(QStringLiteral("       2"), QStringLiteral("0"), QStringLiteral("call with Smith")));
        lines.push_back(descRecord(QStringLiteral("       3"), QStringLiteral("0"), QStringLiteral("memo")));
    });
    script.then([](QDialog& d) {
        auto& f = dynamic_cast<text::TForm3&>(d);
        // The case-sensitive box starts unchecked, so "smith" finds "Smith".
        EXPECT_FALSE(f.CheckBox1->isChecked());
        f.Edit1->setText(QStringLiteral("smith"));
        f.FindBB->click();
    });
    review->Search1Click(0);
    EXPECT_EQ(review->currentRow(), 1);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("'smith' was found in the highlighted transaction."));
    review->selectRow(2);
    review->Search1Click(2); // Next from the last row
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("'smith' was not found."));
    // A failed search clears the remembered text, so the next Search shows the dialog again; two
    // dialogs have been shown in all.
    EXPECT_TRUE(text::searchState().text.isEmpty());
    // The next Search asks for a text again.
    script.then([](QDialog& d) { d.reject(); });
    review->Search1Click(0);
    EXPECT_EQ(script.shown.size(), 2);
}

TEST_F(BVUTest, CaseSensitiveSearchMissesOtherCase)
{
    open(2);
    script.then([](QDialog& d) {
        auto& f = dynamic_cast<text::TForm3&>(d);
        f.Edit1->setText(QStringLiteral("smith"));
        // With the case-sensitive box checked, lowercase "smith" misses the stored "Smith" in both
        // rows.
        f.CheckBox1->setChecked(true);
        f.FindBB->click();
    });
    review->Search1Click(0);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("'smith' was not found."));
}

// The replace dialog filled in and "&Proceed with changes" pressed.
DialogScript::Step replaceWith(const QString& find, const QString& replacement, bool prompt)
{
    return [=](QDialog& d) {
        auto& f = dynamic_cast<text::TDescRplF&>(d);
        f.Edit1->setText(find);
        f.Edit2->setText(replacement);
        f.CBPrompt->setChecked(prompt);
        // Pressing the button here runs the whole replace before the dialog returns.
        f.BitBtnDescReplaceSavedClick();
    };
}

TEST_F(BVUTest, ReplaceFindsAWordSplitAcrossStoredLines)
{
    // "teh" runs over the end of the first 78-character line into the second.
    const QString first = QString(76, QLatin1Char('x')).replace(70, 1, QLatin1Char(' ')) + QStringLiteral(" t");
    open(2, [&](std::vector<QByteArray>&, std::vector<QByteArray>& lines) {
        lines.clear();
        lines.push_back(descRecord(QStringLiteral("       1"), QStringLiteral("0"), first));
        lines.push_back(descRecord(QStringLiteral("       1"), QStringLiteral("1"), QStringLiteral("eh end")));
        lines.push_back(descRecord(QStringLiteral("       2"), QStringLiteral("0"), QStringLiteral("nothing")));
    });
    ASSERT_EQ(first.size(), 78);
    script.then(replaceWith(QStringLiteral("teh"), QStringLiteral("the"), false));
    review->Replace1Click();
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Transaction descriptions searched:  2\rTransaction descriptions  changed:  1"));
    const std::vector<QByteArray> lines = readRecords(desc, 1);
    ASSERT_EQ(lines.size(), 3u);
    // The replacement has the same length, so the first line is written back unchanged and only
    // "eh" on the second line becomes "he". The joined description then reads "the end".
    EXPECT_EQ(fieldText(lines[0], RemBatchD::Description), first.left(77) + QLatin1Char('t'));
    EXPECT_EQ(fieldText(lines[1], RemBatchD::Description).trimmed(), QStringLiteral("he end"));
    EXPECT_EQ(fieldText(lines[2], RemBatchD::Description).trimmed(), QStringLiteral("nothing"));
    EXPECT_TRUE(cell(0, ColStoredDescription).endsWith(QStringLiteral(" the end ")));
    EXPECT_TRUE(cell(0, ColDescription).endsWith(QStringLiteral(" the end")));
}

TEST_F(BVUTest, ReplaceRefusesACodeAndLengthensToThirtySixLines)
{
    open(1);
    // A "+" is refused and the dialog stays; then a text is given.
    script.then([](QDialog& d) {
        auto& f = dynamic_cast<text::TDescRplF&>(d);
        // The first attempt contains a "+", so it is refused and the dialog stays open. A second
        // attempt is then made in the same step.
        f.Edit1->setText(QStringLiteral("+CLT"));
        f.BitBtnDescReplaceSavedClick();
        EXPECT_EQ(f.result(), QDialog::Rejected);
        f.Edit1->setText(QStringLiteral("Smith"));
        f.Edit2->setText(QString(3000, QLatin1Char('s')));
        f.CBPrompt->setChecked(false);
        f.BitBtnDescReplaceSavedClick();
    });
    review->Replace1Click();
    EXPECT_EQ(prompts.texts().first(), QStringLiteral("Text to be replaced cannot contain a '+'."));
    // "Work for " plus 3000 characters plus " number 1" is longer than 36 lines of 78, yet exactly
    // 36 lines are stored.
    EXPECT_EQ(readRecords(desc, 1).size(), 36u);
}

// A replace run writes its rows in one transaction on the description file, each row under
// its own savepoint. A row that fails partway leaves none of its new lines, the rows before
// it stay written (read back through another connection, so committed), the run stops
// there, and the file is left free for other stations.
TEST_F(BVUTest, AReplaceFailingPartwayKeepsEarlierRowsAndNoHalfRow)
{
    FaultyEngine faulty;
    open(3, [&](std::vector<QByteArray>&, std::vector<QByteArray>&) { dm->BatchDesc_.setEngine(&faulty); });
    const std::vector<QByteArray> before = readRecords(desc, 1);
    ASSERT_EQ(before.size(), 3u);
    // Each new text takes two lines: row 1 writes inserts 1 and 2, row 2 fails on its second.
    const QString longName = QString(78, QLatin1Char('y'));
    faulty.inserts = 0;
    faulty.failInsert = recman::DiskFull;
    // The fourth insert, which is row 2's second line, fails with a disk-full error. Row 3 is
    // never reached, which is why only two descriptions count as searched.
    faulty.failFromInsert = 4;
    script.then(replaceWith(QStringLiteral("Smith"), longName, false));
    review->Replace1Click();
    faulty.failInsert = 0;

    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Transaction descriptions searched:  2\rTransaction descriptions  changed:  1"));
    const std::vector<QByteArray> after = readRecords(desc, 1);
    ASSERT_EQ(after.size(), 4u);
    // The first line takes 78-9=69 y's, and the second holds the remaining 9 followed by " number
    // 1".
    EXPECT_EQ(fieldText(after[0], RemBatchD::Description), QStringLiteral("Work for ") + longName.left(69));
    EXPECT_EQ(fieldText(after[1], RemBatchD::Description).trimmed(), QStringLiteral("yyyyyyyyy number 1"));
    // Rows 2 and 3 still hold exactly their original lines.
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_TRUE(cell(0, ColStoredDescription).contains(longName));
    EXPECT_EQ(cell(1, ColStoredDescription).trimmed(), QStringLiteral("Work for Smith number 2"));
    // No transaction may stay open after the failure.
    EXPECT_FALSE(dm->BatchDesc_.inTransaction());

    // The faulty engine is a local object, so the table is closed and detached before the engine
    // goes out of scope.
    dm->BatchDesc_.close();
    dm->BatchDesc_.setEngine(nullptr);
}

// When the run's commit fails nothing of it was written: the rows show their stored text
// again and the count says so, after the failure is shown.
TEST_F(BVUTest, AReplaceWhoseCommitFailsShowsNothingChanged)
{
    FaultyEngine faulty;
    open(2, [&](std::vector<QByteArray>&, std::vector<QByteArray>&) { dm->BatchDesc_.setEngine(&faulty); });
    const std::vector<QByteArray> before = readRecords(desc, 1);
    // Every insert succeeds; only the final commit fails.
    faulty.failCommit = recman::DiskFull;
    script.then(replaceWith(QStringLiteral("Smith"), QStringLiteral("Smythe"), false));
    review->Replace1Click();
    faulty.failCommit = 0;

    const QStringList texts = prompts.texts();
    ASSERT_GE(texts.size(), 2);
    // The failure message comes just before the count, and the count reports 0 changed.
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("The changes could not be written to the file")))
        << texts[texts.size() - 2].toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Transaction descriptions searched:  2\rTransaction descriptions  changed:  0"));
    EXPECT_EQ(readRecords(desc, 1), before);
    // The grid drops its replaced text and shows what the file holds again.
    EXPECT_EQ(cell(0, ColStoredDescription).trimmed(), QStringLiteral("Work for Smith number 1"));
    EXPECT_EQ(cell(1, ColDescription).trimmed(), QStringLiteral("Work for Smith number 2"));
    EXPECT_FALSE(dm->BatchDesc_.inTransaction());

    dm->BatchDesc_.close();
    dm->BatchDesc_.setEngine(nullptr);
}

TEST_F(BVUTest, DescriptionPanelAndItsEditor)
{
    open(2);
    // A right-click on the type column opens the description panel for row 0.
    review->rightClick(0, ColType);
    ASSERT_TRUE(review->descriptionPanelShowing());
    EXPECT_EQ(review->Memo1->toPlainText(), QStringLiteral(" Work for Smith number 1"));
    // "Work for Smith number 1" is 23 characters. The memo shows it after one leading blank.
    EXPECT_EQ(review->LabelDescLength->text(), QStringLiteral("23 characters"));
    QString caption, invoice, date;
    script.then([&](QDialog& d) {
        auto& e = dynamic_cast<text::TReplaceF&>(d);
        caption = e.windowTitle();
        invoice = e.LabelInvoice->text();
        date = e.LabelDate->text();
        EXPECT_FALSE(e.RichEdit1->isReadOnly());
        e.RichEdit1->setPlainText(QStringLiteral("Work for Smythe"));
        e.BitBtnSave->click();
    });
    review->BitBtnDescEditClick();
    EXPECT_EQ(caption, QStringLiteral("Description Editor"));
    EXPECT_EQ(invoice, QStringLiteral("(unbilled)"));
    EXPECT_EQ(date, QStringLiteral("03/25/05"));
    EXPECT_EQ(review->Memo1->toPlainText(), QStringLiteral(" Work for Smythe"));
    const std::vector<QByteArray> lines = readRecords(desc, 1);
    EXPECT_EQ(fieldText(lines[0], RemBatchD::Description).trimmed(), QStringLiteral("Work for Smythe"));
    // "E&xit" changes nothing.
    script.then([](QDialog& d) { dynamic_cast<text::TReplaceF&>(d).BitBtnCancel->click(); });
    review->BitBtnDescEditClick();
    EXPECT_EQ(fieldText(readRecords(desc, 1)[0], RemBatchD::Description).trimmed(), QStringLiteral("Work for Smythe"));
    review->BitBtnDescCloseClick();
    EXPECT_FALSE(review->descriptionPanelShowing());
}

TEST_F(BVUTest, TimeAtAGlanceShowsOneEmployeesDay)
{
    open(4, [](std::vector<QByteArray>& records, std::vector<QByteArray>&) {
        setFieldText(records[2], RemBatch::StringTransDate, QStringLiteral("460305"));
    });
    // Of the four fees, fee 3 is also JDS but was moved to another date, and fees 2 and 4 are ABE.
    // Only fee 1 falls on this day.
    review->selectRow(0); // JDS, 25 March 2005
    std::map<int, QString> cells;
    // The two steps run in order: first the month dialog is accepted, then day 25 is picked on the
    // calendar.
    script.then([](QDialog& d) { dynamic_cast<TMonthF&>(d).OKBtn->click(); });
    script.then([&](QDialog& d) {
        auto& cal = dynamic_cast<TMonthCalendarF&>(d);
        EXPECT_EQ(cal.windowTitle(), TMonthCalendarF::captionFor(QStringLiteral("JDS"), QDate(2005, 3, 1)));
        const auto [row, column] = cal.cellOf(25);
        cells[25] = cal.Calendar->item(row, column)->text();
        cal.pickCell(row, column);
    });
    review->BitBtnMonthClick();
    // Transactions 1 (JDS) and 3 (JDS, moved to 2026) and the ABE ones: only 1 is shown.
    EXPECT_EQ(cells[25], QStringLiteral("25\n1.00 hrs"));
    EXPECT_TRUE(review->monthSelectionShown());
    EXPECT_EQ(review->LabelMonth->text(), QStringLiteral("Showing selected time for JDS"));
    EXPECT_FALSE(review->StringGridFind->isRowHidden(0));
    for (int r : {1, 2, 3})
        EXPECT_TRUE(review->StringGridFind->isRowHidden(r)) << r;
    // Header sorting is refused while the month selection hides rows.
    review->headerClicked(ColDate);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Columns may not be sorted while viewing employee month at a glance data."));
    // Leaving the month view shows all rows again.
    review->BitBtnMonthExitClick();
    EXPECT_FALSE(review->StringGridFind->isRowHidden(3));
    EXPECT_FALSE(review->monthSelectionShown());
}

TEST_F(BVUTest, IdleCloseOnlyOnceArmedAndThirtyMinutesWithoutSelection)
{
    open(2);
    review->show();
    // 31 idle minutes do not close the window while shutdown is not armed.
    fakeClock.advance(31 * 60 * 1000);
    review->Timer1Timer(); // not armed
    EXPECT_TRUE(review->isVisible());
    armed = true;
    // Selecting a row restarts the idle time, so 29 minutes later the window stays open, and 2
    // more minutes (31 in all) close it.
    review->selectRow(0);
    fakeClock.advance(29 * 60 * 1000);
    review->Timer1Timer(); // selected 29 minutes ago
    EXPECT_TRUE(review->isVisible());
    fakeClock.advance(2 * 60 * 1000);
    review->Timer1Timer();
    EXPECT_FALSE(review->isVisible());
    // An idle close does not ask the caller to edit anything.
    EXPECT_FALSE(review->result().edit);
}

TEST_F(BVUTest, HelpLineRotates)
{
    open(1);
    const QString first = review->Label3->text();
    // In the default layout, three ticks bring back the first help line.
    review->Timer2Timer();
    review->Timer2Timer();
    review->Timer2Timer();
    EXPECT_EQ(review->Label3->text(), first);
    review->RadioGroup1Click(Identify::ClientName);
    QStringList seen;
    // Four ticks in the client-name layout never show the hint about right-clicking the client
    // code.
    for (int i = 0; i < 4; ++i) {
        review->Timer2Timer();
        seen << review->Label3->text();
    }
    EXPECT_FALSE(seen.contains(QStringLiteral("Right-click on client code to show client name")));
}

} // namespace
} // namespace qvw::test
