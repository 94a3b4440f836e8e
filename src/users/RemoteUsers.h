// Reading the remote users file "WSUsers" in the program folder: for each workstation ID
// the name of the person who uses it and an optional ethical-wall character. The
// tracking file and the companion's command line take this workstation's name from it;
// the case check takes its ethical-wall character.
//
// Record layout (46 bytes; the same keys as the tracking file: 0 = positions 1-4
// autoincrement, 1 = 5-6 unique, 2 = 7-46 duplicates allowed, modifiable):
//   pos    len  content
//   1-4    4    record number
//   5-6    2    workstation ID
//   7-45   39   user name (right-aligned by the maintenance window, left-aligned by
//               "Add Name"; kept as stored)
//   46     1    ethical-wall character, blank when none
//
// In memory, each record is one entry: the ID followed by the 40 characters of positions
// 7-46, so the name is characters 3-41 and the ethical-wall character is character 42.
//
// The file is reached through the record manager itself rather than a slot of the
// record-file layer: its messages tell the record manager's statuses apart, and its
// maintenance rewrites it inside a record-manager transaction.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qvw {

inline const char* const kUsersFileName = "WSUsers";
inline constexpr int kUsersRecordLength = 46;

// Program-wide state taken from the list, and the view of another workstation's batch.
struct RemoteUsersState {
    QString OwnUserName;    // characters 3-41 of this workstation's entry, as stored; empty when none
    QString OwnEthicalWall; // this workstation's ethical-wall character; empty when none
    // True while the entry screen shows another workstation's batch; WorkstationId then
    // names that workstation and OwnWorkstationId this one.
    bool ViewingOtherBatch = false;
    QString OwnWorkstationId;
    QString ViewedUser;     // the chosen menu item (ID, two blanks, name), trimmed; empty otherwise
};
RemoteUsersState& remoteUsers();
// This workstation's ID: OwnWorkstationId while another batch is viewed, else `current`
// (the shell's WorkstationId).
QString ownWorkstationId(const QString& current);

// The file in `programDir`, found without regard to case.
QString usersFilePath(const QString& programDir);
bool usersFileExists(const QString& programDir);

// Opens the file when it is not open yet and appends one entry per record, from the
// first to the last along the workstation ID. A failure raises Abort with its message
// ("Unable to open WSUsers file: ...", ...); entries read before it stay in `list`.
void ReadUsersList(QStringList& list, const QString& programDir);
// Closes the file when it is open.
void CloseUsersFile();
bool usersFileOpen();

// Parts of an entry.
QString entryId(const QString& entry);
QString entryName(const QString& entry);        // characters 3-41, as stored
QString entryEthicalWall(const QString& entry); // character 42

// The name of the entry whose ID is `id` (the last one, should there be several); empty
// when there is none.
QString ownUserNameIn(const QStringList& list, const QString& id);
// Character 42 of the first entry with ID `id` whose character 42 is not blank; empty
// when there is none.
QString ownEthicalWallIn(const QStringList& list, const QString& id);

// "Add Name" of the system date dialog: appends ID + name left-aligned over positions
// 7-46 ("%2s%-40s", so no ethical-wall character), creating the file when it is missing.
// A failure raises Abort with the record manager's text; the list is left as it was.
void AppendUserName(const QString& programDir, const QString& workstationId, const QString& name);

// Creates an empty users file in `programDir` (record length 46, the tracking file's
// keys, fail-if-exists); a file that exists already counts as created. False with the
// record manager's text in `error`.
bool CreateUsersFile(const QString& programDir, QString& error);

// One user as the maintenance window writes it.
struct UserRow {
    QString id;   // two characters
    QString name; // written right-aligned in 39 ("%39.39s")
    QString wall; // one character; blank when empty
};
// The record text after the autoincrement number: "%2s%39.39s%1s".
QByteArray maintenanceRecordText(const UserRow& row);

// The users-file update on the file ReadUsersList opened: in one record-manager
// transaction every record is deleted and `rows` inserted in their order. A failure
// aborts the transaction and raises Abort with the reason ("Unable to write to WSUser
// file: ...", ...); the file stays open. Raises "... File is not open!" when the file
// is not open, and nothing is written.
void WriteUsersList(const std::vector<UserRow>& rows);

// The submenu of other users' batches: ID + two blanks + name (characters 3-41, as
// stored) for every entry whose ID is not `ownId`, in list order.
QStringList otherUsersCaptions(const QStringList& list, const QString& ownId);
// The workstation ID a submenu caption names (its first two characters).
inline QString captionId(const QString& caption) { return caption.left(2); }

// Start-up: reads the list (closing the file again) and sets OwnUserName and
// OwnEthicalWall for `workstationId`. A failed read raises Abort with its message and
// leaves both unchanged.
void LoadOwnUser(const QString& programDir, const QString& workstationId);

} // namespace qvw
