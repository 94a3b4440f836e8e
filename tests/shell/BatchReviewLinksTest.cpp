// The main window's batch review and scan mode on a real entry screen: View Batch on an
// empty batch, a transaction chosen in the review loaded with every field (the date field
// bound to the record), an unchanged edit writing nothing, an edited fee written back
// byte for byte, Clear leaving the edited transaction, and scan mode moving through the
// batch with and without changes under both scanning options.
#include "EntryLinksFixture.h"

#include "batch/BVU.h"
#include "batch/ReviewGrid.h"
#include "data/BatchLayouts.h"
#include "shell/BatchReviewLinks.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace layout;

// A fee as the save writes it: client ACME case 1, dated 2 March 2026, entered 1 March,
// employee JDS, group L1, `hours` at 200.00, billable the same.
QByteArray storedFee(int sequence, double hours)
{
    // Starts from a record of spaces, so any text field not set below reads as blank; the first
    // four bytes are then set to zero rather than left as spaces.
    QByteArray r(RemBatch::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatch::ClientCode, QStringLiteral("ACME"));
    // The case suffix is stored right-justified in seven characters; the edit test expects the
    // CaseSuffix box to show it trimmed, as "1".
    setFieldText(r, RemBatch::CaseSuffix, QStringLiteral("      1"));
    setFieldText(r, RemBatch::Type, QStringLiteral("F"));
    setFieldText(r, RemBatch::StringTransDate, QStringLiteral("460302"));
    setFieldText(r, RemBatch::SubType, QStringLiteral(" "));
    setFieldText(r, RemBatch::StringEntryDate, QStringLiteral("460301"));
    setFieldText(r, RemBatch::GroupingCode, QStringLiteral("L1"));
    setFieldText(r, RemBatch::EmployeeCode, QStringLiteral("JDS"));
    setFieldText(r, RemBatch::BillableEmpCode, QStringLiteral("JDS"));
    // Every money bucket other than the hour and amount figures below is written as packed zero.
    // The edited-fee test compares whole records byte for byte, so these fields must match exactly
    // what the save writes back.
    for (const Field* f : {&RemBatch::Fees, &RemBatch::DirectCosts, &RemBatch::IndirectCosts,
                           &RemBatch::FinanceCharges, &RemBatch::SalesTaxes, &RemBatch::Retainers})
        setFieldPacked(r, *f, 0.0);
    setFieldPacked(r, RemBatch::ActualHours, hours);
    setFieldPacked(r, RemBatch::BillableHours, hours);
    // The amounts are hours times the 200.00 rate. For example, the second fee (2 hours) gives
    // 400, which the edit test expects in both Amount and BillableAmount as "      400.00".
    setFieldPacked(r, RemBatch::ActualAmount, hours * 200);
    setFieldPacked(r, RemBatch::BillableAmount, hours * 200);
    // The sequence is right-justified in eight characters, the same form openFees gives
    // descRecord; for example, sequence 2 becomes seven spaces then "2". This shared number ties
    // each fee to its description line.
    setFieldText(r, RemBatch::SequenceNumber, QString::number(sequence).rightJustified(8));
    // The binary transaction date is copied in as four raw bytes at the field's offset rather than
    // through a field setter.
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray::fromHex("0203EA07"));
    setFieldText(r, RemBatch::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

// The entry screen from EntryLinksFixture, with the review dialog driven in-process by a modal
// hook. The batch review links are installed by openFees.
class BatchReviewLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        // The hook stands in for running the review dialog. It shows the form, lets the current
        // onReview callback act on it, and maps the review's result to a dialog code. Any other
        // dialog goes to answerDialog.
        setModalHook([this](QDialog& d) {
            if (auto* review = qobject_cast<TBVF*>(&d)) {
                review->FormShow();
                if (onReview)
                    onReview(*review);
                // The result is Accepted exactly when the review asked for an edit. Leaving with
                // Exit, as the ViewBatch test does, comes back Rejected.
                return review->result().edit ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            return answerDialog(d);
        });
    }
    void TearDown() override
    {
        // The review sort history is cleared after each test, before the base teardown, so a sort
        // chosen in one test cannot carry into the next.
        review::sortHistory().clear();
        EntryLinksFixture::TearDown();
    }

    // The batch holding `fees` fees of 1, 2, 3 ... hours, each with a description line,
    // and the review and scan links on the window.
    void openFees(int fees)
    {
        // ASSERT_NO_FATAL_FAILURE returns from this helper at once if opening the batch failed,
        // before any records are written.
        ASSERT_NO_FATAL_FAILURE(openBatch(0));
        std::vector<QByteArray> records, lines;
        // Fee i gets i hours and sequence i. So fee 1 is 1.00 hours and fee 2 is 2.00 hours at
        // 400.00. With fees = 0 the loop writes nothing, which gives the empty-batch tests.
        for (int i = 1; i <= fees; ++i) {
            records.push_back(storedFee(i, i));
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       QStringLiteral("Fee number %1").arg(i)));
        }
        // The tables see the records the test writes straight into the files.
        dm.Batch_.cancel();
        insertRecords(trin, records);
        insertRecords(desc, lines);
        dm.Batch_.last();
        dm.Batch_.insert();
        // New transactions continue after the written fees; for example, two fees make the next
        // sequence 3.
        nextSequence = fees + 1;
        BatchReviewParts parts;
        // Counts refreshes of the batch list. Opening and exiting the review once is expected to
        // refresh it exactly once.
        parts.refreshBatchList = [this] { ++batchListRefreshes; };
        // The links are installed only after the records are in place, so the review and scan see
        // the whole batch.
        reviewLinks = installBatchReviewLinks(*w, *links, std::move(parts));
    }

    // Opens the review and asks there for transaction `row` to be altered.
    void editRow(int row)
    {
        // This runs inside the modal hook while the review is open. The row is zero-based, so row
        // 1 picks the second fee, whose sequence the edit test expects as "2".
        onReview = [row](TBVF& r) {
            r.selectRow(row);
            r.BitBtnEditClick();
        };
        reviewLinks->ShowBatchBitBtnClick();
        // Reset so that later reviews in the same test are not answered with another edit.
        onReview = {};
    }

    // Save clicked with the mouse, past the repeat guard of the save before.
    void clickSave()
    {
        // Moves the fake clock 5000 forward so this save is not swallowed by the repeat guard of a
        // save just before. Mouse focus on the button makes it a mouse click.
        fakeClock.advance(5000);
        w->SaveBitBtn->setFocus(Qt::MouseFocusReason);
        w->SaveBitBtn->click();
    }

    // Trimmed because Hours shows its value right-justified in eight characters, e.g. "    2.00"
    // gives "2.00".
    QString hoursShown() const { return w->Hours->text().trimmed(); }

    // The user changes the hours and, with them, the amount and its billable twins.
    void changeHours(const char* hours, const char* amount)
    {
        // Widths 8 and 12 match how the loaded figures are displayed ("    2.00", "      400.00").
        // Only the fields a save writes back are changed.
        w->Hours->setText(QString::fromLatin1(hours).rightJustified(8));
        w->Amount->setText(QString::fromLatin1(amount).rightJustified(12));
        w->BillableHours->setText(QString::fromLatin1(hours).rightJustified(8));
        w->BillableAmount->setText(QString::fromLatin1(amount).rightJustified(12));
    }

    // Set only around a review. When it is empty, the hook just shows the review and returns its
    // result.
    std::function<void(TBVF&)> onReview;
    BatchReviewLinks* reviewLinks = nullptr;
};

TEST_F(BatchReviewLinksTest, ViewBatchOnAnEmptyBatch)
{
    openFees(0);
    w->ShowBatchBitBtn->click();
    // With openFees(0) the batch holds no records, so View Batch gives a single message instead of
    // opening the review.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("There are no records in the batch.")});
}

TEST_F(BatchReviewLinksTest, ViewBatchIsConnectedAndGivesTheNewTransactionBack)
{
    openFees(2);
    EXPECT_TRUE(w->ShowBatchBitBtn->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("ViewBatch1"))->isEnabled());
    // Half-typed entry made before the review. Exiting the review must leave it, and the table's
    // Insert state, untouched.
    w->ClientCode->setText(QStringLiteral("MID"));
    w->Description->setPlainText(QStringLiteral("half typed"));
    bool opened = false;
    onReview = [&](TBVF& r) {
        opened = true;
        EXPECT_EQ(r.rows().size(), 2u);
        r.BitBtnExitClick();
    };
    w->ShowBatchBitBtn->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("MID"));
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("half typed"));
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(batchListRefreshes, 1);
}

TEST_F(BatchReviewLinksTest, EditLoadsEveryFieldWithTheDateBoundToTheRecord)
{
    openFees(3);
    editRow(1);
    const entry::EntryState& s = links->state();
    ASSERT_TRUE(s.editing);
    EXPECT_EQ(dm.Batch_.state(), TableState::Edit);
    // Row 1 of the review is the second fee, so the record now being edited has sequence "2".
    EXPECT_EQ(fieldTrimmed(dm.Batch_.current().bytes(), RemBatch::SequenceNumber), QStringLiteral("2"));
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
    EXPECT_EQ(w->BillEmpCode->text(), QStringLiteral("JDS"));
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(w->CaseSuffix->text(), QStringLiteral("1"));
    EXPECT_EQ(w->GroupCode->text(), QStringLiteral("L1"));
    EXPECT_EQ(w->Hours->text(), QStringLiteral("    2.00"));
    EXPECT_EQ(w->Rate->text(), QStringLiteral("      200.00"));
    EXPECT_EQ(w->Amount->text(), QStringLiteral("      400.00"));
    EXPECT_EQ(w->BillableHours->text(), QStringLiteral("    2.00"));
    EXPECT_EQ(w->BillableAmount->text(), QStringLiteral("      400.00"));
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Fee number 2 "));
    // While editing, the date edit is bound to the batch table. After a save or a Clear it goes
    // back to nullptr.
    EXPECT_EQ(w->DateEdit->dataTable(), &dm.Batch_);
    EXPECT_EQ(w->DateEdit->date(), QDate(2026, 3, 2));
    // The stored type "F" appears on the type button as the word Fee, right-justified.
    EXPECT_EQ(w->TRTypeSpeedBtn->text(), QStringLiteral("       Fee"));
    EXPECT_TRUE(w->action(QStringLiteral("DeleteTransaction1"))->isEnabled());
    EXPECT_EQ(w->NarrExpBitBtn->text(), QStringLiteral("&Expand"));
    // The stored description carries any billing codes: the boxes are out of the way.
    EXPECT_TRUE(w->Task->isHidden());
    EXPECT_TRUE(w->Activity->isHidden());
}

TEST_F(BatchReviewLinksTest, AnUnchangedEditWritesNothing)
{
    openFees(2);
    // Snapshots of both files, taken before the edit, for comparison after a save with no changes.
    const std::vector<QByteArray> trinBefore = readRecords(trin);
    const std::vector<QByteArray> descBefore = readRecords(desc);
    editRow(0);
    ASSERT_TRUE(links->state().editing);
    clickSave();
    EXPECT_EQ(readRecords(trin), trinBefore);
    EXPECT_EQ(readRecords(desc), descBefore);
    // Back to a new transaction.
    EXPECT_FALSE(links->state().editing);
    // The save that wrote nothing still ends the edit and leaves the window on a fresh insert with
    // cleared fields.
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(w->DateEdit->dataTable(), nullptr);
    EXPECT_TRUE(w->ClientCode->text().isEmpty());
}

TEST_F(BatchReviewLinksTest, AnEditedFeeIsWrittenBackByteForByte)
{
    openFees(2);
    const std::vector<QByteArray> before = readRecords(trin);
    // Row 1 is the second fee, 2 hours at 400.00, changed below to 2.50 hours and 500.00.
    editRow(1);
    changeHours("2.50", "500.00");
    clickSave();
    ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    const std::vector<QByteArray> after = readRecords(trin);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    // Only the figures and the entry date (the working date) are new.
    QByteArray expected = before[1];
    setFieldPacked(expected, RemBatch::ActualHours, 2.5);
    setFieldPacked(expected, RemBatch::BillableHours, 2.5);
    setFieldPacked(expected, RemBatch::ActualAmount, 500);
    setFieldPacked(expected, RemBatch::BillableAmount, 500);
    // The entry date is rewritten as the working date's text, here the same string as the
    // transaction date.
    setFieldText(expected, RemBatch::StringEntryDate, QStringLiteral("460302"));
    // Hex with spaces, so a failure shows exactly which bytes differ.
    EXPECT_EQ(after[1].toHex(' '), expected.toHex(' '));
    // The lines were written again under the same number.
    QStringList lines;
    for (const QByteArray& r : readRecords(desc, 1))
        lines << fieldText(r, RemBatchD::SequenceNumber) + QLatin1Char('/') + fieldTrimmed(r, RemBatchD::Description);
    // The description lines keep their eight-character sequence numbers, so the rewritten line for
    // fee 2 is still filed under "       2".
    EXPECT_EQ(lines, (QStringList{QStringLiteral("       1/Fee number 1"), QStringLiteral("       2/Fee number 2")}));
    EXPECT_FALSE(links->state().editing);
}

TEST_F(BatchReviewLinksTest, ClearLeavesTheEditedTransaction)
{
    openFees(2);
    editRow(0);
    changeHours("9.00", "1800.00");
    // Clear drops the edit without saving. The first fee in the file still holds its original 1.0
    // hours.
    w->ClearBitBtn->click();
    EXPECT_FALSE(links->state().editing);
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(w->DateEdit->dataTable(), nullptr);
    EXPECT_TRUE(w->ClientCode->text().isEmpty());
    EXPECT_FALSE(w->action(QStringLiteral("DeleteTransaction1"))->isEnabled());
    EXPECT_EQ(fieldPacked(readRecords(trin)[0], RemBatch::ActualHours), 1.0);
}

TEST_F(BatchReviewLinksTest, ViewBatchWhileEditingAsksBeforeDroppingChanges)
{
    openFees(2);
    editRow(0);
    changeHours("9.00", "1800.00");
    // Answering No to dropping the changes keeps the edit going, and the review is never opened.
    prompts.answer(BtnNo);
    bool opened = false;
    onReview = [&](TBVF&) { opened = true; };
    w->ShowBatchBitBtn->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cancel changes to the current record?")});
    EXPECT_FALSE(opened);
    EXPECT_TRUE(links->state().editing);
}

// ---- scan mode ---------------------------------------------------------------------------

TEST_F(BatchReviewLinksTest, ScanningAnEmptyBatchHasNothingToScan)
{
    openFees(0);
    // Scan mode is refused on an empty batch, and the scan button ends up unchecked.
    w->SpeedButtonScan->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to scan!")});
    EXPECT_FALSE(reviewLinks->scanning());
    EXPECT_FALSE(w->SpeedButtonScan->isChecked());
}

TEST_F(BatchReviewLinksTest, ScanBrowsesReadOnlyAndTheCounterStaysInTheBatch)
{
    openFees(3);
    w->SpeedButtonScan->click();
    ASSERT_TRUE(reviewLinks->scanning());
    EXPECT_TRUE(w->action(QStringLiteral("ScanMode1"))->isChecked());
    EXPECT_FALSE(w->BatchNavigator->isHidden());
    EXPECT_FALSE(w->SBScanEdit->isHidden());
    // Label2 shows the scan position as "n of count", starting on the first record.
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("1.00"));
    EXPECT_FALSE(w->EmpCode->isEnabled());
    EXPECT_FALSE(w->Hours->isEnabled());
    EXPECT_FALSE(w->SaveBitBtn->isEnabled());
    EXPECT_TRUE(w->Description->isReadOnly());

    // Prior on the first record and Next on the last leave the position unchanged without any
    // prompt.
    w->BatchNavigatorPrior->click(); // on the first record: stays at 1
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("1.00"));
    w->BatchNavigatorNext->click();
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("2.00"));
    w->BatchNavigatorLast->click();
    w->BatchNavigatorNext->click(); // on the last record: stays at 3
    EXPECT_EQ(w->Label2->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("3.00"));
    w->BatchNavigatorFirst->click();
    EXPECT_EQ(w->Label2->text(), QStringLiteral("1 of 3"));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Leaving: back to a new transaction, the export panel again.
    w->SpeedButtonScan->click();
    EXPECT_FALSE(reviewLinks->scanning());
    EXPECT_TRUE(w->BatchNavigator->isHidden());
    EXPECT_FALSE(links->state().editing);
    EXPECT_TRUE(w->EmpCode->isEnabled());
    // The export panel is found by object name and is visible again once scan mode ends.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("exportPanel"))->isHidden());
}

// Moving off a changed record under the two scanning options.
struct MoveCase {
    // Used as the test-name suffix.
    const char* name;
    bool promptOnSave;
    // The button queued for the save prompt. BtnNone means no prompt is expected.
    MsgButton answer; // BtnNone: not asked
    // Whether the first fee ends up with the 7.00 hours typed in.
    bool saved;
};

// The same fixture, run once for each MoveCase.
class BatchReviewLinksMove : public BatchReviewLinksTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BatchReviewLinksMove, NextWithChanges)
{
    const MoveCase& c = GetParam();
    openFees(3);
    setOption(*w, "PromptOnSave", c.promptOnSave);
    // NextOnSave is off so that only the navigator click moves the position.
    setOption(*w, "NextOnSave", false);
    w->SpeedButtonScan->click();
    w->SBScanEdit->click();
    ASSERT_TRUE(w->SBScanEdit->isChecked());
    ASSERT_TRUE(w->Hours->isEnabled());
    changeHours("7.00", "1400.00");
    // The answer is queued before the click that raises the prompt.
    if (c.answer != BtnNone)
        prompts.answer(c.answer);
    // As in clickSave, this lets the save that the move triggers pass the repeat guard.
    fakeClock.advance(5000);
    w->BatchNavigatorNext->click();
    if (c.answer != BtnNone) {
        EXPECT_EQ(prompts.texts().value(0), QStringLiteral("Save changes to the current record?"));
    } else {
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }
    // The first record holds 7.0 only when the case saves, otherwise its original 1.0. Either way,
    // the navigator reaches the second record.
    EXPECT_EQ(fieldPacked(readRecords(trin)[0], RemBatch::ActualHours), c.saved ? 7.0 : 1.0);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("2.00"));
    // Saying No switches Modify off; a save leaves it as the save left it.
    if (c.answer == BtnNo) {
        EXPECT_FALSE(w->SBScanEdit->isChecked());
    }
}

// The three cases are: the prompt answered Yes saves, answered No discards, and the prompt turned
// off saves silently. The lambda names each instance from MoveCase::name.
INSTANTIATE_TEST_SUITE_P(Table, BatchReviewLinksMove,
                         ::testing::Values(MoveCase{"PromptAnsweredYes", true, BtnYes, true},
                                           MoveCase{"PromptAnsweredNo", true, BtnNo, false},
                                           MoveCase{"NoPromptSaves", false, BtnNone, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchReviewLinksTest, GetNextOnSaveMovesOnAfterSave)
{
    openFees(3);
    // With NextOnSave on, a save in scan mode writes the record, moves to the next one, releases
    // Modify and disables the fields again.
    setOption(*w, "NextOnSave", true);
    w->SpeedButtonScan->click();
    w->SBScanEdit->click();
    changeHours("4.00", "800.00");
    clickSave();
    ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(fieldPacked(readRecords(trin)[0], RemBatch::ActualHours), 4.0);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("2.00"));
    EXPECT_FALSE(w->SBScanEdit->isChecked());
    EXPECT_FALSE(w->Hours->isEnabled());
}

TEST_F(BatchReviewLinksTest, WithoutGetNextTheSavedRecordStays)
{
    openFees(3);
    setOption(*w, "NextOnSave", false);
    w->SpeedButtonScan->click();
    w->BatchNavigatorNext->click();
    w->SBScanEdit->click();
    changeHours("6.00", "1200.00");
    clickSave();
    // NextOnSave is off: the second record is written and stays shown with its saved 6.00 hours.
    EXPECT_EQ(fieldPacked(readRecords(trin)[1], RemBatch::ActualHours), 6.0);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(hoursShown(), QStringLiteral("6.00"));
    EXPECT_FALSE(w->SBScanEdit->isChecked());
}

TEST_F(BatchReviewLinksTest, LeavingWhileModifyingWithThePromptOffSavesWithoutAsking)
{
    openFees(2);
    setOption(*w, "PromptOnSave", false);
    w->SpeedButtonScan->click();
    w->SBScanEdit->click();
    changeHours("3.50", "700.00");
    fakeClock.advance(5000);
    // Leaving scan mode while modifying, with the prompt off, saves the changed record first and
    // then returns to a new transaction.
    w->SpeedButtonScan->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(fieldPacked(readRecords(trin)[0], RemBatch::ActualHours), 3.5);
    EXPECT_FALSE(reviewLinks->scanning());
    EXPECT_FALSE(links->state().editing);
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
}

TEST_F(BatchReviewLinksTest, ReleasingModifyWithChangesAsksFirst)
{
    openFees(2);
    w->SpeedButtonScan->click();
    w->SBScanEdit->click();
    changeHours("8.00", "1600.00");
    // Releasing Modify with changes asks to cancel them. No keeps Modify on and the typed 8.00,
    // followed by a second, explanatory message.
    prompts.answer(BtnNo);
    w->SBScanEdit->click(); // released
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Cancel any changes you have made?"),
                           QStringLiteral("Continue with making changes, then press Save when you are satisfied.\r\r"
                                          "Exit Scan Mode or press Clear to abandon changes.")}));
    EXPECT_TRUE(w->SBScanEdit->isChecked());
    EXPECT_EQ(hoursShown(), QStringLiteral("8.00"));
    prompts.clear();
    // Yes discards the changes: the record shows its stored 1.00 again, its fields are locked, and
    // the file is unchanged.
    prompts.answer(BtnYes);
    w->SBScanEdit->click();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Any changes made to this record will not be saved to file."));
    EXPECT_FALSE(w->SBScanEdit->isChecked());
    EXPECT_EQ(hoursShown(), QStringLiteral("1.00"));
    EXPECT_FALSE(w->Hours->isEnabled());
    EXPECT_EQ(fieldPacked(readRecords(trin)[0], RemBatch::ActualHours), 1.0);
}

TEST_F(BatchReviewLinksTest, ClearEndsScanMode)
{
    openFees(2);
    w->SpeedButtonScan->click();
    // Clear during scan mode ends scan mode as well, unchecking the scan button and enabling entry
    // fields again.
    w->ClearBitBtn->click();
    EXPECT_FALSE(reviewLinks->scanning());
    EXPECT_TRUE(w->BatchNavigator->isHidden());
    EXPECT_FALSE(w->SpeedButtonScan->isChecked());
    EXPECT_FALSE(links->state().editing);
    EXPECT_TRUE(w->EmpCode->isEnabled());
}

} // namespace
} // namespace qvw::test
