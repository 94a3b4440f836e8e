// Calendar reminders: the upcoming appointments of one timekeeper (or of all of them)
// read from the host's calendar file Cal.lf in the master validation directory.
//
// What decides a run:
//   "NumDaysCalDisplay" 0        the reminders are off; nothing is read or shown.
//   no "CalendarTimekeeper"      the user is told to choose one (Options menu).
//   otherwise                    the appointments dated from the working date through
//                                working date + days - 1, by date and time; none gives
//                                the "There are no appointments scheduled ..." message.
// "All" (any case) is every timekeeper. The file is opened in slot 14 for the run only
// (the host keeps writing it) along key 2, employee + date: one timekeeper is read from
// his first appointment on the working date up to the last day; "All" walks the whole
// file. Appointment texts go through the narrative-code expansion.
//
// Entering the employee field runs the reminders when they are due: once per working
// date and choice of timekeeper and days (ReminderSchedule), so the timekeeper sees them
// when the day's entry starts and after changing the choice, not at every transaction.
// "Show calendar items" shows them at any time.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace qvw::notes {

struct Appointment {
    QDate date;
    QString time;        // "9:30 AM"; empty when the item has no time
    int minutes = -1;    // the start time in minutes after midnight; -1 when none
    QString endTime;     // "10:30 AM"; empty when none
    QString timekeeper;  // employee code
    QString clientCode;
    QString caseSuffix;
    QString text;        // the item's description, narrative codes expanded
    QString place;
    QString note;
    QString opposingCounsel;
};

enum class ReminderCheck {
    Off,            // no days chosen: nothing to do
    NeedTimekeeper, // days chosen, but no timekeeper
    Run,            // read and show the appointments
};

ReminderCheck reminderCheck(const QString& timekeeper, int days);
// "All" in any case (and blanks around it).
bool isAllTimekeepers(const QString& timekeeper);

// "There are no appointments scheduled in the next 3 days for JRS." (or "... for any
// timekeepers." for "All").
QString noAppointmentsMessage(int days, const QString& timekeeper);
// "This Calendar Report requires that a timekeeper be selected." and the way to choose one.
QString needTimekeeperMessage();
// The report window's caption: "Upcoming Appointments for JRS" / "... for All".
QString reportCaption(const QString& timekeeper);

// A time text of the calendar ("0930", "1415") as shown; empty for a blank or
// unreadable one.
QString displayTime(const QString& hhmm);

struct AppointmentList {
    bool ok = true;
    QString error;                     // why the file could not be read (ok false)
    std::vector<Appointment> items;    // by date, time, timekeeper
};

using TextExpander = std::function<QString(const QString&)>;

// The appointments of `timekeeper` ("All": everyone) dated `from` through from + days - 1.
// A missing calendar file or one that cannot be read gives ok false and the reason;
// the slot is closed again on every path.
AppointmentList readAppointments(const QString& masterDir, const QString& timekeeper, const QDate& from, int days,
                                 const TextExpander& expand = {});

// When entering the employee field runs the reminders.
class ReminderSchedule {
public:
    bool due(const QDate& workingDate, const QString& timekeeper, int days) const;
    void markShown(const QDate& workingDate, const QString& timekeeper, int days);
    void reset() { m_shown = false; }

private:
    bool m_shown = false;
    QDate m_date;
    QString m_timekeeper;
    int m_days = 0;
};

} // namespace qvw::notes
