// The data locations: reading them at start-up, the start-up check that sends the user to
// the settings dialog, the EXPORT folder reminder, the stored directory lists and aliases,
// and the host program folder.
#include "data/DataLocations.h"

#include "data/RecordFileOps.h"
#include "platform/Clock.h"
#include "platform/Drives.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "recman/Status.h"
#include "shell/Settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace qvw {

namespace {

// Empty text never counts as a folder, so an unset setting fails every folder test below.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// A text value of a key already read, or "" when it is missing; false for a value that
// is not text.
bool textOf(const QList<RegNamedValue>& values, const char* name, QString* out)
{
    // The output is cleared first, so a name that is not among the values reads as "" and the call
    // still succeeds.
    out->clear();
    // Names compare without case, and the loop does not stop at a match: if two values share a
    // name, the later text wins, and any match that is not text fails the whole read.
    for (const RegNamedValue& v : values)
        if (v.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            if (v.value.type != RegValue::Type::String)
                return false;
            *out = v.value.text;
        }
    return true;
}

// Entry 0 of a directory list; false when the registry fails.
bool readFirstEntry(const Registry& reg, DirectoryList list, QString* path, QString* description)
{
    QList<RegNamedValue> values;
    // An absent list key is not an error; the path and description stay empty and start-up goes on
    // to the settings check.
    const RegStatus st = reg.readKey(directoryListKey(list), &values);
    path->clear();
    description->clear();
    if (st == RegStatus::KeyAbsent)
        return true;
    // Entry 0 is the current choice. Only a registry failure or a non-text H_0 or D_0 makes this
    // false; a missing value just leaves its field empty.
    return st == RegStatus::Ok && textOf(values, "H_0", path) && textOf(values, "D_0", description);
}

} // namespace

ShellState& shellState()
{
    // One instance for the whole run, made on first use; the default arguments of the start-up
    // functions refer to it.
    static ShellState state;
    return state;
}

QString withoutTrailingSeparator(const QString& path)
{
    QString p = path;
    // Strips repeated separators of either kind but keeps at least one character: "C:\Data\\"
    // becomes "C:\Data", "C:\" becomes "C:", and "/" stays "/".
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

// ---- start-up -----------------------------------------------------------------------

bool ReadLocationSettings(ShellState& state)
{
    // Any non-blank value of this variable sets the flag; writeDirectoryList uses it to pick which
    // data-list key to delete.
    state.RunningUnderWow64 = !qEnvironmentVariable("PROCESSOR_ARCHITEW6432").trimmed().isEmpty();
    state.ProgramDir = withoutTrailingSeparator(programDir());
    state.ProgramDrive = driveLetter(state.ProgramDir);

    const Registry reg;
    QList<RegNamedValue> main;
    const RegStatus st = reg.readKey(mainSettingsKey(), &main);
    QString wsid, localDrive, neton, validate;
    // KeyAbsent is accepted, so a first run gets empty fields and ends up in the settings dialog
    // rather than at the error box.
    bool ok = st == RegStatus::Ok || st == RegStatus::KeyAbsent;
    // The && chain stops at the first value that is not text; later fields are then never read.
    ok = ok && textOf(main, "WSID", &wsid) && textOf(main, "LocalDrive", &localDrive) && textOf(main, "Neton", &neton)
         && textOf(main, "Validate", &validate);
    ok = ok && readFirstEntry(reg, DirectoryList::Data, &state.DataDir, &state.DataDirDescription)
         && readFirstEntry(reg, DirectoryList::Master, &state.MasterDir, &state.MasterDirDescription);
    if (!ok) {
        showMessage(MsgKind::Error, QStringLiteral("Error in reading the registry\r\rPlease call N.V.X.Inc."), kOk);
        return false;
    }
    // Only the first two characters count, so "AB9" becomes "AB". An invalid pair such as "a1" is
    // reported and leaves the ID empty, which ComputeSettingsReason treats as incomplete settings
    // (reason 1).
    state.WorkstationId = acceptedWorkstationId(wsid.left(2));
    state.LocalDrive = localDrive.left(1);
    // Only the first character is kept, for both the drive and the network flag.
    state.ProgramsOnNetwork = neton.left(1);
    // Case-sensitive: only an exact "Y" turns validation on, so "y" or "Yes" leave it off.
    state.ValidationOn = validate == QLatin1String("Y");
    return true;
}

void LoadHostAndExportDirs(ShellState& state)
{
    // Both are read once here; AcceptHostLocation later updates HostDir directly.
    state.HostDir = ReadSetting(QStringLiteral("HostDir"));
    state.ExportDir = ReadSetting(QStringLiteral("ExportDir"));
}

IniWorkstationId ReadIniWorkstationId()
{
    IniWorkstationId result;
    // The file name is matched without case inside the Windows folder. A missing file fails the
    // open and gives found false.
    QFile f(findNoCase(env::windowsDir(), QStringLiteral("QVWR.Ini")));
    if (!f.open(QIODevice::ReadOnly))
        return result;
    bool inSetup = false;
    // Split on LF only; the trim below drops the CR of CRLF lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Each section header switches the state, so a WSID line counts only while the latest
        // header was exactly "Setup".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSetup = line.mid(1, line.size() - 2).trimmed() == QLatin1String("Setup");
            continue;
        }
        const auto eq = line.indexOf(QLatin1Char('='));
        if (!inSetup || eq < 0 || line.left(eq).trimmed() != QLatin1String("WSID"))
            continue;
        // The same refusal as for the registry value applies: "ab" is reported once and gives an
        // empty id.
        result.id = acceptedWorkstationId(line.mid(eq + 1).trimmed().left(2));
        result.found = !result.id.isEmpty();
        // An invalid first value still ends the search with found false; a later WSID line is not
        // tried.
        return result; // the first one counts
    }
    return result;
}

bool ApplyIniWorkstationId(ShellState& state)
{
    const IniWorkstationId ini = ReadIniWorkstationId();
    // A file that exists but gives no valid ID leaves the registry's value in place.
    if (ini.found)
        state.WorkstationId = ini.id;
    return ini.found;
}

bool isValidWorkstationId(const QString& id) { return workstationIdProblem(id).isEmpty(); }

QString workstationIdProblem(const QString& id)
{
    // Length counts UTF-16 units, so "A" or "ABC" fail here before any character check.
    if (id.size() != 2)
        return QStringLiteral("Your Workstation ID must contain two characters or digits.");
    for (QChar c : id) {
        // Only upper-case ASCII letters and digits are allowed; the first bad character is the one
        // named, so "a1" names "a".
        const bool allowed =
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!allowed)
            return QStringLiteral("You may not use the character ") + c + QStringLiteral(" in your Workstation ID.")
                   + QStringLiteral("\r\r") + QStringLiteral("Valid characters are A-Z and the digits 0-9.");
    }
    return QString();
}

QString acceptedWorkstationId(const QString& id)
{
    if (id.isEmpty())
        return id; // not set yet: the settings dialog asks for one
    const QString problem = workstationIdProblem(id);
    if (problem.isEmpty())
        return id;
    // Remembered for the whole run, so the same bad text read from both the INI file and the
    // registry shows one box, not two.
    static QSet<QString> reported;
    if (!reported.contains(id)) {
        reported.insert(id);
        showMessage(MsgKind::Error, problem, kOk);
    }
    return QString();
}

int ComputeSettingsReason(ShellState& s)
{
    int reason = 0;
    // The checks run in this order and the first hit wins. For example, an existing data directory
    // with validation on and an empty MasterDir skips reason 4 and lands on 6, because
    // isMasterValidationDirectory refuses an empty path.
    if (s.WorkstationId.isEmpty() || s.DataDir.isEmpty() || s.ProgramsOnNetwork.isEmpty() || s.LocalDrive.isEmpty())
        reason = 1;
    else if (!isFolder(s.DataDir))
        reason = 2;
    else if (s.ValidationOn && !s.MasterDir.isEmpty() && !isFolder(s.MasterDir))
        reason = 4;
    else if (s.ValidationOn && !isMasterValidationDirectory(s.MasterDir))
        reason = 6;
    s.SettingsReason = reason;
    return reason;
}

void EnsureExportFolder(const ShellState& state)
{
    // Without a data directory there is nowhere to put the folder (the settings dialog
    // comes next); "/EXPORT" must not be made at the file system's root.
    if (state.DataDir.isEmpty() || isFolder(findNoCase(state.DataDir, QStringLiteral("EXPORT"))))
        return;
    const QString remind = ReadSetting(QStringLiteral("NoExpLogRemind"));
    if (remind == QLatin1String("true"))
        return;

    // Days are counted from 1899-12-30, so the stored reminder day and today compare as plain
    // integers.
    const qint64 today = QDate(1899, 12, 30).daysTo(clock().now().date());
    bool numeric = false;
    // After a reminder, the next one comes only when the days since it are a non-zero multiple of
    // 30: a last value of 45000 shows again on 45030 and 45060, but not on 45031.
    const qint64 last = remind.toLongLong(&numeric);
    // An empty or unreadable day number means no reminder was given yet.
    if (numeric && (today == last || (today - last) % 30 != 0))
        return;

    // Creation is tried before any message, and the user is asked only when it fails. YES stores
    // today's number so the 30-day count restarts; NO stores "true", which ends the reminders.
    if (QDir(state.DataDir).mkdir(QStringLiteral("EXPORT")))
        return;
    const QString text =
        QStringLiteral("Unable to create the folder ") + joinPath(state.DataDir, QStringLiteral("EXPORT"))
        + QStringLiteral(".  ") + QStringLiteral("\r\r")
        + QStringLiteral("This folder, though not essential to the operation of Quorvel Remote, ")
        + QStringLiteral("enables the program to store important information about your batch export ")
        + QStringLiteral("history. Please have your system administrator provide for the creation ")
        + QStringLiteral("of this folder.") + QStringLiteral("\r\r")
        + QStringLiteral("Click 'YES' to have this message appear once monthly as a reminder.  Click ")
        + QStringLiteral("'NO' and you won't be bothered about this anymore.");
    const bool remindAgain = showMessage(MsgKind::Warning, text, kYesNo) == BtnYes;
    WriteSetting(QStringLiteral("NoExpLogRemind"), remindAgain ? QString::number(today) : QStringLiteral("true"));
}

// ---- folders ------------------------------------------------------------------------

bool CheckDirectory(const QString& path, DirectoryKind kind)
{
    if (isFolder(path))
        return true;
    // DirectoryKind::Other gives an empty word, hence the double blank in its question.
    const QString kindText = kind == DirectoryKind::Data     ? QStringLiteral("data")
                             : kind == DirectoryKind::Master ? QStringLiteral("Master data")
                                                             : QString();
    const QString question = QStringLiteral("The ") + kindText + QStringLiteral(" directory ") + path
                             + QStringLiteral(" does not exist!") + QStringLiteral("\r\r")
                             + QStringLiteral("Do you wish to create it?");
    if (showMessage(MsgKind::Error, question, kYesNo) != BtnYes)
        return false;
    // mkpath builds missing parents too. An empty path skips it and falls through to the failure
    // message.
    if (!path.isEmpty())
        QDir().mkpath(path);
    // Success is judged by the folder existing afterwards, not by mkpath's return value.
    if (isFolder(path)) {
        showMessage(MsgKind::Information, QStringLiteral("Directory ") + path + QStringLiteral(" created."), kOk);
        return true;
    }
    showMessage(MsgKind::Error,
                QStringLiteral("The directory path ") + path + QStringLiteral(" cannot be created at this time.")
                    + QStringLiteral("\r\r") + QStringLiteral("Try creating it using Windows Explorer"),
                kOk);
    return false;
}

// ---- directory lists and aliases ----------------------------------------------------

QString directoryListKey(DirectoryList list)
{
    return list == DirectoryList::Data ? QStringLiteral("\\software\\NVX\\QUORVEL\\REMOTE\\H_Data")
                                       : QStringLiteral("\\software\\NVX\\QUORVEL\\REMOTE\\H_Master");
}

RegStatus readDirectoryList(DirectoryList list, QList<DirectoryEntry>* out)
{
    out->clear();
    QList<RegNamedValue> values;
    // Any status other than Ok, KeyAbsent included, returns at once with out left empty.
    const RegStatus st = Registry().readKey(directoryListKey(list), &values);
    if (st != RegStatus::Ok)
        return st;
    // Looks up a value by name without case; a missing or non-text value gives "" instead of
    // failing the read.
    const auto text = [&](const QString& name) {
        for (const RegNamedValue& v : values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0 && v.value.type == RegValue::Type::String)
                return v.value.text;
        return QString();
    };
    struct Numbered {
        QString number;
        DirectoryEntry entry;
    };
    std::vector<Numbered> rows;
    // Each value whose name starts with D (any case) makes one row. Its number is the text after
    // the first two characters, so "D_3" pairs with "H_3"; "Count" does not match.
    for (const RegNamedValue& v : values)
        if (v.name.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) {
            const QString number = v.name.mid(2);
            rows.push_back({number, {text(v.name), text(QStringLiteral("H_") + number)}});
        }
    // By number, so that entry 10 follows entry 9 (a plain sort of the names would put
    // it after entry 1 and reorder the list at the next save).
    std::stable_sort(rows.begin(), rows.end(), [](const Numbered& a, const Numbered& b) {
        bool aOk = false;
        bool bOk = false;
        const int an = a.number.toInt(&aOk);
        const int bn = b.number.toInt(&bOk);
        // Rows with a numeric suffix come first; rows without one follow, ordered as text.
        // stable_sort keeps equal rows in the order the registry gave them.
        if (aOk != bOk)
            return aOk;
        return aOk ? an < bn : a.number < b.number;
    });
    for (const Numbered& r : rows)
        out->append(r.entry);
    return RegStatus::Ok;
}

RegStatus writeDirectoryList(DirectoryList list, const QList<DirectoryEntry>& entries, bool runningUnderWow64)
{
    const QString key = directoryListKey(list);
    RegEdit edit;
    // The old key is removed first so entries beyond the new count do not survive: a list
    // shrinking from 5 to 3 would otherwise keep D_3, D_4, H_3 and H_4.
    if (runningUnderWow64 && list == DirectoryList::Data)
        edit.deleteKey(QStringLiteral("\\software\\Wow6432Node\\NVX\\QUORVEL\\REMOTE\\H_Data"));
    else
        edit.deleteKey(key);
    edit.createKey(key);
    // Entries are renumbered from 0 in list order, so the first entry becomes entry 0, the one
    // ReadLocationSettings takes as current.
    for (int i = 0; i < entries.size(); ++i) {
        edit.setString(key, QStringLiteral("D_%1").arg(i), entries[i].description);
        edit.setString(key, QStringLiteral("H_%1").arg(i), entries[i].path);
    }
    edit.setString(key, QStringLiteral("Count"), QString::number(entries.size()));
    // The deletes and writes collected in edit are handed to the registry in one apply call.
    return Registry().apply(edit);
}

QString aliasKey(Alias alias)
{
    return alias == Alias::QVWREM ? QStringLiteral("\\software\\Titan\\Btrieve\\Aliases\\QVWREM")
                                  : QStringLiteral("\\software\\Titan\\Btrieve\\Aliases\\QVWMAS");
}

RegStatus writeAliasEntry(Alias alias, const DirectoryEntry& entry)
{
    const QString key = aliasKey(alias);
    // KeyMode::Create lets the first save make the alias key.
    return Registry().apply(RegEdit()
                                .setString(key, QStringLiteral("Description"), entry.description, KeyMode::Create)
                                .setString(key, QStringLiteral("PhysicalName"), entry.path, KeyMode::Create));
}

RegStatus readAliasEntry(Alias alias, DirectoryEntry* out)
{
    QList<RegNamedValue> values;
    const RegStatus st = Registry().readKey(aliasKey(alias), &values);
    // A missing key returns its own status, not WrongType, and out is left untouched.
    if (st != RegStatus::Ok)
        return st;
    // A missing value reads as empty text; only a value that is not text gives WrongType.
    if (!textOf(values, "Description", &out->description) || !textOf(values, "PhysicalName", &out->path))
        return RegStatus::WrongType;
    return RegStatus::Ok;
}

// ---- validation files ---------------------------------------------------------------

QStringList validationFileSet()
{
    return {QStringLiteral("YClient.LF"), QStringLiteral("YCase.LF"), QStringLiteral("YEmpl.LF"),
            QStringLiteral("YTable.LF"),  QStringLiteral("YEmrt.LF"), QStringLiteral("YGrate.LF")};
}

bool isMasterValidationDirectory(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(findNoCase(dir, QStringLiteral("yclient.lf"))).isFile();
}

ValidationCopy copyValidationFolder(const QString& sourceDir, const QString& targetDir)
{
    // Looked for in lower case, written with these spellings.
    static const char* const kNames[] = {"YClient.lf", "YCase.lf", "Yempl.lf", "Ygrate.lf", "Ytable.lf", "Yemrt.lf"};
    // All six files are checked before any copy, so a source missing one of them copies nothing.
    for (const char* name : kNames)
        if (!QFileInfo(findNoCase(sourceDir, QString::fromLatin1(name).toLower())).isFile())
            return ValidationCopy::MissingFiles;
    for (const char* name : kNames) {
        const QString source = findNoCase(sourceDir, QString::fromLatin1(name).toLower());
        const QString target = findNoCase(targetDir, QLatin1String(name)); // an existing file keeps its spelling
        // Replaced whole or not at all; a file open at a station is not replaced.
        if (copyRecordFile(source, target, true) != recman::Ok)
            return ValidationCopy::CopyFailed;
    }
    return ValidationCopy::Copied;
}

// ---- host program folder ------------------------------------------------------------

bool AcceptHostLocation(const QString& chosen, ShellState& state)
{
    // The separator is stripped before the check and before storing, so "X:\Host\" and "X:\Host"
    // store the same text.
    const QString folder = withoutTrailingSeparator(chosen);
    if (findExecutable(folder, QStringLiteral("trans.exe")).isEmpty()) {
        showMessage(MsgKind::Error,
                    folder + QStringLiteral(" does not contain the Quorvel ")
                        + QStringLiteral("Host program files.  Please make another selection or contact NVX, Inc. for assistance."),
                    kOk);
        return false;
    }
    // state.HostDir changes only after the setting is written, so a refused write leaves the
    // session and the stored value in agreement.
    if (!WriteSetting(QStringLiteral("HostDir"), folder)) {
        showMessage(MsgKind::Information,
                    QStringLiteral("Unable to accept a host program file location at this time.") + supportSuffix(), kOk);
        return false;
    }
    state.HostDir = folder;
    return true;
}

} // namespace qvw
