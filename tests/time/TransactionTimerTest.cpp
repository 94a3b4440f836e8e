// The timer's rules on an injected clock: the start from the hours shown, the hours
// advanced in whole rounding units, a change of rounding limit while timing, midnight,
// the 24-hour reset, and the save block's segment, hours and question.
#include "TestSupport.h"

#include "entry/AmountFields.h"
#include "time/TransactionTimer.h"

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timer;

// Each test starts from zero hours, zero billable hours and a zero rate.
class TransactionTimerTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        s.Hours = entry::fieldText(0, entry::kHoursFieldLength);
        s.BillableHours = s.Hours;
        s.Rate = entry::fieldText(0, entry::kMoneyFieldLength);
    }
    // Runs the ticks of `seconds` seconds, one a second, as the window timer does.
    void runFor(int seconds, const QString& rnd)
    {
        // The loop advances the injected clock one second at a time. Hours move only when a tick
        // reports the start of a new rounding unit, and that tick gives the unit's length in
        // seconds.
        for (int i = 0; i < seconds; ++i) {
            fakeClock.advance(1000);
            const TickOutcome t = timer.tick(fakeClock.now(), rnd);
            if (t.advance)
                timer.advanceHours(s, t.unitSeconds, {});
        }
    }
    QString hours() const { return s.Hours.trimmed(); }

    TransactionTimer timer;
    entry::EntryState s;
};

TEST_F(TransactionTimerTest, StartingWithHalfAnHourCountsOnFromThirtyMinutes)
{
    s.Hours = entry::fieldText(0.5, entry::kHoursFieldLength);
    // The starting seconds come from the hours shown: 0.5 h is 1800 s, displayed as 00:30:00.
    EXPECT_EQ(timer.start(s, fakeClock.now(), false), QStringLiteral("00:30:00"));
    EXPECT_TRUE(timer.TimerRunning);
    fakeClock.advance(61000);
    // After 61 more seconds the count is 1800 + 61 = 1861, shown as 00:31:01.
    EXPECT_EQ(timer.tick(fakeClock.now(), QStringLiteral("1")).display, QStringLiteral("00:31:01"));
    EXPECT_EQ(timer.NumSecs, 1861);
}

// Each case holds the limit code passed to every tick, the seconds to run and the hours expected
// afterwards.
struct RoundingCase {
    const char* name;
    const char* rnd;
    int seconds;
    const char* hours;
};

class TimerRounding : public TransactionTimerTest, public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(TimerRounding, HoursShowTheElapsedTimeRoundedUpToTheUnit)
{
    const RoundingCase& c = GetParam();
    timer.start(s, fakeClock.now(), false);
    runFor(c.seconds, QLatin1String(c.rnd));
    EXPECT_EQ(hours(), QLatin1String(c.hours));
    // The billable hours followed.
    EXPECT_EQ(s.BillableHours.trimmed(), QLatin1String(c.hours));
}

// Limit "1" counts in quarters (900 s), "2" in tenths (360 s), "3" in twentieths (180 s) and "4"
// in hundredths (36 s). Hours rise at the first second of each unit, so 900 s shows 0.25 and 901 s
// shows 0.50.
INSTANTIATE_TEST_SUITE_P(Limits, TimerRounding,
                         ::testing::Values(RoundingCase{"QuarterAfterOneSecond", "1", 1, "0.25"},
                                           RoundingCase{"QuarterAt15Minutes", "1", 900, "0.25"},
                                           RoundingCase{"QuarterAt15Minutes1Second", "1", 901, "0.50"},
                                           RoundingCase{"TenthAt6Minutes1Second", "2", 361, "0.20"},
                                           RoundingCase{"TwentiethAt3Minutes1Second", "3", 181, "0.10"},
                                           RoundingCase{"HundredthAfterOneSecond", "4", 1, "0.01"},
                                           RoundingCase{"HundredthAt36Seconds", "4", 36, "0.01"},
                                           RoundingCase{"HundredthAt37Seconds", "4", 37, "0.02"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransactionTimerTest, WrittenUpBillableHoursStayAndNoBillHasNone)
{
    // Billable hours already written up to a different value stay as they are while the hours
    // advance.
    s.BillableHours = entry::fieldText(2, entry::kHoursFieldLength);
    timer.start(s, fakeClock.now(), false);
    runFor(2, QStringLiteral("1"));
    EXPECT_EQ(hours(), QStringLiteral("0.25"));
    EXPECT_EQ(s.BillableHours.trimmed(), QStringLiteral("2.00"));

    entry::EntryState noBill;
    // A no-bill entry advances its hours but keeps its billable hours at zero.
    noBill.NoBill = true;
    noBill.Hours = noBill.BillableHours = entry::fieldText(0, entry::kHoursFieldLength);
    TransactionTimer other;
    other.start(noBill, fakeClock.now(), false);
    fakeClock.advance(1000);
    other.tick(fakeClock.now(), QStringLiteral("1"));
    other.advanceHours(noBill, 900, {});
    EXPECT_EQ(noBill.Hours.trimmed(), QStringLiteral("0.25"));
    EXPECT_EQ(noBill.BillableHours.trimmed(), QStringLiteral("0.00"));
}

TEST_F(TransactionTimerTest, AChangeOfRoundingLimitTakesEffectAtTheNextUnit)
{
    timer.start(s, fakeClock.now(), false);
    runFor(100, QStringLiteral("1"));
    // A hundred seconds of quarters show 0.25.
    EXPECT_EQ(hours(), QStringLiteral("0.25"));
    // Hundredths from now on: the next hundredth boundary (109 s) shows 0.04.
    runFor(9, QStringLiteral("4"));
    // The shown hours fall from 0.25 because they are recomputed from all elapsed seconds in the
    // new unit. 109 s is 3 × 36 + 1, the first second of the fourth hundredth.
    EXPECT_EQ(hours(), QStringLiteral("0.04"));
    // Another 36 s reach 145 = 4 × 36 + 1, the first second of the fifth hundredth.
    runFor(36, QStringLiteral("4"));
    EXPECT_EQ(hours(), QStringLiteral("0.05"));
}

TEST_F(TransactionTimerTest, TimingAcrossMidnightKeepsCounting)
{
    // The timing starts thirty seconds before midnight.
    fakeClock.setNow(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 30)));
    timer.start(s, fakeClock.now(), false);
    runFor(60, QStringLiteral("4"));
    EXPECT_EQ(fakeClock.now().time(), QTime(0, 0, 30));
    // The count carries on through midnight to 60 s, and 60 s in hundredths round up to two units,
    // 0.02.
    EXPECT_EQ(timer.NumSecs, 60);
    EXPECT_EQ(hours(), QStringLiteral("0.02"));
}

TEST_F(TransactionTimerTest, TwentyFourHoursRestartTheCount)
{
    timer.start(s, fakeClock.now(), false);
    // 86399 s is one second short of 24 hours and brings no warning.
    fakeClock.advance(86399 * 1000LL);
    EXPECT_FALSE(timer.tick(fakeClock.now(), QStringLiteral("1")).resetWarning);
    fakeClock.advance(1000);
    const TickOutcome t = timer.tick(fakeClock.now(), QStringLiteral("1"));
    // At 86400 s the tick warns, the count and display restart at zero, and counting goes on from
    // there.
    EXPECT_TRUE(t.resetWarning);
    EXPECT_EQ(t.display, QStringLiteral("00:00:00"));
    EXPECT_EQ(timer.NumSecs, 0);
    fakeClock.advance(5000);
    EXPECT_EQ(timer.tick(fakeClock.now(), QStringLiteral("1")).display, QStringLiteral("00:00:05"));
}

TEST_F(TransactionTimerTest, AResumptionTakesTheSavedSeconds)
{
    s.Hours = entry::fieldText(3, entry::kHoursFieldLength); // not where the seconds come from
    // A saved timing takes precedence over the hours shown: 754 s is 12 minutes 34 seconds.
    timer.TimerSaved = true;
    timer.savedSeconds = 754;
    EXPECT_EQ(timer.start(s, fakeClock.now(), false), QStringLiteral("00:12:34"));
    // Starting clears the saved flag; stopping then clears both the running flag and the count.
    EXPECT_FALSE(timer.TimerSaved);
    timer.stop();
    EXPECT_FALSE(timer.TimerRunning);
    EXPECT_EQ(timer.NumSecs, 0);
}

TEST_F(TransactionTimerTest, SaveBlockMakesTheSegmentFromTheElapsedSeconds)
{
    // 1 h 10 min timed from 9:00.
    const SaveBlockOutcome out = timer.timeCalcs(4200, false, 0, QTime(9, 0), QTime(10, 10), QStringLiteral("1"));
    EXPECT_EQ(out.seconds, 4200);
    EXPECT_EQ(out.time1, QTime(9, 0));
    EXPECT_EQ(out.time2, QTime(10, 10));
    EXPECT_EQ(out.timerHours, QStringLiteral("1.25"));
    // The comparison disregards the leading spaces of the hours field.
    EXPECT_FALSE(TransactionTimer::hoursDifferFromTimer(out.timerHours, QStringLiteral("    1.25")));
    EXPECT_TRUE(TransactionTimer::hoursDifferFromTimer(out.timerHours, QStringLiteral("    1.00")));
    // The question names both values and puts \r\r between its sentences.
    EXPECT_EQ(TransactionTimer::hoursQuestion(out.timerHours, QStringLiteral("    1.00")),
              QStringLiteral("The elapsed time as indicated by the timer (1.25) does not match the time displayed in "
                             "the Hours text box (1.00).\r\rChange the hours to match the elapsed time? (1.25)"));
    // An edited transaction's new segment holds only the seconds since its last save.
    timer.FloatTotalTime = 0.5;
    // Of the 4200 s, 1800 were saved earlier, so the new segment spans 2400 s, from 9:00 to 9:40.
    // The hours add FloatTotalTime on top.
    const SaveBlockOutcome edited = timer.timeCalcs(4200, true, 1800, QTime(9, 0), QTime(9, 40), QStringLiteral("1"));
    EXPECT_EQ(edited.time2, QTime(9, 40));
    EXPECT_EQ(edited.timerHours, QStringLiteral("1.25")); // 40 minutes + the earlier half hour
}

TEST_F(TransactionTimerTest, AnEmptiedStartTimeIsAskedAbout)
{
    // With the start time missing and the answer OK, the start is the stop less the elapsed
    // seconds: 10:00 − 600 s = 9:50.
    prompts.answer(BtnOk);
    const SaveBlockOutcome ok = timer.timeCalcs(600, false, 0, std::nullopt, QTime(10, 0), QStringLiteral("4"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The starting time for this transaction has been deleted.")));
    EXPECT_EQ(ok.time1, QTime(9, 50));
    EXPECT_EQ(ok.time2, QTime(10, 0));
    EXPECT_EQ(ok.seconds, 600);

    // Cancel leaves no start time and zero seconds.
    prompts.answer(BtnCancel);
    const SaveBlockOutcome cancel = timer.timeCalcs(600, false, 0, std::nullopt, QTime(10, 0), QStringLiteral("4"));
    EXPECT_EQ(cancel.seconds, 0);
    EXPECT_FALSE(cancel.time1);
}

TEST_F(TransactionTimerTest, AStopAtTheStartIsOneMinuteLaterAndMidnightIsCrossed)
{
    // A 20-second timing would stop in the minute it started, so the stop is set one minute after
    // the start.
    const SaveBlockOutcome tiny = timer.timeCalcs(20, false, 0, QTime(9, 0), QTime(9, 0, 20), QStringLiteral("4"));
    EXPECT_EQ(tiny.time2, QTime(9, 1));
    // A stop earlier than the start crosses midnight: 23:50 to 0:10 is 1200 s, twenty minutes,
    // shown as 0.33.
    const SaveBlockOutcome late = timer.timeCalcs(1200, false, 0, QTime(23, 50), QTime(0, 10), QStringLiteral("4"));
    EXPECT_EQ(late.time2, QTime(0, 10));
    EXPECT_EQ(late.timerHours, QStringLiteral("0.33"));
}

} // namespace
} // namespace qvw::test
