// The companion's rules driven tick by tick on a fake clock: the first tick, registering
// a station, the gatekeeper's cycle and stale-record removal, stepping down and taking
// over, the messages from the entry program, ending, and the exit clean-up.
#include "../users/TrackingTestSupport.h"

#include "companion/CompanionForm.h"
#include "platform/WindowRegistry.h"

#include <QDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace qvw;
using namespace qvw::test;
using companion::CompanionArgs;
using companion::TForm1;

namespace {

// The station ID used by every form in these tests unless one is passed in.
const QString kAB = QStringLiteral("AB");

// Pads with blanks or cuts to exactly 40 bytes. "John Smith" becomes its 10 characters followed by
// 30 blanks.
QByteArray name40(const char* name) { return QByteArray(name).leftJustified(40, ' ', true); }
// A header record is "!!", an 8-byte cycle field and 40 blanks. For example, header("       7")
// holds cycle 7 right-aligned.
QByteArray header(const char* cycle8) { return QByteArray("!!") + cycle8 + QByteArray(40, ' '); }

// By default the message is the one the entry program sends. Passing companionRunningMessage
// instead gives a message the companion must not treat as the entry program's.
WindowMessage entryText(const QString& text, quint32 message = tracking::entryRunningMessage())
{
    WindowMessage m;
    m.message = message;
    m.atom = text;
    return m;
}

} // namespace

// The rows show the rules. The ID must be exactly two characters, and the count must be an integer
// once blanks are trimmed. The name may be missing, and only an uppercase "X" as fourth argument
// sets skipSingleInstance.
TEST(CompanionArguments, AreCheckedBeforeAnythingElse)
{
    struct Case {
        const char* name;
        QStringList args;
        bool accepted;
        QString userName;
        bool skip;
    } const cases[] = {
        {"count, ID and name", {"1", "AB", "John Smith"}, true, QStringLiteral("John Smith"), false},
        {"padded count", {" 12 ", "AB", ""}, true, QString(), false},
        {"no name", {"1", "AB"}, true, QString(), false},
        {"X skips the single-instance check", {"1", "AB", "Ann", "X"}, true, QStringLiteral("Ann"), true},
        {"other fourth argument", {"1", "AB", "Ann", "x"}, true, QStringLiteral("Ann"), false},
        {"one-character ID", {"1", "A", "Ann"}, false, QString(), false},
        {"three-character ID", {"1", "ABC", "Ann"}, false, QString(), false},
        {"blank count", {"  ", "AB", "Ann"}, false, QString(), false},
        {"count that is no integer", {"one", "AB", "Ann"}, false, QString(), false},
        {"no arguments", {}, false, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = companion::parseArguments(c.args);
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (!parsed)
            continue;
        // Every accepted row uses "AB", so the ID is compared against one constant.
        EXPECT_EQ(parsed->workstationId, kAB);
        EXPECT_EQ(parsed->userName, c.userName);
        EXPECT_EQ(parsed->skipSingleInstance, c.skip);
    }
}

// A fake entry-program window and a listener window stand in for the other programs. The listener
// collects each text the companion sends with its running message into heard.
class FormTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // Saved here and restored in TearDown, so a changed current folder does not leak into
        // later tests.
        startDir = QDir::currentPath(); // the companion makes its folder current
        dir = env->mkdir(QStringLiteral("program"));
        entryWindow = std::make_unique<RegisteredWindow>(QStringLiteral("TApplication"), QStringLiteral("Quorvel Remote"));
        listener = std::make_unique<RegisteredWindow>(QStringLiteral("TListener"), QStringLiteral("listener"));
        QObject::connect(listener.get(), &RegisteredWindow::messageReceived, [this](const WindowMessage& m) {
            // Only texts sent with the companion's message are kept, so heard lists what the
            // companion said, in order.
            if (const auto text = tracking::messageText(m, tracking::companionRunningMessage()))
                heard << *text;
        });
    }

    void TearDown() override
    {
        // The form goes first so that its exit clean-up runs while the tracking file, slot 98 and
        // the windows still exist.
        form.reset();
        tracking::closeTrackingFile();
        // Slot 98 is closed if a test left it open, so the next test can use it again.
        if (IsRecordFileOpen(98))
            CloseRecordFile(98);
        listener.reset();
        entryWindow.reset();
        qunsetenv("QVW_COMPANION_TICK_MS");
        QDir::setCurrent(startDir);
        QvwTest::TearDown();
    }

    // Replacing `form` destroys any previous form. endRequests is reset and wired to the new form
    // only.
    TForm1& makeForm(const QString& id = kAB, const QString& name = QStringLiteral("John Smith"))
    {
        CompanionArgs args;
        args.count = 1;
        args.workstationId = id;
        args.userName = name;
        form = std::make_unique<TForm1>(args, dir);
        endRequests = 0;
        QObject::connect(form.get(), &TForm1::endRequested, [this] { ++endRequests; });
        return *form;
    }

    // Runs ticks until the form has had `n` in all, five seconds apart.
    void tickTo(int n)
    {
        // ticks survives across calls and also across makeForm. The first tick runs at the current
        // clock time and each later one 5000 ms after the previous, so tick n comes 5 × (n − 1)
        // seconds in: tick 12 is at 55 s.
        for (; ticks < n; ++ticks) {
            if (ticks > 0)
                fakeClock.advance(5000);
            form->Timer1Timer();
        }
    }

    // Another station changing the file while the companion has it open.
    void asOtherStation(const std::function<void()>& change)
    {
        // A second handle on slot 98, positioned by key 1, stands in for another station's access
        // while the companion's own handle may still be open.
        OpenRecordFile(98, tracking::trackingFilePath(dir));
        SetRecordKey(98, 1);
        change();
        CloseRecordFile(98);
    }

    static void setHeader(int slot, long long cycle)
    {
        TDynCharArr record;
        // The header is found by its "!!" key and rewritten with the given cycle.
        ASSERT_TRUE(FindEqualRecord(slot, "!!", record));
        UpdateRecord(slot, record, tracking::advancedHeader(cycle));
    }

    void seedFile(const QList<QByteArray>& data)
    {
        QString error;
        // The file is created first, and the records are then inserted through another station's
        // handle.
        ASSERT_TRUE(tracking::createTrackingFile(dir, error));
        asOtherStation([&] {
            for (const QByteArray& d : data)
                InsertRecord(98, d);
        });
    }

    QString startDir;
    QString dir;
    std::unique_ptr<RegisteredWindow> entryWindow;
    std::unique_ptr<RegisteredWindow> listener;
    std::unique_ptr<TForm1> form;
    QStringList heard;
    int ticks = 0;
    int endRequests = 0; // endRequested signals of the current form
};

TEST_F(FormTest, TheWindowIsFoundAsAnotherCompanionWouldLookForIt)
{
    makeForm();
    // Before any tick the window is registered, owned, minimized and showing. LastHereTick starts
    // at the moment of creation.
    ASSERT_TRUE(form->windowExists());
    const auto w = WindowRegistry::findWindow(QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List"));
    ASSERT_TRUE(w.has_value());
    EXPECT_TRUE(w->hasOwner());
    EXPECT_TRUE(w->minimized);
    EXPECT_TRUE(form->showing());
    EXPECT_EQ(form->LastHereTick(), fakeClock.tickCount());
}

TEST_F(FormTest, TheFirstTickSaysExecutingAndRegistersTheFirstStationAsGatekeeper)
{
    // The first tick says "Executing" and then "Here" and switches the interval from 1 ms to 5000
    // ms. Because it made the file, it becomes gatekeeper at cycle 1.
    makeForm();
    tickTo(1);
    EXPECT_EQ(heard, (QStringList{"Executing", "Here"}));
    EXPECT_EQ(form->timerInterval(), 5000);
    EXPECT_FALSE(form->showing());
    EXPECT_TRUE(form->Gatekeeper());
    EXPECT_EQ(form->LastSeenCycle(), 1);

    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_EQ(s.cycle, 1);
    ASSERT_TRUE(s.has(kAB));
    // After the first four bytes the record holds the ID, the name padded to 40 bytes and the
    // stamp right-aligned in 8 bytes.
    EXPECT_EQ(s.records.at(kAB).mid(4), stationBytes("AB", name40("John Smith"), "       1"));

    tickTo(2);
    // The second tick sends only "Here".
    EXPECT_EQ(heard, (QStringList{"Executing", "Here", "Here"})) << "Executing only once";
}

TEST_F(FormTest, TheGatekeeperAdvancesEveryFourTicksAndStampsEveryEight)
{
    makeForm();
    struct Step {
        int tick;
        long long cycle;
        long long ownStamp;
    } const steps[] = {{3, 1, 1}, {4, 2, 1}, {7, 2, 1}, {8, 3, 3}, {12, 4, 3}, {16, 5, 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tick);
        tickTo(step.tick);
        const TrackingSnapshot s = readTracking(dir);
        EXPECT_EQ(s.cycle, step.cycle);
        EXPECT_EQ(s.stamp(kAB), step.ownStamp);
        EXPECT_TRUE(form->Gatekeeper());
    }
    // The refresh writes the stamp right-aligned.
    EXPECT_EQ(readTracking(dir).records.at(kAB).mid(4), stationBytes("AB", name40("John Smith"), "       5"));
}

// A station is removed once its stamp is at most the cycle minus 4. The left-aligned "1       "
// reads as 1, so CD survives cycle 4 (limit 0) and goes at cycle 5 (limit 1). The blank stamp
// reads 0 and goes at cycle 4, and EF with stamp 3 goes at cycle 7.
TEST_F(FormTest, StationsStampedFourCyclesBackAreRemoved)
{
    makeForm();
    tickTo(1);
    asOtherStation([] {
        InsertRecord(98, stationBytes("CD", name40("Gone Without A Word"), "1       "));
        InsertRecord(98, stationBytes("EF", name40("Later"), "       3"));
        InsertRecord(98, stationBytes("GH", name40("Blank Stamp"), "        "));
    });
    tickTo(12); // cycle 4: limit 0
    TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.cycle, 4);
    EXPECT_TRUE(s.has(QStringLiteral("CD")));
    EXPECT_FALSE(s.has(QStringLiteral("GH"))) << "a blank stamp reads as 0";
    tickTo(16); // cycle 5: limit 1
    s = readTracking(dir);
    EXPECT_FALSE(s.has(QStringLiteral("CD")));
    EXPECT_TRUE(s.has(QStringLiteral("EF")));
    tickTo(24); // cycle 7: limit 3
    s = readTracking(dir);
    EXPECT_FALSE(s.has(QStringLiteral("EF")));
    // The own stamp is refreshed at ticks 16 and 24 to the current cycle, so it never falls to the
    // limit.
    EXPECT_TRUE(s.has(kAB)) << "the gatekeeper's own record is always fresh enough";
    EXPECT_EQ(s.headers, 1);
}

TEST_F(FormTest, AGatekeeperThatSeesTheCycleMovedStepsDown)
{
    makeForm();
    // After tick 4 the cycle is 2. Another station then sets it to 9.
    tickTo(4);
    ASSERT_EQ(form->LastSeenCycle(), 2);
    asOtherStation([] { setHeader(98, 9); });
    tickTo(8);
    // At tick 8 the gatekeeper finds a cycle it did not write. It steps down, adopts 9, and stamps
    // its own record with 9 instead of advancing.
    EXPECT_FALSE(form->Gatekeeper());
    EXPECT_EQ(form->LastSeenCycle(), 9);
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.cycle, 9) << "no longer advanced by this one";
    EXPECT_EQ(s.stamp(kAB), 9);
    // The refresh skipped by stepping down comes at the next tick.
    EXPECT_GE(form->TwoMinuteTicks(), 8);
    tickTo(9);
    EXPECT_EQ(form->TwoMinuteTicks(), 0);
}

// A follower watches the seeded cycle 7. If it is still 7 at the next look (tick 8), the follower
// takes over and advances to 8. If another station moved it to 8, the follower stays a follower.
// Both cases end at cycle 8 with the own stamp 8.
TEST_F(FormTest, ACycleThatStandsStillIsTakenOverAndOneThatMovesIsNot)
{
    struct Case {
        const char* name;
        bool otherAdvances;
        long long cycle;
        bool gatekeeper;
    } const cases[] = {
        {"the gatekeeper stopped", false, 8, true},
        {"the gatekeeper is alive", true, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old form is destroyed before the file is deleted, and ticks is reset so that tickTo
        // starts again from a first tick.
        form.reset();
        tracking::deleteTrackingFile(dir);
        ticks = 0;
        seedFile({header("       7")});
        makeForm();
        tickTo(1);
        EXPECT_FALSE(form->Gatekeeper()) << "the file was there: someone else keeps the cycle";
        tickTo(4);
        EXPECT_EQ(form->LastSeenCycle(), 7);
        if (c.otherAdvances)
            asOtherStation([] { setHeader(98, 8); });
        tickTo(8);
        EXPECT_EQ(form->Gatekeeper(), c.gatekeeper);
        const TrackingSnapshot s = readTracking(dir);
        EXPECT_EQ(s.cycle, c.cycle);
        EXPECT_EQ(s.stamp(kAB), c.cycle) << "the first refresh lists the station";
    }
}

// Only the first 30 characters are read. "Gone" with this station's ID sets GoneReceived, and the
// cleanup variant also keeps CleanupNeeded. A plain "Gone AB" clears CleanupNeeded, which a fresh
// form has set. Another ID, an ID past the 30 characters, the companion's own message or any other
// text change nothing, and none of them ends the form.
TEST_F(FormTest, TheEntryProgramsTextsAreReadFromTheirFirst30Characters)
{
    makeForm();
    tickTo(1);
    struct Case {
        const char* name;
        WindowMessage message;
        bool gone;
        bool cleanup;
    } const cases[] = {
        {"Gone for this ID", entryText("Gone AB"), true, false},
        {"Gone - cleanup needed for this ID", entryText("Gone - cleanup needed AB"), true, true},
        {"Gone for another ID", entryText("Gone CD"), false, true},
        {"the ID past the 30 kept characters", entryText("Gone" + QString(30, QLatin1Char(' ')) + "AB"), false, true},
        {"a companion's text", entryText("Gone AB", tracking::companionRunningMessage()), false, true},
        {"something else", entryText("Executing AB"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so the flags start from their initial values.
        makeForm();
        form->DefaultHandler(c.message);
        EXPECT_EQ(form->GoneReceived(), c.gone);
        EXPECT_EQ(form->CleanupNeeded(), c.cleanup);
        EXPECT_FALSE(form->ending());
    }
    fakeClock.advance(123);
    // "Here" records the current tick, here 123 ms after the last tick.
    form->DefaultHandler(entryText("Here"));
    EXPECT_EQ(form->LastHereTick(), fakeClock.tickCount());
}

TEST_F(FormTest, HaltClosesTheFileAndEndsLeavingTheFileToTheEntryProgram)
{
    makeForm();
    tickTo(1);
    // "Halt" requests the end once, closes the tracking file and stops the timer.
    form->DefaultHandler(entryText("Halt"));
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(form->ending());
    EXPECT_FALSE(tracking::trackingFileOpen());
    tickTo(2);
    // No new "Here" shows that tick 2 never ran.
    EXPECT_EQ(heard, (QStringList{"Executing", "Here"})) << "no more ticks";

    // The entry program that said "Halt" removes the record or the whole file itself;
    // the clean-up once looked in the closed file and showed that as a failure.
    form->FormDestroy();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(tracking::trackingFileOpen());
    EXPECT_TRUE(readTracking(dir).has(kAB)) << "not touched";
}

// The exit clean-up once looked for the station's record without opening the file when
// the companion had never opened it or had closed it: "Btrieve status 3", and the
// station stayed listed.
TEST_F(FormTest, TheExitRemovesTheStationAlsoWhenTheFileWasNotOpen)
{
    struct Case {
        const char* name;
        QList<QByteArray> others;
        bool fileRemains;
    } const cases[] = {
        {"the last station", {}, false},
        {"others still running", {stationBytes("CD", name40("Ann"), "       1")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        tracking::deleteTrackingFile(dir);
        prompts.clear();
        // Listed by its entry program, which then left; the companion had not looked yet.
        QList<QByteArray> records{header("       2"), stationBytes("AB", name40("John Smith"), "       2")};
        records += c.others;
        seedFile(records);
        makeForm();
        form->DefaultHandler(entryText("Gone - cleanup needed AB"));
        ASSERT_FALSE(tracking::trackingFileOpen());
        // The clean-up opens the file itself and removes the own record. When no other station is
        // left, the file is deleted as well.
        form->FormDestroy();
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(tracking::trackingFileOpen());
        EXPECT_EQ(tracking::trackingFileExists(dir), c.fileRemains);
        if (c.fileRemains) {
            const TrackingSnapshot s = readTracking(dir);
            EXPECT_FALSE(s.has(kAB));
            EXPECT_TRUE(s.has(QStringLiteral("CD")));
        }
    }
    // No file at all: nothing to remove, nothing to say.
    form.reset();
    tracking::deleteTrackingFile(dir);
    prompts.clear();
    makeForm();
    form->FormDestroy();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(tracking::trackingFileExists(dir));
}

// The header was checked only when the file was opened, so a header deleted later was
// never put back and the cycle stood still.
TEST_F(FormTest, AHeaderThatGoesMissingIsPutBackAtTheNextTick)
{
    // The seeded file makes this form a follower. Another station then deletes the header.
    seedFile({header("       6"), stationBytes("CD", name40("Ann"), "       6")});
    makeForm();
    tickTo(1);
    ASSERT_FALSE(form->Gatekeeper());
    asOtherStation([] {
        TDynCharArr r;
        ASSERT_TRUE(FindEqualRecord(98, "!!", r));
        DeleteRecord(98);
    });
    ASSERT_EQ(readTracking(dir).headers, 0);
    // The next tick writes a new header with cycle 1, and the companion that wrote it becomes
    // gatekeeper. CD's stamp 6 stays far above the limit of cycle 3 minus 4.
    tickTo(2);
    TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_EQ(s.cycle, 1);
    EXPECT_TRUE(form->Gatekeeper()) << "the companion that wrote it keeps the cycle going";
    // Ticks 4 and 8 advance the cycle to 3 without adding a second header.
    tickTo(8); // two looks at the cycle, at ticks 4 and 8
    s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_EQ(s.cycle, 3);
    EXPECT_TRUE(s.has(QStringLiteral("CD")));
}

TEST_F(FormTest, AfterGoneItEndsOnceNoEntryProgramIsLeft)
{
    makeForm();
    tickTo(1);
    form->DefaultHandler(entryText("Gone - cleanup needed AB"));
    const std::uint32_t before = fakeClock.tickCount();
    tickTo(2);
    // With a "Gone" pending, the tick moved the fake clock at least 2500 ms beyond its 5000 ms
    // step before checking for an entry program.
    EXPECT_GE(ticksSince(before, fakeClock.tickCount()), 5000u + 2500u);
    EXPECT_FALSE(form->ending()) << "an entry program is still there";
    // The tick clears the gone flag, so the second "Gone" below is needed to try again.
    EXPECT_FALSE(form->GoneReceived());

    form->DefaultHandler(entryText("Gone - cleanup needed AB"));
    // With the entry window gone, the next tick requests the end. The clean-up then deletes the
    // file, since this was the only station.
    entryWindow.reset();
    tickTo(3);
    EXPECT_EQ(endRequests, 1);
    form->FormDestroy();
    EXPECT_FALSE(tracking::trackingFileExists(dir)) << "the last station clears the file away";
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FormTest, SixtySecondsWithoutHereEndItOnceNoEntryProgramIsLeft)
{
    makeForm();
    // Tick 12 is at 55 seconds, and "Here" arrives then. Tick 24 is at 115 seconds, exactly 60
    // seconds later, which is not yet more than 60.
    tickTo(12); // 55 seconds
    form->DefaultHandler(entryText("Here"));
    entryWindow.reset();
    tickTo(24); // 60 seconds since the last "Here": not yet more
    EXPECT_FALSE(form->ending());
    entryWindow = std::make_unique<RegisteredWindow>(QStringLiteral("TApplication"), QStringLiteral("Quorvel Remote"));
    // One extra millisecond puts tick 25 past the 60 seconds. The form still stays while an entry
    // window exists, and it ends at tick 26 once that window is gone.
    fakeClock.advance(1);
    tickTo(25);
    EXPECT_FALSE(form->ending()) << "an entry program's window is still there";
    entryWindow.reset();
    tickTo(26);
    EXPECT_TRUE(form->ending());
}

// recordsLeft counts the header plus the station records. With "Gone AB" and others listed, 3
// remain because that text turns off removing the own record. In the other cases the own record is
// gone.
TEST_F(FormTest, TheExitCleanUpRemovesTheStationAndTheLastOneTheFile)
{
    struct Case {
        const char* name;
        QList<QByteArray> others;   // what the file holds besides the own record
        bool ownRecordRemovedFirst; // the entry program has removed it already
        const char* gone;           // the entry program's last text, if any
        bool fileRemains;
        int recordsLeft;
    } const cases[] = {
        {"the last station", {}, false, nullptr, false, 0},
        {"others still running", {stationBytes("CD", name40("Ann"), "       1")}, false, nullptr, true, 2},
        {"the entry program removed its record", {}, true, "Gone - cleanup needed AB", false, 0},
        {"Gone without clean-up, file empty", {}, true, "Gone AB", false, 0},
        {"Gone without clean-up, others listed", {stationBytes("CD", name40("Ann"), "       1")}, false, "Gone AB", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        tracking::deleteTrackingFile(dir);
        ticks = 0;
        makeForm();
        tickTo(1);
        asOtherStation([&] {
            for (const QByteArray& d : c.others)
                InsertRecord(98, d);
            TDynCharArr r;
            if (c.ownRecordRemovedFirst && FindEqualRecord(98, "AB", r))
                DeleteRecord(98);
            // Only in the empty "Gone AB" row is the header deleted as well, leaving an empty file
            // that the clean-up then removes.
            if (c.gone && QByteArray(c.gone) == "Gone AB" && c.others.isEmpty() && FindEqualRecord(98, "!!", r))
                DeleteRecord(98); // the entry program removed the header too
        });
        if (c.gone)
            form->DefaultHandler(entryText(QString::fromLatin1(c.gone)));
        form->FormDestroy();
        EXPECT_EQ(tracking::trackingFileExists(dir), c.fileRemains);
        if (c.fileRemains) {
            const TrackingSnapshot s = readTracking(dir);
            EXPECT_EQ(s.headers + int(s.records.size()), c.recordsLeft);
        }
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_FALSE(tracking::trackingFileOpen());
    }
}

TEST_F(FormTest, FailuresWhileTickingAreSwallowedAndHereStillSent)
{
    {
        // A file of the tracking file's name with content that cannot be read as a tracking file.
        QFile f(dir + QStringLiteral("/WSUsers.Trk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("damaged");
    }
    makeForm();
    tickTo(9);
    // Every one of the 9 ticks still says "Here", nothing is shown, and the damaged file is left
    // byte for byte as it was.
    EXPECT_EQ(heard.count(QStringLiteral("Here")), 9);
    EXPECT_TRUE(prompts.shown().empty());
    QFile f(dir + QStringLiteral("/WSUsers.Trk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("damaged"));
}

TEST_F(FormTest, ARegistrationThatFailsIsShownOnceThenEndsTheCompanion)
{
    // A folder takes the file's name, so registration fails at the first tick.
    QDir(dir).mkdir(QStringLiteral("WSUsers.Trk")); // the name is taken by a folder
    makeForm();
    tickTo(1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith("Unable to check for concurrent users.\r")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.endsWith("\r\rIf this problem persists, please contact NVX, Inc. for assistance."));
    EXPECT_EQ(heard, (QStringList{"Executing", "Here"}));
    // The error is shown once, and the end is requested only at the following tick, with no second
    // prompt.
    EXPECT_EQ(endRequests, 0);
    tickTo(2);
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(FormTest, TheTimerTicksFirstAfterOneMillisecondThenAtTheInterval)
{
    struct Case {
        const char* name;
        const char* env;
        int interval;
    } const cases[] = {{"default", nullptr, 5000}, {"test seam", "250", 250}, {"unusable seam", "soon", 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            qputenv("QVW_COMPANION_TICK_MS", c.env);
        else
            qunsetenv("QVW_COMPANION_TICK_MS");
        heard.clear();
        form.reset();
        makeForm();
        // Before start() the first tick is due after 1 ms.
        EXPECT_EQ(form->timerInterval(), 1);
        form->start();
        // This waits in real time, up to 3000 ms, for the first tick to say "Executing". That tick
        // has then set the interval.
        EXPECT_TRUE(waitUntil([&] { return heard.contains(QStringLiteral("Executing")); }, 3000));
        EXPECT_EQ(form->timerInterval(), c.interval);
    }
}
