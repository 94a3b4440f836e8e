// What the save of a transaction reads from the entry screen, beyond the fields the code
// and rate rules share (EntryScreen): the date text, the description, the electronic-
// billing boxes, the start and stop times, the narrative-code pickers, the scan-mode
// switches and the snapshot taken when a stored transaction was opened for editing.
//
// The main window keeps one EntryState for its screen, copies its controls into it before
// a save (or any rule) and shows what the rule left in it afterwards.
//
// Unsaved changes: the screen holds a new transaction that the user has begun
// (`entryClean` false), or an edited transaction whose compared values differ from the
// snapshot taken when it was opened (EntryChanged), or whose timing the user declined to
// go on with when it was opened (its saved seconds were cleared).
#pragma once

#include "entry/EntryScreen.h"
#include "entry/EntryTypes.h"

#include <QString>
#include <optional>

namespace qvw::entry {

// Who started the save; the steps after the save depend on it.
enum class SaveSender {
    SaveButton,      // SaveBitBtn: the button itself (mouse or its accelerator)
    MainWindow,      // the save keys and the menu "&Save Transaction"
    PauseButton,     // PauseBitBtn: save the timed fee and open the batch view
    NavigatorButton, // scan mode: a batch navigator button moving off a changed record
    Application,     // scan mode: leaving scan mode with unsaved changes
};

// The screen values EntryChanged compares, as texts. Names, the group description, the
// narrative-code fields, the transaction type and the electronic-billing codes are not
// part of it: changing only those does not make an edited transaction changed.
struct ChangeSnapshot {
    QString EmpCode;
    QString DateEdit;
    QString ClientCode;
    QString CaseSuffix;
    QString AltId;
    QString GroupCode;
    QString Description;
    QString BillEmpCode;
    QString Hours;
    QString Rate;
    QString Amount;
    QString BillableHours;
    QString BillableRate;
    QString BillableAmount;
    QString Time1; // start-time text
    QString Time2; // stop-time text
    bool Hold = false;
    bool NoBill = false; // No Bill checked, or the case is a no-bill case

    bool operator==(const ChangeSnapshot&) const = default;
};

struct EntryState : EntryScreen {
    // The remembered values taken from the screen, the date text included (a clear
    // puts that date back).
    void rememberScreen()
    {
        rememberAll();
        remembered().DateEdit = DateEdit.trimmed();
    }

    // --- texts of the controls the code and rate rules do not use
    QString DateEdit;       // the transaction date as shown
    QString Description;    // the narrative, line breaks included
    QString NarrativeCodes; // the narrative-code pickers
    QString NarrativeDescs;
    // The texts of the electronic-billing boxes (which are shown is EBFRules' layout).
    QString Task, Activity, Expense;
    // The start and stop times of a fee (empty when not set), and whether they are shown.
    QString Time1, Time2;
    bool TimesShown = false;

    // --- where the focus is
    // The entry control left last (the main window after start-up until a field is left).
    EntryControl LastLeftControl = EntryControl::MainWindow;
    // The screen's active control when the save runs; the writing stage is entered only
    // while it is SaveBitBtn.
    EntryControl activeControl = EntryControl::None;

    // --- scan mode of the batch view
    bool scanMode = false;      // the batch navigator is showing
    bool getNextOnSave = false; // "&Get next record on save" is checked
    bool modifyDown = false;    // "Mo&dify" is down

    // --- the transaction being edited
    // The user declined to go on timing it when it was opened: its saved seconds were
    // cleared, so it must be written even when nothing on the screen changed.
    bool declinedTiming = false;
    // Another user's batch is being viewed.
    bool viewingOtherBatch = false;
    // The compared values when the transaction was opened for editing.
    std::optional<ChangeSnapshot> openedSnapshot;
};

// The compared values of the screen now.
ChangeSnapshot snapshotOf(const EntryState& s);
// A stored transaction was just opened for editing: takes its snapshot and marks the
// screen as no longer clean.
void rememberOpenedTransaction(EntryState& s);

// EntryChanged: true when any compared value differs, as text, from the snapshot taken
// when the transaction was opened for editing. An edited transaction without a snapshot
// counts as changed, so what the user typed is never dropped.
bool EntryChanged(const EntryState& s);

// Whether the screen holds something unsaved: a new transaction, or an edited one whose
// timing was declined or whose values changed.
bool hasUnsavedChanges(const EntryState& s);

// ConfirmDiscardChanges: true unless the screen holds something unsaved and the user does
// not answer Yes to "Cancel changes to the current record?" (confirmation; Yes, No, Help).
// Callers ask only while the screen is not `entryClean`.
bool ConfirmDiscardChanges(const EntryState& s);

// The first case-selection field of the mode, unless it cannot take the focus (a
// disabled control is not focused): None then.
EntryControl focusByMode(const EntryState& s, EntryMode mode);

} // namespace qvw::entry
