// The start and stop checks at the save of a fee that is not being timed and whose start
// and stop times are shown: the times and the hours are brought into agreement before the
// required-field checks of the save, as the user decides in TTimeAdjF or TTAdj2F.
//
//   1. Both times, the stop before the start: "Times out of order." (focus the start).
//   2. An edited transaction: no stop but a new segment started by the program takes the
//      current time (at least a minute after the start); no stop with a start set by the
//      user is refused ("User must enter stop time when start time has been manually
//      set."). With a start, (stop - start) x 24 + the earlier segments' total that differs
//      from the hours by more than 0.005 asks TTimeAdjF without the stop-time choice.
//   3. A new transaction with a start: negative hours are refused; with a stop and hours,
//      a difference asks TTimeAdjF with all four choices; with a stop and no hours the hours
//      follow the times; without a stop the stop follows the hours, or, without hours, the
//      stop is now and TTAdj2F asks what to do.
// "Change the hours" puts the rounded hours (CalcHoursFromTimes) into Hours and lets the
// hours rule follow (billable hours, amount); an empty rounded text stops the save.
#pragma once

#include "time/DayPicture.h"

#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace qvw::timeaids {

// A picker's text as a time of day ("9:00 AM", "9:00 a", "21:00"); none when empty or
// unreadable.
std::optional<QTime> pickerTime(const QString& text);
// The text a picker shows for a time ("9:00 AM").
QString pickerText(const QTime& time);

// TTAdj2F's choices, in the order shown.
enum class NoStopChoice {
    InsertHours = 0,    // "Insert hours of ..."
    OwnChanges = 1,     // "Allow me to make my own changes"
    ZeroWithoutTimes = 2, // "Save this transaction with zero hours, and omit start and stop times"
    ZeroWithTimes = 3,  // "Save this transaction with zero hours and include start and stop times"
};

// Where the checks ask, show and change.
struct StartStopPorts {
    // TTimeAdjF with `label`; the choice made (none when closed without OK).
    std::function<std::optional<TimeAdjustChoice>(const QString& label, bool stopChangeAllowed)> askAdjustment;
    // TTAdj2F with its first choice's text; the choice made (none when closed without OK).
    std::function<std::optional<NoStopChoice>(const QString& insertText)> askNoStop;
    // The hours change: Hours takes the text and the hours rule follows; false when that
    // reported a problem (the save stops).
    std::function<bool(const QString& hours)> changeHours;
};

struct StartStopInput {
    bool editing = false;           // a stored transaction is being changed
    bool newSegmentStarted = false; // the program put the current time into the start
    QString Time1, Time2;           // the pickers' texts ("" when empty)
    QString Hours;                  // the Hours text
    double floatTotalTime = 0;      // hours of the transaction's earlier segments
    QString rndLimit;               // the rounding setting
    QTime now;
};

// Where the focus goes when the save stops.
enum class StartStopFocus {
    None,
    Time1,
    Time2,
    Hours,
};

struct StartStopResult {
    bool proceed = true;
    StartStopFocus focus = StartStopFocus::None;
    QString Time1, Time2; // the pickers' texts after the checks
    bool enableTime2 = false;
};

// The hours from the times rounded by the setting (CalcHoursFromTimes); "" after the
// failure message "Unable to calculate elapsed time.".
QString calcHoursFromTimes(const QTime& start, const QTime& stop, double earlierHours, const QString& rndLimit);

// NewSegmentStarted of the timer (the program put the current time into the start of an
// edited transaction); the timer sets it, none means false.
std::function<bool()>& newSegmentStartedSource();

// Runs the checks; messages go through the program's prompter.
StartStopResult runStartStopChecks(const StartStopInput& in, const StartStopPorts& ports);

} // namespace qvw::timeaids
