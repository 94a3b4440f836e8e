// Drive letters on Linux: a path on a local file system lies on drive "C", one on a
// network file system (NFS, SMB/CIFS, ...) on drive "N". So "a drive letter after E" is
// "on the network", and the root directory of a drive is the root of its mount.
#pragma once

#include "platform/FileSystem.h"

#include <QList>
#include <QString>

namespace qvw {

// 'C' for a local path, 'N' for a network one. A path that does not exist yet is judged
// by its nearest existing parent folder.
QChar driveLetter(const QString& path);

// True when `path` is the root of a mounted file system ("/" or a mount point).
bool isDriveRoot(const QString& path);

// A drive as a drive box lists it: the root of a mounted file system and its letter.
struct DriveRoot {
    QString root;
    QChar letter;
    bool operator==(const DriveRoot&) const = default;
};

// The drives a user can choose: "/" and the mount points of disk and network file systems
// (pseudo and memory file systems and the system's own trees /proc, /sys, /dev, /run left
// out), sorted by path.
QList<DriveRoot> mountedDrives();
// The same from the text of a mount table (/proc/self/mounts: device, mount point with
// blanks written as \040, type, ...).
QList<DriveRoot> drivesFromMountTable(const QString& table);
// The drive that holds `path`: the longest root that is a parent of it ("/" at least).
QString driveRootOf(const QString& path, const QList<DriveRoot>& drives);

} // namespace qvw
