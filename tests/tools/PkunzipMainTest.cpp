// The pkunzip program as the entry program runs it: the command line ("-o ARCHIVE
// TARGET", options in any case and combined, an archive named without ".zip") and
// PKUNZIP's exit codes reaching the caller.
#include "ZipFixtures.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace qvw;
using namespace qvw::test;

namespace {

// Outcome of one run. code stays -1 when the program does not finish within the wait or ends
// abnormally, and err holds what it wrote to standard error.
struct PkunzipRun {
    int code = -1;
    QString err;
};

// Each entry of args reaches the program as its own argument, so paths with blanks need no
// quoting. An empty workingDir leaves the test's own working directory, and only the test that
// names its archive relatively sets one.
PkunzipRun pkunzip(const QStringList& args, const QString& workingDir = QString())
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(binDir() + QStringLiteral("/pkunzip"), args);
    PkunzipRun r;
    // After 60 seconds the untouched r is returned, so a hung run fails every expected exit code
    // with -1.
    if (!p.waitForFinished(60000))
        return r;
    // A crash counts as -1, so it can never pass for a real code such as 0.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, which differs from both "old" and
    // "new".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PkunzipMain : public QvwTest {};

} // namespace

TEST_F(PkunzipMain, CommandLinesAndTheirCodes)
{
    // Blanks in both paths: each reaches the program as one argument.
    const QString folder = env->mkdir(QStringLiteral("host files"));
    const QString target = env->mkdir(QStringLiteral("master dir"));
    const QString archive = folder + QStringLiteral("/Remmast.zip");
    // The archive holds YClient.LF with "new" and the target already holds it with "old", so each
    // row can tell from the content whether the file was overwritten.
    ASSERT_TRUE(writeZip(archive, {{"YClient.LF", "new"}}));
    QFile old(target + QStringLiteral("/YClient.LF"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    struct Row {
        const char* name;
        QStringList args;
        int code;
        const char* content; // YClient.LF afterwards
    };
    // The rows share one target and run in order. Only the last row should change the file, so
    // every earlier row must still find "old", including the run without -o that exits 0.
    const Row rows[] = {
        {"no arguments", {}, 10, "old"},
        {"unknown option", {QStringLiteral("-x"), archive, target}, 10, "old"},
        {"archive not found", {QStringLiteral("-o"), folder + QStringLiteral("/none.zip"), target}, 9, "old"},
        {"target not found", {QStringLiteral("-o"), archive, target + QStringLiteral("/none")}, 10, "old"},
        {"without -o the file stays", {archive, target}, 0, "old"},
        {"-o replaces it", {QStringLiteral("-o"), archive, target}, 0, "new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PkunzipRun r = pkunzip(row.args);
        EXPECT_EQ(r.code, row.code) << r.err.toStdString();
        EXPECT_EQ(contents(target + QStringLiteral("/YClient.LF")), QByteArray(row.content));
    }
}

TEST_F(PkunzipMain, OptionsCombineInAnyCaseAndTheExtensionMayBeLeftOff)
{
    const QString target = env->mkdir(QStringLiteral("t"));
    ASSERT_TRUE(writeZip(env->file(QStringLiteral("Remmast.zip")), {{"dir/x.lf", "x"}}));
    // "-Od" joins -o with a second option in upper case. "Remmast" has no extension and is found
    // relative to env->path(), where the archive was written. The entry's folder part is recreated
    // under the target.
    const PkunzipRun r = pkunzip({QStringLiteral("-Od"), QStringLiteral("Remmast"), target}, env->path());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(contents(target + QStringLiteral("/dir/x.lf")), QByteArray("x"));
}

TEST_F(PkunzipMain, RefusalsReachTheCallerAsExitCodes)
{
    const QString target = env->mkdir(QStringLiteral("t"));
    const QString archive = env->file(QStringLiteral("a.zip"));
    // Unpacked as named, "../escape" would land beside "t" in the test folder, which is where the
    // existence check looks.
    ASSERT_TRUE(writeZip(archive, {{"../escape", "x"}}));
    PkunzipRun r = pkunzip({QStringLiteral("-o"), archive, target});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("leads out of the target folder"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(env->file(QStringLiteral("escape"))));

    ASSERT_TRUE(writeZip(archive, {{"a.lf", QByteArray(50000, 'a')}}));
    // Cutting the archive in half removes its end, where a zip keeps its central directory. The
    // check that target is empty also shows that the refused escape entry wrote nothing there.
    ASSERT_TRUE(truncateFile(archive, QFileInfo(archive).size() / 2));
    r = pkunzip({QStringLiteral("-o"), archive, target});
    EXPECT_EQ(r.code, 51);
    EXPECT_TRUE(QDir(target).isEmpty());
}
