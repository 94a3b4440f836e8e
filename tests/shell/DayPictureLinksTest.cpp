// The day picture on a real entry screen and batch view: the main window's "Day Pict&ure"
// opening the batch view in day-picture mode and the picture of the date on the screen,
// "Nothing to do!" for a day without segments, and the changes of a segment written to
// the batch files (the segment records laid out as the timer writes them, the hours of the
// transaction reconciled with them), with the batch view shown anew afterwards.
#include "EntryLinksFixture.h"

#include "batch/BVU.h"
#include "batch/ReviewGrid.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "shell/BatchReviewLinks.h"
#include "shell/DayPictureLinks.h"
#include "time/DayPicture.h"
#include "time/TimeAdjU.h"
#include "time/TimeGridU.h"
#include "time/TimeU.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace layout;
using timeaids::TTimeAdjF;
using timeaids::TTimeF;
using timeaids::TTimeGridF;

// A fee of `hours` at 200.00 dated 2 March 2026 for ACME case 1, billable the same.
QByteArray dayFee(int sequence, double hours, const char* date = "460302", double billableAmount = -1)
{
    // The record starts as RecordLength spaces, so every text field not set below reads as blank.
    QByteArray r(RemBatch::RecordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    setFieldText(r, RemBatch::ClientCode, QStringLiteral("ACME"));
    setFieldText(r, RemBatch::CaseSuffix, QStringLiteral("      1"));
    setFieldText(r, RemBatch::Type, QStringLiteral("F"));
    setFieldText(r, RemBatch::StringTransDate, QLatin1String(date));
    setFieldText(r, RemBatch::SubType, QStringLiteral(" "));
    setFieldText(r, RemBatch::StringEntryDate, QStringLiteral("460301"));
    setFieldText(r, RemBatch::GroupingCode, QStringLiteral("L1"));
    setFieldText(r, RemBatch::EmployeeCode, QStringLiteral("JDS"));
    setFieldText(r, RemBatch::BillableEmpCode, QStringLiteral("JDS"));
    // The six money totals are packed as zero, so only the hours and amounts set next carry
    // figures.
    for (const Field* f : {&RemBatch::Fees, &RemBatch::DirectCosts, &RemBatch::IndirectCosts,
                           &RemBatch::FinanceCharges, &RemBatch::SalesTaxes, &RemBatch::Retainers})
        setFieldPacked(r, *f, 0.0);
    setFieldPacked(r, RemBatch::ActualHours, hours);
    setFieldPacked(r, RemBatch::BillableHours, hours);
    // The actual amount is the hours at a rate of 200: 1.5 hours gives 300.00.
    setFieldPacked(r, RemBatch::ActualAmount, hours * 200);
    // A negative billableAmount (the default -1) bills the fee as worked, so the billable amount
    // equals the actual one. A value such as 500.0 makes fee 2 written up: 2.00 hours bill at
    // 500.00 instead of 400.00.
    setFieldPacked(r, RemBatch::BillableAmount, billableAmount < 0 ? hours * 200 : billableAmount);
    // Sequence numbers are right-justified to eight characters, padded the same way as the
    // description lines built in openDay, so each line pairs with its fee.
    setFieldText(r, RemBatch::SequenceNumber, QString::number(sequence).rightJustified(8));
    const QDate d = QVFileDateToDate(QLatin1String(date), true);
    QByteArray raw(4, '\0');
    // TransactionDate also holds the date in binary form: day, month, then the year in two bytes,
    // low byte first. For 2026 (0x07EA) that is 0xEA followed by 0x07.
    raw[0] = char(d.day());
    raw[1] = char(d.month());
    raw[2] = char(d.year() & 0xFF);
    raw[3] = char(d.year() >> 8);
    r.replace(RemBatch::TransactionDate.offset(), 4, raw);
    setFieldText(r, RemBatch::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

// A segment record as the timer writes it: K + start code + stop code + id.
QByteArray segmentRecord(int sequence, QTime start, QTime stop, int id)
{
    // segmentFields derives the sequence, suffix and description text from the fee's sequence, the
    // two time codes and the segment id. descRecord then lays these out as an ordinary description
    // line, so segments sit in the same file as the fees' text lines.
    const auto f = segments::segmentFields(sequence, timeaids::timeCode(start), timeaids::timeCode(stop), id);
    return descRecord(f->sequenceNumber, f->suffix, f->description);
}

// Each test fills the batch with openDay, sets the onPicture, onTimes or onAdjust callbacks, then
// clicks the main window's BitBtnTime. The modal hook installed in SetUp plays the user at each
// dialog, and the test checks the records written and the flags the hook set.
class DayPictureLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        // The hook tells the dialogs apart by type. Any other dialog goes to answerDialog.
        setModalHook([this](QDialog& d) {
            if (auto* review = qobject_cast<TBVF*>(&d)) {
                reviewOpened = true;
                review->FormShow();
                // Day-picture mode presses the day picture button once the program is idle.
                QApplication::processEvents();
                reviewInView = !review->openedForDayPicture();
                if (onReview)
                    onReview(*review);
                // The review's own result decides: an edit request returns Accepted, anything else
                // Rejected.
                return review->result().edit ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (auto* picture = qobject_cast<TTimeGridF*>(&d)) {
                ++picturesShown;
                if (onPicture)
                    onPicture(*picture);
                return int(QDialog::Accepted);
            }
            if (auto* times = qobject_cast<TTimeF*>(&d)) {
                // Without onTimes the times dialog is rejected, so no segment changes.
                if (!onTimes)
                    return int(QDialog::Rejected);
                onTimes(*times);
                // Returning the dialog's own result keeps a refused save refused, as in the
                // start-after-stop test.
                return times->result();
            }
            if (auto* adjust = qobject_cast<TTimeAdjF*>(&d)) {
                // The question text is captured before onAdjust runs. adjustLabel stays empty when
                // no adjustment dialog appears, which the deletion test checks.
                adjustLabel = adjust->Label1->text();
                if (onAdjust)
                    onAdjust(*adjust);
                return int(QDialog::Accepted);
            }
            return answerDialog(d);
        });
    }

    // Fees 1 (1.50 h) and 2 (2.00 h) of 2 March with segments, fee 3 of 3 March without.
    void openDay(std::vector<QByteArray> segments, double secondBillableAmount = -1)
    {
        ASSERT_NO_FATAL_FAILURE(openBatch(0));
        // The pending insert opened by openBatch is cancelled while records go straight into the
        // files. last() and insert() below put the table back into insert mode, the state the
        // first test expects once the picture closes.
        dm.Batch_.cancel();
        // Fees 1 and 2 fall on 2 March and fee 3 on 3 March. Only fee 2 takes
        // secondBillableAmount.
        insertRecords(trin, {dayFee(1, 1.5), dayFee(2, 2.0, "460302", secondBillableAmount), dayFee(3, 1.0, "460303")});
        std::vector<QByteArray> lines{descRecord(QString::number(1).rightJustified(8), QStringLiteral("0"),
                                                 QStringLiteral("Patent review")),
                                      descRecord(QString::number(2).rightJustified(8), QStringLiteral("0"),
                                                 QStringLiteral("Lease review"))};
        lines.insert(lines.end(), segments.begin(), segments.end());
        insertRecords(desc, lines);
        dm.Batch_.last();
        dm.Batch_.insert();
        // The next sequence follows the three fees, so a new transaction does not reuse 1 to 3.
        nextSequence = 4;
        BatchReviewParts parts;
        // installDayPicture fills parts before installBatchReviewLinks consumes them. The button
        // is connected only after the review links exist, because it needs them.
        installDayPicture(parts, *w, *links);
        reviewLinks = installBatchReviewLinks(*w, *links, std::move(parts));
        connectDayPictureButton(*w, *reviewLinks);
        // The tests expect quarter-hour results under this rounding setting, such as 1.25 and
        // 0.25.
        w->choice(QStringLiteral("RndLimit")).check(QStringLiteral("1"));
        // The screen date of 2 March selects fees 1 and 2 for the picture.
        w->DateEdit->setDate(QDate(2026, 3, 2));
    }

    std::vector<std::pair<QString, QString>> storedSegments(int sequence)
    {
        std::vector<std::pair<QString, QString>> out;
        // parseSegment yields a value only for segment lines of the given sequence. Text lines and
        // other fees' segments are skipped, and each pair comes back as display text such as "
        // 9:00a".
        for (const QByteArray& r : readRecords(desc, 1)) {
            if (const auto s = segments::parseSegment(sequence, fieldText(r, RemBatchD::SequenceNumber),
                                                      fieldText(r, RemBatchD::SequenceSuffix),
                                                      fieldText(r, RemBatchD::Description)))
                out.emplace_back(timeaids::codeDisplay(s->startCode), timeaids::codeDisplay(s->stopCode));
        }
        return out;
    }

    double storedHours(int sequence, const Field& field = RemBatch::ActualHours)
    {
        // Fees are matched on their trimmed sequence number. -1 means no fee has that number.
        // `field` chooses which packed figure is returned.
        for (const QByteArray& r : readRecords(trin))
            if (fieldTrimmed(r, RemBatch::SequenceNumber) == QString::number(sequence))
                return fieldPacked(r, field);
        return -1;
    }

    // Fee 2 was written up to 500.00: the change of hours after deleting its only segment
    // asks first; Cancel leaves its figures, OK sets the actual values and the billable ones.
    void deleteWrittenUpSegment(bool proceed)
    {
        onPicture = [](TTimeGridF& p) { p.ChangeTimesClick(); };
        // Choice 1 on the times dialog deletes the selected segment, fee 2's only one.
        onTimes = [](TTimeF& times) {
            times.setChoice(1);
            times.BitBtnSave->click();
        };
        prompts.answer(proceed ? BtnOk : BtnCancel);
        w->BitBtnTime->click();
        // Exactly one question is expected: the write-up warning.
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("This transaction has been written up or written down.")));
        // The segment is gone in both cases. Only the fee's figures depend on the answer.
        EXPECT_TRUE(storedSegments(2).empty());
        // OK leaves one quarter-hour unit, 0.25 hours, billed at 200 as 50.00. Cancel keeps 2.00
        // hours and 500.00.
        EXPECT_DOUBLE_EQ(storedHours(2), proceed ? 0.25 : 2.0);
        EXPECT_DOUBLE_EQ(storedHours(2, RemBatch::BillableAmount), proceed ? 50.0 : 500.0);
    }

    BatchReviewLinks* reviewLinks = nullptr;
    bool reviewOpened = false;
    // reviewOpened records that a batch review dialog was shown at all.
    bool reviewInView = false; // the batch view of the main window's button came into sight
    int picturesShown = 0;
    QString adjustLabel;
    // An empty callback leaves the hook's default handling for that dialog.
    std::function<void(TBVF&)> onReview;
    std::function<void(TTimeGridF&)> onPicture;
    std::function<void(TTimeF&)> onTimes;
    std::function<void(TTimeAdjF&)> onAdjust;
};

TEST_F(DayPictureLinksTest, MainWindowButtonShowsTheDayAndEntryScreenClosesTheBatchView)
{
    // Fee 1 has two segments (9:15-9:45 and 10:00-10:10) and fee 2 has one (9:30-11:00).
    openDay({segmentRecord(1, QTime(9, 15), QTime(9, 45), 1), segmentRecord(1, QTime(10, 0), QTime(10, 10), 2),
             segmentRecord(2, QTime(9, 30), QTime(11, 0), 1)});
    ASSERT_TRUE(w->BitBtnTime->isEnabled());
    bool seen = false;
    onPicture = [&](TTimeGridF& p) {
        seen = true;
        EXPECT_TRUE(p.windowTitle().startsWith(QStringLiteral("Entries for ")));
        // The title ends with the span from the day's first start to its last stop.
        EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral("   9:15a - 11:00a")));
        // Clock order: 9:15 (fee 1), 9:30 (fee 2), 10:00 (fee 1); the first row selected.
        const auto rows = p.gridOrder();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0]->sequence, 1);
        EXPECT_EQ(rows[1]->sequence, 2);
        // The third row is fee 1's second segment, so it is checked by id.
        EXPECT_EQ(rows[2]->id, 2);
        EXPECT_EQ(p.StringGridTime->item(0, 0)->text(), QStringLiteral(" 9:15a-9:45a"));
        EXPECT_EQ(p.SelectedSegmentId(), 1);
        EXPECT_EQ(p.axis().start, 900);
        // 9:30 starts inside 9:15-9:45: its block is shifted to the right.
        EXPECT_GT(p.blockGeometry(*rows[1]).left(), p.blockGeometry(*rows[0]).left());
        // The total is the fees' hours, 1.50 + 2.00 = 3.50, not the segment minutes, which add up
        // to 130.
        EXPECT_TRUE(p.StatusBar1->text().contains(QStringLiteral("3.50 total for day")));
        // Choosing a grid row selects its segment.
        p.StringGridTime->setCurrentCell(2, 0);
        EXPECT_EQ(p.selected()->id, 2);
        p.BitBtnExit->click();
    };
    w->BitBtnTime->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(picturesShown, 1);
    // After the picture closes, the entry screen is not editing and the batch is back in insert
    // mode.
    EXPECT_FALSE(links->state().editing);
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DayPictureLinksTest, NothingToDoForADayWithoutSegmentsOrTransactions)
{
    // Fees exist but have no segments, so the day with transactions still has nothing to show.
    openDay({});
    w->BitBtnTime->click();
    EXPECT_EQ(picturesShown, 0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to do!")});
    prompts.clear();
    // 9 March has no transactions at all, which gives the message naming the date.
    w->DateEdit->setDate(QDate(2026, 3, 9));
    w->BitBtnTime->click();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Nothing to do for ")));
}

TEST_F(DayPictureLinksTest, ChangedSegmentAsksAndChangesTheHours)
{
    openDay({segmentRecord(1, QTime(9, 15), QTime(9, 45), 1), segmentRecord(1, QTime(10, 0), QTime(10, 10), 2)});
    onPicture = [&](TTimeGridF& p) {
        ASSERT_EQ(p.SelectedSegmentId(), 1);
        p.ChangeTimesClick();
    };
    // 9:15-9:45 becomes 9:00-10:00: with 10:00-10:10 the segments hold 1 h 10 min.
    onTimes = [](TTimeF& t) {
        // The times dialog opens on the selected segment's start, 9:15.
        EXPECT_EQ(t.DateTimePicker1->time(), QTime(9, 15));
        t.DateTimePicker1->setTime(QTime(9, 0));
        t.DateTimePicker2->setTime(QTime(10, 0));
        t.setChoice(0);
        t.BitBtnSave->click();
    };
    onAdjust = [](TTimeAdjF& a) {
        // Choices[1] must be enabled, as this test depends on it.
        EXPECT_TRUE(a.Choices[1]->isEnabled());
        a.setChoice(timeaids::TimeAdjustChoice::ChangeHours);
    };
    w->BitBtnTime->click();
    // The segments now span 60 + 10 = 70 minutes. 70/60 = 1.1667, shown as 1.17 against the fee's
    // 1.50.
    EXPECT_EQ(adjustLabel, QStringLiteral("The difference between your start and stop time (1 hour, 10 minutes, 1.17 "
                                          "hours) differs from the hours (1.50) assigned to this entry."));
    EXPECT_EQ(storedSegments(1), (std::vector<std::pair<QString, QString>>{{QStringLiteral(" 9:00a"), QStringLiteral("10:00a")},
                                                                           {QStringLiteral("10:00a"), QStringLiteral("10:10a")}}));
    // Quarter rounding: 1.25 hours at the rate of 200.00.
    EXPECT_DOUBLE_EQ(storedHours(1), 1.25);
    // 1.17 hours rounds up to the quarter, 1.25. At 200 that gives 250.00 for both the actual and
    // the billable figures.
    EXPECT_DOUBLE_EQ(storedHours(1, RemBatch::ActualAmount), 250.0);
    EXPECT_DOUBLE_EQ(storedHours(1, RemBatch::BillableHours), 1.25);
    // Fee 2 has no changed segment, so its hours stay as they were.
    EXPECT_DOUBLE_EQ(storedHours(2), 2.0);
}

TEST_F(DayPictureLinksTest, StartAfterStopIsRefusedAndNothingChanges)
{
    openDay({segmentRecord(1, QTime(9, 15), QTime(9, 45), 1)});
    onPicture = [&](TTimeGridF& p) {
        p.ChangeTimesClick();
        p.BitBtnViewBatch->click();
    };
    onTimes = [](TTimeF& t) {
        // A start of 11:00 falls after the segment's 9:45 stop.
        t.DateTimePicker1->setTime(QTime(11, 0));
        t.BitBtnSave->click();
        EXPECT_NE(t.result(), QDialog::Accepted);
    };
    w->BitBtnTime->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Times out of order.")});
    EXPECT_EQ(storedSegments(1).size(), 1u);
    // After the refusal the segment and fee 1's 1.50 hours stay as stored.
    EXPECT_DOUBLE_EQ(storedHours(1), 1.5);
}

TEST_F(DayPictureLinksTest, DeletingTheOnlySegmentWithRecalculationLeavesOneUnit)
{
    openDay({segmentRecord(2, QTime(9, 30), QTime(11, 0), 1)});
    onPicture = [&](TTimeGridF& p) { p.ChangeTimesClick(); };
    onTimes = [](TTimeF& t) {
        t.setChoice(1);
        t.BitBtnSave->click();
    };
    w->BitBtnTime->click();
    // A deletion changes the hours without the adjustment question.
    EXPECT_TRUE(adjustLabel.isEmpty()); // no question after a deletion
    EXPECT_TRUE(storedSegments(2).empty());
    // The fee keeps one unit: 0.25 hours, at 200 giving 50.00.
    EXPECT_DOUBLE_EQ(storedHours(2), 0.25);
    EXPECT_DOUBLE_EQ(storedHours(2, RemBatch::ActualAmount), 50.0);
    // The description line of the transaction is untouched.
    int lines = 0;
    for (const QByteArray& r : readRecords(desc))
        if (fieldTrimmed(r, RemBatchD::SequenceNumber) == QStringLiteral("2"))
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(DayPictureLinksTest, WrittenUpTransactionKeepsItsFiguresOnCancel)
{
    openDay({segmentRecord(2, QTime(9, 30), QTime(11, 0), 1)}, 500.0);
    deleteWrittenUpSegment(false);
}

TEST_F(DayPictureLinksTest, WrittenUpTransactionTakesTheNewHoursOnOk)
{
    openDay({segmentRecord(2, QTime(9, 30), QTime(11, 0), 1)}, 500.0);
    deleteWrittenUpSegment(true);
}

TEST_F(DayPictureLinksTest, RemovingAllSegmentsKeepsThePictureOpenAndTheHours)
{
    openDay({segmentRecord(1, QTime(9, 15), QTime(9, 45), 1), segmentRecord(1, QTime(10, 0), QTime(10, 10), 2),
             segmentRecord(2, QTime(13, 0), QTime(14, 0), 1)});
    onPicture = [&](TTimeGridF& p) {
        // Choice 3 removes every segment of the selected fee 1, leaving only fee 2's row.
        p.ChangeTimesClick();
        EXPECT_EQ(p.gridOrder().size(), 1u);
        EXPECT_EQ(p.StringGridTime->rowCount(), 1);
        EXPECT_EQ(p.gridOrder()[0]->sequence, 2);
        EXPECT_EQ(p.result().exit, TTimeGridF::Exit::BatchView);
        p.BitBtnViewBatch->click();
    };
    onTimes = [](TTimeF& t) {
        t.setChoice(3);
        t.BitBtnSave->click();
    };
    w->BitBtnTime->click();
    // "Batch &View" brings the batch view, opened out of sight, to its place.
    EXPECT_TRUE(reviewInView);
    EXPECT_TRUE(storedSegments(1).empty());
    EXPECT_EQ(storedSegments(2).size(), 1u);
    // Removing fee 1's segments leaves its 1.50 hours unchanged.
    EXPECT_DOUBLE_EQ(storedHours(1), 1.5);
}

TEST_F(DayPictureLinksTest, EditOpensTheTransactionOnTheEntryScreen)
{
    openDay({segmentRecord(2, QTime(9, 30), QTime(11, 0), 1)});
    // Edit loads fee 2, the only fee with a segment, onto the entry screen for editing.
    onPicture = [&](TTimeGridF& p) { p.BitBtnEdit->click(); };
    w->BitBtnTime->click();
    ASSERT_TRUE(links->state().editing);
    EXPECT_EQ(fieldTrimmed(dm.Batch_.current().bytes(), RemBatch::SequenceNumber), QStringLiteral("2"));
    // The entry screen shows fee 2's stored 2.00 hours.
    EXPECT_EQ(w->Hours->text().trimmed(), QStringLiteral("2.00"));
}

} // namespace
} // namespace qvw::test
