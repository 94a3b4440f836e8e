// Starting the companion: found beside the entry program, given the count, the ID and the
// user name as three arguments that no blank or quote can split or extend, and the start
// record reset; a missing companion is reported and tried again later.
#include "TrackingTestSupport.h"

#include "users/CompanionStarter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// A stand-in companion that writes its working folder and its arguments, one per line in
// brackets, to "args.txt" beside itself.
void writeStandIn(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/args.txt\"\n"
            "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
            "mv \"$out.tmp\" \"$out\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class StarterTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        startDir = QDir::currentPath();
        dir = env->mkdir(QStringLiteral("program"));
        QDir::setCurrent(env->path());
    }
    void TearDown() override
    {
        QDir::setCurrent(startDir);
        QvwTest::TearDown();
    }

    QString startDir;
    QString dir;
    CompanionStartRecord record;
};

TEST_F(StarterTest, StartsTheCompanionBesideWithItsThreeArgumentsAsTheyAre)
{
    writeStandIn(dir + QStringLiteral("/QVWREM2")); // found whatever its letter case
    struct Case {
        const char* name;
        QString userName;
        QString expectedName;
    } const cases[] = {
        {"plain name", QStringLiteral("John Smith"), QStringLiteral("[John Smith]")},
        {"no name: an empty argument", QString(), QStringLiteral("[]")},
        {"quotes and shell characters stay text", QStringLiteral("Ann \"The Boss\"; rm -rf x"),
         QStringLiteral("[Ann \"The Boss\"; rm -rf x]")},
        {"a right-aligned name keeps its blanks", QStringLiteral("      Bo"), QStringLiteral("[      Bo]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir + QStringLiteral("/args.txt"));
        record = CompanionStartRecord{};
        record.NumLaunchChecks = 2;
        fakeClock.advance(777);
        ASSERT_TRUE(StartCompanion({dir, QStringLiteral("AB"), c.userName}, record));
        EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(dir).canonicalFilePath());
        EXPECT_EQ(record.CompanionLastContactTick, fakeClock.tickCount());
        EXPECT_FALSE(record.CompanionExecutingSeen);
        EXPECT_EQ(record.CompanionLastCheckTick, 0u);
        EXPECT_EQ(record.NumLaunchChecks, 2);

        QFile out(dir + QStringLiteral("/args.txt"));
        ASSERT_TRUE(waitUntil([&] { return out.exists(); }, 10000));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(dir).canonicalFilePath()) << "runs in its folder";
        EXPECT_TRUE(lines[1].startsWith(QLatin1Char('[')));
        bool isNumber = false;
        lines[1].mid(1, lines[1].size() - 2).toInt(&isNumber);
        EXPECT_TRUE(isNumber) << "the count is an integer";
        EXPECT_EQ(lines[2], QStringLiteral("[AB]"));
        EXPECT_EQ(lines[3], c.expectedName);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// The failed attempt counts for the watchdog's two minutes: a failed first start once
// left the record at "never started", and the watchdog never tried again.
TEST_F(StarterTest, AMissingCompanionIsReportedAndTriedAgainLater)
{
    struct Case {
        const char* name;
        std::uint32_t lastContact;
    } const cases[] = {{"the first start", 0}, {"a later start", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        record.CompanionLastContactTick = c.lastContact;
        record.CompanionExecutingSeen = true;
        record.CompanionLastCheckTick = 7;
        fakeClock.advance(1000);
        EXPECT_FALSE(StartCompanion({dir, QStringLiteral("AB"), QString()}, record));
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        EXPECT_EQ(prompts.last().text, QStringLiteral("Cannot access QVWREM2.  \r\rPlease call NVX, Inc. for assistance."));
        EXPECT_EQ(record.CompanionLastContactTick, fakeClock.tickCount());
        EXPECT_TRUE(record.CompanionExecutingSeen) << "what the watchdog knew of a running companion stays";
        EXPECT_EQ(record.CompanionLastCheckTick, 7u);
    }
}
