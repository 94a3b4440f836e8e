// The trace "TIMER.DAT": kept only on the diagnostic workstation, begun afresh by the
// first opening of a transaction (an earlier trace of any spelling replaced), silent
// before that.
#include "TestSupport.h"

#include "time/TimerTrace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

QString contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

class TimerTraceTest : public QvwTest {};

TEST_F(TimerTraceTest, OnlyTheDiagnosticWorkstationTraces)
{
    const QString dir = env->mkdir(QStringLiteral("program"));
    timer::TimerTrace other(dir, QStringLiteral("AB"));
    other.initialize();
    other.line(QStringLiteral("TimerTimer: Incrementing Timer   NumSecs=1"));
    EXPECT_FALSE(other.enabled());
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

TEST_F(TimerTraceTest, TheFirstOpeningStartsAFreshTrace)
{
    const QString dir = env->mkdir(QStringLiteral("program"));
    QFile old(dir + QStringLiteral("/timer.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("from yesterday\n");
    old.close();

    timer::TimerTrace trace(dir, QLatin1String(timer::kDiagnosticWorkstationId));
    trace.line(QStringLiteral("before the first opening"));
    trace.initialize();
    trace.line(QStringLiteral("SaveAllFields: Numsecs=12   Rec.NumSecs=12   Timer running"));
    trace.initialize(); // a later opening goes on with the same trace
    trace.line(QStringLiteral("CalcHoursFromTimes: TTime calculated as 0.25"));

    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("TIMER.DAT")});
    EXPECT_EQ(contents(trace.filePath()), QStringLiteral("Initialize\nSaveAllFields: Numsecs=12   Rec.NumSecs=12   "
                                                         "Timer running\nCalcHoursFromTimes: TTime calculated as 0.25\n"));
}

} // namespace
} // namespace qvw::test
