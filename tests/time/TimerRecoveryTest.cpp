// The interrupted timing on disk: a round trip of the screen's values, a damaged file set
// aside, and a real timing process killed with SIGKILL in the middle of its ticks, whose
// seconds come back with at most one tick lost.
#include "PeerProcess.h"
#include "TestSupport.h"

#include "entry/AmountFields.h"
#include "platform/Clock.h"
#include "time/TimeCodes.h"
#include "time/TimerRecovery.h"
#include "time/TransactionTimer.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace qvw::test {
namespace {

using namespace timer;

entry::EntryState timedFee()
{
    entry::EntryState s;
    s.EmpCode = QStringLiteral("JDS");
    s.ClientCode = QStringLiteral("ACME");
    s.CaseSuffix = QStringLiteral("1");
    s.DateEdit = QStringLiteral("3/2/2026");
    s.Description = QStringLiteral("Drafted the lease.\nCalled the client.");
    s.Hours = s.BillableHours = entry::fieldText(0, entry::kHoursFieldLength);
    s.Rate = entry::fieldText(200, entry::kMoneyFieldLength);
    s.Activity = QStringLiteral("A101");
    s.NoBill = true;
    return s;
}

// A timing process: times a fee on its own clock, one tick per loop, keeping the timing
// on disk at every tick as the main window does, and says how far it got. It runs until
// it is killed.
QVW_TEST_CHILD(TimerRecoveryTimingChild)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    TransactionTimer timer;
    entry::EntryState s = timedFee();
    const TimerRecovery file(args.value(0));
    timer.start(s, clock.now(), false);
    for (int i = 0; i < 10000000; ++i) {
        clock.advance(1000);
        const TickOutcome t = timer.tick(clock.now(), QStringLiteral("4"));
        if (t.advance)
            timer.advanceHours(s, t.unitSeconds, {});
        TimedEntry e = TimedEntry::fromState(s);
        e.numSecs = timer.NumSecs;
        e.time1 = QStringLiteral("09:00:00");
        if (!file.save(e))
            return 2;
        tell(QStringLiteral("ticked ") + QString::number(timer.NumSecs));
    }
    ::pause();
    return 0;
}

class TimerRecoveryTest : public QvwTest {
protected:
    QString path() const { return TimerRecovery::pathFor(env->path(), QStringLiteral("AB")); }
};

TEST_F(TimerRecoveryTest, TheScreenComesBackAsItWas)
{
    const TimerRecovery file(path());
    EXPECT_TRUE(file.filePath().endsWith(QStringLiteral("/TimerAB.sav")));
    TimedEntry none;
    EXPECT_EQ(file.load(none), TimerRecovery::Load::None);

    TimedEntry e = TimedEntry::fromState(timedFee());
    e.editing = true;
    e.recordNumber = 17;
    e.sequenceNumber = QStringLiteral("       4");
    e.numSecs = 754;
    e.time1 = QStringLiteral("09:00:00");
    ASSERT_TRUE(file.save(e));

    TimedEntry back;
    ASSERT_EQ(file.load(back), TimerRecovery::Load::Loaded);
    EXPECT_TRUE(back.editing);
    EXPECT_EQ(back.recordNumber, 17u);
    EXPECT_EQ(back.sequenceNumber, QStringLiteral("       4"));
    EXPECT_EQ(back.numSecs, 754);
    EXPECT_EQ(back.time1, QStringLiteral("09:00:00"));
    entry::EntryState s;
    back.applyTo(s);
    const entry::EntryState want = timedFee();
    EXPECT_EQ(s.Description, want.Description);
    EXPECT_EQ(s.Activity, want.Activity);
    EXPECT_EQ(s.Rate, want.Rate);
    EXPECT_TRUE(s.NoBill);

    file.remove();
    EXPECT_FALSE(file.exists());
}

TEST_F(TimerRecoveryTest, ADamagedFileIsSetAsideNotRead)
{
    for (const QByteArray& content : {QByteArray("{\"format\":1,\"numSecs\":"), QByteArray("[1,2]"), QByteArray()}) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        TimedEntry e;
        EXPECT_EQ(TimerRecovery(path()).load(e), TimerRecovery::Load::Damaged) << content.toStdString();
        EXPECT_FALSE(QFile::exists(path()));
        QFile bad(path() + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), content);
    }
}

TEST_F(TimerRecoveryTest, AKilledTimingLosesAtMostOneTick)
{
    Peer child(QStringLiteral("TimerRecoveryTimingChild"), {path()});
    int last = 0;
    while (last < 40) {
        const QString line = child.readLine();
        ASSERT_TRUE(line.startsWith(QStringLiteral("ticked "))) << line.toStdString();
        last = line.mid(7).toInt();
    }
    child.killHard();
    // What it managed to say before it died.
    for (QString line = child.readLine(100); !line.isEmpty(); line = child.readLine(100))
        if (line.startsWith(QStringLiteral("ticked ")))
            last = line.mid(7).toInt();

    TimedEntry e;
    ASSERT_EQ(TimerRecovery(path()).load(e), TimerRecovery::Load::Loaded);
    // The file is written before each report: it holds the last reported count, or the one
    // after it when the kill came between writing and reporting.
    EXPECT_GE(e.numSecs, last);
    EXPECT_LE(e.numSecs, last + 1);
    EXPECT_EQ(e.time1, QStringLiteral("09:00:00"));
    entry::EntryState s;
    e.applyTo(s);
    EXPECT_EQ(s.ClientCode, QStringLiteral("ACME"));
    // The hours shown were those of the seconds written with them (hundredth rounding).
    EXPECT_EQ(s.Hours.trimmed(), entry::fieldText((36.0 + double((e.numSecs - 1) / 36 * 36 + 1)) / 3600.0,
                                                  entry::kHoursFieldLength).trimmed());
}

} // namespace
} // namespace qvw::test
