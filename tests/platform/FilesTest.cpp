/*
 * Tests file-name lookups that ignore case, drive letters for local and network mounts, and
 * starting programs. Files are made in a ScratchEnv folder, and the empty files come from touch.
 * The mount table is passed as text, so the drive list does not depend on the machine, except for
 * the final mountedDrives checks.
 */
#include "platform/Drives.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;

namespace {
// Only creates an empty file. A failed open ends this helper, not the calling test.
void touch(const QString& p)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(FileNames, FindsNamesWithoutRegardToCase)
{
    test::ScratchEnv env;
    const QString dir = env.mkdir(QStringLiteral("master"));
    touch(dir + QStringLiteral("/yclient.lf"));
    touch(dir + QStringLiteral("/Trin.rm"));
    // Two names that differ only in case, so the lookup must choose between them.
    touch(dir + QStringLiteral("/trin.RM"));

    EXPECT_EQ(findNoCase(dir, QStringLiteral("YClient.LF")), dir + QStringLiteral("/yclient.lf"));
    EXPECT_EQ(findNoCase(dir, QStringLiteral("Trin.rm")), dir + QStringLiteral("/Trin.rm")); // exact wins
    // a new file keeps the spelling asked for
    EXPECT_EQ(findNoCase(dir, QStringLiteral("DescAB.rm")), dir + QStringLiteral("/DescAB.rm"));
    EXPECT_TRUE(existsNoCase(dir, QStringLiteral("YCLIENT.LF")));
    // Backslashes and folder names in the wrong case still resolve to the file on disk.
    EXPECT_EQ(resolveNoCase(env.path() + QStringLiteral("\\MASTER\\YClient.lf")), dir + QStringLiteral("/yclient.lf"));
}

TEST(FileNames, ExecutableWithOrWithoutExe)
{
    test::ScratchEnv env;
    const QString dir = env.mkdir(QStringLiteral("prog"));
    touch(dir + QStringLiteral("/qvwrem2"));
    touch(dir + QStringLiteral("/Trans.EXE"));
    // A name asked for with ".EXE" also finds the file without an extension.
    EXPECT_EQ(findExecutable(dir, QStringLiteral("QVWREM2.EXE")), dir + QStringLiteral("/qvwrem2"));
    EXPECT_EQ(findExecutable(dir, QStringLiteral("trans.exe")), dir + QStringLiteral("/Trans.EXE"));
    // When nothing matches, the result is an empty string, not the name asked for.
    EXPECT_TRUE(findExecutable(dir, QStringLiteral("pkunzip")).isEmpty());
}

TEST(Drives, LocalPathsAreDriveC)
{
    test::ScratchEnv env;
    EXPECT_EQ(driveLetter(env.path()), QLatin1Char('C'));
    EXPECT_EQ(driveLetter(env.path() + QStringLiteral("/not/yet/made")), QLatin1Char('C'));
    // Takes a raw file-system type number. The two numbers above count as network, ext4 does not.
    EXPECT_TRUE(isNetworkFileSystem(0x6969));
    EXPECT_TRUE(isNetworkFileSystem(0xFF534D42));
    EXPECT_FALSE(isNetworkFileSystem(0xEF53)); // ext4
    EXPECT_TRUE(isDriveRoot(QStringLiteral("/")));
    EXPECT_FALSE(isDriveRoot(env.path()));
}

// The drives of a drive box: "/" and the mounted disk and network file systems, with
// their letters; the system's own and memory file systems left out.
TEST(Drives, DriveBoxListsTheMountedFileSystems)
{
    // Lines in the kernel mount-table format, where "\040" stands for a blank in a mount point.
    const QString table = QStringLiteral(
        "proc /proc proc rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n"
        "/dev/vdb /home ext4 rw 0 0\n"
        "server:/export /mnt/office\\040files nfs4 rw 0 0\n"
        "//nas/share /mnt/nas cifs rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n");
    const QList<DriveRoot> drives = drivesFromMountTable(table);
    // proc, tmpfs, cgroup and squashfs are left out. ext4 gets C, and nfs4 and cifs get N. Entries
    // are sorted by path, with "/" first.
    const QList<DriveRoot> expected{{QStringLiteral("/"), QLatin1Char('C')},
                                    {QStringLiteral("/home"), QLatin1Char('C')},
                                    {QStringLiteral("/mnt/nas"), QLatin1Char('N')},
                                    {QStringLiteral("/mnt/office files"), QLatin1Char('N')}};
    EXPECT_EQ(drives, expected);

    EXPECT_EQ(driveRootOf(QStringLiteral("/home/ann/data"), drives), QStringLiteral("/home"));
    // A root matches only up to a path separator, so "/homework" is not under "/home" and falls
    // back to "/".
    EXPECT_EQ(driveRootOf(QStringLiteral("/homework"), drives), QStringLiteral("/"));
    EXPECT_EQ(driveRootOf(QStringLiteral("/mnt/office files/master"), drives), QStringLiteral("/mnt/office files"));
    EXPECT_EQ(driveRootOf(QStringLiteral("/mnt/nas"), drives), QStringLiteral("/mnt/nas"));
    EXPECT_FALSE(mountedDrives().isEmpty());
    EXPECT_EQ(mountedDrives().first().root, QStringLiteral("/"));
}

// An argument with quotes and blanks reaches the program as one argument.
TEST(Process, ArgumentsAreNotInterpretedByAShell)
{
    test::ScratchEnv env;
    const QString out = env.file(QStringLiteral("out.txt"));
    const QString nasty = QStringLiteral("O'Brien \"Jr\" ; touch %1.pwned").arg(out);
    QString err;
    // The script writes its first argument to the file named by its second. "sh" fills $0.
    const int rc = runProgram(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""), QStringLiteral("sh"), nasty, out},
                              &err);
    ASSERT_EQ(rc, 0) << err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), nasty);
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".pwned")));

    // A program that does not exist gives a failed result with a message.
    const StartResult bad = startProgram(env.file(QStringLiteral("no-such-program")), {});
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}
