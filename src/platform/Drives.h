// Drive letters on Linux: a path on a local file system lies on drive "C", one on a
// network file system (NFS, SMB/CIFS, ...) on drive "N". So "a drive letter after E" is
// "on the network", and the root directory of a drive is the root of its mount.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

namespace qvw {

// 'C' for a local path, 'N' for a network one. A path that does not exist yet is judged
// by its nearest existing parent folder.
QChar driveLetter(const QString& path);

// True when `path` is the root of a mounted file system ("/" or a mount point).
bool isDriveRoot(const QString& path);

} // namespace qvw
