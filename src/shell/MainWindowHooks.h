// Where the main window's lifecycle reaches the parts of the program that live in other
// units: the workstation tracking and the companion, the settings dialog, the validation
// tables, the batch, the spell checker, the timer, the automatic shutdown and the rest.
// Each is a function the unit that provides it sets (the program's main routine wires
// them); a step whose function is not set does nothing, because the part it belongs to
// is not in this build.
#pragma once

#include "platform/MessageBus.h"
#include "shell/MainWindowRules.h"
#include "shell/SettingsCommand.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace qvw {

// The result of opening the validation tables at start-up.
struct ValidationTables {
    bool ok = false;      // false: the program ends
    int caseFileKeys = 0; // keys of the host's case file (six means the short descriptions)
};

// How the batch connection went.
enum class BatchConnection {
    Connected, // the batch tables are open
    Failed,    // not connected; the start-up runs again at the next activation
    EndProgram, // the connection ended the program (its message shown)
};

// The name of this workstation's user in the remote users list.
struct WorkstationName {
    enum class State {
        NoList,     // the list does not exist
        Found,      // `name` holds the name
        NotFound,   // the list has no entry for the workstation
        OpenFailed, // the list could not be opened: `error` says why
    };
    State state = State::NoList;
    QString name;
    QString error;
};

struct MainWindowHooks {
    // ---- creation (workstation registration, creation step 8)
    // Registers the workstation in the tracking file and the two window messages and
    // starts the companion; a failure is raised (its message is shown in the
    // registration warning). It may end the program (requestProgramEnd).
    std::function<void(const QString& workstationId)> registerWorkstation;
    // Starts the companion program again (settings command); it reports its own failures.
    std::function<void()> startCompanion;
    // Every window message that reaches the main window and is not a restore or
    // bring-to-front request (the companion's messages).
    std::function<void(const WindowMessage& message)> receiveMessage;
    // Closes the tracking file when it is open.
    std::function<void()> closeTrackingFile;
    // Sets the fields up for the current transaction type.
    std::function<void()> applyTransactionType;

    // ---- show handler
    // Lays out the accounts receivable grid.
    std::function<void()> initAccountsReceivable;
    // Runs the automatic shutdown's hour command with the stored hour.
    std::function<void(int hour)> setAutoShutdownHour;

    // ---- activation
    // Every activation: aborts a print job whose cancel was asked for and says so.
    std::function<void()> checkPrintCancel;
    // First activation, in the order they run.
    std::function<void()> setUpSpellChecker;
    // Shows the settings dialog with the reason; true when it ended with usable settings.
    std::function<bool(int reason)> runSettingsDialog;
    // The data locations are settled (after the settings check): the data modules take
    // the master directory and the validation switch.
    std::function<void()> locationsSettled;
    std::function<ValidationTables()> openValidationTables;
    std::function<void(const mainwindow::DateWarnings&)> applyDateWarnings; // to the transaction date field
    std::function<void()> connectEmployeeTable;
    std::function<BatchConnection()> connectBatchTables;
    std::function<void()> nameBatch;          // the batch name and date, or the question for a new one
    std::function<void()> convertBatchDate;   // the stored batch date into the system date format
    std::function<void()> loadRecentList;
    std::function<void()> loadRemoteUsers;
    std::function<void()> setUpElectronicBilling;
    // The start-up ran to its end with the batch connected (a timing interrupted by the
    // last run's end is picked up here).
    std::function<void()> startupFinished;

    // ---- system date dialog
    std::function<WorkstationName(const QString& workstationId)> lookupWorkstationName;
    // Asks for the name (TWsidNmF) and appends it to the remote users list; the name
    // when one was added.
    std::function<std::optional<QString>(QWidget* parent, const QString& workstationId)> addWorkstationName;

    // ---- File "&Settings" (what the settings command needs from other units)
    std::function<bool()> confirmDiscardChanges;
    std::function<IdChangeCheck(const QString& oldId, const QString& newId)> checkWorkstationIdChange;
    std::function<void()> rebuildOtherUsersBatches;
    std::function<bool(const QString& workstationId)> reopenBatch;

    // ---- running
    // The three shares of every tick of `Timer`, in this order.
    std::function<void()> checkAutoShutdown;
    std::function<void()> timerTick;
    std::function<void()> sendPresence;
    // The program became the active application again.
    std::function<void()> applicationActivated;
    // Idle steps 1-3: requests queued by the batch view and day picture (false ends the
    // idle run), the notes window and the users window.
    std::function<bool()> idleBatchViewRequests;
    std::function<void()> idleNotesRequest;
    std::function<void()> idleUsersWindowRequest;

    // ---- screen size commands
    // Before scaling: cancels the record being edited (asking first when it has
    // changes); false when the user keeps it and nothing is scaled.
    std::function<bool()> releaseEditedRecord;
    // After scaling: opens the record that was being edited again.
    std::function<void()> reopenEditedRecord;

    // ---- close and destruction
    std::function<void()> runBackup;
    std::function<void()> closeRateFiles;
    std::function<void()> unregisterWorkstation; // the station's tracking file entry removed
    std::function<void()> saveRecentList;
    std::function<void()> finishUnregistration;  // "Gone" sent to the companion
};

} // namespace qvw
