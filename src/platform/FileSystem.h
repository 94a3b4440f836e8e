// File-system facts that the record manager and the desktop services share, without Qt:
// whether a path lies on a network file system (the "network drive" of the original), and
// how files that several stations share are created.
//
// Network file systems matter twice: a network path is a drive letter after E, and record
// files there must not rely on shared memory or memory maps, which do not work across
// machines. Tests replace the statfs probe to make a scratch folder look like a share.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace qvw {

// True for a file system type (statfs f_type) that is reached over the network.
bool isNetworkFileSystem(unsigned long statfsType);

// True when `path` lies on a network file system. A path that does not exist yet is judged
// by its nearest existing parent folder; an unknown type counts as local.
bool onNetworkFileSystem(const std::string& path);

// Replaces the statfs probe (the file-system type of an existing path, 0 when unknown);
// an empty function puts the real probe back. For tests.
using FileSystemProbe = std::function<unsigned long(const std::string& existingPath)>;
void setFileSystemProbe(FileSystemProbe probe);

// The mode a new shared file gets in `folder`: readable by all, writable by its owner, and
// writable by the folder's group too when the folder is group-writable, so that stations
// running as other users of that group can work with it.
mode_t sharedFileMode(const std::string& folder);

// Creates a new file exclusively (never following a symlink, never reusing a name that
// exists), with sharedFileMode() of its folder and the folder's group. Returns the open
// descriptor (read-write) or -1 with errno set.
int createSharedFile(const std::string& path);

// Gives an existing file the mode and group that createSharedFile() would have given it
// (for files that a library created). Returns false with errno set on failure.
bool shareLikeFolder(int fd, const std::string& folder);

// The folder part of `path` ("." when it has none).
std::string folderOf(const std::string& path);

} // namespace qvw
