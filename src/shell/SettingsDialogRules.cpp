// The settings dialog's rules: activation, field rules, list maintenance, save and cancel.
#include "shell/SettingsDialogRules.h"

#include "data/DataLocations.h"
#include "data/RecordFileOps.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "recman/RecordManager.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace qvw {

namespace {

// An empty path is rejected before the file system is asked.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The Data list maps to the Data kind; every other list maps to Master.
DirectoryKind kindOf(DirectoryList list) { return list == DirectoryList::Data ? DirectoryKind::Data : DirectoryKind::Master; }

// Paths compare without trailing separators and "." parts.
QString comparablePath(const QString& path)
{
    // Example: " C:/qv/data/./ " is trimmed, cleaned of the "." part and stripped of the trailing
    // separator, giving "C:/qv/data". Letter case is kept, so "C:/QV" and "c:/qv" compare as
    // different paths.
    return withoutTrailingSeparator(QDir::cleanPath(path.trimmed()));
}

// `items` is spliced into the sentence, for example "Unable to save Data Directory items in
// Registry."
void showSaveFailure(const QString& items)
{
    showMessage(MsgKind::Error, QStringLiteral("Unable to save ") + items + QStringLiteral(" items in Registry.")
                                    + QStringLiteral("\r\r") + QStringLiteral(" Please call D.U.V.,Oza for assistance"));
}

} // namespace

// Gives the name shown in the diagnostic box for the control that gets focus; None gives an empty
// text.
QString controlName(SettingsControl control)
{
    switch (control) {
    case SettingsControl::None:
        return QString();
    case SettingsControl::WsidEB:
        return QStringLiteral("WsidEB");
    case SettingsControl::LocalDrvEB:
        return QStringLiteral("LocalDrvEB");
    case SettingsControl::NetonRG:
        return QStringLiteral("NetonRG");
    case SettingsControl::ValidateRG:
        return QStringLiteral("ValidateRG");
    case SettingsControl::DataCBP:
        return QStringLiteral("DataCBP");
    case SettingsControl::MasterCBP:
        return QStringLiteral("MasterCBP");
    case SettingsControl::SaveBB:
        return QStringLiteral("SaveBB");
    }
    return QString();
}

// Example: description "Main" with path "D:/q" gives "Main    |   D:/q".
QString directoryDisplayText(const DirectoryEntry& entry)
{
    return entry.description + QStringLiteral("    |   ") + entry.path;
}

// ---- DirectoryRows ------------------------------------------------------------------

const DirectoryEntry* DirectoryRows::current() const
{
    // Null when nothing is selected (-1) or when the index lies past the end of the rows.
    return selected >= 0 && selected < rows.size() ? &rows[selected] : nullptr;
}

bool DirectoryRows::hasPath() const
{
    return std::any_of(rows.begin(), rows.end(), [](const DirectoryEntry& e) { return !e.path.isEmpty(); });
}

// Unlike hasPath, a row holding only a description counts here.
bool DirectoryRows::hasText() const
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const DirectoryEntry& e) { return !e.path.isEmpty() || !e.description.isEmpty(); });
}

// exceptRow keeps an edited row from clashing with its own old path; -1 checks every row. An empty
// path matches any row whose path is also empty.
bool DirectoryRows::holdsPath(const QString& path, int exceptRow) const
{
    const QString wanted = comparablePath(path);
    for (int i = 0; i < rows.size(); ++i)
        if (i != exceptRow && comparablePath(rows[i].path) == wanted)
            return true;
    return false;
}

// The selection resets to the first row, or to -1 for an empty list.
void DirectoryRows::load(const QList<DirectoryEntry>& entries)
{
    rows = entries;
    selected = rows.isEmpty() ? -1 : 0;
}

void DirectoryRows::append(const DirectoryEntry& entry)
{
    rows.append(entry);
    selected = rows.size() - 1;
}

void DirectoryRows::replaceSelected(const DirectoryEntry& entry)
{
    if (current())
        rows[selected] = entry;
}

// The selection moves to the row above, or stays on 0 when the first row went. For example, with
// three rows and row 2 selected, two rows remain and row 1 is selected.
void DirectoryRows::removeSelected()
{
    if (!current())
        return;
    rows.removeAt(selected);
    selected = rows.isEmpty() ? -1 : std::max(0, selected - 1);
}

// Example: rows A, B, C with B selected give B, A, C. With no selection the order is unchanged.
// The save stores this order, so the chosen row is stored first.
QList<DirectoryEntry> DirectoryRows::selectedFirst() const
{
    QList<DirectoryEntry> out;
    if (const DirectoryEntry* top = current())
        out.append(*top);
    for (int i = 0; i < rows.size(); ++i)
        if (i != selected)
            out.append(rows[i]);
    return out;
}

// ---- SettingsTrace ------------------------------------------------------------------

SettingsTrace::SettingsTrace() = default;
SettingsTrace::~SettingsTrace() = default;

QString SettingsTrace::pathFor(const QString& dataDir, const QString& workstationId)
{
    return findNoCase(dataDir, QStringLiteral("TRACE") + workstationId + QStringLiteral(".DAT"));
}

// Any earlier trace is closed first, and the file is truncated, so each save starts a fresh trace
// whose first line is "Initialize". If the file cannot be opened, tracing stays off and pass does
// nothing.
void SettingsTrace::open(const QString& dataDir, const QString& workstationId)
{
    close();
    // Without a data directory the name would land in the root folder.
    if (dataDir.isEmpty())
        return;
    auto file = std::make_unique<QFile>(pathFor(dataDir, workstationId));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    m_file = std::move(file);
    m_file->write("Initialize\n");
    m_file->flush();
}

// Writes one decimal checkpoint per line and flushes at once, so the last checkpoint reached is
// already in the file if a later step stops the process.
void SettingsTrace::pass(int checkpoint)
{
    if (!m_file)
        return;
    m_file->write(QByteArray::number(checkpoint) + '\n');
    m_file->flush();
}

void SettingsTrace::close() { m_file.reset(); }

bool SettingsTrace::isOpen() const { return m_file != nullptr; }

// ---- TAddDataF ----------------------------------------------------------------------

PathAnswer checkEnteredPath(const QString& path, DirectoryList list)
{
    if (CheckDirectory(path, kindOf(list)))
        return PathAnswer::Accepted;
    if (askYesNo(QStringLiteral("Do you want to choose another data directory?")))
        return PathAnswer::ChooseAnother;
    if (askYesNo(QStringLiteral("Do you want to exit QUORVEL remote?")))
        return PathAnswer::EndProgram;
    return PathAnswer::Declined;
}

// Empty and absolute paths come back unchanged. "~" or "~/x" expands from the home folder. Any
// other path is resolved against baseDir, or against the program folder when baseDir is empty:
// "data" with program folder "/opt/q" gives "/opt/q/data".
QString absoluteEnteredPath(const QString& typed, const QString& baseDir)
{
    if (typed.isEmpty() || QDir::isAbsolutePath(typed))
        return typed;
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + typed.mid(1));
    const QString base = baseDir.isEmpty() ? programDir() : baseDir;
    return QDir::cleanPath(base + QLatin1Char('/') + typed);
}

// The description is checked first and shows no message, leaving that to the caller. A duplicate
// path shows its own message. The row being edited is excluded from the duplicate test.
EntryCheck checkNewEntry(const DirectoryRows& rows, int editRow, const DirectoryEntry& entry)
{
    if (entry.description.trimmed().isEmpty())
        return EntryCheck::EmptyDescription;
    if (rows.holdsPath(entry.path, editRow)) {
        showError(QStringLiteral("Directory path already exists"));
        return EntryCheck::PathInUse;
    }
    return EntryCheck::Ok;
}

// Example: editing on the Master list gives "Edit Remote Master Directory List".
QString addDataCaption(DirectoryList list, bool edit)
{
    return (edit ? QStringLiteral("Edit Remote ") : QStringLiteral("Add Data Directory to Remote "))
           + (list == DirectoryList::Data ? QStringLiteral("Data Directory List") : QStringLiteral("Master Directory List"));
}

// False when there is no data folder, no "trin<ID>.rm" file (matched regardless of case), or the
// file cannot be opened or queried. True only when the file holds at least one record. The file
// handle is released when `file` goes out of scope.
bool batchHoldsRecords(const QString& dataDir, const QString& workstationId)
{
    if (dataDir.isEmpty() || !existsNoCase(dataDir, QStringLiteral("trin") + workstationId + QStringLiteral(".rm")))
        return false;
    const QString path = findNoCase(dataDir, QStringLiteral("trin") + workstationId + QStringLiteral(".rm"));
    std::unique_ptr<recman::RecordFile> file;
    if (recman::engine().open(QFile::encodeName(path).toStdString(), file) != recman::Ok || !file)
        return false;
    recman::FileStat stat;
    return file->stat(stat) == recman::Ok && stat.records > 0;
}

// ---- SettingsDialogRules ------------------------------------------------------------

SettingsDialogRules::SettingsDialogRules(ShellState& state)
    : previousBatchHoldsRecords(batchHoldsRecords), m_state(state)
{
}

// Boxes appear only while the diagnostics flag is set.
void SettingsDialogRules::diagnosticBox(const QString& text) const
{
    if (diagnostics)
        showMessage(MsgKind::Plain, text);
}

// The ID at entry becomes m_previousId, used by the batch question and restored by cancel. The
// confirmed ID and drive are cleared, so each showing asks again. Reason 1 creates the main key
// from the program folder, program drive and local drive, defaulting the local drive to "C".
// Reasons 2 and 4 focus whichever list fails its check, and reason 6 asks for an immediate save.
SettingsDialogRules::Activation SettingsDialogRules::activate(int reason)
{
    Activation result;
    diagnosticBox(QStringLiteral("in regstuff whyreg is ") + QString::number(reason));
    m_previousId = m_state.WorkstationId;
    m_confirmedId.clear();
    m_confirmedDrive.clear();

    if (reason == 1) {
        result.saveEnabled = true;
        m_state.ProgramsOnNetwork = settings::networkFlagFor(m_state.ProgramDrive);
        if (m_state.LocalDrive.isEmpty())
            m_state.LocalDrive = QStringLiteral("C");
        const RegStatus st = settings::createMainKey(
            {m_state.ProgramDir, m_state.ProgramDrive, m_state.LocalDrive});
        if (st != RegStatus::Ok)
            showError((st == RegStatus::NoAccess ? QStringLiteral("Error in opening the registry")
                                                 : QStringLiteral("Error in writing to the registry"))
                      + QStringLiteral("\r\r") + supportSuffix());
    } else if (reason == 2) {
        if (!CheckDirectory(m_state.DataDir, DirectoryKind::Data))
            result.focus = SettingsControl::DataCBP;
    } else if (reason == 4) {
        if (!CheckDirectory(m_state.MasterDir, DirectoryKind::Master))
            result.focus = SettingsControl::MasterCBP;
    } else if (reason == 6) {
        result.saveAtOnce = true;
    }

    // "0" maps to 0 and "1" to 1. Any other text gives -1, leaving the group unset, and saveChecks
    // refuses -1.
    neton = m_state.ProgramsOnNetwork == QLatin1String("0")   ? 0
            : m_state.ProgramsOnNetwork == QLatin1String("1") ? 1
                                                               : -1;
    // Button 0 means validation on and button 1 means off; the save stores these as "Y" and "N".
    validate = m_state.ValidationOn ? 0 : 1;
    localDrive = m_state.LocalDrive;
    wsid = m_state.WorkstationId;

    // A list that cannot be read shows empty; the save rewrites it whole.
    QList<DirectoryEntry> entries;
    readDirectoryList(DirectoryList::Data, &entries);
    data.load(entries);
    readDirectoryList(DirectoryList::Master, &entries);
    master.load(entries);
    return result;
}

// The ID is trimmed, and a format problem is shown with focus sent back to the field. An unchanged
// ID, or one already confirmed, passes without a question. The question is asked only when the old
// ID's batch holds records; answering no puts the old ID back in the field.
StepResult SettingsDialogRules::checkWorkstationId()
{
    wsid = wsid.trimmed();
    if (const QString problem = workstationIdProblem(wsid); !problem.isEmpty()) {
        showError(problem);
        return StepResult::stay(SettingsControl::WsidEB);
    }
    // Asked once per new ID: leaving the field by pressing Save runs this check again.
    if (wsid == m_previousId || wsid == m_confirmedId)
        return StepResult::fine();
    // The constructor sets this hook to batchHoldsRecords, and it can be replaced. An empty hook
    // skips the question.
    if (previousBatchHoldsRecords && previousBatchHoldsRecords(m_state.DataDir, m_previousId)) {
        const QString question = QStringLiteral("A remote batch exists for workstation ") + m_previousId
                                 + QStringLiteral(".") + QStringLiteral("\r")
                                 + QStringLiteral("You will not be able to access this batch if you change the WSID.")
                                 + QStringLiteral("\r") + QStringLiteral("Do you want to change the WSID?");
        if (!askYesNo(question)) {
            wsid = m_previousId;
            return StepResult::stay(SettingsControl::WsidEB);
        }
    }
    m_confirmedId = wsid;
    return StepResult::fine();
}

// The letter is upper-cased first. An empty value, or any first character ordered at or before
// 'F', passes without a question. For example, "g" becomes "G" and asks once: Yes remembers "G" so
// the next check passes, No keeps focus on the field, and Cancel or any other button ends the
// program.
StepResult SettingsDialogRules::checkLocalDrive()
{
    localDrive = localDrive.toUpper();
    if (localDrive.isEmpty() || localDrive.at(0) <= QLatin1Char('F') || localDrive == m_confirmedDrive)
        return StepResult::fine();
    switch (showMessage(MsgKind::Confirmation, QStringLiteral("Are you sure this is a LOCAL DRIVE letter?"), kYesNoCancel)) {
    case BtnYes:
        m_confirmedDrive = localDrive;
        return StepResult::fine();
    case BtnNo:
        return StepResult::stay(SettingsControl::LocalDrvEB);
    default:
        return {DialogStep::EndProgram, SettingsControl::None};
    }
}

// An out-of-range row is ignored and returns true. The selection is set before the check, so an
// invalid row stays selected after the message. False means the chosen path failed CheckDirectory.
bool SettingsDialogRules::chooseRow(DirectoryList list, int row)
{
    DirectoryRows& rows = rowsOf(list);
    if (row < 0 || row >= rows.rows.size())
        return true;
    rows.selected = row;
    const DirectoryEntry& entry = rows.rows[row];
    if (list == DirectoryList::Master && directoryDisplayText(entry).isEmpty())
        return true;
    if (CheckDirectory(entry.path, kindOf(list)))
        return true;
    showError(QStringLiteral("Please choose a valid directory path for your data."));
    return false;
}

// False when nothing is selected or the user does not press OK. The message names the Data list or
// the Master Validation list.
bool SettingsDialogRules::deleteSelected(DirectoryList list)
{
    DirectoryRows& rows = rowsOf(list);
    const DirectoryEntry* entry = rows.current();
    if (!entry)
        return false;
    const QString text = QStringLiteral("You are about to DELETE the following data directory") + QStringLiteral("\r\r")
                         + entry->description + QStringLiteral("\r") + entry->path + QStringLiteral("\r\r")
                         + QStringLiteral("from your ")
                         + (list == DirectoryList::Data ? QStringLiteral("Data ") : QStringLiteral("Master Validation "))
                         + QStringLiteral("Data Directory list.");
    if (showMessage(MsgKind::Warning, text, kOkCancel) != BtnOk)
        return false;
    rows.removeSelected();
    return true;
}

// The checks run in a fixed order, and the first failure decides the focus. A checkpoint is traced
// after each one passes. The master path is checked only while validation is on and the master
// list has rows; with no selected master row the empty path goes to CheckDirectory. The
// workstation ID is checked last, so its question comes only after every other field is valid.
StepResult SettingsDialogRules::saveChecks()
{
    if (neton < 0)
        return StepResult::stay(SettingsControl::NetonRG);
    m_trace.pass(978);
    if (validate < 0)
        return StepResult::stay(SettingsControl::ValidateRG);
    m_trace.pass(981);
    if (localDrive.trimmed().isEmpty())
        return StepResult::stay(SettingsControl::LocalDrvEB);
    m_trace.pass(983);
    if (!data.hasPath()) {
        showError(QStringLiteral("You must have one data directory in your list"));
        return StepResult::stay(SettingsControl::DataCBP);
    }
    m_trace.pass(985);
    if (!data.current() || !CheckDirectory(data.current()->path, DirectoryKind::Data)) {
        showError(QStringLiteral("Please choose a valid directory path for your data."));
        return StepResult::stay(SettingsControl::DataCBP);
    }
    m_trace.pass(990);
    if (validate == 0 && !master.isEmpty()) {
        const QString masterPath = master.current() ? master.current()->path : QString();
        if (!CheckDirectory(masterPath, DirectoryKind::Master)) {
            showError(QStringLiteral("Please choose a valid master validation directory path for your data."));
            return StepResult::stay(SettingsControl::MasterCBP);
        }
        m_trace.pass(992);
        // The missing-files offer is made at most once per dialog object, because activate does
        // not reset m_missingValOffered. Choosing ValidationOff sets validation off and lets the
        // save continue.
        if (!isMasterValidationDirectory(masterPath) && !m_missingValOffered && askMissingValidationFiles) {
            m_missingValOffered = true;
            switch (askMissingValidationFiles(masterPath)) {
            case MissingValidationChoice::ReEnter:
                return StepResult::stay(SettingsControl::MasterCBP);
            case MissingValidationChoice::ValidationOff:
                validate = 1;
                break;
            case MissingValidationChoice::FilesCopied:
                break;
            }
        }
    } else {
        m_trace.pass(992);
    }
    m_trace.pass(1004);
    const StepResult id = checkWorkstationId();
    if (!id.ok())
        return id;
    m_trace.pass(1007);
    return StepResult::fine();
}

// The trace opens on the data folder and ID the state held before this save. A failed check closes
// the trace and returns the check's focus, so the dialog stays open. An Abort or other exception
// is shown, and fine() also keeps the dialog open. Only a completed write closes it.
StepResult SettingsDialogRules::save()
{
    m_trace.open(m_state.DataDir, m_state.WorkstationId);
    try {
        m_trace.pass(976);
        if (diagnostics) {
            const DirectoryEntry* firstData = data.isEmpty() ? nullptr : &data.rows.first();
            const DirectoryEntry* firstMaster = master.isEmpty() ? nullptr : &master.rows.first();
            const QString masterPath = master.current() ? master.current()->path : QString();
            diagnosticBox(QStringLiteral("NetonRG = ") + QString::number(neton) + QStringLiteral("\r")
                          + QStringLiteral("ValidateRG = ") + QString::number(validate) + QStringLiteral("\r")
                          + QStringLiteral("Local Drive = ") + localDrive + QStringLiteral("\r")
                          + QStringLiteral("Data Directories = ") + QString::number(data.rows.size()) + QStringLiteral("\r")
                          + QStringLiteral("1st Data directory = ") + (firstData ? firstData->path : QString())
                          + QStringLiteral("\r") + QStringLiteral("Master Directories = ")
                          + QString::number(master.rows.size()) + QStringLiteral("\r")
                          + QStringLiteral("1st Master directory = ") + (firstMaster ? firstMaster->path : QString())
                          + QStringLiteral("\r") + QStringLiteral("Master Index = ") + QString::number(master.selected)
                          + QStringLiteral("\r") + QStringLiteral("YClient.Lf looked for in ") + masterPath);
        }
        const StepResult checks = saveChecks();
        // On success the diagnostic names the Save button as the active control.
        diagnosticBox(QStringLiteral("Active control is ")
                      + controlName(checks.ok() ? SettingsControl::SaveBB : checks.focus));
        if (!checks.ok()) {
            m_trace.close();
            return checks;
        }
        saveWrites();
    } catch (const Abort& e) {
        m_trace.close();
        showError(e.message());
        return StepResult::fine();
    } catch (const std::exception& e) {
        m_trace.close();
        showError(QString::fromLocal8Bit(e.what()));
        return StepResult::fine();
    }
    m_trace.pass(1347);
    m_trace.close();
    return {DialogStep::Close, SettingsControl::None};
}

// Example: prefix "Trin" with wsid "W7" looks for "TrinW7.rm" in the data folder regardless of
// case. When it is missing, "Trin.rm" from the program folder is copied there. The loop retries
// until the copy works; only No stops it, while Yes and Help retry. The data folder is already the
// newly chosen one here.
bool SettingsDialogRules::ensureBatchFile(const QString& prefix)
{
    const QString name = prefix + wsid + QStringLiteral(".rm");
    if (existsNoCase(m_state.DataDir, name))
        return true;
    const QString source = findNoCase(m_state.ProgramDir, prefix + QStringLiteral(".rm"));
    const QString target = joinPath(m_state.DataDir, name);
    while (!QFileInfo(source).isFile() || copyRecordFile(source, target, false) != recman::Ok) {
        const MsgButton answer =
            showMessage(MsgKind::Error,
                        QStringLiteral("Unable to copy ") + source + QStringLiteral(" to ") + target + QStringLiteral(".  Retry?"),
                        BtnYes | BtnNo | BtnHelp);
        if (answer == BtnNo)
            return false;
    }
    return true;
}

// saveChecks has ensured that a data row is selected. The state takes the new data folder first,
// so the batch files are made there. The aliases are written next, then the batch files, lists and
// main values. `before` lets the data folder roll back when a batch file is missing.
void SettingsDialogRules::saveWrites()
{
    const ShellState before = m_state;
    m_state.DataDir = data.current()->path;
    m_state.DataDirDescription = data.current()->description;
    m_trace.pass(1012);

    bool dataAliasWritten = false;
    bool masterAliasWritten = false;
    // A failed alias write shows a message but the save goes on.
    if (writeAliasEntry(Alias::QVWREM, *data.current()) == RegStatus::Ok)
        dataAliasWritten = true;
    else
        showSaveFailure(QStringLiteral("Titan"));
    m_trace.pass(1019);
    if (const DirectoryEntry* chosenMaster = master.current()) {
        if (writeAliasEntry(Alias::QVWMAS, *chosenMaster) == RegStatus::Ok)
            masterAliasWritten = true;
        else
            showSaveFailure(QStringLiteral("Titan"));
    }
    m_trace.pass(1034);

    bool dataListWritten = false;
    bool masterListWritten = false;
    bool batchReady = ensureBatchFile(QStringLiteral("Trin"));
    m_trace.pass(1042);
    // The "Desc" file is tried only when the "Trin" file is ready.
    batchReady = batchReady && ensureBatchFile(QStringLiteral("Desc"));
    m_trace.pass(1052);
    if (batchReady) {
        // The rows are reordered with the chosen one first and reloaded, so the dialog's selection
        // becomes row 0, matching the stored order.
        const QList<DirectoryEntry> dataRows = data.selectedFirst();
        data.load(dataRows);
        m_trace.pass(1068);
        if (writeDirectoryList(DirectoryList::Data, dataRows, m_state.RunningUnderWow64) == RegStatus::Ok)
            dataListWritten = true;
        else
            showSaveFailure(QStringLiteral("Data Directory"));
        m_trace.pass(1080);

        // One change, so the main values never end up half old and half new.
        const QString key = mainSettingsKey();
        const QString netonText = QString::number(neton);
        const QString validateText = validate == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        RegEdit main;
        main.setString(key, QStringLiteral("Neton"), netonText)
            .setString(key, QStringLiteral("LocalDrive"), localDrive)
            .setString(key, QStringLiteral("HD"), QString(m_state.ProgramDrive))
            .setString(key, QStringLiteral("WSID"), wsid)
            .setString(key, QStringLiteral("RemPrintToFile"), m_state.DataDir)
            .setString(key, QStringLiteral("Validate"), validateText);
        m_trace.pass(1180);
        // The network flag and local drive in the state change only when the whole write succeeds.
        if (Registry().apply(main) == RegStatus::Ok) {
            m_state.ProgramsOnNetwork = netonText;
            m_state.LocalDrive = localDrive;
        } else {
            showSaveFailure(QStringLiteral("WSID"));
        }
        m_trace.pass(1197);
        // ValidationOn follows the dialog even when the registry write failed.
        m_state.ValidationOn = validate == 0;
        m_trace.pass(1214);

        m_trace.pass(1225);
        // The master list is written only when some row has text, and then the non-empty list
        // makes first() valid. Otherwise MasterDir keeps its old value.
        if (master.hasText()) {
            const QList<DirectoryEntry> masterRows = master.selectedFirst();
            master.load(masterRows);
            if (writeDirectoryList(DirectoryList::Master, masterRows, m_state.RunningUnderWow64) == RegStatus::Ok)
                masterListWritten = true;
            else
                showSaveFailure(QStringLiteral("Master Validation Directory"));
            m_state.MasterDir = masterRows.first().path;
            m_state.MasterDirDescription = masterRows.first().description;
        }
        m_trace.pass(1251);
        // SettingsAccepted is set only on this path; when the batch files are missing it keeps its
        // earlier value.
        m_state.SettingsAccepted = true;
        m_trace.pass(1309);
        m_state.WorkstationId = wsid;
    } else {
        // Without its batch files the new place and ID cannot be worked with: the
        // workstation keeps its old lists and values.
        m_state.DataDir = before.DataDir;
        m_state.DataDirDescription = before.DataDirDescription;
    }

    // An alias written without its list is rewritten from the first entry of the stored list, so
    // the alias and the list agree again.
    if (dataAliasWritten && !dataListWritten)
        repairAlias(Alias::QVWREM, DirectoryList::Data);
    if (masterAliasWritten && !masterListWritten)
        repairAlias(Alias::QVWMAS, DirectoryList::Master);
    m_trace.pass(1330);
}

// An absent key counts as readable and writes an empty entry. Any failure shows a message and
// clears SettingsAccepted, so runSettingsDialog reports the dialog as not accepted.
void SettingsDialogRules::repairAlias(Alias alias, DirectoryList list)
{
    QList<DirectoryEntry> stored;
    const RegStatus read = readDirectoryList(list, &stored);
    const DirectoryEntry first = stored.isEmpty() ? DirectoryEntry() : stored.first();
    if ((read == RegStatus::Ok || read == RegStatus::KeyAbsent) && writeAliasEntry(alias, first) == RegStatus::Ok)
        return;
    showError(QStringLiteral("There is a problem writing to your NVX registry.") + QStringLiteral("\r") + supportSuffix());
    m_state.SettingsAccepted = false;
}

// Checks the values already in the shell state, not the dialog fields, so unsaved edits do not
// count. OK on a warning returns fine() and keeps the dialog open. Abort closes it with
// SettingsAccepted cleared. The master check runs only while validation is on and a master path is
// given. On close the field gets back the ID held at activation.
StepResult SettingsDialogRules::cancel()
{
    m_state.SettingsAccepted = true;
    bool abort = false;
    if (m_state.WorkstationId.isEmpty() || m_state.LocalDrive.isEmpty() || !isFolder(m_state.DataDir)) {
        const QString text = QStringLiteral("Before you can run QUORVEL Remote you must enter a valid ")
                             + QStringLiteral("\r\r") + QStringLiteral("Workstation ID ") + QStringLiteral("\r")
                             + QStringLiteral("Local drive letter ") + QStringLiteral("\r")
                             + QStringLiteral("Data directory path ") + QStringLiteral("\r");
        if (showMessage(MsgKind::Warning, text, BtnOk | BtnAbort) == BtnOk)
            return StepResult::fine();
        abort = true;
    }
    if (!abort && m_state.ValidationOn && !m_state.MasterDir.isEmpty() && !isFolder(m_state.MasterDir)) {
        const QString text = QStringLiteral("If you specify a Master Validation data path,") + QStringLiteral("\r")
                             + QStringLiteral("it must be a valid path.");
        if (showMessage(MsgKind::Warning, text, BtnOk | BtnAbort) == BtnOk)
            return StepResult::fine();
        abort = true;
    }
    if (abort)
        m_state.SettingsAccepted = false;
    wsid = m_previousId;
    return {DialogStep::Close, SettingsControl::None};
}

} // namespace qvw
