// The calendar reminders, case notes and conflicts check linked to the main window.
#include "shell/NotesLinks.h"

#include "data/DataLocations.h"
#include "entry/NarrativeCodes.h"
#include "notes/CalRptU.h"
#include "notes/CaseNotes.h"
#include "notes/ConflictsU.h"
#include "notes/NotesU.h"
#include "platform/Prompter.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"

#include <QAction>
#include <QInputDialog>
#include <QRegularExpression>
#include <QTimer>

namespace qvw {

namespace {

// Both the days dialog's label and the prefix of the NumDaysCal1 menu text, which
// storeCalendarDays completes with the number.
const QString kDaysCaption = QStringLiteral("Number of days for calendar items display (0-9): ");

QString cannotStore() { return QStringLiteral("Unable to save this value as the default at this time.") + supportSuffix(); }

} // namespace

// Parented to the main window, which deletes it; questions go through execModal unless
// setModalRunner replaces the runner.
NotesLinks::NotesLinks(TForm1& main, EntryLinks& entry, TNotesF& notes, TCalRptF& report)
    : QObject(&main), m_main(main), m_notes(&notes), m_report(&report), m_runner([](QDialog& d) { return execModal(d); })
{
    setObjectName(QStringLiteral("NotesLinks"));
    masterDir = [] { return shellState().MasterDir; };
    hostDir = [] { return shellState().HostDir; };

    // The hooks are stored in objects outside this one, so each lambda checks the QPointer before
    // calling back.
    QPointer<NotesLinks> self(this);
    entry.employeeEntered = [self] {
        if (self)
            self->employeeEntered();
    };
    entry.notesCleared = [self] {
        if (self)
            self->clearNotes();
    };
    entry::EntryHooks& hooks = entry.ruleHooks();
    // Chains onto any earlier caseAccepted hook, which runs first; the same pattern is used for
    // idleNotesRequest below.
    auto earlier = hooks.caseAccepted;
    hooks.caseAccepted = [self, earlier](const QString& client, const QString& kase) {
        if (earlier)
            earlier(client, kase);
        if (self)
            self->caseAccepted(client, kase);
    };
    auto earlierIdle = main.hooks().idleNotesRequest;
    main.hooks().idleNotesRequest = [self, earlierIdle] {
        if (earlierIdle)
            earlierIdle();
        if (self)
            self->idleNotesRequest();
    };

    main.connectCommand(QStringLiteral("SpecifyEmployee1"), [this] { SpecifyEmployee1Click(); });
    main.connectCommand(QStringLiteral("NumDaysCal1"), [this] { NumDaysCal1Click(); });
    main.connectCommand(QStringLiteral("ShowCalendarItems1"), [this] { ShowCalendarItems1Click(); });
    main.connectCommand(QStringLiteral("NotesBitBtn"), [this] { NotesBitBtnClick(); });
    main.connectCommand(QStringLiteral("ConflictsCheck1"), [this] { ConflictsCheck1Click(); });
    // The Notes button waits for a case; ShowCalendarItems1 for a number of days.
    main.setCommandEnabled(QStringLiteral("NotesBitBtn"), false);
    // Showing calendar items needs at least one day.
    main.setCommandEnabled(QStringLiteral("ShowCalendarItems1"), main.CalendarDays > 0);
    // Checking "Hide N&otes" also hides a notes window on display.
    if (QAction* hide = main.action(QStringLiteral("HideNotes1")))
        connect(hide, &QAction::toggled, this, [this](bool on) {
            if (on && m_notes)
                m_notes->hide();
        });
}

NotesLinks::~NotesLinks() = default;

// ---- calendar reminders ------------------------------------------------------------

void NotesLinks::employeeEntered()
{
    // At most one queued check at a time; nothing happens without a valid working date.
    if (m_reminderQueued || !m_main.WorkingDate.isValid())
        return;
    if (notes::reminderCheck(m_main.CalendarTimekeeper, m_main.CalendarDays) == notes::ReminderCheck::Off)
        return;
    if (!m_schedule.due(m_main.WorkingDate, m_main.CalendarTimekeeper, m_main.CalendarDays))
        return;
    // The field's own entering finishes first; a message box in the middle of a focus
    // change would leave the focus wherever the box put it.
    m_reminderQueued = true;
    // Zero-delay timer: runs after the current event is handled. Whether the reminders are due is
    // asked again, since the date, timekeeper or days may have changed meanwhile.
    QTimer::singleShot(0, this, [this] {
        m_reminderQueued = false;
        if (m_schedule.due(m_main.WorkingDate, m_main.CalendarTimekeeper, m_main.CalendarDays))
            runReminders();
    });
}

void NotesLinks::runReminders()
{
    const QString timekeeper = m_main.CalendarTimekeeper.trimmed();
    const int days = m_main.CalendarDays;
    // Falls back to today only when WorkingDate is invalid, as with ShowCalendarItems1.
    const QDate from = m_main.WorkingDate.isValid() ? m_main.WorkingDate : QDate::currentDate();
    switch (notes::reminderCheck(timekeeper, days)) {
    case notes::ReminderCheck::Off:
        return;
    case notes::ReminderCheck::NeedTimekeeper:
        // The schedule is marked before the message, just as for a real run.
        m_schedule.markShown(m_main.WorkingDate, timekeeper, days);
        showInformation(notes::needTimekeeperMessage());
        return;
    case notes::ReminderCheck::Run:
        break;
    }
    // Marked before reading, so a read error or an empty list also counts as shown.
    m_schedule.markShown(m_main.WorkingDate, timekeeper, days);
    const notes::AppointmentList list =
        notes::readAppointments(masterDir(), timekeeper, from, days, [](const QString& t) { return entry::ExpandNarrativeCodes(t); });
    if (!list.ok) {
        showError(list.error);
        return;
    }
    if (list.items.empty()) {
        showInformation(notes::noAppointmentsMessage(days, timekeeper));
        return;
    }
    if (m_report)
        m_report->showAppointments(timekeeper, from, days, list.items);
}

void NotesLinks::SpecifyEmployee1Click()
{
    QInputDialog dialog(&m_main);
    dialog.setObjectName(QStringLiteral("CalendarTimekeeperDialog"));
    dialog.setWindowTitle(QStringLiteral("Appointment Reminders"));
    // The '\r' in the text becomes a line break in the label.
    dialog.setLabelText(QStringLiteral("Employee code for appointment reminders\r(\"All\" for every timekeeper, blank for none):")
                            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    dialog.setTextValue(m_main.CalendarTimekeeper);
    if (m_runner(dialog) != QDialog::Accepted)
        return;
    QString code = dialog.textValue().trimmed();
    // Any form that isAllTimekeepers accepts is stored as "All". Other non-blank codes must be one
    // to four letters or digits and are uppercased, e.g. "ab1" becomes "AB1". Blank is stored as
    // empty.
    if (notes::isAllTimekeepers(code)) {
        code = QStringLiteral("All");
    } else if (!code.isEmpty()) {
        static const QRegularExpression employeeCode(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
        if (!employeeCode.match(code).hasMatch()) {
            showWarning(QStringLiteral("An employee code has one to four letters or digits."));
            return;
        }
        code = code.toUpper();
    }
    // The window's value changes only after the store succeeds. The schedule is reset so the new
    // timekeeper is considered afresh.
    if (!WriteSetting(QStringLiteral("CalendarTimekeeper"), code)) {
        showInformation(cannotStore());
        return;
    }
    m_main.CalendarTimekeeper = code;
    m_schedule.reset();
}

void NotesLinks::NumDaysCal1Click()
{
    QInputDialog dialog(&m_main);
    dialog.setObjectName(QStringLiteral("CalendarDaysDialog"));
    dialog.setWindowTitle(QStringLiteral("Appointment Reminders"));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(0, 9);
    dialog.setIntValue(m_main.CalendarDays);
    dialog.setLabelText(kDaysCaption);
    if (m_runner(dialog) != QDialog::Accepted)
        return;
    // Only an accepted dialog stores a value; Cancel keeps the current days.
    storeCalendarDays(dialog.intValue());
}

void NotesLinks::storeCalendarDays(int days)
{
    // Clamped again independently of the dialog's 0–9 range, e.g. 12 becomes 9.
    days = std::clamp(days, 0, 9);
    if (!WriteSetting(QStringLiteral("NumDaysCalDisplay"), QString::number(days))) {
        showInformation(cannotStore());
        return;
    }
    m_main.CalendarDays = days;
    // The menu text shows the stored number, e.g. "…(0-9): 3".
    if (QAction* item = m_main.action(QStringLiteral("NumDaysCal1")))
        item->setText(kDaysCaption + QString::number(days));
    m_main.setCommandEnabled(QStringLiteral("ShowCalendarItems1"), days > 0);
    m_schedule.reset();
}

// ---- case notes ----------------------------------------------------------------------

void NotesLinks::caseAccepted(const QString& clientCode, const QString& caseSuffix)
{
    // The Notes button is enabled for any accepted case, with or without notes.
    m_main.setCommandEnabled(QStringLiteral("NotesBitBtn"), true);
    if (!m_notes)
        return;
    const notes::CaseNotes found = notes::readCaseNotes(masterDir(), clientCode, caseSuffix);
    if (!found.ok && !m_notesErrorShown) {
        // Once per run: a damaged notes file must not stop every case from being entered.
        m_notesErrorShown = true;
        showWarning(found.error);
    }
    // The window gets the result even when reading failed.
    m_notes->setNotes(found);
    // No notes: the window is hidden and any pending bring-to-front is dropped.
    if (found.empty()) {
        m_notes->hide();
        m_bringToFront = false;
        return;
    }
    // With "HideNotes" on, the notes are loaded but the window is not shown.
    if (m_main.optionOn(QStringLiteral("HideNotes")))
        return;
    // Shown beside the entry screen, which keeps the keyboard; the idle handler brings
    // it to the front once the field change is over.
    m_notes->setAttribute(Qt::WA_ShowWithoutActivating);
    m_notes->show();
    m_bringToFront = true;
}

void NotesLinks::NotesBitBtnClick()
{
    if (!m_notes)
        return;
    // Clears the no-activation flag set by caseAccepted, so the button gives the window focus.
    m_notes->setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_notes->show();
    m_notes->raise();
    m_notes->activateWindow();
}

void NotesLinks::clearNotes()
{
    // Dropped first, so an idle step after clearing raises nothing even without a notes window.
    m_bringToFront = false;
    if (!m_notes)
        return;
    m_notes->clearNotes();
    m_notes->hide();
}

void NotesLinks::idleNotesRequest()
{
    // One request raises the window at most once; it is cleared before raising.
    if (!m_bringToFront)
        return;
    m_bringToFront = false;
    if (m_notes && m_notes->isVisible())
        m_notes->raise();
}

// ---- conflicts check -------------------------------------------------------------------

void NotesLinks::ConflictsCheck1Click()
{
    // Created once on first use and kept until this object goes. The sources lambda calls
    // masterDir() and hostDir() each time it runs, so later folder changes apply.
    if (!m_conflicts) {
        m_conflicts = std::make_unique<TConflictsF>();
        m_conflicts->setSources([this] { return notes::ConflictIndex::Sources{masterDir(), hostDir()}; });
    }
    m_conflicts->show();
    m_conflicts->raise();
    m_conflicts->activateWindow();
    // The cursor starts in the name field on every opening.
    m_conflicts->NameEdit->setFocus();
}

NotesLinks* installNotesLinks(TForm1& main, EntryLinks& entry, TNotesF& notes, TCalRptF& report)
{
    // Owned by `main` through the QObject parent set in the constructor.
    return new NotesLinks(main, entry, notes, report);
}

} // namespace qvw
