/*
 * Maps paths to the roots they are mounted under: reads the Unix mount table, keeps the mount
 * points of user file systems outside system trees, marks each 'N' on a network file system and
 * 'C' otherwise, and driveRootOf picks the longest such root that holds a path.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace qvw {

QChar driveLetter(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    // The path is made absolute first; its letter is 'N' when it lies on a network file system,
    // 'C' otherwise.
    return onNetworkFileSystem(QFile::encodeName(abs).toStdString()) ? QLatin1Char('N') : QLatin1Char('C');
}

bool isDriveRoot(const QString& path)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (abs == QStringLiteral("/"))
        return true;
    const QStorageInfo si(abs);
    // A path is a root when the mount root QStorageInfo reports for it equals it after cleaning;
    // "/mnt/data/" cleans to "/mnt/data".
    return si.isValid() && QDir::cleanPath(si.rootPath()) == abs;
}

namespace {

// File systems a user keeps files on; everything else in the mount table is the system's.
bool userFileSystem(const QString& type)
{
    static const QStringList pseudo = {
        QStringLiteral("proc"),      QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("tmpfs"),      QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),    QStringLiteral("securityfs"),
        QStringLiteral("debugfs"),   QStringLiteral("tracefs"),    QStringLiteral("pstore"),
        QStringLiteral("bpf"),       QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("configfs"),  QStringLiteral("fusectl"),    QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("nsfs"),     QStringLiteral("rpc_pipefs"),
        QStringLiteral("efivarfs"),  QStringLiteral("squashfs"),   QStringLiteral("overlay") /* under "/" */,
        QStringLiteral("selinuxfs"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.portal"),
    };
    // A deny list: any type not named, an unknown one included, counts as the user's.
    return !pseudo.contains(type);
}

bool networkFileSystem(const QString& type)
{
    static const QStringList network = {
        QStringLiteral("nfs"),  QStringLiteral("nfs4"),       QStringLiteral("cifs"),  QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"),     QStringLiteral("afs"),   QStringLiteral("9p"),
        QStringLiteral("ceph"), QStringLiteral("fuse.sshfs"), QStringLiteral("glusterfs"), QStringLiteral("davfs"),
    };
    // An allow list: only the named types count as network file systems.
    return network.contains(type);
}

bool systemTree(const QString& root)
{
    for (const char* tree : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"})
        if (root == QLatin1String(tree) || root.startsWith(QLatin1String(tree) + QLatin1Char('/')))
            return true;
    return false;
}

// The mount table writes blanks, tabs, newlines and backslashes as octal escapes.
QString unescapeMountField(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits, so "My\040Disk" becomes "My Disk"; a
        // backslash without three valid digits after it is copied as it stands.
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QList<DriveRoot> drivesFromMountTable(const QString& table)
{
    // "/" is always in the list, first as 'C'; a mount-table line for "/" only changes its letter.
    QList<DriveRoot> drives{{QStringLiteral("/"), QLatin1Char('C')}};
    for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Fields are device, mount point and type; shorter lines are skipped.
        if (fields.size() < 3)
            continue;
        const QString root = QDir::cleanPath(unescapeMountField(fields[1]));
        const QString type = fields[2];
        if (root == QLatin1String("/")) {
            drives.first().letter = networkFileSystem(type) ? QLatin1Char('N') : QLatin1Char('C');
            continue;
        }
        // Relative mount points, pseudo file systems and system trees never become drives.
        if (!root.startsWith(QLatin1Char('/')) || !userFileSystem(type) || systemTree(root))
            continue;
        const DriveRoot d{root, networkFileSystem(type) ? QLatin1Char('N') : QLatin1Char('C')};
        const auto same = std::find_if(drives.begin(), drives.end(), [&](const DriveRoot& x) { return x.root == root; });
        if (same != drives.end())
            *same = d; // mounted over: the last mount is the one in use
        else
            drives.append(d);
    }
    // Sorted by root text, so "/" comes first.
    std::sort(drives.begin(), drives.end(), [](const DriveRoot& a, const DriveRoot& b) { return a.root < b.root; });
    return drives;
}

QList<DriveRoot> mountedDrives()
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {{QStringLiteral("/"), driveLetter(QStringLiteral("/"))}};
    return drivesFromMountTable(QString::fromLocal8Bit(mounts.readAll()));
}

QString driveRootOf(const QString& path, const QList<DriveRoot>& drives)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best = QStringLiteral("/");
    for (const DriveRoot& d : drives) {
        const bool holds = clean == d.root || d.root == QLatin1String("/")
                           || clean.startsWith(d.root + QLatin1Char('/'));
        // The longest holding root wins: for "/mnt/data/x" with roots "/", "/mnt" and "/mnt/data"
        // the result is "/mnt/data", while "/mnt/database" does not match "/mnt/data" because of
        // the slash check.
        if (holds && d.root.size() > best.size())
            best = d.root;
    }
    return best;
}

} // namespace qvw
