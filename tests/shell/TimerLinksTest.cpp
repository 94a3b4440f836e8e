// The transaction timer on a real entry screen over real batch files, on the injected
// clock: a fee timed, paused, continued and saved (its seconds and segments read back from
// the files), the interrupted entry set aside and put back timing, the reopening of a
// timed transaction from the batch view, the segment list of an opened fee, and a timing
// picked up again at start-up after its program was killed.
#include "EntryLinksFixture.h"
#include "PeerProcess.h"

#include "batch/BVU.h"
#include "batch/ReviewGrid.h"
#include "data/BatchLayouts.h"
#include "data/DataLocations.h"
#include "data/DateFmtu.h"
#include "shell/BatchReviewLinks.h"
#include "shell/TimePickers.h"
#include "shell/TimerLinks.h"
#include "time/TimeCodes.h"
#include "time/TimeSegments.h"
#include "time/TimerRecovery.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace layout;

// A fee of `hours` at 200.00 for ACME case 1 dated `date`, with `fees` timer seconds.
QByteArray timedFeeRecord(int sequence, double hours, const QDate& date, int fees)
{
    // The record starts as blanks over its full length, and its first four bytes are then set to
    // zero.
    QByteArray r(RemBatch::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatch::ClientCode, QStringLiteral("ACME"));
    setFieldText(r, RemBatch::CaseSuffix, QStringLiteral("      1"));
    setFieldText(r, RemBatch::Type, QStringLiteral("F"));
    setFieldText(r, RemBatch::StringTransDate, DateToQVFileDate(date, true));
    setFieldText(r, RemBatch::SubType, QStringLiteral(" "));
    setFieldText(r, RemBatch::StringEntryDate, QStringLiteral("460301"));
    setFieldText(r, RemBatch::EmployeeCode, QStringLiteral("JDS"));
    setFieldText(r, RemBatch::BillableEmpCode, QStringLiteral("JDS"));
    // All cost, tax and retainer fields are packed as 0.0, so only the fee fields carry values.
    for (const Field* f : {&RemBatch::DirectCosts, &RemBatch::IndirectCosts, &RemBatch::FinanceCharges,
                           &RemBatch::SalesTaxes, &RemBatch::Retainers})
        setFieldPacked(r, *f, 0.0);
    // Fees holds the timer's seconds. The two amounts are hours at 200, so 0.25 hours gives 50.
    setFieldPacked(r, RemBatch::Fees, fees);
    setFieldPacked(r, RemBatch::ActualHours, hours);
    setFieldPacked(r, RemBatch::BillableHours, hours);
    setFieldPacked(r, RemBatch::ActualAmount, hours * 200);
    setFieldPacked(r, RemBatch::BillableAmount, hours * 200);
    // The sequence is right-justified to eight characters, so 1 becomes seven blanks and "1", the
    // same form descRecord and storedSegments use.
    setFieldText(r, RemBatch::SequenceNumber, QString::number(sequence).rightJustified(8));
    // Besides the text date, the transaction date is also written in its four-byte btrieveDate
    // form at its own offset.
    r.replace(RemBatch::TransactionDate.offset(), 4, btrieveDate(date));
    setFieldText(r, RemBatch::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

QByteArray segmentRecord(int sequence, const char* start, const char* stop, int id)
{
    // segmentFields builds the sequence, suffix and description of one segment line from its start
    // and stop codes and its id. descRecord then lays them out as a description record.
    const auto f = timer::segmentFields(sequence, QLatin1String(start), QLatin1String(stop), id);
    return descRecord(f->sequenceNumber, f->suffix, f->description);
}

class TimerLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        // Review dialogs run FormShow and then the test's onReview action. They count as accepted
        // only when the result asks for an edit. Every other dialog goes to answerDialog.
        setModalHook([this](QDialog& d) {
            if (auto* review = qobject_cast<TBVF*>(&d)) {
                review->FormShow();
                if (onReview)
                    onReview(*review);
                return review->result().edit ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            return answerDialog(d);
        });
        // The data directory and workstation "AB" fix where the recovery file and the
        // TrinAB/DescAB batch files are looked for.
        shellState().DataDir = dataDir;
        shellState().WorkstationId = QStringLiteral("AB");
        w->choice(QStringLiteral("RndLimit")).check(QStringLiteral("4"));
    }
    void TearDown() override
    {
        review::sortHistory().clear();
        EntryLinksFixture::TearDown();
    }

    // The batch with `records` and `lines`, and the timer and review links on the window.
    // `batchDir`: the batch of another process, opened as it is.
    void openTimer(const std::vector<QByteArray>& records = {}, const std::vector<QByteArray>& lines = {},
                   const QString& batchDir = {})
    {
        // The fixture's batch is opened first. With batchDir, both tables are closed and reopened
        // on the other process's files, and trin and desc are pointed there so the file helpers
        // read the same files.
        ASSERT_NO_FATAL_FAILURE(buildListsAndEmployees());
        ASSERT_NO_FATAL_FAILURE(openBatch(0));
        if (!batchDir.isEmpty()) {
            dm.Batch_.close();
            dm.BatchDesc_.close();
            trin = batchDir + QStringLiteral("/TrinAB.rm");
            desc = batchDir + QStringLiteral("/DescAB.rm");
            dm.Batch_.setTableName(TQVWDataMod::batchTableName(batchDir, QStringLiteral("AB")));
            dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(batchDir, QStringLiteral("AB")));
            dm.Batch_.open();
            dm.BatchDesc_.open();
            dm.Batch_.insert();
        }
        // The pending insert is cancelled before records are written straight into the files.
        // last() and insert() then begin a new entry after them, and nextSequence follows the
        // records written.
        dm.Batch_.cancel();
        if (!records.empty())
            insertRecords(trin, records);
        if (!lines.empty())
            insertRecords(desc, lines);
        dm.Batch_.last();
        dm.Batch_.insert();
        nextSequence = int(records.size()) + 1;
        BatchReviewParts parts;
        parts.refreshBatchList = [this] { ++batchListRefreshes; };
        // The timer links are installed first because they fill the review parts the review links
        // are built from. They then receive those review links back.
        timing = installTimerLinks(*w, *links);
        timing->fillReviewParts(parts);
        reviewLinks = installBatchReviewLinks(*w, *links, std::move(parts));
        timing->setReviewLinks(reviewLinks);
        links->ApplyTransactionType();
    }

    void typeTimedFee()
    {
        w->DateEdit->setDate(QDate(2026, 3, 2));
        typeAndLeave(w->EmpCode, "JDS");
        typeAndLeave(w->ClientCode, "ACME");
        typeAndLeave(w->CaseSuffix, "1");
        typeAndLeave(w->Rate, "      200.00");
        w->Description->setPlainText(QStringLiteral("Drafted the lease."));
        // The entry is marked not clean, so the screen counts as changed.
        links->state().entryClean = false;
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // The window timer's ticks for `seconds` seconds.
    void run(int seconds)
    {
        // Each second moves the fake clock on 1000 ms and calls the window's timer handler once,
        // so run(600) is ten minutes of ticks.
        for (int i = 0; i < seconds; ++i) {
            fakeClock.advance(1000);
            w->TimerTimer();
        }
    }

    void clickSave()
    {
        // Save gets the focus with a mouse reason before the click, so the field being left sees
        // its focus go as it would on a real click.
        w->SaveBitBtn->setFocus(Qt::MouseFocusReason);
        w->SaveBitBtn->click();
    }

    void editRow(int row, bool clockIcon = false)
    {
        // The review dialog selects the row and then clicks either its column-0 cell (the clock
        // icon) or Edit. onReview is cleared afterwards so later review dialogs are not driven the
        // same way.
        onReview = [row, clockIcon](TBVF& r) {
            r.selectRow(row);
            if (clockIcon)
                r.cellClicked(row, 0);
            else
                r.BitBtnEditClick();
        };
        reviewLinks->ShowBatchBitBtnClick();
        onReview = {};
    }

    // The "Fees" of each stored transaction, in file order.
    std::vector<double> storedFees()
    {
        std::vector<double> out;
        for (const QByteArray& r : readRecords(trin))
            out.push_back(fieldPacked(r, RemBatch::Fees));
        return out;
    }
    // The segments of transaction `seq` as stored: "start-stop#id".
    QStringList storedSegments(int seq)
    {
        QStringList out;
        // parseSegment gives nothing for description lines that are not segments of `seq`, such as
        // a plain "Call" line, and those are skipped.
        for (const QByteArray& r : readRecords(desc, 1)) {
            const auto s = timer::parseSegment(seq, QString::fromLatin1(r.mid(RemBatchD::SequenceNumber.offset(), 8)),
                                               QString::fromLatin1(r.mid(RemBatchD::SequenceSuffix.offset(), 1)),
                                               QString::fromLatin1(r.mid(RemBatchD::Description.offset(), 78)));
            if (s)
                out << s->startCode + QLatin1Char('-') + s->stopCode + QLatin1Char('#') + QString::number(s->id);
        }
        return out;
    }
    QString code(int h, int m) const { return timer::timeCode(QTime(h, m)); }

    std::function<void(TBVF&)> onReview;
    TimerLinks* timing = nullptr;
    BatchReviewLinks* reviewLinks = nullptr;
};

// A main window timing a fee over the batch in args[0], keeping its timing in the data
// directory args[1], one tick of its own clock after another until it is killed.
class KilledTimingRun : public TimerLinksTest {
public:
    // TestBody is empty because this object is never run by the test framework. run() calls SetUp
    // itself in the child process.
    void TestBody() override {}
    int run(const QStringList& args)
    {
        SetUp();
        // A killed child cannot clear its scratch folder: the parent does.
        tell(QStringLiteral("scratch ") + env->path());
        shellState().DataDir = args.value(1);
        openTimer({}, {}, args.value(0));
        typeTimedFee();
        w->SBTimer->click();
        // If the timer did not start, the child exits with 2 and the parent sees no "ticked" line.
        if (!timing->timer().TimerRunning)
            return 2;
        // Each tick reports the timer's seconds, so the parent knows the last seconds the child
        // reached. pause() only waits for the kill.
        for (int i = 0; i < 1000000; ++i) {
            TimerLinksTest::run(1);
            tell(QStringLiteral("ticked ") + QString::number(timing->timer().NumSecs));
        }
        ::pause();
        return 0;
    }
};

QVW_TEST_CHILD(TimerLinksKilledTimingChild)
{
    KilledTimingRun run;
    return run.run(args);
}

TEST_F(TimerLinksTest, ATimingKilledMidwayIsPickedUpAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(openTimer());
    int last = 0;
    {
        // The child is given the folder of the fixture's batch file and the data directory, so
        // both processes use the same batch and recovery file.
        Peer child(QStringLiteral("TimerLinksKilledTimingChild"), {QFileInfo(trin).path(), dataDir});
        const QString scratch = child.readLine(30000);
        ASSERT_TRUE(scratch.startsWith(QStringLiteral("scratch /"))) << scratch.toStdString();
        const auto removeScratch = qScopeGuard([&scratch] { QDir(scratch.mid(8)).removeRecursively(); });
        // Lines are read until the child reports at least 30 seconds. After the hard kill, lines
        // still buffered are drained 100 ms at a time, keeping the latest tick.
        while (last < 30) {
            const QString line = child.readLine(30000);
            ASSERT_TRUE(line.startsWith(QStringLiteral("ticked "))) << line.toStdString();
            last = line.mid(7).toInt();
        }
        child.killHard();
        for (QString line = child.readLine(100); !line.isEmpty(); line = child.readLine(100))
            if (line.startsWith(QStringLiteral("ticked ")))
                last = line.mid(7).toInt();
    }

    // The next start: the timing comes back with at most one tick lost.
    prompts.answer(BtnYes);
    // Yes answers the continue question. The recovered seconds may exceed the last reported tick
    // by one, allowing for a tick stored on disk whose line never arrived.
    timing->recoverInterruptedTiming();
    ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    const std::int32_t recovered = timing->timer().NumSecs;
    EXPECT_GE(recovered, last);
    EXPECT_LE(recovered, last + 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("This transaction was being timed when entry was interrupted.\r"
                                                  "Elapsed time was ")
                                       + timer::FormatElapsed(recovered)
                                       + QStringLiteral(".  Continue to time this transaction?"));
    EXPECT_TRUE(timing->timer().TimerRunning);
    EXPECT_EQ(w->ClientCode->text().trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Drafted the lease."));
    EXPECT_EQ(pickerTime(w->Time1), QTime(9, 0));

    // Timed on for a minute and saved: the seconds and the segment from 9:00 are kept.
    run(60);
    clickSave();
    // The saved fees are the recovered seconds plus the 60 run here. The one segment stops that
    // many seconds after 9:00, at least a minute, so 31 recovered seconds give 91 and a stop at
    // 9:01:31.
    const int seconds = recovered + 60;
    EXPECT_EQ(storedFees(), std::vector<double>{double(seconds)});
    EXPECT_EQ(storedSegments(1), QStringList{code(9, 0) + QLatin1Char('-') + timer::timeCode(QTime(9, 0).addSecs(std::max(seconds, 60)))
                                             + QStringLiteral("#1")});
    // A save removes the recovery file.
    EXPECT_FALSE(QFile::exists(timing->recoveryPath()));
}

TEST_F(TimerLinksTest, AFeeTimedPausedContinuedAndSavedKeepsItsSecondsAndSegments)
{
    ASSERT_NO_FATAL_FAILURE(openTimer());
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    ASSERT_TRUE(w->SBTimer->isEnabled());
    w->SBTimer->click();
    EXPECT_TRUE(timing->timer().TimerRunning);
    EXPECT_EQ(w->Timer->interval(), 1000);
    EXPECT_FALSE(w->PauseBitBtn->isHidden());
    EXPECT_EQ(pickerTime(w->Time1), QTime(9, 0));
    EXPECT_FALSE(w->Time2->isEnabled());

    // 600 ticks show 00:10:00, and 0.17 hours at 200 gives the 34.00 amount.
    run(600);
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:10:00"));
    EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("0.17")); // hundredths: 577 s shown as 613 s
    EXPECT_EQ(w->Amount->text().trimmed(), QStringLiteral("34.00"));
    EXPECT_TRUE(QFile::exists(timing->recoveryPath()));

    // Pause: saved as it stands, then opened again and asked about.
    prompts.answer(BtnYes);
    w->PauseBitBtn->click();
    ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(prompts.last().text, QStringLiteral("The timer was running when this transaction was last saved.\r"
                                                  "Elapsed time was 00:10:00.  Continue to time this transaction?"));
    EXPECT_EQ(storedFees(), std::vector<double>{600});
    EXPECT_EQ(storedSegments(1), QStringList{code(9, 0) + QLatin1Char('-') + code(9, 10) + QStringLiteral("#1")});
    EXPECT_TRUE(links->state().editing);
    EXPECT_TRUE(timing->timer().TimerRunning);
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:10:00"));
    EXPECT_EQ(w->ListBoxTime->count(), 1);
    EXPECT_EQ(w->ListBoxTime->item(0)->text(), QStringLiteral(" 9:00a -  9:10a"));

    // Five minutes more, then Save: the new segment holds those minutes only.
    run(300);
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:15:00"));
    clickSave();
    EXPECT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(timing->timer().TimerRunning);
    // Once saved, the timer stops and its interval goes back from 1000 ms to 10000 ms.
    EXPECT_EQ(w->Timer->interval(), 10000);
    // 600 + 300 seconds give 900. The second segment covers only the five minutes after the pause,
    // and the hours become 0.25.
    EXPECT_EQ(storedFees(), std::vector<double>{900});
    EXPECT_EQ(storedSegments(1), (QStringList{code(9, 0) + QLatin1Char('-') + code(9, 10) + QStringLiteral("#1"),
                                              code(9, 10) + QLatin1Char('-') + code(9, 15) + QStringLiteral("#2")}));
    EXPECT_EQ(fieldPacked(readRecords(trin).front(), RemBatch::ActualHours), 0.25);
    EXPECT_FALSE(links->state().editing);
    EXPECT_FALSE(QFile::exists(timing->recoveryPath()));
    EXPECT_FALSE(pickerTime(w->Time1));
}

TEST_F(TimerLinksTest, PauseClickedWhileTheFocusIsInHoursSavesTheTimedFee)
{
    // Leaving Hours that only the timer changed must not stop the timing.
    ASSERT_NO_FATAL_FAILURE(openTimer());
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    w->show();
    // The window is shown and made active so the real mouse click moves the focus out of Hours, as
    // on screen.
    QApplication::setActiveWindow(w.get());
    w->SBTimer->click();
    w->Hours->setFocus(Qt::MouseFocusReason);
    run(100);
    // 100 seconds show 0.03 hours. No to the continue question lets the pause save the fee and
    // stop the timing.
    EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("0.03"));
    prompts.answer(BtnNo);
    QTest::mouseClick(w->PauseBitBtn, Qt::LeftButton);
    EXPECT_EQ(storedFees(), std::vector<double>{100}) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(timing->timer().TimerRunning);
    w->hide();
}

TEST_F(TimerLinksTest, ASavedTimedFeeWhoseHoursFallShortIsAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(openTimer());
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    // With RndLimit "1", 3601 seconds already show 1.25 hours.
    w->choice(QStringLiteral("RndLimit")).check(QStringLiteral("1"));
    w->SBTimer->click();
    // 1 h 10 min: the hours became 1.25 at 1 h 0 min 1 s.
    fakeClock.advance(3600 * 1000);
    run(1);
    EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("1.25"));
    // 3600 s + 1 s tick + 598 s + 1 s tick make 4200 s, 70 minutes, so the segment runs
    // 9:00–10:10. The typed 1.00 then differs from the timer's 1.25.
    fakeClock.advance(598 * 1000);
    run(1);
    w->Hours->setText(QStringLiteral("    1.00"));
    prompts.answer(BtnYes);
    clickSave();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("The elapsed time as indicated by the timer (1.25) does not match the "
                                                  "time displayed in the Hours text box (1.00).\r\rChange the hours to "
                                                  "match the elapsed time? (1.25)"));
    const QByteArray saved = readRecords(trin).front();
    EXPECT_EQ(fieldPacked(saved, RemBatch::ActualHours), 1.25);
    EXPECT_EQ(fieldPacked(saved, RemBatch::Fees), 4200);
    EXPECT_EQ(storedSegments(1), QStringList{code(9, 0) + QLatin1Char('-') + code(10, 10) + QStringLiteral("#1")});
}

TEST_F(TimerLinksTest, AnEmptiedStartTimeAndCancelSavesNoSegmentAndNoSeconds)
{
    ASSERT_NO_FATAL_FAILURE(openTimer());
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    w->SBTimer->click();
    run(120);
    // Escape empties the start time. Cancel on the question that follows saves 0 seconds and no
    // segment.
    pressKey(w->Time1, Qt::Key_Escape);
    EXPECT_FALSE(pickerTime(w->Time1));
    prompts.answer(BtnCancel);
    clickSave();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The starting time for this transaction has been deleted.")));
    EXPECT_EQ(storedFees(), std::vector<double>{0});
    EXPECT_TRUE(storedSegments(1).isEmpty());
}

TEST_F(TimerLinksTest, TheInterruptedEntryIsSetAsideAndComesBackTiming)
{
    ASSERT_NO_FATAL_FAILURE(openTimer({timedFeeRecord(1, 1, QDate(2026, 3, 2), 0)}));
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    w->SBTimer->click();
    run(120);
    // With its start time the timed entry must be saved or discarded first.
    reviewLinks->ShowBatchBitBtnClick();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Please save or discard this timed transaction first."));
    EXPECT_TRUE(timing->timer().TimerRunning);

    // Without one it is set aside; its seconds are kept on disk meanwhile.
    pressKey(w->Time1, Qt::Key_Delete);
    bool keptOnDisk = false;
    onReview = [&](TBVF&) {
        timer::TimedEntry e;
        keptOnDisk = timer::TimerRecovery(timing->recoveryPath()).load(e) == timer::TimerRecovery::Load::Loaded
                     && e.numSecs == 120 && !e.editing;
    };
    // Yes answers the continue question asked when the review closes. The entry comes back timing
    // from 00:02:00.
    prompts.answer(BtnYes);
    reviewLinks->ShowBatchBitBtnClick();
    onReview = {};
    EXPECT_TRUE(keptOnDisk);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("This transaction was being timed when entry was interrupted.\r"
                                                  "Elapsed time was 00:02:00.  Continue to time this transaction?"));
    EXPECT_TRUE(timing->timer().TimerRunning);
    EXPECT_EQ(w->ClientCode->text().trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:02:00"));
    run(60);
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:03:00"));
}

TEST_F(TimerLinksTest, TheInterruptedEntryWaitsWhileAnotherTransactionIsEdited)
{
    ASSERT_NO_FATAL_FAILURE(openTimer({timedFeeRecord(1, 1, QDate(2026, 3, 2), 0)}));
    ASSERT_NO_FATAL_FAILURE(typeTimedFee());
    w->SBTimer->click();
    run(90);
    pressKey(w->Time1, Qt::Key_Delete);
    // Editing another row stops the timer while the set-aside entry waits on disk.
    editRow(0);
    EXPECT_TRUE(links->state().editing);
    EXPECT_FALSE(timing->timer().TimerRunning);
    // Clearing the edited transaction brings the set-aside entry back, with the question.
    prompts.answer(BtnNo);
    // Clearing the edited row brings the set-aside entry back with the question. No leaves it
    // stopped and removes the recovery file.
    links->ClearBitBtnClick();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("This transaction was being timed when entry was interrupted.\r"
                                                  "Elapsed time was 00:01:30.  Continue to time this transaction?"));
    EXPECT_FALSE(links->state().editing);
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Drafted the lease."));
    EXPECT_FALSE(timing->timer().TimerRunning);
    EXPECT_FALSE(QFile::exists(timing->recoveryPath()));
}

TEST_F(TimerLinksTest, ReopeningTimedTransactions)
{
    // 1: timed today; 2: timed yesterday.
    ASSERT_NO_FATAL_FAILURE(openTimer({timedFeeRecord(1, 0.25, QDate(2026, 3, 2), 600),
                                       timedFeeRecord(2, 0.25, QDate(2026, 3, 1), 300)}));
    // Yesterday's: its seconds are dropped without a question, and the save writes that.
    editRow(1);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(timing->timer().TimerRunning);
    clickSave();
    EXPECT_EQ(storedFees(), (std::vector<double>{600, 0}));

    // Today's, by its clock icon: it goes on timing at once, without a question.
    fakeClock.advance(5000);
    editRow(0, true);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(timing->timer().TimerRunning);
    EXPECT_EQ(w->EditTime->text(), QStringLiteral("00:10:00"));
}

TEST_F(TimerLinksTest, TheSegmentsOfAnOpenedFeeAreListed)
{
    // The description file holds one plain "Call" line with suffix "0", then two segment lines of
    // the same transaction.
    ASSERT_NO_FATAL_FAILURE(openTimer({timedFeeRecord(1, 0.75, QDate(2026, 3, 2), 0)},
                                      {descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("Call")),
                                       segmentRecord(1, "393", "3B1", 1), segmentRecord(1, "3E8", "3F2", 2)}));
    // Yes answers the question about starting a new segment at the current time.
    prompts.answer(BtnYes);
    editRow(0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Pre-existing time segments are shown. \r\rStart new segment at current time?"));
    ASSERT_EQ(w->ListBoxTime->count(), 2);
    EXPECT_EQ(w->ListBoxTime->item(0)->text(), QStringLiteral(" 9:15a -  9:45a"));
    EXPECT_EQ(w->ListBoxTime->item(1)->text(), QStringLiteral("10:00a - 10:10a"));
    // The two listed segments add up to 30 + 10 minutes, that is 40/60 hours, held as 0.6666.
    EXPECT_NEAR(timing->timer().FloatTotalTime, 0.6666, 1e-9);
    EXPECT_TRUE(timing->timer().NewSegmentStarted);
    // The new segment starts at the fake clock's time, 9:00.
    EXPECT_EQ(pickerTime(w->Time1), QTime(9, 0));
    // The start and stop times are compared by the save: a new start is a change.
    EXPECT_TRUE(links->screenHasUnsavedChanges());
}

} // namespace
} // namespace qvw::test
