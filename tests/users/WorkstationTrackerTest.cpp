// The entry program's side of the tracking: registering with the duplicate warning, the
// presence messages and the companion watchdog, leaving, changing the workstation ID,
// refreshing concurrent users, and real stations with their real companions.
#include "TrackingTestSupport.h"

#include "platform/Registry.h"
#include "recman/RecordManager.h"
#include "platform/WindowRegistry.h"
#include "shell/Settings.h"
#include "users/WorkstationTracker.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace qvw;
using namespace qvw::test;

namespace {

// The workstation ID registered by most tests.
const QString kAB = QStringLiteral("AB");

// Pads the name with spaces to exactly 40 bytes, or cuts it to 40 when it is longer, which gives
// the width of the name field in a station record.
QByteArray name40(const char* name) { return QByteArray(name).leftJustified(40, ' ', true); }

// The exact duplicate-ID warning, with the ID in two places and lines broken by carriage returns.
// Tests compare against it whole, so any change to the wording must also be made here.
QString duplicateWarning(const QString& id)
{
    return "It appears that workstation " + id + " is already an active user.  Please select from " +
           "the following three options:" + "\r\r" +
           "          Ignore - I have determined that no other users with the same workstation ID are " + "\r" +
           "                           in the system." + "\r" + "          Retry - Workstation " + id +
           " has recently logged out and I wish to give the system a " + "\r" +
           "                           minute to refresh itself." + "\r" +
           "          Cancel - There may be a problem with workstation ID assignments.  " +
           "Terminate\r                           Quorvel Remote for Windows at this station.  I will restart \r"
           "                           it after the problem has been successfully resolved.";
}

// Appended to the refresh error when another station still has the file open.
const QString kLikelyCause =
    "  The most likely cause is that another user is currently running Quorvel Remote.  Make sure all other users have "
    "closed the program then try this operation again.  If problems persist, contact NVX, Inc. for assistance.";

// Inserts the header and station records (data without the record number) into a new file.
void seedFile(const QString& dir, const QList<QByteArray>& data)
{
    QString error;
    // The ASSERT only ends this helper. A test calling it continues even if the file could not be
    // created.
    ASSERT_TRUE(tracking::createTrackingFile(dir, error)) << error.toStdString();
    // The records are inserted raw and the file is closed again, so the tracker under test opens
    // it fresh, as a separate run of the program would.
    tracking::openTrackingFile(dir);
    for (const QByteArray& d : data)
        InsertRecord(tracking::kSlot, d);
    tracking::closeTrackingFile();
}

// A header record is "!!" followed by the 8-character cycle and 40 blanks, which makes 50 bytes. A
// station record's data is also 50 bytes: a 2-character ID, a 40-byte name and an 8-character
// stamp.
QByteArray header(const char* cycle8) { return QByteArray("!!") + cycle8 + QByteArray(40, ' '); }

// Replaces the tracking file with bytes that are no record file at all, so opening it fails as if
// it were damaged.
void writeGarbage(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a record file");
}

} // namespace

// Each test gets a new program folder with a tracker bound to it and to the local record. The
// hooks count companion starts and log cursor changes, and a registered listener window collects
// the texts the tracker posts.
class TrackerTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        startDir = QDir::currentPath(); // the tracker makes the program folder current
        dir = env->mkdir(QStringLiteral("program"));
        // Settings reads and writes fall back to this test's folder; TearDown clears it again.
        setSettingsFallbackFolder(dir);
        tracker = std::make_unique<WorkstationTracker>(dir, record);
        tracker->setHooks({
            .startCompanion =
                [this] {
                    // A start that works, as StartCompanion records it.
                    ++starts;
                    // Contact is set to the current tick and the executing flag and last check are
                    // cleared, so the watchdog measures its timeouts from this start.
                    record.CompanionLastContactTick = qvw::clock().tickCount();
                    record.CompanionExecutingSeen = false;
                    record.CompanionLastCheckTick = 0;
                },
            .busyCursor = [this](bool on) { cursor << (on ? QStringLiteral("wait") : QStringLiteral("normal")); },
            .programEnding = [this] { return ending; },
        });
        listener = std::make_unique<RegisteredWindow>(QStringLiteral("TListener"), QStringLiteral("listener"));
        // Only entry-program messages carrying text are kept, along with their wParam. A test
        // reads the wParam to see which window handle was sent.
        QObject::connect(listener.get(), &RegisteredWindow::messageReceived, [this](const WindowMessage& m) {
            if (const auto text = tracking::messageText(m, tracking::entryRunningMessage())) {
                heard << *text;
                senders << m.wParam;
            }
        });
        // The tracker sends with this handle, so the listener receives the tracker's own messages.
        tracker->setWindowHandle(listener->handle());
    }

    void TearDown() override
    {
        // The file is closed before the folder is cleaned up and the current directory is
        // restored, so the next test does not find the file still held open.
        tracking::closeTrackingFile();
        listener.reset();
        setSettingsFallbackFolder(QString());
        QDir::setCurrent(startDir);
        QvwTest::TearDown();
    }

    // Lets posted messages arrive; the texts heard so far.
    QStringList hear(int atLeast)
    {
        // The wait gives up after 3 seconds, and one more round of events drains anything that
        // came late. The whole list is returned, so an extra message makes the caller's comparison
        // fail.
        waitUntil([&] { return heard.size() >= atLeast; }, 3000);
        QCoreApplication::processEvents();
        return heard;
    }

    void mainKeyWith(const QString& wsid)
    {
        // Creates the main settings key and stores a WSID in it. The refusal test can then check
        // that the old ID is written back over it.
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        edit.setString(mainSettingsKey(), QStringLiteral("WSID"), wsid);
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }

    static WindowMessage companionText(const QString& text, quint32 message = tracking::companionRunningMessage())
    {
        // The message number defaults to the companion's, and the text travels as the atom.
        WindowMessage m;
        m.message = message;
        m.atom = text;
        return m;
    }

    // Runs the 10-second timer for `seconds` with the companion saying "Here" (and, when
    // `executing`, "Executing" once) after each tick; the seconds after the start at
    // which the watchdog started it again.
    QList<int> watchdogRestarts(bool executing, int interval, int seconds)
    {
        // Contact is reset to now so the first tick is not already overdue. Each iteration
        // advances 10 seconds and checks the watchdog before the companion replies. Because of
        // that order, a restart is seen on the tick it happens.
        record.CompanionLastContactTick = fakeClock.tickCount();
        QList<int> restarts;
        for (int s = 10; s <= seconds; s += 10) {
            fakeClock.advance(10000);
            const int before = starts;
            tracker->SendPresence(interval);
            if (starts != before)
                restarts << s;
            tracker->ReceiveCompanionMessage(
                companionText(QString::fromLatin1(executing && s == 10 ? tracking::kExecuting : tracking::kHere)));
        }
        return restarts;
    }

    QString startDir;
    QString dir;
    CompanionStartRecord record;
    std::unique_ptr<WorkstationTracker> tracker;
    std::unique_ptr<RegisteredWindow> listener;
    int starts = 0;
    QStringList cursor;
    bool ending = false;
    QStringList heard;
    QList<quint64> senders;
};

// ---- registering ------------------------------------------------------------------

TEST_F(TrackerTest, FirstStationCreatesTheFileWithHeaderAndItsRecordStampedOne)
{
    // The first station creates the file, is registered without any prompt and starts its
    // companion once.
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("John Smith")), WorkstationTracker::Registration::Registered);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(tracking::trackingFileOpen()) << "kept open for the first activation";
    tracker->CloseTrackingFile();

    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_EQ(s.cycle, 1);
    ASSERT_TRUE(s.has(kAB));
    // The first 4 bytes, the record number, are skipped. The stamp "       1" is the new header's
    // cycle 1, right-justified in 8 characters.
    EXPECT_EQ(s.records.at(kAB).mid(4), stationBytes("AB", name40("John Smith"), "       1"));
}

TEST_F(TrackerTest, AnExistingFileWithoutHeaderGetsOne)
{
    // A file holding only station CD, with no header, gets a header with cycle 1. CD's own stamp
    // of 9 is left untouched.
    seedFile(dir, {stationBytes("CD", name40("Ann"), "       9")});
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::Registered);
    tracker->CloseTrackingFile();
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_EQ(s.cycle, 1);
    EXPECT_EQ(s.stamp(kAB), 1);
    EXPECT_EQ(s.stamp(QStringLiteral("CD")), 9);
}

TEST_F(TrackerTest, AListedIdWarnsAndIgnoreTakesTheEntryOver)
{
    // The header's cycle is 5 and AB is listed with stamp 3. Answering Ignore overwrites AB's name
    // and gives it the header's stamp.
    seedFile(dir, {header("       5"), stationBytes("AB", name40("Old Name"), "       3")});
    prompts.answer(BtnIgnore);
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("New Name")), WorkstationTracker::Registration::Registered);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().buttons, MsgButtons(BtnIgnore | BtnRetry | BtnCancel));
    EXPECT_EQ(prompts.last().text, duplicateWarning(kAB));
    EXPECT_EQ(starts, 1);
    tracker->CloseTrackingFile();
    // Stamped with the header's 8 characters, taken as they are.
    EXPECT_EQ(readTracking(dir).records.at(kAB).mid(4), stationBytes("AB", name40("New Name"), "       5"));
}

TEST_F(TrackerTest, RetryWaitsThirtySecondsWithTheHourglassAndLooksAgain)
{
    seedFile(dir, {header("       1"), stationBytes("AB", name40("Old"), "       1")});
    // The first answer is Retry and the second Ignore, so two warnings are shown. Between them the
    // fake clock must move at least 30,000 ticks, with the cursor switched to wait and back
    // exactly once.
    prompts.answerAll({BtnRetry, BtnIgnore});
    const std::uint32_t before = fakeClock.tickCount();
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("New")), WorkstationTracker::Registration::Registered);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_GE(ticksSince(before, fakeClock.tickCount()), 30000u);
    EXPECT_EQ(cursor, (QStringList{"wait", "normal"}));
}

TEST_F(TrackerTest, RetryFindsTheStationGoneAfterTheWait)
{
    seedFile(dir, {header("       1"), stationBytes("AB", name40("Old"), "       1")});
    prompts.answer(BtnRetry);
    // While the hourglass shows, the other station's entry is cleared.
    tracker->setHooks({.startCompanion = [this] { ++starts; },
                       .busyCursor =
                           [](bool on) {
                               // The hook runs while the tracker still has the file open in this
                               // process, so it can delete AB's record through the same slot. The
                               // second look then finds nothing, and there is no second warning.
                               TDynCharArr r;
                               if (on && FindEqualRecord(tracking::kSlot, "AB", r))
                                   DeleteRecord(tracking::kSlot);
                           },
                       .programEnding = {}});
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("New")), WorkstationTracker::Registration::Registered);
    EXPECT_EQ(prompts.shown().size(), 1u);
    tracker->CloseTrackingFile();
    EXPECT_EQ(readTracking(dir).records.at(kAB).mid(4), stationBytes("AB", name40("New"), "       1"));
}

TEST_F(TrackerTest, CancelEndsWithoutListingOrStartingTheCompanion)
{
    seedFile(dir, {header("       1"), stationBytes("AB", name40("Old"), "       1")});
    prompts.answer(BtnCancel);
    // Cancel starts no companion, closes the file and leaves the other station's record as it was.
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("New")), WorkstationTracker::Registration::Cancelled);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(tracking::trackingFileOpen());
    EXPECT_EQ(readTracking(dir).records.at(kAB).mid(4), stationBytes("AB", name40("Old"), "       1"));
}

// A damaged file once turned the duplicate check off for every station without a word.
TEST_F(TrackerTest, ADamagedFileIsSaidOnceAndReplacedWhenTheUserAgrees)
{
    // A file that is no record file, or a record file of another layout, both count as damaged.
    // Declining leaves this run untracked, and agreeing replaces the file and registers the
    // station.
    struct Case {
        const char* name;
        bool recordFileOfOtherLayout; // else a file that is no record file
        MsgButton answer;
        WorkstationTracker::Registration registration;
    } const cases[] = {
        {"declined: no tracking this run", false, BtnNo, WorkstationTracker::Registration::NotTracked},
        {"replaced: the station is listed", false, BtnYes, WorkstationTracker::Registration::Registered},
        {"another layout, replaced", true, BtnYes, WorkstationTracker::Registration::Registered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        starts = 0;
        heard.clear();
        // Each case starts from a closed, removed file. A new tracker stands for a new run, so the
        // warning can be shown again in each case.
        tracking::closeTrackingFile();
        QFile::remove(dir + QStringLiteral("/WSUsers.Trk"));
        if (c.recordFileOfOtherLayout) {
            recman::FileDefinition other;
            other.recordLength = 20;
            // A file with 20-byte records and a 4-byte autoincrement key. It opens as a record
            // file, but not with the tracking layout.
            other.segments = {{.keyNumber = 0, .position = 1, .length = 4, .autoincrement = true}};
            ASSERT_EQ(recman::engine().create(QFile::encodeName(dir + QStringLiteral("/WSUsers.Trk")).toStdString(),
                                              other, true),
                      recman::Ok);
        } else {
            writeGarbage(dir + QStringLiteral("/WSUsers.Trk"));
        }
        tracker = std::make_unique<WorkstationTracker>(dir, record); // a new run of the program
        tracker->setHooks({.startCompanion = [this] { ++starts; }, .busyCursor = {}, .programEnding = {}});
        tracker->setWindowHandle(listener->handle());
        prompts.answer(c.answer);

        EXPECT_EQ(tracker->RegisterWorkstation(kAB, QStringLiteral("John Smith")), c.registration);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
        EXPECT_EQ(prompts.last().buttons, kYesNo);
        EXPECT_TRUE(prompts.last().text.startsWith(
            "The file WSUSERS.TRK in your program folder, which lists the workstations running Quorvel Remote, is "
            "damaged and cannot be read:\r\r"))
            << prompts.last().text.toStdString();
        EXPECT_TRUE(prompts.last().text.endsWith(
            "\r\rUntil it is replaced, Quorvel Remote cannot warn you when two workstations use the same workstation "
            "ID.\r\rDo you want to replace it with a new, empty list now?"));
        tracker->CloseTrackingFile();

        // Declining leaves the bytes untouched. The later ID change is accepted with no second
        // prompt and still posts Halt.
        if (c.answer == BtnNo) {
            EXPECT_EQ(starts, 0);
            QFile f(dir + QStringLiteral("/WSUsers.Trk"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("not a record file")) << "left as it was";
            // Said once: the change of workstation ID later in the run goes on quietly.
            QString id = QStringLiteral("EF");
            EXPECT_EQ(tracker->CheckWorkstationIdChange(kAB, id), WorkstationTracker::IdChange::Accepted);
            EXPECT_EQ(hear(1), QStringList{"Halt"});
            EXPECT_EQ(prompts.shown().size(), 1u);
        } else {
            EXPECT_EQ(starts, 1);
            const TrackingSnapshot s = readTracking(dir);
            EXPECT_TRUE(s.exists);
            EXPECT_EQ(s.headers, 1);
            ASSERT_TRUE(s.has(kAB));
            // The replaced file uses the normal layout: 4 bytes of record number plus 50 bytes of
            // data gives 54.
            EXPECT_EQ(s.records.at(kAB).size(), 54);
        }
    }
}

TEST_F(TrackerTest, ADamagedFileAnotherStationHasOpenIsOnlyReported)
{
    seedFile(dir, {header("       3")});
    // A child process opens the tracking file and prints "open" once it holds it. The garbage is
    // then written under it.
    auto other = std::make_unique<Peer>(QStringLiteral("holdTrackingFile"), QStringList{dir});
    ASSERT_EQ(other->readLine(), QStringLiteral("open"));
    writeGarbage(dir + QStringLiteral("/WSUsers.Trk")); // damaged under the running station

    // While another process holds the file, the tracker only reports the damage with an OK button.
    // It does not replace the file and does not register the station.
    EXPECT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::NotTracked);
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().buttons, kOk);
    EXPECT_TRUE(prompts.last().text.endsWith(
        "\r\rIt cannot be replaced while another workstation has it open.  Have all users exit Quorvel Remote, then "
        "start it again."))
        << prompts.last().text.toStdString();
    QFile f(dir + QStringLiteral("/WSUsers.Trk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a record file")) << "not replaced under the other station";
    EXPECT_EQ(other->quit(), 0);
}

// ---- presence and watchdog ----------------------------------------------------------

TEST_F(TrackerTest, NothingIsSentBeforeTheCompanionWasStarted)
{
    // With the record still default, ten minutes of silence neither posts "Here" nor starts the
    // companion.
    fakeClock.advance(600000);
    tracker->SendPresence(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(TrackerTest, EachTickPostsHereWithTheWindowHandle)
{
    // A set contact tick marks the companion as started, so one tick posts "Here". The tick
    // carries the listener's handle in wParam.
    record.CompanionLastContactTick = fakeClock.tickCount();
    tracker->SendPresence(10000);
    EXPECT_EQ(hear(1), QStringList{"Here"});
    EXPECT_EQ(senders.value(0), listener->handle());
}

TEST_F(TrackerTest, ASilentCompanionIsStartedAgainAfterTwoMinutes)
{
    record.CompanionLastContactTick = fakeClock.tickCount();
    record.CompanionExecutingSeen = true;
    // The silence limit is checked at its edge. Exactly 120,000 ms since contact does not restart
    // the companion; one tick more does. The executing flag is already seen, so only the silence
    // rule applies, and that restart is not counted as a launch check.
    fakeClock.advance(120000);
    tracker->SendPresence(10000);
    EXPECT_EQ(starts, 0);
    fakeClock.advance(1);
    tracker->SendPresence(10000);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(record.NumLaunchChecks, 0);
}

TEST_F(TrackerTest, WithoutExecutingTheCompanionIsStartedAgainWithin90To180Seconds)
{
    // The companion answers "Here" but never "Executing". It must be restarted between 90 and 180
    // seconds, and every restart adds one launch check.
    const QList<int> restarts = watchdogRestarts(false, 10000, 200);
    ASSERT_FALSE(restarts.isEmpty());
    EXPECT_GE(restarts.first(), 90);
    EXPECT_LE(restarts.first(), 180);
    EXPECT_EQ(record.NumLaunchChecks, restarts.size());
}

// A first start that failed once left the record at "never started": the watchdog
// never looked again and the station ran without its companion.
TEST_F(TrackerTest, AFirstStartThatFailedIsTriedAgainByTheWatchdog)
{
    int attempts = 0;
    tracker->setHooks({.startCompanion =
                           [&] {
                               ++attempts;
                               // The real start finds no companion in the folder and shows its
                               // error. It must leave the record so that the watchdog tries again.
                               StartCompanion({dir, kAB, QString()}, record); // no companion in the folder
                           },
                       .busyCursor = {},
                       .programEnding = {}});
    ASSERT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::Registered);
    tracker->CloseTrackingFile();
    ASSERT_EQ(attempts, 1);
    int seconds = 0;
    // Ticks 10 seconds at a time, up to 300 seconds, until a second attempt happens. Each attempt
    // shows one error box, so two are expected.
    while (attempts == 1 && seconds < 300) {
        seconds += 10;
        fakeClock.advance(10000);
        tracker->SendPresence(10000);
    }
    EXPECT_EQ(attempts, 2);
    EXPECT_GE(seconds, 90);
    EXPECT_LE(seconds, 130) << "within the watchdog's two minutes";
    EXPECT_EQ(prompts.texts().count(QStringLiteral("Cannot access QVWREM2.  \r\rPlease call NVX, Inc. for assistance.")), 2);
}

TEST_F(TrackerTest, ExecutingOrTheStartupPhaseMeansNoRestart)
{
    // One "Executing" reply prevents any restart over 400 seconds. With the startup timer
    // interval, no restart is expected either, and no launch check is counted in either run.
    EXPECT_TRUE(watchdogRestarts(true, 10000, 400).isEmpty());
    EXPECT_TRUE(watchdogRestarts(false,
                                 WorkstationTracker::kStartupTimerInterval, 400)
                    .isEmpty());
    EXPECT_EQ(record.NumLaunchChecks, 0);
}

TEST_F(TrackerTest, CompanionMessagesKeepContactAndOnlyThose)
{
    struct Case {
        const char* name;
        WindowMessage message;
        bool ending;
        bool contact;
        bool executing;
    };
    WindowMessage noAtom;
    noAtom.message = tracking::companionRunningMessage();
    const Case cases[] = {
        {"Executing", companionText("Executing"), false, true, true},
        {"Executing padded", companionText("  Executing   "), false, true, true},
        {"Here", companionText("Here"), false, true, false},
        {"an entry program's text", companionText("Executing", tracking::entryRunningMessage()), false, false, false},
        {"no atom", noAtom, false, false, false},
        {"while the program ends", companionText("Executing"), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is reset and the clock moved on 1 second, so contact can be told by comparing
        // with the current tick. Contact counts only when the message is the companion's, carries
        // text and arrives while the program is not ending. Padding around "Executing" is allowed.
        record = CompanionStartRecord{};
        ending = c.ending;
        fakeClock.advance(1000);
        tracker->ReceiveCompanionMessage(c.message);
        EXPECT_EQ(record.CompanionLastContactTick == fakeClock.tickCount(), c.contact);
        EXPECT_EQ(record.CompanionExecutingSeen, c.executing);
    }
}

// ---- leaving --------------------------------------------------------------------------

TEST_F(TrackerTest, TheLastStationDeletesTheFileAndSaysGone)
{
    ASSERT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::Registered);
    tracker->CloseTrackingFile();
    const std::uint32_t before = fakeClock.tickCount();
    // The last station's FinishUnregistration waits at least 3 seconds, deletes the file and posts
    // the text it returns.
    tracker->UnregisterWorkstation(kAB);
    EXPECT_TRUE(tracker->lastStation());
    EXPECT_EQ(tracker->FinishUnregistration(kAB), QStringLiteral("Gone AB"));
    EXPECT_GE(ticksSince(before, fakeClock.tickCount()), 3000u);
    EXPECT_FALSE(tracking::trackingFileExists(dir));
    EXPECT_EQ(hear(1), QStringList{"Gone AB"});
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(TrackerTest, LeavingWhileOthersRunLeavesThemListed)
{
    seedFile(dir, {header("       4"), stationBytes("CD", name40("Ann"), "       4")});
    ASSERT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::Registered);
    // Because CD is still listed, this is not the last station. Only AB's record is removed, and
    // the header and CD stay.
    tracker->UnregisterWorkstation(kAB); // still open from the start: used as it is
    EXPECT_FALSE(tracker->lastStation());
    EXPECT_EQ(tracker->FinishUnregistration(kAB), QStringLiteral("Gone - cleanup needed AB"));
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_FALSE(s.has(kAB));
    EXPECT_TRUE(s.has(QStringLiteral("CD")));
    EXPECT_EQ(hear(1), QStringList{"Gone - cleanup needed AB"});
}

TEST_F(TrackerTest, AFileStillHeldByTheCompanionIsLeftForItToClear)
{
    ASSERT_EQ(tracker->RegisterWorkstation(kAB, QString()), WorkstationTracker::Registration::Registered);
    tracker->CloseTrackingFile();
    // Even when this is the last station, a file held by another process is not deleted. All its
    // records, the header included, are removed, and the file stays for its holder to clear.
    Peer companion(QStringLiteral("holdTrackingFile"), {dir});
    ASSERT_EQ(companion.readLine(), QStringLiteral("open"));
    tracker->UnregisterWorkstation(kAB);
    EXPECT_TRUE(tracker->lastStation());
    EXPECT_EQ(tracker->FinishUnregistration(kAB), QStringLiteral("Gone - cleanup needed AB"));
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.headers, 0);
    EXPECT_TRUE(s.records.empty());
}

TEST_F(TrackerTest, AMissingFileAtExitShowsTheRemovalError)
{
    // Without a registration there is no file. Leaving shows the removal error but still returns
    // the cleanup-needed text.
    tracker->UnregisterWorkstation(kAB);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    const QString text = prompts.last().text;
    EXPECT_TRUE(text.startsWith("Unable to remove AB from list of active users:\r\rThe file ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\rIf this problem persists, you may attempt to remove this user manually by having all "
                              "users exit Quorvel Remote and deleting the file WSUSERS.TRK in your program folder."))
        << text.toStdString();
    EXPECT_FALSE(tracker->lastStation());
    EXPECT_EQ(tracker->FinishUnregistration(kAB), QStringLiteral("Gone - cleanup needed AB"));
}

// ---- changing the workstation ID ------------------------------------------------------

TEST_F(TrackerTest, ChangingToAnIdInActiveUseIsRefusedAndTheOldIdStored)
{
    // The stored WSID is CD and CD is in active use, so the change is refused. The ID is put back
    // to AB, both in the argument and in the settings. The file is closed with both entries kept,
    // and no Halt is posted.
    mainKeyWith(QStringLiteral("CD"));
    seedFile(dir, {header("       2"), stationBytes("AB", name40("Me"), "       2"),
                   stationBytes("CD", name40("Ann"), "       2")});
    QString id = QStringLiteral("CD");
    EXPECT_EQ(tracker->CheckWorkstationIdChange(kAB, id), WorkstationTracker::IdChange::Refused);
    EXPECT_EQ(id, kAB);
    EXPECT_EQ(ReadSetting(QStringLiteral("WSID")), kAB);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Workstation ID CD appears to be in active use.  You may not make the "
                                                  "indicated change of Workstation IDs at this time.\r\rPlease contact "
                                                  "NVX, Inc. if further assistance is needed."));
    EXPECT_FALSE(tracking::trackingFileOpen());
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_TRUE(s.has(kAB));
    EXPECT_TRUE(s.has(QStringLiteral("CD")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.isEmpty()) << "no Halt: the companion keeps running under the old ID";
}

TEST_F(TrackerTest, ARefusalThatCannotStoreTheOldIdEndsTheProgram)
{
    seedFile(dir, {header("       2"), stationBytes("CD", name40("Ann"), "       2")});
    // Here the main settings key is never created, and the test expects storing the old ID to
    // fail. The refusal then ends the program, with the registry warning shown after the refusal.
    QString id = QStringLiteral("CD");
    EXPECT_EQ(tracker->CheckWorkstationIdChange(kAB, id), WorkstationTracker::IdChange::Terminate);
    EXPECT_EQ(id, kAB);
    ASSERT_GE(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("WARNING                   WARNING                     WARNING\r\rYour Windows Registry could "
                             "not be updated in order to make a change required for Quorvel Remote to continue to "
                             "function properly.  The application will be terminated until this problem can be resolved. "
                             "\r\rPlease call NVX, Inc. for assistance."));
}

TEST_F(TrackerTest, ChangingToAFreeIdDropsTheOldEntryAndHaltsTheCompanion)
{
    seedFile(dir, {header("       2"), stationBytes("AB", name40("Me"), "       2"),
                   stationBytes("CD", name40("Ann"), "       2")});
    QString id = QStringLiteral("EF");
    // A free ID is accepted without any prompt. AB's record is removed, CD's is kept, and Halt is
    // posted.
    EXPECT_EQ(tracker->CheckWorkstationIdChange(kAB, id), WorkstationTracker::IdChange::Accepted);
    EXPECT_EQ(id, QStringLiteral("EF"));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(hear(1), QStringList{"Halt"});
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_FALSE(s.has(kAB));
    EXPECT_TRUE(s.has(QStringLiteral("CD")));
}

TEST_F(TrackerTest, WithoutAUsableFileTheChangeIsAccepted)
{
    struct Case {
        const char* name;
        bool garbage;
    } const cases[] = {{"no file: one is made", false}, {"a damaged file", true}};
    // Both with no file and with a damaged one, the change is accepted and Halt is posted.
    // Afterwards a tracking file exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir + QStringLiteral("/WSUsers.Trk"));
        heard.clear();
        if (c.garbage)
            writeGarbage(dir + QStringLiteral("/WSUsers.Trk"));
        QString id = QStringLiteral("EF");
        EXPECT_EQ(tracker->CheckWorkstationIdChange(kAB, id), WorkstationTracker::IdChange::Accepted);
        EXPECT_EQ(hear(1), QStringList{"Halt"});
        EXPECT_TRUE(tracking::trackingFileExists(dir));
    }
}

// ---- "&Refresh concurrent users" -------------------------------------------------------

TEST_F(TrackerTest, RefreshingWithoutAFileMakesOne)
{
    // With no file present, refreshing creates one and reports success behind the wait cursor.
    tracker->Refreshconcurrentusers1Click();
    EXPECT_TRUE(tracking::trackingFileExists(dir));
    EXPECT_EQ(prompts.texts(), QStringList{"Concurrent users have been successfully refreshed."});
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(cursor, (QStringList{"wait", "normal"}));
}

TEST_F(TrackerTest, RefreshingHaltsTheCompanionsAndDeletesTheFile)
{
    seedFile(dir, {header("       2"), stationBytes("AB", name40("Me"), "       2")});
    const std::uint32_t before = fakeClock.tickCount();
    // When no other process holds the file, refreshing posts Halt, waits at least 3 seconds and
    // deletes the file.
    tracker->Refreshconcurrentusers1Click();
    EXPECT_EQ(hear(1), QStringList{"Halt"});
    EXPECT_GE(ticksSince(before, fakeClock.tickCount()), 3000u);
    EXPECT_FALSE(tracking::trackingFileExists(dir));
    EXPECT_EQ(prompts.texts(), QStringList{"Concurrent users have been successfully refreshed."});
}

TEST_F(TrackerTest, RefreshingWhileAnotherStationRunsKeepsTheFile)
{
    seedFile(dir, {header("       2"), stationBytes("CD", name40("Ann"), "       2")});
    Peer other(QStringLiteral("holdTrackingFile"), {dir});
    ASSERT_EQ(other.readLine(), QStringLiteral("open"));
    // Another process holds the file, so the refresh shows the error and the listed station is
    // kept.
    tracker->Refreshconcurrentusers1Click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, "Unable to refresh concurrent user tracking." + kLikelyCause);
    EXPECT_TRUE(readTracking(dir).has(QStringLiteral("CD")));
}

// ---- real stations ------------------------------------------------------------------

// An entry program for the end-to-end test: registers its station, starts the real
// companion beside it, closes the file as the first activation does, sends "Here" on a
// short timer and, told "quit", leaves as the main window's destruction does.
QVW_TEST_CHILD(entryStation)
{
    // The arguments are the folder, the workstation ID and the name, in that order.
    const QString dir = args.value(0);
    const QString id = args.value(1);
    const QString name = args.value(2);
    RegisteredWindow app(QStringLiteral("TApplication"), QStringLiteral("Quorvel Remote"));
    RegisteredWindow mainWindow(QStringLiteral("TForm1"),
                                QString(27, QLatin1Char(' ')) + QStringLiteral("Quorvel Remote Transaction Entry and Maintenance"),
                                &app);
    // Built without a record argument, so the "executing?" answer below reads
    // companionStartRecord().
    WorkstationTracker tracker(dir);
    tracker.setWindowHandle(mainWindow.handle());
    tracker.setHooks({.startCompanion = [&] { StartCompanion({dir, id, name}); }, .busyCursor = {}, .programEnding = {}});
    // The companion's messages reach the main window and are passed to the tracker, which is how
    // the executing flag gets set.
    QObject::connect(&mainWindow, &RegisteredWindow::messageReceived,
                     [&](const WindowMessage& m) { tracker.ReceiveCompanionMessage(m); });
    const bool registered = tracker.RegisterWorkstation(id, name) == WorkstationTracker::Registration::Registered;
    tracker.CloseTrackingFile();
    tell(registered ? QStringLiteral("registered") : QStringLiteral("not registered"));

    QTimer timer;
    // Presence is sent every 200 ms, and the same interval is passed to the watchdog check.
    QObject::connect(&timer, &QTimer::timeout, [&] { tracker.SendPresence(200); });
    timer.start(200);
    serveCommands([](const QString& line) {
        if (line == QLatin1String("executing?"))
            tell(companionStartRecord().CompanionExecutingSeen ? QStringLiteral("yes") : QStringLiteral("no"));
    });
    timer.stop();
    tracker.UnregisterWorkstation(id);
    FakeClock quick; // the exit's waits need not pass in real time here
    setClock(&quick);
    const QString gone = tracker.FinishUnregistration(id);
    // Restores the clock, so only the exit waits use the fake one.
    setClock(nullptr);
    tell(gone);
    return 0;
}

TEST_F(TrackerTest, RealStationsWithTheirCompanionsShareTheFile)
{
    ASSERT_FALSE(installCompanion(dir).isEmpty());
    const QString machine1 = env->mkdir(QStringLiteral("machine1"));
    // The companion tick and the console prompts are set only while the child starts, so the child
    // inherits them; the saved tick is then put back.
    const QByteArray savedTick = qgetenv("QVW_COMPANION_TICK_MS");
    qputenv("QVW_COMPANION_TICK_MS", "100");
    qputenv("QVW_CONSOLE_PROMPTS", "1"); // a box of the companion must not wait on the screen
    std::unique_ptr<Peer> first;
    {
        // The peer starts inside this scope, so the entry station runs as if on machine1.
        OnMachine m(machine1);
        first = std::make_unique<Peer>(QStringLiteral("entryStation"), QStringList{dir, kAB, QStringLiteral("John Smith")});
    }
    qputenv("QVW_COMPANION_TICK_MS", savedTick);
    qunsetenv("QVW_CONSOLE_PROMPTS");
    ASSERT_EQ(first->readLine(), QStringLiteral("registered"));

    // The companion announces itself to its entry program and, the only one running,
    // takes the cycle over as gatekeeper.
    EXPECT_TRUE(waitUntil(
        [&] {
            first->command(QStringLiteral("executing?"));
            return first->readLine() == QLatin1String("yes");
        },
        10000));
    // The cycle reaching 2 shows that the companion has advanced the header.
    EXPECT_TRUE(waitUntil([&] { return readTracking(dir).cycle.value_or(0) >= 2; }, 10000));
    EXPECT_TRUE(readTracking(dir).has(kAB));

    // A second station under the same ID, on another machine, is warned off.
    prompts.answer(BtnCancel);
    // A tracker in the test process, with no hooks or handle, tries to register the ID that is
    // already listed. Cancelling the single duplicate warning must leave it unregistered.
    WorkstationTracker second(dir);
    EXPECT_EQ(second.RegisterWorkstation(kAB, QStringLiteral("Someone Else")), WorkstationTracker::Registration::Cancelled);
    EXPECT_EQ(prompts.texts(), QStringList{duplicateWarning(kAB)});

    // The first station leaves; its companion still has the file open, so it is told to
    // clean up, and does, deleting the file as the last one out.
    first->command(QStringLiteral("quit"));
    EXPECT_EQ(first->readLine(), QStringLiteral("Gone - cleanup needed AB"));
    // Waits up to 15 seconds for the companion to delete the file.
    EXPECT_TRUE(waitUntil([&] { return !tracking::trackingFileExists(dir); }, 15000));
}
