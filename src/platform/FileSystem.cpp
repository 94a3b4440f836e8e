// Network file systems and files shared between the users of one folder.
#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qvw {

namespace {

std::mutex g_probeMutex;
FileSystemProbe g_probe;

unsigned long statfsType(const std::string& path)
{
    {
        std::lock_guard guard(g_probeMutex);
        if (g_probe)
            return g_probe(path);
    }
    struct statfs st {};
    if (::statfs(path.c_str(), &st) != 0)
        return 0;
    return static_cast<unsigned long>(st.f_type);
}

} // namespace

bool isNetworkFileSystem(unsigned long t)
{
    switch (t) {
    case 0x6969:     // NFS
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x517B:     // SMB
    case 0x564C:     // NCP
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x47504653: // GPFS
    case 0x65735546: // FUSE (sshfs and the like count as network shares)
    case 0x73757245: // Coda
    case 0x61636673: // ACFS
    case 0x00C36400: // Ceph
    case 0x0BD00BD0: // Lustre
    case 0x19830326: // FhGFS / BeeGFS
        return true;
    default:
        return false;
    }
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool onNetworkFileSystem(const std::string& path)
{
    std::string p = path.empty() ? std::string(".") : path;
    struct stat st {};
    while (::stat(p.c_str(), &st) != 0) {
        const std::string parent = folderOf(p);
        if (parent == p)
            return false;
        p = parent;
    }
    return isNetworkFileSystem(statfsType(p));
}

void setFileSystemProbe(FileSystemProbe probe)
{
    std::lock_guard guard(g_probeMutex);
    g_probe = std::move(probe);
}

mode_t sharedFileMode(const std::string& folder)
{
    struct stat st {};
    const bool groupWritable = ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWGRP) != 0;
    return groupWritable ? 0664 : 0644;
}

bool shareLikeFolder(int fd, const std::string& folder)
{
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        return false;
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return false;
    // The folder's group, as a set-group-ID folder would give it; allowed when we belong
    // to that group. A group we cannot give leaves the file with ours.
    if (file.st_gid != dir.st_gid && ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) != 0 && errno != EPERM)
        return false;
    // fchmod, because the umask has already taken the group's write bit away.
    return ::fchmod(fd, sharedFileMode(folder)) == 0;
}

int createSharedFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (!shareLikeFolder(fd, folderOf(path))) {
        const int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = err;
        return -1;
    }
    return fd;
}

} // namespace qvw
