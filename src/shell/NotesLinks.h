// The links between the main window and the calendar reminders, the case notes and the
// conflicts check: the Options commands of the reminders and their run when the
// employee field is entered, the notes of the case accepted on the entry screen with the
// "&Notes" button and "Hide N&otes", the idle handler's request to bring the notes
// window to the front, and Views "Conflicts Check".
#pragma once

#include "batch/ModalRunner.h"
#include "notes/CalendarReminders.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace qvw {

class EntryLinks;
class TCalRptF;
class TConflictsF;
class TForm1;
class TNotesF;

class NotesLinks : public QObject {
    Q_OBJECT
public:
    NotesLinks(TForm1& main, EntryLinks& entry, TNotesF& notes, TCalRptF& report);
    ~NotesLinks() override;

    // How the questions of the Options commands are shown (tests script them).
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }
    // The folders read (the shell state's master directory and "HostDir" unless set).
    std::function<QString()> masterDir;
    std::function<QString()> hostDir;

    // ---- calendar reminders
    // Entering EmpCode: the reminders when they are due (after the focus has settled).
    void employeeEntered();
    // Runs the reminders now: the report, or the message that says why there is none.
    void runReminders();
    void ShowCalendarItems1Click() { runReminders(); }
    // "Specify employee for appointment reminders": an employee code, "All", or blank.
    void SpecifyEmployee1Click();
    // "Number of days for calendar items display (0-9): ".
    void NumDaysCal1Click();
    notes::ReminderSchedule& schedule() { return m_schedule; }

    // ---- case notes
    // A case was accepted on the entry screen.
    void caseAccepted(const QString& clientCode, const QString& caseSuffix);
    // "&Notes": the notes window in front.
    void NotesBitBtnClick();
    // ClearAllFields: the window emptied and hidden.
    void clearNotes();
    // Idle handler step 2: a pending request to bring the notes window to the front.
    void idleNotesRequest();
    bool bringToFrontPending() const { return m_bringToFront; }

    // ---- conflicts check
    void ConflictsCheck1Click();
    // The window once opened (nullptr before).
    TConflictsF* conflictsWindow() const { return m_conflicts.get(); }

private:
    void storeCalendarDays(int days);

    TForm1& m_main;
    QPointer<TNotesF> m_notes;
    QPointer<TCalRptF> m_report;
    ModalRunner m_runner;
    notes::ReminderSchedule m_schedule;
    bool m_reminderQueued = false;
    bool m_bringToFront = false;
    bool m_notesErrorShown = false;
    std::unique_ptr<TConflictsF> m_conflicts;
};

// Connects the commands, the entry screen's hooks and the idle step of `main`. The links
// live as long as the window.
NotesLinks* installNotesLinks(TForm1& main, EntryLinks& entry, TNotesF& notes, TCalRptF& report);

} // namespace qvw
