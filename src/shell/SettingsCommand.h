// Running the settings dialog for the main window: at start-up when the locations are
// incomplete or wrong (runSettingsDialog with the settings reason), and as the command
// File "&Settings" (runSettingsCommand), which afterwards carries out what the changes
// require: ending the program when it must be restarted, the validation-off switches, and
// the change of workstation ID (tracking file, INI file, label, the batch of the new ID),
// then starting the companion again.
//
// Contract with the main window. The main window owns the one TRegStuffF (made at
// start-up) and passes it in. Everything that belongs to other parts of the program is
// reached through SettingsCommandHooks, which the main window fills in:
//   - confirmDiscardChanges: the entry screen's question whether to cancel unsaved
//     changes; true to go on (an empty hook means there is nothing unsaved).
//   - applyValidationOff: the validation-off switches of the main window, including
//     unchecking Options "&Validate".
//   - checkWorkstationIdChange(oldId, newId): the tracking-file check of a new ID. It
//     shows its own messages; when the ID is refused it also writes the old ID back to
//     the settings ("WSID") and answers Refused, or EndProgram when even that write
//     failed. When accepted it has removed the old ID's entry and told the companion to
//     halt. Required: without it a change is accepted as when the tracking file cannot
//     be opened.
//   - showWorkstationId(labelText): the workstation label gets " " + ID + "  ".
//   - rebuildOtherUsersBatches: the menu of other users' batches is made anew.
//   - reopenBatch(id): the batch tables on the new ID's files, connected again, labels
//     and screen as for a new batch; false when the batch could not be opened.
//   - startCompanion: the companion program started again with the current settings.
// When the result says EndProgram, the main window ends the program (after the messages
// shown here); nothing else is left to do.
#pragma once

#include "data/DataLocations.h"

#include <QString>
#include <functional>

namespace qvw {

class TRegStuffF;

struct SettingsDialogResult {
    bool accepted = false;   // the dialog ended with usable settings (SettingsAccepted)
    bool endProgram = false; // the user chose to end the program inside the dialog
};

// Shows the dialog for `reason` (0 on demand; 1, 2, 4, 6 from the start-up check). At
// start-up the program goes on only when the result is accepted; then the dialog's shell
// state has its SettingsReason reset to 0.
SettingsDialogResult runSettingsDialog(TRegStuffF& dialog, int reason);

enum class IdChangeCheck {
    Accepted,   // the new ID is free; the old one is gone from the tracking file
    Refused,    // another running workstation uses it; the old ID was stored again
    EndProgram, // refused, and the old ID could not be stored again
};

struct SettingsCommandHooks {
    std::function<bool()> confirmDiscardChanges;
    std::function<void()> applyValidationOff;
    std::function<IdChangeCheck(const QString& oldId, const QString& newId)> checkWorkstationIdChange;
    std::function<void(const QString& labelText)> showWorkstationId;
    std::function<void()> rebuildOtherUsersBatches;
    std::function<bool(const QString& workstationId)> reopenBatch;
    std::function<void()> startCompanion;
};

enum class SettingsCommandOutcome {
    NotRun,     // the user kept the unsaved changes of the entry screen
    Done,       // the program goes on
    EndProgram, // the program must end now
};

struct SettingsCommandResult {
    SettingsCommandOutcome outcome = SettingsCommandOutcome::NotRun;
    bool validationSwitchedOff = false;
    bool workstationIdChanged = false; // the program now works under another ID
    bool idChangeRefused = false;
    bool companionStarted = false;
};

// The workstation label's text for an ID: " " + ID + "  ".
QString workstationLabelText(const QString& workstationId);

// File "&Settings", on the shell state the dialog was made with.
SettingsCommandResult runSettingsCommand(TRegStuffF& dialog, const SettingsCommandHooks& hooks);

} // namespace qvw
