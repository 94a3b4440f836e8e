// "Vie&w Exported" on the main window: transactions the host has already imported are
// shown by the host's own transaction program "trans", not read from the export files.
// The button runs, in this order:
//   1. HostDir must be set (information box otherwise).
//   2. The master directory must hold Fee.lf, HFee.lf and TrDesc.lf (error box).
//   3. While another workstation's batch is viewed, offer to return to this station's
//      own batch first; Yes returns and starts over at 1.
//   4. The workstation must be listed in <master directory>/REMIDS, a text file with one
//      line per workstation that begins with its ID (error box otherwise).
//   5. Hide the budget and phase windows, show the hourglass and start
//      <HostDir>/trans <working date as QV file date, day "31"> <WSID> 01/01/81 12/31/79
//      as its own process with an argument list (never a shell, so neither the folder
//      nor the ID can change what runs). A description of exactly "###" shows the
//      command line between asterisks first.
//   6. A failed start shows the system's text under "Windows Error", then the reason.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace qvw {

// ---- the command line ---------------------------------------------------------------

// The first argument: the working date as a QV file date whose last two digits are
// replaced by "31" (2026-03-15 gives "460331"; the day need not exist in that month).
QString transPeriodArgument(const QDate& workingDate);
// The arguments after the program: period, workstation ID, "01/01/81", "12/31/79".
QStringList transArguments(const QDate& workingDate, const QString& workstationId);
// The program started: the host folder's "trans" (found with or without ".exe", in any
// letter case), or <HostDir>/trans when there is none, so the message names where it
// was expected.
QString transProgram(const QString& hostDir);
// The command line as the user sees it: the program, a blank and the arguments.
QString transCommandLine(const QString& program, const QStringList& arguments);

// ---- the checks ---------------------------------------------------------------------

// Fee.lf, HFee.lf and TrDesc.lf are all in `masterDir` (names in any letter case).
bool hasExportedViewFiles(const QString& masterDir);
// `<masterDir>/REMIDS` has a line that begins with `workstationId`. False when the file
// is missing or cannot be read.
bool mayViewExported(const QString& masterDir, const QString& workstationId);

// ---- the command ---------------------------------------------------------------------

struct ViewExportedInputs {
    QString hostDir;
    QString masterDir;
    QString workstationId;     // the shell's WorkstationId
    QDate workingDate;
    bool viewingOtherBatch = false;
    QString description;       // the entry screen's description text
};

// How a start went: ok, or the system's text and whether the program was not there.
struct TransStart {
    bool ok = false;
    bool programMissing = false;
    QString systemText;
};

struct ViewExportedHooks {
    // Fresh inputs (read again after returning to the own batch).
    std::function<ViewExportedInputs()> inputs;
    // "Return to my batch"; true when this station's own batch is shown afterwards.
    std::function<bool()> returnToOwnBatch;
    // Hides the budget and phase windows.
    std::function<void()> hidePhaseAndBudget;
    // Starts the program (detached, window shown) in `workingDir`. The default starts it
    // through the platform's process layer.
    std::function<TransStart(const QString& program, const QStringList& args, const QString& workingDir)> start;
};

enum class ViewExportedOutcome {
    Started,       // the host program is running
    NoHostDir,     // step 1 refused
    FilesMissing,  // step 2 refused
    ReturnFailed,  // Yes to the question of step 3, but the own batch could not be shown
    NoRights,      // step 4 refused
    StartFailed,   // step 6
};

// ViewExportedBitBtnClick: runs the steps above; every message goes through the
// program's prompter.
ViewExportedOutcome ViewExportedBitBtnClick(const ViewExportedHooks& hooks);

// The default start: the platform's process layer, detached.
TransStart startTrans(const QString& program, const QStringList& args, const QString& workingDir);

} // namespace qvw
