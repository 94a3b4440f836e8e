// The start and stop checks at the save; see StartStopChecks.h.
#include "time/StartStopChecks.h"

#include "entry/AmountFields.h"
#include "platform/Prompter.h"
#include "time/DayPicture.h"

#include <QLocale>
#include <cmath>

namespace qvw::timeaids {

namespace {

// Only "0.00" or blank text counts as zero hours; "0" or "0.0" do not.
bool isZeroHours(const QString& hours) { return hours.trimmed() == QLatin1String("0.00") || hours.trimmed().isEmpty(); }

// At least a minute after the start.
QTime atLeastAMinuteAfter(const QTime& start, const QTime& stop)
{
    // A stop less than 60 seconds after the start, or before it, becomes start plus one minute.
    // addSecs wraps at midnight, so 11:59:30 PM gives 12:00:30 AM.
    return start.secsTo(stop) < 60 ? start.addSecs(60) : stop;
}

// secsTo does not cross midnight, so a stop earlier than the start gives negative hours.
double hoursBetween(const QTime& start, const QTime& stop) { return start.secsTo(stop) / 3600.0; }

} // namespace

std::function<bool()>& newSegmentStartedSource()
{
    // A function-local static gives one shared source for the whole run; it stays empty until
    // someone assigns it.
    static std::function<bool()> source;
    return source;
}

std::optional<QTime> pickerTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QLocale c = QLocale::c();
    // The formats are tried in this order under the C locale, and the first valid parse wins. For
    // example, "13:05" fails the AP formats and is matched by "H:mm".
    for (const char* format : {"h:mm AP", "h:mm:ss AP", "h:mm ap", "h:mm:ss ap", "h:mm A", "h:mm a", "H:mm", "H:mm:ss"}) {
        const QTime time = c.toTime(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString pickerText(const QTime& time) { return QLocale::c().toString(time, QStringLiteral("h:mm AP")); }

QString calcHoursFromTimes(const QTime& start, const QTime& stop, double earlierHours, const QString& rndLimit)
{
    // An invalid time or a negative total shows the error and returns empty text, which
    // changeHours treats as a refusal.
    if (!start.isValid() || !stop.isValid()) {
        showError(QStringLiteral("Unable to calculate elapsed time."));
        return {};
    }
    const double hours = hoursBetween(start, stop) + earlierHours;
    if (!std::isfinite(hours) || hours < 0) {
        showError(QStringLiteral("Unable to calculate elapsed time."));
        return {};
    }
    return entry::RoundElapsedHours(hours, rndLimit);
}

StartStopResult runStartStopChecks(const StartStopInput& in, const StartStopPorts& ports)
{
    StartStopResult r;
    // The result carries the entered texts unchanged unless a later step rewrites them.
    r.Time1 = in.Time1;
    r.Time2 = in.Time2;
    std::optional<QTime> start = pickerTime(in.Time1);
    std::optional<QTime> stop = pickerTime(in.Time2);
    // refuse returns a copy of r as it stands at the moment of the call.
    const auto refuse = [&r](StartStopFocus focus) {
        r.proceed = false;
        r.focus = focus;
        return r;
    };
    // Empty rounded text fails. A missing changeHours port counts as accepted.
    const auto changeHours = [&](const QString& rounded) {
        if (rounded.isEmpty())
            return false;
        return !ports.changeHours || ports.changeHours(rounded);
    };
    const double shown = entry::fieldValue(in.Hours);

    // 1.
    if (start && stop && *stop < *start) {
        showError(QStringLiteral("Times out of order."));
        return refuse(StartStopFocus::Time1);
    }

    // 2. An edited transaction.
    if (in.editing) {
        if (!stop) {
            // When a new segment was started, a missing stop is taken as now, at least one minute
            // after the start.
            if (in.newSegmentStarted && start) {
                stop = atLeastAMinuteAfter(*start, in.now);
                r.Time2 = pickerText(*stop);
            } else if (start) {
                showMessage(MsgKind::Information,
                            QStringLiteral("User must enter stop time when start time has been manually set."));
                r.enableTime2 = true;
                return refuse(StartStopFocus::Time2);
            }
        }
        if (start && stop) {
            // Earlier segments' total is added, and a difference over 0.005 hour (18 seconds)
            // asks. For example, 9:00 to 10:30 plus 1.25 earlier hours gives 2.75, which matches a
            // shown 2.75, so there is no question.
            const double hours = hoursBetween(*start, *stop) + in.floatTotalTime;
            if (std::fabs(hours - shown) > 0.005) {
                const QString label = timeAdjustmentLabel(elapsedDuration(hours), in.Hours.trimmed());
                const std::optional<TimeAdjustChoice> choice =
                    ports.askAdjustment ? ports.askAdjustment(label, false) : std::nullopt;
                // No port or no answer means save as is. In an edit, ChangeStop is handled like
                // ChangeHours, since the question is asked with false.
                switch (choice.value_or(TimeAdjustChoice::SaveAsIs)) {
                case TimeAdjustChoice::ChangeHours:
                case TimeAdjustChoice::ChangeStop:
                    if (!changeHours(calcHoursFromTimes(*start, *stop, in.floatTotalTime, in.rndLimit)))
                        return refuse(StartStopFocus::None);
                    break;
                case TimeAdjustChoice::OwnChanges:
                    return refuse(StartStopFocus::Hours);
                case TimeAdjustChoice::SaveAsIs:
                    break;
                }
            }
        }
        return r;
    }

    // 3. A new transaction with a start time.
    if (!start)
        return r;
    if (in.Hours.contains(QLatin1Char('-'))) {
        showError(QStringLiteral("Negative hours not allowed when entering elapsed time."));
        return refuse(StartStopFocus::Hours);
    }
    const bool zero = isZeroHours(in.Hours);
    if (stop && !zero) {
        const double hours = hoursBetween(*start, *stop);
        if (std::fabs(hours - shown) > 0.005) {
            const QString label = timeAdjustmentLabel(elapsedDuration(hours), in.Hours.trimmed());
            const std::optional<TimeAdjustChoice> choice =
                ports.askAdjustment ? ports.askAdjustment(label, true) : std::nullopt;
            switch (choice.value_or(TimeAdjustChoice::SaveAsIs)) {
            case TimeAdjustChoice::ChangeHours:
                if (!changeHours(calcHoursFromTimes(*start, *stop, 0, in.rndLimit)))
                    return refuse(StartStopFocus::None);
                break;
            case TimeAdjustChoice::ChangeStop:
                // The stop becomes the start plus the shown hours. For example, 9:00 AM with 1.5
                // hours gives 10:30 AM.
                r.Time2 = pickerText(start->addSecs(int(std::llround(shown * 3600.0))));
                break;
            case TimeAdjustChoice::OwnChanges:
                return refuse(StartStopFocus::Hours);
            case TimeAdjustChoice::SaveAsIs:
                break;
            }
        }
        return r;
    }
    if (stop && zero) {
        // With a stop and zero hours, the hours are computed from the times without asking.
        if (!changeHours(calcHoursFromTimes(*start, *stop, 0, in.rndLimit)))
            return refuse(StartStopFocus::None);
        return r;
    }
    if (!zero) {
        // Hours without a stop set the stop to the start plus the hours, at least one minute
        // later.
        r.Time2 = pickerText(atLeastAMinuteAfter(*start, start->addSecs(int(std::llround(shown * 3600.0)))));
        return r;
    }
    // No stop and no hours: the stop is now, and the user says what the hours are.
    const QTime now = in.now;
    r.Time2 = pickerText(now);
    const QString rounded = calcHoursFromTimes(*start, now, 0, in.rndLimit);
    if (rounded.isEmpty())
        return r;
    // The start is shown as h:mm AP, but the current time uses the 24-hour "hh:mm".
    const QString insert = QStringLiteral("Insert hours of ") + rounded + QStringLiteral(" based on the start time of ")
                           + QLocale::c().toString(*start, QStringLiteral("h:mm AP")) + QStringLiteral(" and the current time ")
                           + QStringLiteral("of ") + now.toString(QStringLiteral("hh:mm"));
    const std::optional<NoStopChoice> choice = ports.askNoStop ? ports.askNoStop(insert) : std::nullopt;
    // No port or no answer keeps both times and leaves the hours at zero.
    switch (choice.value_or(NoStopChoice::ZeroWithTimes)) {
    case NoStopChoice::InsertHours:
        if (!changeHours(rounded))
            return refuse(StartStopFocus::None);
        break;
    case NoStopChoice::OwnChanges:
        return refuse(StartStopFocus::Hours);
    case NoStopChoice::ZeroWithoutTimes:
        // Both picker texts are cleared, so the transaction is saved without times.
        r.Time1.clear();
        r.Time2.clear();
        break;
    case NoStopChoice::ZeroWithTimes:
        break;
    }
    return r;
}

} // namespace qvw::timeaids
