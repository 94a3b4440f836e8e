// Reading the calendar file for the reminders.
#include "notes/CalendarReminders.h"

#include "data/BFilesU2.h"
#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QTime>
#include <algorithm>

namespace qvw::notes {

namespace L = qvw::layout;

namespace {

constexpr int kSlot = L::HfCalendar; // 14
// Key 2 of the calendar file orders records by employee, then date, and the single-timekeeper
// search key below is built to match it.
constexpr int kEmployeeDateKey = 2;

// A file date of `d` without touching the process-wide failure flag.
QString fileDate(const QDate& d)
{
    // DateToQVFileDate may change the shared DateConversionFailed flag. Saving and restoring it
    // keeps a conversion here from being seen as a failure by other code that checks the flag.
    const bool before = DateConversionFailed;
    const QString text = DateToQVFileDate(d, true);
    DateConversionFailed = before;
    return text;
}

// The sort key of a time text "HHMM" (blank items first in their day).
int minutesOf(const QString& hhmm)
{
    const QTime t = QTime::fromString(hhmm, QStringLiteral("HHmm"));
    // "0930" gives 9 * 60 + 30 = 570. A blank or unreadable time gives -1, which is below every
    // real time, so in the sort untimed items come before the timed ones of the same day.
    return t.isValid() ? t.hour() * 60 + t.minute() : -1;
}

Appointment appointmentOf(const QByteArray& r, const TextExpander& expand)
{
    namespace C = L::Cal;
    Appointment a;
    a.date = L::fieldDate(r, C::Date);
    a.time = displayTime(L::fieldTrimmed(r, C::Time));
    a.minutes = minutesOf(L::fieldTrimmed(r, C::Time));
    a.endTime = displayTime(L::fieldTrimmed(r, C::Time2));
    a.timekeeper = L::fieldTrimmed(r, C::Atty);
    a.clientCode = L::fieldTrimmed(r, C::Client);
    a.caseSuffix = L::fieldTrimmed(r, C::Case);
    const QString text = L::fieldTrimmed(r, C::ItemDesc);
    // An empty expander leaves the description as stored.
    a.text = expand ? expand(text) : text;
    a.place = L::fieldTrimmed(r, C::PlaceName);
    a.note = L::fieldTrimmed(r, C::ItemNote);
    a.opposingCounsel = L::fieldTrimmed(r, C::OppAtty);
    return a;
}

} // namespace

ReminderCheck reminderCheck(const QString& timekeeper, int days)
{
    // Days are checked first, so 0 days gives Off even when no timekeeper is set.
    if (days <= 0)
        return ReminderCheck::Off;
    if (timekeeper.trimmed().isEmpty())
        return ReminderCheck::NeedTimekeeper;
    return ReminderCheck::Run;
}

bool isAllTimekeepers(const QString& timekeeper)
{
    // " all " and "ALL" both count; any other text, including an empty one, does not.
    return timekeeper.trimmed().compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
}

QString noAppointmentsMessage(int days, const QString& timekeeper)
{
    const QString start = QStringLiteral("There are no appointments scheduled in the next ") + QString::number(days);
    if (isAllTimekeepers(timekeeper))
        return start + QStringLiteral(" days for any timekeepers.");
    return start + QStringLiteral(" days for ") + timekeeper.trimmed() + QStringLiteral(".");
}

QString needTimekeeperMessage()
{
    return QStringLiteral("This Calendar Report requires that a timekeeper be selected.") +
           QStringLiteral("\rPlease choose one with Options, \"Specify employee for appointment reminders\".");
}

QString reportCaption(const QString& timekeeper)
{
    // Any spelling of "All" is shown as "All". Other codes are shown trimmed but in the case
    // given.
    return QStringLiteral("Upcoming Appointments for ") +
           (isAllTimekeepers(timekeeper) ? QStringLiteral("All") : timekeeper.trimmed());
}

QString displayTime(const QString& hhmm)
{
    // "1415" gives "2:15 PM". Text that is not a valid four-digit time, such as "2500" or a blank,
    // gives an empty string.
    const QTime t = QTime::fromString(hhmm.trimmed(), QStringLiteral("HHmm"));
    return t.isValid() ? t.toString(QStringLiteral("h:mm AP")) : QString();
}

AppointmentList readAppointments(const QString& masterDir, const QString& timekeeper, const QDate& from, int days,
                                 const TextExpander& expand)
{
    AppointmentList out;
    const QString found = findNoCase(masterDir, QString::fromLatin1(L::Cal::file.fileName));
    // The missing-file check comes before the days check, so an absent file is reported even when
    // days is 0. An empty masterDir is reported as ".".
    if (masterDir.isEmpty() || !QFileInfo::exists(found)) {
        out.ok = false;
        out.error = QStringLiteral("The calendar file Cal.lf was not found in ") +
                    QDir::toNativeSeparators(masterDir.isEmpty() ? QStringLiteral(".") : masterDir) +
                    QStringLiteral(".");
        return out;
    }
    // No days or an invalid start date is not an error: ok stays true, the list is empty, and the
    // file is never opened.
    if (days <= 0 || !from.isValid())
        return out;

    const QDate last = from.addDays(days - 1);
    // The bounds are file-date texts compared as strings with the Date field below, so this relies
    // on that text sorting in date order.
    const QString fromText = fileDate(from);
    const QString lastText = fileDate(last);
    const bool all = isAllTimekeepers(timekeeper);
    const QString employee = timekeeper.trimmed().toUpper();

    try {
        OpenRecordFile(kSlot, found + QStringLiteral(";DC"));
        try {
            SetRecordKey(kSlot, kEmployeeDateKey);
            TDynCharArr r;
            bool atEnd = false;
            if (all) {
                ReadFirstRecord(kSlot, r, atEnd);
            } else {
                // The employee code is left-justified in four characters, so "JRS" becomes "JRS "
                // (a longer code is not cut). The start date follows, so the search on key 2
                // begins at that employee and date.
                const QByteArray key = QStringLiteral("%1").arg(employee, -4).toLatin1() + fromText.toLatin1();
                FindRecord(kSlot, key, r, atEnd, 3);
            }
            while (!atEnd) {
                const QString date = L::fieldText(r, L::Cal::Date);
                // Along key 2 the records of one employee lie together, so reaching another
                // employee ends the run.
                if (!all && L::fieldTrimmed(r, L::Cal::Atty).toUpper() != employee)
                    break;
                if (date >= fromText && date <= lastText) {
                    out.items.push_back(appointmentOf(r, expand));
                } else if (!all && date > lastText) {
                    break;
                }
                ReadNextRecord(kSlot, r, atEnd);
            }
        } catch (...) {
            // Closes the slot on any exception and rethrows. An Abort still reaches the handler
            // below, and any other exception leaves with the file closed.
            CloseRecordFile(kSlot);
            throw;
        }
        CloseRecordFile(kSlot);
    } catch (const Abort& a) {
        out.ok = false;
        out.error = QStringLiteral("The calendar file could not be read.\r\r") + a.message();
        // Items read before the failure are dropped, so ok false always comes with an empty list.
        out.items.clear();
        return out;
    }

    // For "All" the file order is by employee first, so sorting is needed to get date, then start
    // minutes, then timekeeper. stable_sort keeps file order among full ties.
    std::stable_sort(out.items.begin(), out.items.end(), [](const Appointment& a, const Appointment& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.minutes != b.minutes)
            return a.minutes < b.minutes;
        return a.timekeeper < b.timekeeper;
    });
    return out;
}

bool ReminderSchedule::due(const QDate& workingDate, const QString& timekeeper, int days) const
{
    // Due before the first markShown, and again whenever the date, the trimmed timekeeper or the
    // days differ from the last showing. The timekeeper comparison is case-sensitive, so "all"
    // after "All" counts as a change.
    return !m_shown || m_date != workingDate || m_timekeeper != timekeeper.trimmed() || m_days != days;
}

void ReminderSchedule::markShown(const QDate& workingDate, const QString& timekeeper, int days)
{
    m_shown = true;
    m_date = workingDate;
    // Stored trimmed so that " JRS" later compares equal in due.
    m_timekeeper = timekeeper.trimmed();
    m_days = days;
}

} // namespace qvw::notes
