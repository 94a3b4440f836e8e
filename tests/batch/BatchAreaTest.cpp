// The main window's batch area from start to erase: a missing batch created and named at
// the first activation, an existing batch opened with its stored name and its old "/"
// date rewritten, and Erase Batch with and without "ERASE", on an empty batch, after an
// earlier erase, and with a database error.
#include "BatchTestSupport.h"
#include "DialogScript.h"

#include "batch/BatchArea.h"
#include "batch/BatchListGrid.h"
#include "batch/BatchNameEditor.h"
#include "batch/BatchNameU.h"
#include "batch/EraseU.h"
#include "shell/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class AreaTest : public BatchTest {
protected:
    // Fixture: builds a throwaway window holding the batch list grid and the identity labels, and
    // wires a BatchArea to the shared tables, the name editor and both forms. Modal dialogs are
    // answered from the script, and the entry-screen hooks only record "clear" or "focus" into
    // events, so tests can check which ones fired.
    void SetUp() override
    {
        BatchTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(820, 300);
        // The grid is parented to the window, so resetting the window in TearDown deletes it; the
        // fixture keeps only a raw pointer.
        grid = new BatchListGrid(window.get());
        grid->setGeometry(0, 40, 800, grid->height());
        w.WSIDiS = new QLabel(window.get());
        w.LabelBatchName = new QLabel(window.get());
        w.LabelBatchNameIs = new QLabel(window.get());
        w.LabelBatchDateIs = new QLabel(window.get());
        w.EditBatchName = new QLineEdit(window.get());
        // The labels and the edit are put into w first, so the editor is built from widgets that
        // exist and the tests can read its output from w.
        names = std::make_unique<BatchNameEditor>(w);
        nameForm = std::make_unique<TBatchNameForm>();
        eraseForm = std::make_unique<TEraseF>();
        area = std::make_unique<BatchArea>(*tables, *grid, *names, *nameForm, *eraseForm);
        // Dialogs no longer block: each one shown is handed to the next step queued with
        // script.then, and its name is appended to script.shown.
        area->setModalRunner(script.runner());
        BatchAreaHooks hooks;
        hooks.clearEntryScreen = [this] { events << QStringLiteral("clear"); };
        hooks.focusEntryScreen = [this] { events << QStringLiteral("focus"); };
        area->setHooks(hooks);
    }
    void TearDown() override
    {
        // Every queued dialog answer must have been used, and no dialog may have appeared without
        // one.
        EXPECT_EQ(script.unscripted, 0);
        EXPECT_EQ(script.pending(), 0);
        // The area goes first because it was built on the editor, forms and grid; the window goes
        // last because it owns the grid.
        area.reset();
        names.reset();
        nameForm.reset();
        eraseForm.reset();
        window.reset();
        BatchTest::TearDown();
    }

    // Connects for 2 March 2026 and names with 'M', the same date and letter in every test, so the
    // label and stored texts below can be fixed strings.
    void connectAndName()
    {
        ASSERT_EQ(area->ConnectToBatchTables(QDate(2026, 3, 2)), ConnectResult::Connected);
        area->nameBatch(QLatin1Char('M'), QDate(2026, 3, 2));
    }

    void nameIt(const QString& name)
    {
        // Queues the answer to the next dialog: types the name into the batch name form and
        // presses Save.
        script.then([this, name](QDialog&) {
            nameForm->Edit1->setText(name);
            nameForm->SaveBB->click();
        });
    }
    void answerErase(const QString& typed, bool ok = true)
    {
        // Queues the answer to the erase dialog: types the given text, then presses OK, or Cancel
        // when ok is false.
        script.then([this, typed, ok](QDialog&) {
            eraseForm->Edit1->setText(typed);
            (ok ? eraseForm->OKBtn : eraseForm->CancelBtn)->click();
        });
    }

    std::unique_ptr<QWidget> window;
    BatchListGrid* grid = nullptr;
    BatchIdentityWidgets w;
    std::unique_ptr<BatchNameEditor> names;
    std::unique_ptr<TBatchNameForm> nameForm;
    std::unique_ptr<TEraseF> eraseForm;
    std::unique_ptr<BatchArea> area;
    DialogScript script;
    QStringList events;
};

TEST_F(AreaTest, NewBatchIsCreatedAndNamed)
{
    // Yes to the question whether a missing batch should be created.
    prompts.answer(BtnYes);
    nameIt(QStringLiteral("First batch"));
    connectAndName();
    EXPECT_EQ(prompts.texts().size(), 1); // the creation question only
    EXPECT_EQ(script.shown, QStringList{QStringLiteral("BatchNameForm")});
    // Labels carry one leading and two trailing spaces around the value.
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" First batch  "));
    // The date label shows two-digit month, day and year: 2026-03-02 gives "03/02/26".
    EXPECT_EQ(w.LabelBatchDateIs->text(), QStringLiteral(" 03/02/26  "));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABFirst batch`"));
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
}

TEST_F(AreaTest, ExistingBatchShowsItsStoredIdentityAndListsItsTransactions)
{
    makeBatchWith(2);
    mainKeyWith({{"BatchName", "`ABOngoing`"}, {"BatchDate", "`AB3/25/2025`01450101`"}, {"DateFormat", "M"}});
    connectAndName();
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(stored(QStringLiteral("BatchDate")), QStringLiteral("`AB450325`01450101`"));
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" Ongoing  "));
    EXPECT_EQ(w.LabelBatchDateIs->text(), QStringLiteral(" 03/25/25  "));
    // Row indices start at 0, so row 1 holds the second of the two transactions.
    EXPECT_EQ(grid->cellText(1, batchlist::ColSequence).trimmed(), QStringLiteral("2"));
    // One past the highest of the two existing sequence numbers.
    EXPECT_EQ(tables->nextSequenceNumber(), 3);
}

TEST_F(AreaTest, EraseOnAnEmptyBatchSaysSoAndAsksForAName)
{
    makeBatch();
    mainKeyWith({{"BatchName", "`ABOld`"}});
    // The batch exists but is empty, and the name form still comes up at start-up, so it needs an
    // answer; the next two lines then drop what start-up showed, so only the erase is checked.
    nameIt(QStringLiteral("Unused"));
    connectAndName();
    prompts.clear();
    script.shown.clear();
    nameIt(QStringLiteral("Fresh"));
    // With nothing in the batch the erase form is skipped: only the name form is shown, so no
    // answerErase is queued.
    area->EraseBatch2Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Batch is empty!")});
    EXPECT_EQ(script.shown, QStringList{QStringLiteral("BatchNameForm")});
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" Fresh  "));
    // Only the clear hook runs; focus is not requested.
    EXPECT_EQ(events, QStringList{QStringLiteral("clear")});
    // The entry buffer dated at start-up was dropped, not left in the file as a "-1".
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
}

TEST_F(AreaTest, EraseWithEraseEmptiesBatchAndListThenAsksForAName)
{
    makeBatchWith(3);
    connectAndName();
    // A listed row before the erase, so the empty cell afterwards shows the grid was refreshed.
    ASSERT_FALSE(grid->cellText(1, batchlist::ColDate).isEmpty());
    answerErase(QStringLiteral("ERASE"));
    nameIt(QStringLiteral("After erase"));
    area->EraseBatch2Click();
    EXPECT_EQ(script.shown, (QStringList{QStringLiteral("EraseF"), QStringLiteral("BatchNameForm")}));
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_TRUE(readRecords(desc).empty());
    EXPECT_TRUE(grid->cellText(1, batchlist::ColDate).isEmpty());
    EXPECT_EQ(events, QStringList{QStringLiteral("clear")});
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" After erase  "));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AreaTest, EraseWithoutTheWordLeavesEverything)
{
    makeBatchWith(2);
    connectAndName();
    const auto before = readRecords(trin);
    // Lower case does not confirm: only the exact word "ERASE" does.
    answerErase(QStringLiteral("erase"));
    area->EraseBatch2Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Your batch will not be erased.")});
    EXPECT_EQ(readRecords(trin), before);
    // A refused erase calls no hook.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(grid->cellText(1, batchlist::ColSequence).trimmed(), QStringLiteral("2"));
}

// The edit of the erase dialog used to keep the word of an earlier erase.
TEST_F(AreaTest, LaterEraseIsNotConfirmedByTheEarlierWord)
{
    makeBatchWith(1);
    connectAndName();
    answerErase(QStringLiteral("ERASE"));
    nameIt(QStringLiteral("Second"));
    area->EraseBatch2Click();
    ASSERT_TRUE(readRecords(trin).empty());

    // Refills the batch behind the table's back, then reopens Batch_ and puts it back in insert
    // state, as connecting leaves it.
    insertRecords(trin, {transactionRecord(1, "F", " ", 10.0), transactionRecord(2, "F", " ", 20.0)});
    dm->Batch_.cancel();
    dm->Batch_.close();
    dm->Batch_.open();
    dm->Batch_.insert();
    const auto before = readRecords(trin);
    // Cancel shows no message, so the single refusal below comes from the OK press, which finds
    // the edit no longer holding the earlier "ERASE".
    script.then([this](QDialog&) { eraseForm->CancelBtn->click(); });
    script.then([this](QDialog&) { eraseForm->OKBtn->click(); }); // OK without typing again
    area->EraseBatch2Click();
    area->EraseBatch2Click();
    EXPECT_EQ(readRecords(trin), before);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Your batch will not be erased.")});
}

TEST_F(AreaTest, DatabaseErrorIsShownAsBatchEraseError)
{
    makeBatchWith(2);
    connectAndName();
    // The table must be closed before its engine is swapped, then reopened and put into insert
    // state as before.
    FaultyEngine faulty;
    dm->Batch_.cancel();
    dm->Batch_.close();
    dm->Batch_.setEngine(&faulty);
    dm->Batch_.open();
    dm->Batch_.insert();
    // Makes the removal during the erase fail inside the engine.
    faulty.failRemove = 80;
    answerErase(QStringLiteral("ERASE"));
    area->EraseBatch2Click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().text.startsWith(
        QStringLiteral("Error: Batch Erase - There was an error while attempting to erase your batch.\r")));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    // Both records survive and no hook runs after the failed erase.
    EXPECT_EQ(readRecords(trin).size(), 2u);
    EXPECT_TRUE(events.isEmpty());
    // Closed and detached before the local faulty engine goes out of scope.
    dm->Batch_.close();
    dm->Batch_.setEngine(nullptr);
}

} // namespace
