// The transaction timer's rules: what SBTimerClick, the tick and the save do with the
// timer state, without a window. The main window keeps one TransactionTimer, copies its
// screen into an EntryState before a step and shows the state afterwards.
//
// States: 1. idle: not TimerRunning, the tick every 10000 ms shows the time of day;
// 2. timing: TimerRunning, the tick every 1000 ms shows the elapsed time and advances the
// hours. Elapsed time is counted from TimerStart, which a start sets back by the seconds
// already counted, so now - TimerStart always includes them.
//
// The hours are advanced in whole rounding units U (900, 360, 180 or 36 seconds for the
// rounding limits 1-4): at 1, U + 1, 2U + 1, ... seconds the Hours field becomes
// (U + NumSecs) / 3600, so it always shows the elapsed time rounded up to the next unit.
#pragma once

#include "entry/EntryState.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <optional>

namespace qvw::timer {

inline constexpr int kIdleIntervalMs = 10000;
inline constexpr int kTimingIntervalMs = 1000;
// Elapsed time restarts at zero when it reaches this.
inline constexpr std::int64_t kMaxElapsedSeconds = 86400;

// The rounding unit in seconds of a rounding limit ("1" to "4").
int roundingUnitSeconds(const QString& rndLimit);

struct TickOutcome {
    QString display;           // what EditTime shows
    bool resetWarning = false; // 24 hours reached: the count restarted
    bool advance = false;      // advance the hours with `unitSeconds`
    int unitSeconds = 0;
};

// What the save block (the save of a fee while its timer runs) decided.
struct SaveBlockOutcome {
    std::int32_t seconds = 0;     // S: the elapsed seconds the record keeps in "Fees"
    std::optional<QTime> time1;   // the segment's start (none: no segment)
    std::optional<QTime> time2;   // its stop
    QString timerHours;           // CalcHoursFromTimes (empty when it failed)
};

class TransactionTimer {
public:
    // ---- the timer state (one set for the entry screen)
    bool TimerRunning = false;
    QDateTime TimerStart;
    std::int32_t NumSecs = 0;
    // The next start resumes saved seconds (from "Fees" or the interrupted entry).
    bool TimerSaved = false;
    // The program put the current time into Time1 to begin a new segment.
    bool NewSegmentStarted = false;
    int SelectedSegmentId = -1;
    // The batch view's clock icon: the next opening resumes without asking.
    bool ContinueTimingSilently = false;
    // The earlier segments of the transaction being edited, in hours.
    double FloatTotalTime = 0.0;
    // The seconds a resumption takes (TimerSaved).
    std::int32_t savedSeconds = 0;
    // The hours text the timer last put into Hours.
    QString lastHoursText;

    // Starting (SBTimerClick while idle) at `now`. `focusInHours`: the focus is in Hours.
    // Returns the elapsed-time text to show.
    QString start(entry::EntryState& s, const QDateTime& now, bool focusInHours);
    // Stopping (SBTimerClick while timing).
    void stop();

    // The timer's share of a tick at `now` with the rounding limit in force.
    TickOutcome tick(const QDateTime& now, const QString& rndLimit);

    // Advancing the hours with unit U: Hours (and Billable Hours when they follow) become
    // (U + NumSecs) / 3600. `recalculateAmount` recomputes the amount from the rate and
    // the hours (called when the rate is above 0.01). True when the billable hours
    // changed.
    bool advanceHours(entry::EntryState& s, int unitSeconds, const std::function<void(entry::EntryState&)>& recalculateAmount);

    // TimeCalcs and CalcHoursFromTimes of the save. `time1`: the start picker (none when
    // empty); `storedFees`: the seconds the edited record had in "Fees". Asks about an
    // emptied start time (OK/Cancel). Does not stop the timer.
    SaveBlockOutcome timeCalcs(std::int32_t seconds, bool editing, std::int32_t storedFees,
                               std::optional<QTime> time1, const QTime& now, const QString& rndLimit);
    // CalcHoursFromTimes: (stop - start) x 24 (a stop past midnight counts from the day
    // before), plus FloatTotalTime when editing, rounded; "Unable to calculate elapsed
    // time." and an empty text when the times are unusable.
    QString CalcHoursFromTimes(const QTime& time1, const QTime& time2, bool editing, const QString& rndLimit) const;
    // Step 3 of the save: whether to ask that the hours match the timer's hours.
    static bool hoursDifferFromTimer(const QString& timerHours, const QString& hoursText);
    // The question's text.
    static QString hoursQuestion(const QString& timerHours, const QString& hoursText);

    // Optional trace (TIMER.DAT): one line per timer operation.
    std::function<void(const QString&)> trace;

private:
    void note(const QString& line) const
    {
        if (trace)
            trace(line);
    }
};

// The billable hours follow the hours: not no-bill, and the two texts agree (equal when
// trimmed, or one empty and the other "0.00").
bool billableFollowsHours(const entry::EntryState& s);

} // namespace qvw::timer
