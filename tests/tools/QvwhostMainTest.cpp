// The qvwhost program itself: its commands reach the library, usage errors give status 2
// with the usage text, failures status 1 with a message on stderr only.
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace qvw;

namespace {

// Result of one qvwhost run. status is -1 after a timeout or an abnormal end. Standard output and
// standard error are kept apart, so tests can check that failure text never reaches out.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome qvwhost(const QStringList& args)
{
    QProcess p;
    p.start(qvw::test::binDir() + QStringLiteral("/qvwhost"), args);
    Outcome r;
    // This waits up to 120 seconds, twice the pkunzip helper, because demo writes a whole set of
    // files.
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class QvwhostMain : public qvw::test::QvwTest {};

TEST_F(QvwhostMain, UsageErrors)
{
    // dir is only a path that is never created. Every row must be refused before anything is
    // written, which the final check confirms.
    const QString dir = env->file(QStringLiteral("m"));
    struct Row {
        const char* name;
        QStringList args;
    };
    // "2026-02-30" is not a calendar date, while "1981-01-01" is a valid date refused only because
    // it lies before the dates the demo's files hold.
    const Row rows[] = {
        {"no command", {}},
        {"unknown command", {QStringLiteral("unpack")}},
        {"demo without folder", {QStringLiteral("demo")}},
        {"demo with two folders", {QStringLiteral("demo"), dir, dir}},
        {"bad size", {QStringLiteral("demo"), dir, QStringLiteral("--size"), QStringLiteral("huge")}},
        {"size without value", {QStringLiteral("demo"), dir, QStringLiteral("--size")}},
        {"bad date", {QStringLiteral("demo"), dir, QStringLiteral("--today"), QStringLiteral("2026-02-30")}},
        {"date before the file dates", {QStringLiteral("demo"), dir, QStringLiteral("--today"), QStringLiteral("1981-01-01")}},
        {"dump without file", {QStringLiteral("dump")}},
        {"dump of two files", {QStringLiteral("dump"), dir, dir}},
        {"zip without archive", {QStringLiteral("zip"), dir}},
        {"zip with unknown switch", {QStringLiteral("zip"), dir, QStringLiteral("a.zip"), QStringLiteral("--fast")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome r = qvwhost(row.args);
        EXPECT_EQ(r.status, 2);
        // Every usage error prints the same usage text, which includes the demo line.
        EXPECT_TRUE(r.err.contains(QLatin1String("usage: qvwhost demo DIR"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir));
}

// demo, dump and zip from the command line, then a failure of each.
TEST_F(QvwhostMain, CommandsAndTheirFailures)
{
    // The steps depend on their order. demo creates master, dump reads a file demo wrote, zip
    // packs the folder, and the second demo fails because the folder now exists.
    const QString dir = env->file(QStringLiteral("master"));
    Outcome r = qvwhost({QStringLiteral("demo"), dir, QStringLiteral("--today"), QStringLiteral("2026-03-02")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("YClient.LF +\\d+ records"))));

    r = qvwhost({QStringLiteral("dump"), dir + QStringLiteral("/BPhases.lf")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("PhaseCode +\"L1\""))));

    r = qvwhost({QStringLiteral("zip"), dir, env->file(QStringLiteral("Remmast.zip"))});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QLatin1String("6 files")));

    // The second demo is a failure and not a usage error, so stderr carries a message but no usage
    // text.
    r = qvwhost({QStringLiteral("demo"), dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("already exists")));
    EXPECT_FALSE(r.err.contains(QLatin1String("usage:")));

    // The dump failure checks that standard output stays empty, so nothing partial is printed
    // before the message.
    r = qvwhost({QStringLiteral("dump"), env->file(QStringLiteral("none.lf"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QLatin1String("no such file")));

    r = qvwhost({QStringLiteral("zip"), env->file(QStringLiteral("none")), env->file(QStringLiteral("x.zip"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("no such folder")));
}
