// The links between the start-up, the main window and the other units of the program.
#include "shell/ProgramLinks.h"

#include "shell/Diagnostics.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/RegStuffU.h"
#include "shell/SettingsCommand.h"
#include "shell/Startup.h"

#include <QLabel>

namespace qvw {

namespace {

// File "&Settings" on the main window.
void settingsCommand(TForm1& main, TRegStuffF& dialog)
{
    MainWindowHooks& h = main.hooks();
    SettingsCommandHooks hooks;
    hooks.confirmDiscardChanges = h.confirmDiscardChanges;
    hooks.applyValidationOff = [&main] { main.applyValidationOffSwitches(); };
    hooks.checkWorkstationIdChange = h.checkWorkstationIdChange;
    hooks.showWorkstationId = [&main](const QString& text) { main.WSIDiS->setText(text); };
    hooks.rebuildOtherUsersBatches = h.rebuildOtherUsersBatches;
    hooks.reopenBatch = h.reopenBatch;
    hooks.startCompanion = h.startCompanion;
    if (runSettingsCommand(dialog, hooks).outcome == SettingsCommandOutcome::EndProgram)
        requestProgramEnd();
}

} // namespace

void linkProgramParts(Startup& startup)
{
    // The settings dialog: made once at start-up, shown by the start-up check and by
    // File "&Settings".
    startup.setCreator(QStringLiteral("TRegStuffF"), [](TForm1& main) -> QObject* {
        auto* dialog = new TRegStuffF;
        dialog->setDiagnostics(Diagnostics::allCheckpoints());
        main.connectCommand(QStringLiteral("I"), [&main, dialog] { settingsCommand(main, *dialog); });
        return dialog;
    });
    startup.hooks().runSettingsDialog = [&startup](int reason) {
        auto* dialog = qobject_cast<TRegStuffF*>(startup.object(QStringLiteral("TRegStuffF")));
        if (!dialog)
            return false;
        const SettingsDialogResult result = runSettingsDialog(*dialog, reason);
        if (result.endProgram)
            requestProgramEnd();
        return result.accepted;
    };
}

} // namespace qvw
