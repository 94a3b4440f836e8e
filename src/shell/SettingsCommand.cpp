// The settings dialog at start-up and File "&Settings" with its consequences.
#include "shell/SettingsCommand.h"

#include "platform/Prompter.h"
#include "shell/RegStuffU.h"

namespace qvw {

// Only an EndProgram outcome from showFor ends the program. Otherwise the result counts as
// accepted only when the dialog left SettingsAccepted set in the shell state. An unaccepted dialog
// keeps SettingsReason, so the start-up reason stays recorded.
SettingsDialogResult runSettingsDialog(TRegStuffF& dialog, int reason)
{
    ShellState& state = dialog.state();
    SettingsDialogResult result;
    result.endProgram = dialog.showFor(reason) == SettingsDialogOutcome::EndProgram;
    result.accepted = !result.endProgram && state.SettingsAccepted;
    if (result.accepted)
        state.SettingsReason = 0;
    return result;
}

// For example, ID "W12" gives " W12  ": one leading space and two trailing spaces.
QString workstationLabelText(const QString& workstationId)
{
    return QStringLiteral(" ") + workstationId + QStringLiteral("  ");
}

// The ID, both folders and the validation flag are copied before the dialog runs, because every
// later decision compares the state against these copies. The steps run in this order: restart
// check, validation off, ID change, companion start. A refused ID or a failed batch reopen returns
// before the companion is started.
SettingsCommandResult runSettingsCommand(TRegStuffF& dialog, const SettingsCommandHooks& hooks)
{
    ShellState& state = dialog.state();
    SettingsCommandResult result;
    // An empty hook counts as consent. A false answer returns NotRun with every flag still false.
    if (hooks.confirmDiscardChanges && !hooks.confirmDiscardChanges())
        return result;

    const QString oldId = state.WorkstationId;
    const QString oldDataDir = state.DataDir;
    const QString oldMasterDir = state.MasterDir;
    const bool oldValidation = state.ValidationOn;
    // The on-demand dialog uses reason 0. Ending the program inside it, or leaving the settings
    // unaccepted, ends the program here.
    if (!runSettingsDialog(dialog, 0).accepted) {
        result.outcome = SettingsCommandOutcome::EndProgram;
        return result;
    }

    // Tables stay open on the old folders, so a new place is only taken by a new start.
    if (state.DataDir != oldDataDir || state.MasterDir != oldMasterDir || (!oldValidation && state.ValidationOn)) {
        showInformation(QStringLiteral("The changes you have made require that the application") + QStringLiteral("\r")
                        + QStringLiteral("be restarted.  The application will be terminated now."));
        result.outcome = SettingsCommandOutcome::EndProgram;
        return result;
    }
    result.outcome = SettingsCommandOutcome::Done;

    if (oldValidation && !state.ValidationOn) {
        if (hooks.applyValidationOff)
            hooks.applyValidationOff();
        result.validationSwitchedOff = true;
    }

    if (state.WorkstationId != oldId) {
        const QString newId = state.WorkstationId;
        // With no hook set, every new ID is accepted.
        const IdChangeCheck check =
            hooks.checkWorkstationIdChange ? hooks.checkWorkstationIdChange(oldId, newId) : IdChangeCheck::Accepted;
        if (check != IdChangeCheck::Accepted) {
            // Both kinds of refusal put the old ID back in the state. Refused keeps the Done
            // outcome.
            state.WorkstationId = oldId;
            result.idChangeRefused = true;
            if (check == IdChangeCheck::EndProgram)
                result.outcome = SettingsCommandOutcome::EndProgram;
            return result;
        }
        result.workstationIdChanged = true;

        // When the INI file names another ID, that ID replaces the new one in the state after the
        // message, so the label and the batch follow the INI file. For example, new "B2" with INI
        // "A1" gives the label " A1  " and reopens the A1 batch.
        const IniWorkstationId ini = ReadIniWorkstationId();
        if (ini.found && ini.id != newId) {
            showInformation(QStringLiteral("Please be certain to update your QVWR.INI file to reflect the change of "
                                           "workstation ID you have just requested."));
            state.WorkstationId = ini.id;
        }
        if (hooks.showWorkstationId)
            hooks.showWorkstationId(workstationLabelText(state.WorkstationId));
        if (hooks.rebuildOtherUsersBatches)
            hooks.rebuildOtherUsersBatches();
        // A failed reopen still reports workstationIdChanged, but the companion is not started.
        if (hooks.reopenBatch && !hooks.reopenBatch(state.WorkstationId))
            return result;
    }

    // companionStarted only reports that the hook was present and called.
    if (hooks.startCompanion) {
        hooks.startCompanion();
        result.companionStarted = true;
    }
    return result;
}

} // namespace qvw
