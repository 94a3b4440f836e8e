// Where the entry program's data lives: the program folder, the data directory (the
// workstation's batch) and the master validation directory, the workstation ID that names
// the batch files, and the host program folder. The shell state here is filled at start-up
// and changed only by the settings dialog and the host location commands; other units
// read it by these names.
//
// The stored forms: the main settings key, the two directory lists ("H_Data", "H_Master":
// "D_n" description, "H_n" path, "Count"), the record-manager alias entries "QVWREM" and
// "QVWMAS", and the optional "QVWR.Ini" in the Windows folder that fixes the workstation ID.
#pragma once

#include "platform/Registry.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvw {

// Program-wide state of the locations, named as the rest of the program knows it.
struct ShellState {
    QString ProgramDir;           // the executable's folder, no trailing separator ("/" stays "/")
    QChar ProgramDrive;           // 'C' local, 'N' network (platform/Drives.h)
    QString WorkstationId;        // two characters
    QString DataDir;              // the current data directory
    QString DataDirDescription;
    QString MasterDir;            // the current master validation directory
    QString MasterDirDescription;
    QString LocalDrive;           // one letter, empty while unknown
    QString ProgramsOnNetwork;    // "0" programs on a local drive, "1" on the network, empty while unknown
    bool ValidationOn = false;    // entries are checked against the master validation files
    QString HostDir;              // the host program folder, empty when not specified
    QString ExportDir;            // the default export folder
    int SettingsReason = 0;       // why the settings dialog must open at start-up (ComputeSettingsReason)
    bool SettingsAccepted = false; // the settings dialog ended with usable settings
    bool RunningUnderWow64 = false; // PROCESSOR_ARCHITEW6432 holds a non-blank text
};

ShellState& shellState();

// ---- start-up -----------------------------------------------------------------------

// Fills the program folder, the main key's "WSID", "LocalDrive", "Neton" and "Validate",
// and entry 0 of both directory lists. A missing key leaves its fields empty. False only
// when the registry itself fails (it cannot be used, or a value is not text): then the
// error box "Error in reading the registry" has been shown and the caller ends the program.
bool ReadLocationSettings(ShellState& state = shellState());

// "HostDir" and "ExportDir", read once when the program initialises; a failed read
// leaves them empty.
void LoadHostAndExportDirs(ShellState& state = shellState());

struct IniWorkstationId {
    bool found = false; // the file, its section "Setup" and the key "WSID" all exist, and
                        // the value is a valid ID (an invalid one is refused and reported)
    QString id;         // the first two characters of the key's value
};
// "QVWR.Ini" in the Windows folder; section and key names compare exactly, case included.
IniWorkstationId ReadIniWorkstationId();

// The workstation ID at start-up: the INI file's ID when the file fixes one, otherwise
// the registry's "WSID" already in state. True when the INI file decided.
bool ApplyIniWorkstationId(ShellState& state = shellState());

// Two characters, each A-Z or 0-9 (lower case refused).
bool isValidWorkstationId(const QString& id);

// Why `id` cannot be a workstation ID, in the words the settings dialog uses for a typed
// one; empty for a valid ID.
QString workstationIdProblem(const QString& id);

// A workstation ID read from "QVWR.Ini" or the registry: itself when valid. Any other
// non-empty text is refused, with the settings dialog's message (once per text and run),
// and gives an empty ID: it never becomes part of a file name.
QString acceptedWorkstationId(const QString& id);

// Why the settings dialog must open: 1 incomplete settings, 2 no data directory, 4 no
// master directory (validation on), 6 no "yclient.lf" in the master directory
// (validation on), 0 none. Also stored in state.SettingsReason.
int ComputeSettingsReason(ShellState& state = shellState());

// Creates DataDir/EXPORT when it is missing, reminding once every 30 days when that
// fails ("NoExpLogRemind" holds the day of the last reminder or "true" for never).
void EnsureExportFolder(const ShellState& state = shellState());

// ---- folders ------------------------------------------------------------------------

enum class DirectoryKind {
    Data,   // "The data directory ..."
    Master, // "The Master data directory ..."
    Other,  // "The  directory ..."
};
// True when the folder exists; otherwise asks whether to create it (with its parents).
bool CheckDirectory(const QString& path, DirectoryKind kind);

// The path without trailing separators ("/" and "\"); the root keeps its "/".
QString withoutTrailingSeparator(const QString& path);

// ---- directory lists and aliases ----------------------------------------------------

enum class DirectoryList { Data, Master };
QString directoryListKey(DirectoryList list);

struct DirectoryEntry {
    QString description;
    QString path;
    bool operator==(const DirectoryEntry&) const = default;
};

// Every entry of a list, one per value whose name begins with "D", paired with the "H_"
// value of the same number, in the order of the numbers. KeyAbsent leaves `out` empty.
RegStatus readDirectoryList(DirectoryList list, QList<DirectoryEntry>* out);
// Replaces the whole list in one change: entries numbered from 0, then "Count". Under
// WOW64 the data list is deleted through its "Wow6432Node" path.
RegStatus writeDirectoryList(DirectoryList list, const QList<DirectoryEntry>& entries, bool runningUnderWow64);

enum class Alias { QVWREM, QVWMAS }; // data directory, master validation directory
QString aliasKey(Alias alias);
// "Description" and "PhysicalName"; the key is created when missing.
RegStatus writeAliasEntry(Alias alias, const DirectoryEntry& entry);
RegStatus readAliasEntry(Alias alias, DirectoryEntry* out);

// ---- validation files ---------------------------------------------------------------

// The validation file set that restoring brings in.
QStringList validationFileSet();
// True when `dir` holds "yclient.lf" (any case); false for an empty path.
bool isMasterValidationDirectory(const QString& dir);

enum class ValidationCopy {
    Copied,       // all six copied
    MissingFiles, // the source lacks one of them; nothing was copied
    CopyFailed,   // a copy failed; files copied before it stay, the failed one is unchanged
};
// Copies the six validation files from a folder of host files into `targetDir`, in the
// order yclient, ycase, yempl, ygrate, ytable, yemrt, replacing an existing file of any
// letter case.
ValidationCopy copyValidationFolder(const QString& sourceDir, const QString& targetDir);

// ---- host program folder ------------------------------------------------------------

// Takes a chosen host folder (trailing separator removed) when it holds the host program
// "trans": stores "HostDir" and updates state.HostDir. Otherwise, or when the store
// refuses, shows why and returns false.
bool AcceptHostLocation(const QString& chosen, ShellState& state = shellState());

} // namespace qvw
