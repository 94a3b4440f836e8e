// Real qvwrem2 processes sharing one program folder, each on a machine of its own (its
// own runtime folder), with the tick shortened to 100 ms and their message boxes written
// to standard error: arguments checked at start,
// one companion per machine, "Halt" and "Gone", a station killed without exiting, the
// gatekeeper killed, and eight stations keeping one consistent file.
#include "../users/TrackingTestSupport.h"

#include "companion/CompanionProgram.h"
#include "platform/WindowRegistry.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace qvw;
using namespace qvw::test;

// Drives real companion processes against one shared tracking file. SetUp installs the companion
// into the "program" folder, machine() makes a runtime folder for each station, and start()
// launches a CompanionProcess on one of those folders with the given arguments. Tests then poll
// the tracking file through waitForFile, which rereads it on every look. They act on the processes
// through terminate, killHard or entry texts posted to a machine. Each test waits for a station's
// record to appear before acting on it, because the file shows a station only some time after the
// process starts.
class ProcessTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->file(QStringLiteral("program"));
        program = installCompanion(dir);
        ASSERT_FALSE(program.isEmpty()) << "no qvwrem2 in " << binDir().toStdString();
    }

    // Machine folders sit under "machines/" in the test environment, one per name.
    QString machine(const QString& name) { return env->mkdir(QStringLiteral("machines/") + name); }

    std::unique_ptr<CompanionProcess> start(const QString& machineDir, const QStringList& args)
    {
        return std::make_unique<CompanionProcess>(program, machineDir, args);
    }

    // Waits until `done` holds for a fresh look at the file.
    bool waitForFile(const std::function<bool(const TrackingSnapshot&)>& done, int timeoutMs = 15000)
    {
        // readTracking is called anew on every poll, so the predicate never judges a stale
        // snapshot; the result is false when the timeout (15 s by default) passes first.
        return waitUntil([&] { return done(readTracking(dir)); }, timeoutMs);
    }

    static bool windowsOn(const QString& machineDir)
    {
        // The window lookup happens while an OnMachine for machineDir is in scope; the tests use
        // this to show that a refused start opened no window.
        OnMachine m(machineDir);
        return !WindowRegistry::topLevelWindows().isEmpty();
    }

    QString dir;
    QString program;
};

TEST_F(ProcessTest, UnusableArgumentsEndTheCompanionAtOnce)
{
    struct Case {
        const char* name;
        QStringList args;
    } const cases[] = {
        {"one-character ID", {"1", "A", "Ann"}},
        {"three-character ID", {"1", "ABC", "Ann"}},
        {"blank count", {" ", "AB", "Ann"}},
        {"count that is no integer", {"one", "AB", "Ann"}},
        {"no arguments", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a machine of its own, named from the case with spaces turned into dashes
        // (for example "blank-count"), so nothing left by one case can affect the next.
        const QString m = machine(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        auto p = start(m, c.args);
        EXPECT_EQ(p->waitEnded(5000), companion::kBadArguments);
        EXPECT_FALSE(windowsOn(m));
    }
    // None of the refused starts got as far as registering, so the shared program folder still has
    // no tracking file.
    EXPECT_FALSE(tracking::trackingFileExists(dir));
}

TEST_F(ProcessTest, OneCompanionPerMachine)
{
    const QString m = machine(QStringLiteral("one"));
    auto first = start(m, {"1", "AB", "Ann"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("AB")); }));
    // The second start is made only once the first has registered, so the refusal comes from a
    // running companion and not from a race between two starting ones.
    auto second = start(m, {"1", "AB", "Ann"});
    EXPECT_EQ(second->waitEnded(5000), companion::kAlreadyRunning);
    EXPECT_TRUE(first->running());
}

TEST_F(ProcessTest, HaltEndsTheCompanionLeavingTheFileToTheEntryProgram)
{
    const QString m = machine(QStringLiteral("one"));
    auto p = start(m, {"1", "AB", "Ann"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("AB")); }));
    postEntryText(m, QStringLiteral("Halt"));
    EXPECT_EQ(p->waitEnded(5000), companion::kEnded);
    // The entry program that said "Halt" deals with the file; the companion reports no
    // failure for the record it leaves.
    EXPECT_FALSE(p->errorOutput().contains(QStringLiteral("Unable to remove")));
    EXPECT_TRUE(readTracking(dir).has(QStringLiteral("AB")));
}

TEST_F(ProcessTest, GoneForItsOwnIdEndsItAndTheLastOneDeletesTheFile)
{
    const QString m = machine(QStringLiteral("one"));
    auto p = start(m, {"1", "AB", "Ann"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("AB")); }));
    // A "Gone" that names another ID (CD) must not end this companion; only the one for AB does,
    // and as the only station it also deletes the file and anything matching WSUsers*.
    postEntryText(m, QStringLiteral("Gone - cleanup needed CD"));
    postEntryText(m, QStringLiteral("Gone - cleanup needed AB"));
    EXPECT_EQ(p->waitEnded(10000), companion::kEnded);
    EXPECT_FALSE(tracking::trackingFileExists(dir));
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("WSUsers*")}, QDir::Files).isEmpty());
}

TEST_F(ProcessTest, AStopSignalRunsTheExitCleanUp)
{
    const QString one = machine(QStringLiteral("one"));
    const QString two = machine(QStringLiteral("two"));
    auto ab = start(one, {"1", "AB", "Ann"});
    auto cd = start(two, {"1", "CD", "Carl"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("AB")) && s.has(QStringLiteral("CD")); }));
    // terminate sends a stop signal, unlike killHard, so the companion still runs its exit
    // clean-up and ends with kEnded.
    ab->terminate();
    EXPECT_EQ(ab->waitEnded(5000), companion::kEnded);
    const TrackingSnapshot after = readTracking(dir);
    EXPECT_FALSE(after.has(QStringLiteral("AB"))) << "its record went with it";
    EXPECT_TRUE(after.has(QStringLiteral("CD")));
    cd->terminate();
    EXPECT_EQ(cd->waitEnded(5000), companion::kEnded);
    EXPECT_FALSE(tracking::trackingFileExists(dir)) << "the last station takes the file with it";
}

TEST_F(ProcessTest, AStationStoppedWithoutExitingIsRemovedFourCyclesOn)
{
    auto a = start(machine(QStringLiteral("a")), {"1", "AA", "Gatekeeper"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("AA")); }));
    auto b = start(machine(QStringLiteral("b")), {"1", "BB", "Switched Off"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("BB")); }));
    // killHard leaves no chance to clean up, so BB's record stays in the file until the gatekeeper
    // AA removes it as stale.
    b->killHard();

    // lastStamp follows BB's stamp on every look while the record is still there, so the check
    // uses the last stamp BB wrote. For example, a last stamp of 7 requires a cycle of at least 11
    // once BB is gone.
    long long lastStamp = readTracking(dir).stamp(QStringLiteral("BB")).value_or(0);
    TrackingSnapshot gone;
    ASSERT_TRUE(waitForFile([&](const TrackingSnapshot& s) {
        if (s.has(QStringLiteral("BB")))
            lastStamp = *s.stamp(QStringLiteral("BB"));
        gone = s;
        return s.exists && !s.has(QStringLiteral("BB"));
    }));
    EXPECT_GE(gone.cycle.value_or(0), lastStamp + 4) << "removed only once four cycles behind";
    EXPECT_TRUE(gone.has(QStringLiteral("AA")));
    EXPECT_TRUE(a->running());
}

TEST_F(ProcessTest, WhenTheGatekeeperStopsAnotherTakesOver)
{
    auto a = start(machine(QStringLiteral("a")), {"1", "AA", "First"});
    // Waiting for cycle 2 makes AA the gatekeeper before BB joins.
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.cycle.value_or(0) >= 2; }));
    auto b = start(machine(QStringLiteral("b")), {"1", "BB", "Second"});
    ASSERT_TRUE(waitForFile([](const TrackingSnapshot& s) { return s.has(QStringLiteral("BB")); }));
    a->killHard();
    // The cycle is read right after the kill; two more cycles afterwards show that another station
    // now advances it.
    const long long atKill = readTracking(dir).cycle.value_or(0);

    // Only a gatekeeper advances the cycle and removes stale stations.
    ASSERT_TRUE(waitForFile([&](const TrackingSnapshot& s) {
        return s.cycle.value_or(0) >= atKill + 2 && !s.has(QStringLiteral("AA"));
    }));
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_TRUE(s.has(QStringLiteral("BB")));
    // The takeover must leave exactly one header in the file.
    EXPECT_EQ(s.headers, 1);
}

TEST_F(ProcessTest, EightStationsKeepOneConsistentFile)
{
    QStringList ids;
    QStringList machines;
    std::vector<std::unique_ptr<CompanionProcess>> stations;
    for (int i = 1; i <= 8; ++i) {
        ids << QStringLiteral("S%1").arg(i);
        machines << machine(ids.last());
    }
    // All at once: every one of them finds no file and registers.
    for (int i = 0; i < 8; ++i)
        stations.push_back(start(machines[i], {"1", ids[i], QStringLiteral("User %1").arg(i + 1)}));

    int looks = 0;
    QStringList faults;
    // Runs on every poll and collects faults instead of failing at once, so a brief inconsistency
    // during the simultaneous start is still reported if the file settles later.
    auto consistent = [&](const TrackingSnapshot& s) {
        ++looks;
        if (!s.exists)
            return;
        if (s.headers > 1)
            faults << QStringLiteral("%1 headers").arg(s.headers);
        if (s.unreadable)
            faults << QStringLiteral("unreadable stamps");
        for (const auto& [id, record] : s.records) {
            if (!ids.contains(id))
                faults << QStringLiteral("unknown station %1").arg(id);
            // A station stamped beyond the cycle would have written a cycle number that the file
            // had not reached.
            if (s.cycle && s.stamp(id).value_or(0) > *s.cycle)
                faults << QStringLiteral("%1 stamped ahead of the cycle").arg(id);
            // Every record must be 54 bytes, the tracking record length.
            if (record.size() != 54)
                faults << QStringLiteral("%1 is %2 bytes").arg(id).arg(record.size());
        }
    };
    const bool allListed = waitForFile([&](const TrackingSnapshot& s) {
        consistent(s);
        // Finishes once all eight stations are listed under one header and three cycles have
        // passed, which gives several looks during the start-up race.
        return s.headers == 1 && s.records.size() == 8u && s.cycle.value_or(0) >= 3;
    });
    EXPECT_TRUE(allListed);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(", ")).toStdString();
    // A count above zero shows that the consistency checks ran at all.
    EXPECT_GT(looks, 0);
    for (const auto& s : stations)
        EXPECT_TRUE(s->running());

    // Everyone leaves: each removes its own record and the last one the file.
    for (int i = 0; i < 8; ++i)
        postEntryText(machines[i], QStringLiteral("Gone - cleanup needed ") + ids[i]);
    for (const auto& s : stations)
        EXPECT_EQ(s->waitEnded(15000), companion::kEnded);
    // The file's removal is polled for up to 5 s instead of being checked once.
    EXPECT_TRUE(waitUntil([&] { return !tracking::trackingFileExists(dir); }, 5000));
}
