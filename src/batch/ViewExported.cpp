// "Vie&w Exported"; see ViewExported.h.
#include "batch/ViewExported.h"

#include "data/DateFmtu.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace qvw {

namespace {

// The whole range of dates the host's program can be asked for.
const char* const kFromDate = "01/01/81";
const char* const kToDate = "12/31/79";

// Shown as information rather than as an error when HostDir is empty or only blanks, and before
// any file in the master directory is looked at.
const char* const kNoHostDir =
    "In order to view previously exported transactions, you must first go to the Options menu and specify the "
    "location of the Quorvel Host program files.";
const char* const kReturnQuestion =
    "In order to take full advantage of viewing exported batches Quorvel recommends that you return to your native "
    "batch.\r\rDo you want Quorvel to return you to your native batch before continuing with this operation?";
const char* const kNoRights =
    "You have not been granted rights to view exported batches.\r\rPlease check with your Quorvel Host "
    "administrator to correct this.";

// The three names here are fixed text and must match the list that hasExportedViewFiles checks.
// The support text is appended at the end.
QString filesMissingText(const QString& masterDir)
{
    return QStringLiteral("One or more of the following required files is missing from your Quorvel Remote master "
                          "validation folder (")
           + masterDir
           + QStringLiteral("):\r\r          Fee.lf\r          HFee.lf\r          TrDesc.lf\r\rAll of these files must "
                            "be present in order to access previously exported transactions.")
           + supportSuffix();
}

// Two boxes in this order: the system's text alone under "Windows Error", then the error that
// names the expected location.
void reportStartFailure(const TransStart& result, const QString& commandLine)
{
    MessageRequest system;
    system.kind = MsgKind::Plain;
    system.caption = QStringLiteral("Windows Error");
    system.text = result.systemText;
    prompter().ask(system);
    // A program that is not where it is expected gets the plain sentence; any other
    // failure names the system's reason as the error code.
    if (result.programMissing)
        showError(QStringLiteral("Your exported batch cannot be accessed at this time.  \r\rExpected program "
                                 "location:  ")
                  + commandLine);
    else
        showError(QStringLiteral("Your exported batch cannot be accessed at this time.  Windows error code = ")
                  + result.systemText + QStringLiteral("\r\rExpected program location:  ") + commandLine);
}

} // namespace

QString transPeriodArgument(const QDate& workingDate)
{
    // The first four characters of the QV file date are kept and the day is replaced, so every
    // working date in the same month gives the same period.
    return DateToQVFileDate(workingDate, true).left(4) + QStringLiteral("31");
}

QStringList transArguments(const QDate& workingDate, const QString& workstationId)
{
    // The host program reads these by position, so the order must not change.
    return {transPeriodArgument(workingDate), workstationId, QLatin1String(kFromDate), QLatin1String(kToDate)};
}

QString transProgram(const QString& hostDir)
{
    const QString found = findExecutable(hostDir, QStringLiteral("trans.exe"));
    // The fallback path may not exist. startTrans then sees that it is not a file and reports
    // programMissing.
    return found.isEmpty() ? joinPath(hostDir, QStringLiteral("trans")) : found;
}

QString transCommandLine(const QString& program, const QStringList& arguments)
{
    // Used only for display. No quoting is added, so a folder with blanks shows unquoted, but the
    // start receives program and arguments separately.
    return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

bool hasExportedViewFiles(const QString& masterDir)
{
    if (masterDir.isEmpty())
        return false;
    for (const char* name : {"Fee.lf", "HFee.lf", "TrDesc.lf"})
        if (!QFileInfo(findNoCase(masterDir, QLatin1String(name))).isFile())
            return false;
    return true;
}

bool mayViewExported(const QString& masterDir, const QString& workstationId)
{
    // An empty ID is refused here because every line of REMIDS would begin with it.
    if (masterDir.isEmpty() || workstationId.isEmpty())
        return false;
    QFile file(findNoCase(masterDir, QStringLiteral("REMIDS")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        // readLine keeps the line end, which does not affect the prefix test; bytes are taken as
        // Latin-1.
        const QString line = QString::fromLatin1(file.readLine());
        if (line.startsWith(workstationId))
            return true;
    }
    return false;
}

TransStart startTrans(const QString& program, const QStringList& args, const QString& workingDir)
{
    TransStart result;
    const StartResult started = startProgram(program, args, workingDir);
    result.ok = started.ok;
    if (!started.ok) {
        const QFileInfo info(program);
        // Decided after the failure by looking at the path, so a start that failed for another
        // reason while the program exists names the system's text instead.
        result.programMissing = !info.isFile();
        // An empty system text is replaced so the "Windows Error" box always has something to say.
        result.systemText = started.error.isEmpty() ? QStringLiteral("The program could not be started.")
                                                    : started.error;
    }
    return result;
}

ViewExportedOutcome ViewExportedBitBtnClick(const ViewExportedHooks& hooks)
{
    // A return to the own batch starts over; it is offered once, so a return that leaves
    // the other batch on screen cannot ask again and again.
    bool returned = false;
    // The loop repeats only through the continue after a successful return; every other path
    // returns.
    for (;;) {
        const ViewExportedInputs in = hooks.inputs();
        if (in.hostDir.trimmed().isEmpty()) {
            showInformation(QLatin1String(kNoHostDir));
            return ViewExportedOutcome::NoHostDir;
        }
        if (!hasExportedViewFiles(in.masterDir)) {
            showError(filesMissingText(in.masterDir));
            return ViewExportedOutcome::FilesMissing;
        }
        // askYesNo comes last, so the question is asked only while another batch is shown and no
        // return was made yet. No leads on to the rights check with the other batch still shown.
        if (in.viewingOtherBatch && !returned && askYesNo(QLatin1String(kReturnQuestion))) {
            returned = true;
            // A missing hook counts as a failed return, just as a hook that returns false does.
            if (!hooks.returnToOwnBatch || !hooks.returnToOwnBatch())
                return ViewExportedOutcome::ReturnFailed;
            continue;
        }
        if (!mayViewExported(in.masterDir, in.workstationId)) {
            showError(QLatin1String(kNoRights));
            return ViewExportedOutcome::NoRights;
        }

        // The windows are hidden before the start and are not shown again when the start fails.
        if (hooks.hidePhaseAndBudget)
            hooks.hidePhaseAndBudget();
        const QString program = transProgram(in.hostDir);
        const QStringList args = transArguments(in.workingDate, in.workstationId);
        const QString commandLine = transCommandLine(program, args);
        // The test is for exactly "###", without trimming.
        if (in.description == QLatin1String("###"))
            showInformation(QLatin1Char('*') + commandLine + QLatin1Char('*'));
        const TransStart result =
            hooks.start ? hooks.start(program, args, in.hostDir) : startTrans(program, args, in.hostDir);
        if (result.ok)
            return ViewExportedOutcome::Started;
        reportStartFailure(result, commandLine);
        return ViewExportedOutcome::StartFailed;
    }
}

} // namespace qvw
