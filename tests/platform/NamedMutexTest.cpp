// Named mutexes between processes: timeouts while a live process holds one, a killed
// holder's mutex free at once (and reported abandoned), waits that end on release.
#include "platform/NamedMutex.h"
#include "PeerProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qvw;
using qvw::test::Peer;
using qvw::test::tell;

namespace {

const QString kStartup = QStringLiteral("SingleInstanceProgramHMutex");

QString resultName(WaitResult r)
{
    switch (r) {
    case WaitResult::Acquired: return QStringLiteral("acquired");
    case WaitResult::Abandoned: return QStringLiteral("abandoned");
    case WaitResult::Timeout: return QStringLiteral("timeout");
    case WaitResult::Failed: return QStringLiteral("failed");
    }
    return QString();
}

class NamedMutexTest : public test::QvwTest {};

} // namespace

// Holds the mutex args[0] until told "release".
QVW_TEST_CHILD(mutex_holder)
{
    NamedMutex m(args.value(0));
    const WaitResult r = m.wait(5000);
    tell(resultName(r));
    if (r != WaitResult::Acquired)
        return 2;
    test::serveCommands([&](const QString& c) {
        if (c == QLatin1String("release"))
            tell(m.release() ? QStringLiteral("released") : QStringLiteral("not owned"));
    });
    return 0;
}

// Waits args[1] ms for the mutex args[0] and tells how that ended.
QVW_TEST_CHILD(mutex_waiter)
{
    NamedMutex m(args.value(0));
    tell(QStringLiteral("waiting"));
    tell(resultName(m.wait(args.value(1).toInt())));
    return 0;
}

TEST_F(NamedMutexTest, KilledHolderLeavesTheMutexFreeAtOnceAndSaysSo)
{
    Peer holder(QStringLiteral("mutex_holder"), {kStartup});
    ASSERT_EQ(holder.readLine(), QStringLiteral("acquired"));
    NamedMutex m(kStartup);
    ASSERT_TRUE(m.isOpen()) << m.errorString().toStdString();
    EXPECT_EQ(m.wait(0), WaitResult::Timeout);

    holder.killHard();
    EXPECT_EQ(m.wait(0), WaitResult::Abandoned); // no waiting for a dead owner
    EXPECT_TRUE(m.isOwned());
    EXPECT_TRUE(m.release());
    // Released properly this time, so the next owner is not told "abandoned".
    NamedMutex next(kStartup);
    EXPECT_EQ(next.wait(0), WaitResult::Acquired);
}

TEST_F(NamedMutexTest, WaitTimesOutWhileALiveProcessHoldsIt)
{
    Peer holder(QStringLiteral("mutex_holder"), {kStartup});
    ASSERT_EQ(holder.readLine(), QStringLiteral("acquired"));
    NamedMutex m(kStartup);
    EXPECT_EQ(m.wait(150), WaitResult::Timeout);
    EXPECT_FALSE(m.isOwned());
    EXPECT_FALSE(m.release()); // not the owner

    holder.command(QStringLiteral("release"));
    ASSERT_EQ(holder.readLine(), QStringLiteral("released"));
    EXPECT_EQ(m.wait(0), WaitResult::Acquired);
    EXPECT_EQ(holder.quit(), 0);
}

TEST_F(NamedMutexTest, AWaitingProcessGetsTheMutexWhenItIsReleased)
{
    NamedMutex m(kStartup);
    ASSERT_EQ(m.wait(0), WaitResult::Acquired);
    Peer waiter(QStringLiteral("mutex_waiter"), {kStartup, QStringLiteral("10000")});
    ASSERT_EQ(waiter.readLine(), QStringLiteral("waiting"));
    EXPECT_TRUE(m.release());
    EXPECT_EQ(waiter.readLine(), QStringLiteral("acquired"));
    EXPECT_EQ(waiter.quit(), 0);
    // The waiter ended still owning it: its handle released it on the way out.
    EXPECT_EQ(m.wait(0), WaitResult::Acquired);
}

TEST_F(NamedMutexTest, OwnershipCountsPerHandleAndNamesAreCaseSensitive)
{
    NamedMutex a(kStartup);
    NamedMutex b(kStartup); // a second handle, as another thread would hold
    ASSERT_EQ(a.wait(0), WaitResult::Acquired);
    ASSERT_EQ(a.wait(0), WaitResult::Acquired);
    EXPECT_TRUE(a.release());
    EXPECT_EQ(b.wait(0), WaitResult::Timeout); // still owned once
    EXPECT_TRUE(a.release());
    EXPECT_FALSE(a.release());
    EXPECT_EQ(b.wait(0), WaitResult::Acquired);

    NamedMutex other(kStartup.toUpper());
    EXPECT_EQ(other.wait(0), WaitResult::Acquired);
}

TEST_F(NamedMutexTest, EveryNameStaysInsideThePrivateMutexFolder)
{
    const QString names[] = {kStartup, QStringLiteral("../escape"), QStringLiteral("Global\\a/b"),
                             QStringLiteral("."), QStringLiteral(".."), QStringLiteral("naïve name")};
    const std::string dir = env->file(QStringLiteral("runtime/mutex")).toStdString();
    for (const QString& name : names) {
        NamedMutex m(name);
        ASSERT_TRUE(m.isOpen()) << name.toStdString() << ": " << m.errorString().toStdString();
        const QFileInfo fi(m.path());
        EXPECT_EQ(QFileInfo(fi.absolutePath()).canonicalFilePath().toStdString(),
                  QFileInfo(QString::fromStdString(dir)).canonicalFilePath().toStdString())
            << name.toStdString();
        EXPECT_TRUE(fi.isFile()) << name.toStdString();
        EXPECT_EQ(m.wait(0), WaitResult::Acquired) << name.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(env->file(QStringLiteral("runtime"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    NamedMutex unnamed{QString()};
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_EQ(unnamed.wait(0), WaitResult::Failed);
}

// A runtime folder another user could write in is not trusted with the session's locks.
TEST_F(NamedMutexTest, ARuntimeFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the folder to another user";
    const QString runtime = env->file(QStringLiteral("runtime"));
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
    NamedMutex m(kStartup);
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(m.errorString().contains(QStringLiteral("another user"))) << m.errorString().toStdString();
    EXPECT_EQ(m.wait(0), WaitResult::Failed);
}
