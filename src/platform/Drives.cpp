#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/vfs.h>

namespace qvw {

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

QChar driveLetter(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    struct statfs st {};
    if (p.isEmpty() || ::statfs(QFile::encodeName(p).constData(), &st) != 0)
        return QLatin1Char('C');
    return isNetworkFileSystem(static_cast<unsigned long>(st.f_type)) ? QLatin1Char('N') : QLatin1Char('C');
}

bool isDriveRoot(const QString& path)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (abs == QStringLiteral("/"))
        return true;
    const QStorageInfo si(abs);
    return si.isValid() && QDir::cleanPath(si.rootPath()) == abs;
}

} // namespace qvw
