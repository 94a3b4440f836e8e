// The links between the start-up, the main window and the other units of the program.
#include "shell/ProgramLinks.h"

#include "data/DataLocations.h"
#include "platform/Abort.h"
#include "shell/Diagnostics.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/RegStuffU.h"
#include "shell/SettingsCommand.h"
#include "shell/QvwApplication.h"
#include "shell/Startup.h"
#include "users/CompanionStarter.h"
#include "users/RemoteUsers.h"
#include "users/WorkstationTracker.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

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

// The workstation tracking and the companion, owned for the whole run.
struct UsersLink {
    explicit UsersLink(const QString& dir) : programDir(dir), tracker(dir) {}
    QString programDir;
    WorkstationTracker tracker;
    QString registeredId; // the station this program listed in the tracking file
};

void startCompanionNow(const QString& programDir)
{
    StartCompanion({programDir, shellState().WorkstationId, remoteUsers().OwnUserName});
    // Starting the companion may have taken the focus from the entry program.
    TForm1* main = TForm1::instance();
    if (main && QGuiApplication::applicationState() == Qt::ApplicationActive) {
        main->raise();
        main->activateWindow();
    }
}

WorkstationName lookUpName(const QString& programDir, const QString& id)
{
    WorkstationName result;
    if (!usersFileExists(programDir))
        return result;
    QStringList list;
    try {
        ReadUsersList(list, programDir);
    } catch (const Abort& a) {
        CloseUsersFile();
        result.state = WorkstationName::State::OpenFailed;
        result.error = a.message();
        return result;
    }
    CloseUsersFile();
    result.name = ownUserNameIn(list, id).trimmed();
    result.state = result.name.isEmpty() ? WorkstationName::State::NotFound : WorkstationName::State::Found;
    return result;
}

void linkUsers(Startup& startup)
{
    auto link = std::make_shared<UsersLink>(startup.programDir());
    startup.adopt(link);
    UsersLink* u = link.get();
    u->tracker.setHooks({[u] { startCompanionNow(u->programDir); },
                         [](bool on) {
                             if (on)
                                 QApplication::setOverrideCursor(Qt::WaitCursor);
                             else
                                 QApplication::restoreOverrideCursor();
                         },
                         [] { return programEndRequested(); }});

    MainWindowHooks& h = startup.hooks();
    h.registerWorkstation = [u](const QString& id) {
        // The companion's command line and the tracking file carry this station's user
        // name; a list that cannot be read is reported by the first activation's load.
        if (usersFileExists(u->programDir)) {
            try {
                LoadOwnUser(u->programDir, id);
            } catch (const Abort&) {
            }
        }
        if (TForm1* main = TForm1::instance())
            u->tracker.setWindowHandle(main->windowHandle());
        u->registeredId = id;
        if (u->tracker.RegisterWorkstation(id, remoteUsers().OwnUserName) == WorkstationTracker::Registration::Cancelled)
            requestProgramEnd();
    };
    h.startCompanion = [u] { startCompanionNow(u->programDir); };
    h.closeTrackingFile = [u] { u->tracker.CloseTrackingFile(); };
    h.sendPresence = [u] {
        if (TForm1* main = TForm1::instance())
            u->tracker.SendPresence(main->Timer->interval());
    };
    h.receiveMessage = [u](const WindowMessage& m) { u->tracker.ReceiveCompanionMessage(m); };
    h.unregisterWorkstation = [u] { u->tracker.UnregisterWorkstation(u->registeredId); };
    h.finishUnregistration = [u] { u->tracker.FinishUnregistration(u->registeredId); };
    h.checkWorkstationIdChange = [u](const QString& oldId, const QString& newId) {
        QString id = newId;
        switch (u->tracker.CheckWorkstationIdChange(oldId, id)) {
        case WorkstationTracker::IdChange::Accepted:
            u->registeredId = newId;
            return IdChangeCheck::Accepted;
        case WorkstationTracker::IdChange::Refused:
            return IdChangeCheck::Refused;
        case WorkstationTracker::IdChange::Terminate:
            break;
        }
        return IdChangeCheck::EndProgram;
    };
    h.lookupWorkstationName = [u](const QString& id) { return lookUpName(u->programDir, id); };
    h.loadRemoteUsers = [u] {
        try {
            LoadOwnUser(u->programDir, shellState().WorkstationId);
        } catch (...) {
            reportEscapedError(std::current_exception());
        }
    };
    std::function<void(TForm1&)> ready = [u](TForm1& main) {
        main.connectCommand(QStringLiteral("Refreshconcurrentusers1"), [u] { u->tracker.Refreshconcurrentusers1Click(); });
    };
    startup.setMainWindowReady(ready);
}

} // namespace

void linkProgramParts(Startup& startup)
{
    linkUsers(startup);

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
