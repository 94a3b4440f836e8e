// The transaction timer's rules; see TransactionTimer.h.
#include "time/TransactionTimer.h"

#include "entry/AmountFields.h"
#include "platform/Prompter.h"
#include "time/TimeCodes.h"

#include <cmath>

namespace qvw::timer {

namespace {

// Asked by timeCalcs when the start picker is empty. OK rebuilds the start from now and the
// length; Cancel saves without a segment.
const QString kStartDeleted = QStringLiteral(
    "The starting time for this transaction has been deleted.\r\rDo you want the program to calculate the start "
    "time based on the current time minus the elapsed time?\r\r(Selecting Cancel will result in this transaction "
    "being saved without a time interval.)");

} // namespace

int roundingUnitSeconds(const QString& rndLimit) { return entry::roundingStepSeconds(rndLimit); }

// Hours "1.25" with billable " 1.25" follow, and so do Hours "" with billable "0.00". Hours "1.25"
// with billable "1.00" do not. A no-bill case or a NoBill entry never follows.
bool billableFollowsHours(const entry::EntryState& s)
{
    if (s.noBillCase || s.NoBill)
        return false;
    const QString h = s.Hours.trimmed();
    const QString b = s.BillableHours.trimmed();
    const QString zero = QStringLiteral("0.00");
    return h == b || (h.isEmpty() && b == zero) || (h == zero && b.isEmpty());
}

QString TransactionTimer::start(entry::EntryState& s, const QDateTime& now, bool focusInHours)
{
    // A resumption takes savedSeconds as they are and clears TimerSaved, so only this start
    // resumes. The Hours field is not read.
    if (TimerSaved) {
        NumSecs = savedSeconds;
        TimerSaved = false;
    } else {
        // Hours typed but not yet left: the billable hours follow them as leaving would.
        if (focusInHours && !s.editing && s.Hours != lastHoursText) {
            // Compares the billable hours with the hours as they were before the typing (the
            // timer's last text, or the remembered value), so billable is overwritten only when it
            // was following.
            const QString previous =
                (lastHoursText.isEmpty() ? s.remembered().Hours : lastHoursText).trimmed();
            const QString billable = s.BillableHours.trimmed();
            if (previous == billable || (previous == QLatin1String("0.00") && billable.isEmpty()))
                s.BillableHours = s.Hours;
        }
        // Otherwise the count starts from the typed hours: "1.25" gives trunc(1.25 x 3600) = 4500
        // seconds.
        NumSecs = static_cast<std::int32_t>(std::trunc(entry::fieldValue(s.Hours) * 3600.0));
    }
    if (NumSecs < 0)
        NumSecs = 0;
    // Backdating the start by NumSecs makes each tick's now - TimerStart include those seconds.
    // For example, 4500 seconds at 10:00:00 gives TimerStart 08:45:00.
    TimerStart = now.addSecs(-NumSecs);
    TimerRunning = true;
    note(QStringLiteral("SBTimerClick: Timer started   NumSecs=") + QString::number(NumSecs));
    return FormatElapsed(NumSecs);
}

void TransactionTimer::stop()
{
    // The trace line is written before NumSecs is cleared, so it records the final count.
    note(QStringLiteral("SBTimerClick: Timer stopped   NumSecs=") + QString::number(NumSecs));
    NumSecs = 0;
    TimerRunning = false;
}

TickOutcome TransactionTimer::tick(const QDateTime& now, const QString& rndLimit)
{
    TickOutcome out;
    if (!TimerRunning) {
        // Idle ticks only show the time of day, and advance stays false.
        out.display = clockText(now.time());
        return out;
    }
    std::int64_t elapsedMs = TimerStart.msecsTo(now);
    if (elapsedMs < 0) {
        // The clock was set back: counting goes on from the seconds already counted.
        TimerStart = now.addSecs(-NumSecs);
        elapsedMs = std::int64_t(NumSecs) * 1000;
    }
    // At 86400 seconds the count restarts at zero from now, and resetWarning tells the caller to
    // warn.
    if (elapsedMs >= kMaxElapsedSeconds * 1000) {
        elapsedMs = 0;
        TimerStart = now;
        out.resetWarning = true;
    }
    NumSecs = static_cast<std::int32_t>(elapsedMs / 1000);
    out.display = FormatElapsed(NumSecs);
    const int u = roundingUnitSeconds(rndLimit);
    out.unitSeconds = u;
    // With U = 900, the hours advance at 901 seconds because (901 + 899) % 900 = 0, and likewise
    // at 1801. NumSecs < 3 also advances at 0, 1 and 2 seconds, so a fresh start shows its first
    // unit at once.
    out.advance = (std::int64_t(NumSecs) + u - 1) % u == 0 || NumSecs < 3;
    if (out.advance)
        note(QStringLiteral("TimerTimer: Incrementing Timer   NumSecs=") + QString::number(NumSecs));
    return out;
}

bool TransactionTimer::advanceHours(entry::EntryState& s, int unitSeconds,
                                    const std::function<void(entry::EntryState&)>& recalculateAmount)
{
    // With U = 900 and NumSecs = 901, x = 1801 / 3600, about 0.50 hours: the elapsed time rounded
    // up to the next unit.
    const double x = (double(unitSeconds) + double(NumSecs)) / 3600.0;
    // Decided before Hours changes, because afterwards the two texts would no longer agree.
    const bool follows = billableFollowsHours(s);
    if (follows)
        s.BillableHours = entry::fieldText(x, entry::kHoursFieldLength);
    s.Hours = entry::fieldText(x, entry::kHoursFieldLength);
    // Kept so that start() can tell hours the user typed from hours the timer wrote.
    lastHoursText = s.Hours;
    // The amount is recomputed only when the rate is above 0.01 and a callback was given.
    if (entry::fieldValue(s.Rate) > 0.01 && recalculateAmount)
        recalculateAmount(s);
    return follows;
}

SaveBlockOutcome TransactionTimer::timeCalcs(std::int32_t seconds, bool editing, std::int32_t storedFees,
                                             std::optional<QTime> time1, const QTime& now, const QString& rndLimit)
{
    SaveBlockOutcome out;
    out.seconds = seconds;
    // Only the seconds counted since the transaction was last saved form the new segment.
    std::int64_t length = editing ? std::int64_t(seconds) - storedFees : seconds;
    if (length < 0)
        length = 0;
    if (!time1) {
        // Cancel returns seconds 0 and neither time, so no segment is saved.
        if (showMessage(MsgKind::Confirmation, kStartDeleted, BtnOk | BtnCancel) != BtnOk) {
            out.seconds = 0;
            return out;
        }
        // The modulo keeps the offset within one day, since QTime wraps around. For example, a
        // length of 1800 at 14:00:00 gives a start of 13:30:00.
        time1 = now.addSecs(static_cast<int>(-(length % 86400)));
    }
    // Rebuilding from hour, minute and second drops any milliseconds, so the segment's times are
    // whole seconds.
    out.time1 = QTime(time1->hour(), time1->minute(), time1->second());
    out.time2 = out.time1->addSecs(static_cast<int>(length % 86400));
    // The hours are taken before the one-minute stretch below, so a short segment is not counted
    // as a full minute.
    out.timerHours = CalcHoursFromTimes(*out.time1, *out.time2, editing, rndLimit);
    // A segment is at least one minute long.
    std::int64_t span = out.time1->secsTo(*out.time2);
    if (span < 0)
        span += 86400;
    // For example, a start of 13:30:00 with a 20-second length gets a stop of 13:31:00.
    if (span < 60)
        out.time2 = out.time1->addSecs(60);
    return out;
}

QString TransactionTimer::CalcHoursFromTimes(const QTime& time1, const QTime& time2, bool editing,
                                             const QString& rndLimit) const
{
    if (!time1.isValid() || !time2.isValid()) {
        showError(QStringLiteral("Unable to calculate elapsed time."));
        return {};
    }
    std::int64_t span = time1.secsTo(time2);
    // A stop before the start counts across midnight: 23:30 to 00:15 gives -83700 + 86400 = 2700
    // seconds, which is 0.75 hours.
    if (span < 0)
        span += 86400;
    double hours = double(span) / 3600.0;
    if (editing)
        hours += FloatTotalTime;
    const QString text = entry::RoundElapsedHours(hours, rndLimit);
    note(QStringLiteral("CalcHoursFromTimes: TTime calculated as ") + text);
    return text;
}

bool TransactionTimer::hoursDifferFromTimer(const QString& timerHours, const QString& hoursText)
{
    // An empty timer text (a failed CalcHoursFromTimes) or an exact text match never asks.
    if (timerHours.isEmpty() || timerHours == hoursText.trimmed())
        return false;
    // Only timer hours above the typed hours by more than 0.015 ask. Timer "1.50" against typed
    // "1.25" asks; timer "1.25" against typed "1.50" does not.
    return entry::fieldValue(timerHours) - entry::fieldValue(hoursText) > 0.015;
}

QString TransactionTimer::hoursQuestion(const QString& timerHours, const QString& hoursText)
{
    return QStringLiteral("The elapsed time as indicated by the timer (") + timerHours
           + QStringLiteral(") does not match the time displayed in the Hours text box (") + hoursText.trimmed()
           + QStringLiteral(").\r\rChange the hours to match the elapsed time? (") + timerHours + QStringLiteral(")");
}

} // namespace qvw::timer
