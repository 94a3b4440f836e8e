// Running the unzip program: its command line (each path one argument, blanks and all,
// no quotes), its exit code, a program that cannot be started, and a run that goes on
// past the wait or while the program ends, which is stopped and counts as 259.
#include "RestoreTestSupport.h"

#include "platform/Process.h"
#include "validation/UnzipRunner.h"

using namespace qvw;
using namespace qvw::test;
using namespace qvw::validation;

namespace {

class UnzipRunnerTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        programDir = env->mkdir(QStringLiteral("program"));
    }
    QString programDir;
};

QStringList lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(UnzipRunnerTest, PathsWithBlanksReachTheProgramUnquoted)
{
    const QString record = env->file(QStringLiteral("args.txt"));
    const QString program =
        writeUnzipScript(programDir, QStringLiteral("for a in \"$@\"; do echo \"$a\" >> '%1'; done; exit 0").arg(record));
    const QString archive = env->file(QStringLiteral("host files/Rem mast.zip"));
    const QString target = env->mkdir(QStringLiteral("master dir/with blanks"));
    const UnzipRun run = runUnzip(program, archive, target);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lines(record), (QStringList{QStringLiteral("-o"), archive, target}));
    EXPECT_FALSE(lines(record).join(QString()).contains(QLatin1Char('"')));
}

TEST_F(UnzipRunnerTest, TheExitCodeIsTheResult)
{
    for (const int code : {0, 1, 3, 9, 51}) {
        SCOPED_TRACE(code);
        const UnzipRun run = runUnzip(writeUnzipScript(programDir, QStringLiteral("exit %1").arg(code)),
                                      QStringLiteral("a.zip"), env->path());
        EXPECT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, code);
    }
}

TEST_F(UnzipRunnerTest, AProgramThatCannotStartSaysSo)
{
    const UnzipRun run = runUnzip(programDir + QStringLiteral("/pkunzip"), QStringLiteral("a.zip"), env->path());
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.error.isEmpty());
}

TEST_F(UnzipRunnerTest, ARunPastTheWaitIsStoppedAndCountsAs259)
{
    const QString pidFile = env->file(QStringLiteral("pid"));
    // exec: the waiting process is the program itself, so stopping it stops the wait.
    const QString program = writeUnzipScript(programDir, QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(pidFile));
    // Each look at the clock takes a second of the program's time (and 20 ms of real
    // time between looks, long enough for the stand-in to say who it is).
    fakeClock.setAutoAdvance(1000);
    const UnzipRun run = runUnzip(program, QStringLiteral("a.zip"), env->path());
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, kStillActive);
    const QStringList pid = lines(pidFile);
    ASSERT_EQ(pid.size(), 1);
    EXPECT_FALSE(processAlive(pid.first().toLongLong()));
}

TEST_F(UnzipRunnerTest, TheWaitEndsWhenTheProgramEnds)
{
    const QString program = writeUnzipScript(programDir, QStringLiteral("exec sleep 600"));
    int looks = 0;
    const UnzipRun run = runUnzip(program, QStringLiteral("a.zip"), env->path(), [&looks] { return ++looks > 2; });
    EXPECT_EQ(run.exitCode, kStillActive);
    EXPECT_EQ(looks, 3);
}
