// The program's start-up: one copy at a time (a running copy is activated, a copy still
// starting makes this one end silently, a caption one blank off is no running copy), the
// splash shown at least 8000 ms after that check, the windows created in their order,
// the first run that opens the settings dialog, the missing companion, and the start-up
// mutex released on every path.
#include "MainWindowFixture.h"
#include "../platform/PeerProcess.h"

#include "platform/NamedMutex.h"
#include "platform/WindowRegistry.h"
#include "shell/MainWindowRules.h"
#include "shell/Startup.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class StartupTest : public MainWindowFixture {
protected:
    // Every test starts Startup with the test's program folder and the given hooks. The wait for a
    // copy still starting is cut to 300 ms, so the test where another copy holds the mutex ends
    // quickly.
    StartupOptions options(MainWindowHooks hooks = {})
    {
        StartupOptions o;
        o.programDir = programDir;
        o.hooks = std::move(hooks);
        o.mutexWaitMs = 300;
        return o;
    }

    // The start-up mutex is free again.
    static bool mutexFree()
    {
        // The same name as Startup's mutex is used, and the wait is a zero-timeout attempt.
        // Acquired and Abandoned both mean no live process holds it, which is what every start-up
        // path is expected to leave behind.
        NamedMutex m(Startup::mutexName());
        const WaitResult r = m.wait(0);
        return r == WaitResult::Acquired || r == WaitResult::Abandoned;
    }
};

} // namespace

// A running entry program: an application window owning a "TForm1" window with the
// caption given ("exact" or "blank short"), minimised when asked ("minimised"), or a
// "TForm1" without an owner ("unowned"). Prints "ready", then the requests that reach it.
QVW_TEST_CHILD(running_copy)
{
    const QString exact = mainwindow::mainWindowCaption();
    // "blank short" drops only the first character of the exact caption with mid(1). The rows
    // below expect such a caption not to count as a running copy.
    const QString caption = args.contains(QStringLiteral("blank short")) ? exact.mid(1) : exact;
    RegisteredWindow app(QStringLiteral("TApplication"), QStringLiteral("Quorvel Remote"));
    const bool unowned = args.contains(QStringLiteral("unowned"));
    // The main window is owned by the application window unless "unowned" is given. The check then
    // finds a TForm1 with the right caption but no owner, which the rows below expect to be
    // ignored.
    RegisteredWindow main(QStringLiteral("TForm1"), caption, unowned ? nullptr : &app);
    if (!app.isOpen() || !main.isOpen())
        return 2;
    if (args.contains(QStringLiteral("minimised")))
        app.setMinimized(true);
    // Each request from the copy under test becomes a line that the parent reads with readLine.
    // The row's expected request is then compared with what actually arrived.
    QObject::connect(&app, &RegisteredWindow::restoreRequested, [] { tell(QStringLiteral("restore")); });
    QObject::connect(&app, &RegisteredWindow::bringToFrontRequested, [] { tell(QStringLiteral("front")); });
    // "ready" is printed only after both windows are registered, so the parent never runs its
    // check before they can be found.
    tell(QStringLiteral("ready"));
    // The child then waits on commands and handles none until the parent's quit ends it with 0.
    serveCommands([](const QString&) {});
    return 0;
}

// Another copy in its start-up phase: holds the start-up mutex until told to quit.
QVW_TEST_CHILD(starting_copy)
{
    NamedMutex m(Startup::mutexName());
    // An infinite wait is used. Any result other than Acquired ends the child with 2 before
    // "holding", so the parent's readLine fails instead of the test going on with a free mutex.
    if (m.wait(NamedMutex::kInfinite) != WaitResult::Acquired)
        return 2;
    tell(QStringLiteral("holding"));
    serveCommands([](const QString&) {});
    return 0;
}

TEST_F(StartupTest, ARunningCopyIsBroughtToTheFrontOrRestoredAndThisOneEnds)
{
    // A null request means the check should find no running copy. This copy then goes on holding
    // the mutex, as the first copy would.
    struct Row {
        const char* name;
        QStringList childArgs;
        InstanceCheck check;
        const char* request; // what the running copy's application window is asked
    } rows[] = {
        {"running copy", {}, InstanceCheck::ActivatedRunningCopy, "front"},
        {"minimised running copy", {QStringLiteral("minimised")}, InstanceCheck::ActivatedRunningCopy, "restore"},
        {"caption one blank short", {QStringLiteral("blank short")}, InstanceCheck::FirstCopy, nullptr},
        {"main window without an owner", {QStringLiteral("unowned")}, InstanceCheck::FirstCopy, nullptr},
    };
    // Each row gets a fresh child and a fresh Startup. releaseMutex followed by mutexFree shows
    // that every outcome leaves the mutex free, including the activated case where holdsMutex is
    // already false.
    for (const auto& r : rows) {
        Peer copy(QStringLiteral("running_copy"), r.childArgs);
        ASSERT_EQ(copy.readLine(), QStringLiteral("ready")) << r.name;
        Startup startup(options());
        EXPECT_EQ(startup.checkSingleInstance(), r.check) << r.name;
        if (r.request) {
            EXPECT_EQ(copy.readLine(), QLatin1String(r.request)) << r.name;
            EXPECT_FALSE(startup.holdsMutex()) << r.name;
        } else {
            EXPECT_TRUE(startup.holdsMutex()) << r.name << ": this copy goes on";
        }
        startup.releaseMutex();
        EXPECT_TRUE(mutexFree()) << r.name;
        EXPECT_EQ(copy.quit(), 0) << r.name;
    }
}

TEST_F(StartupTest, ASecondCopyEndsSilentlyWithoutAWindow)
{
    Peer copy(QStringLiteral("running_copy"));
    ASSERT_EQ(copy.readLine(), QStringLiteral("ready"));
    Startup startup(options());
    // start() returns AnotherCopyActivated after only the instance check. No window or module is
    // created, and exec() then returns 0 at once.
    EXPECT_EQ(startup.start(), StartOutcome::AnotherCopyActivated);
    EXPECT_EQ(copy.readLine(), QStringLiteral("front"));
    EXPECT_EQ(startup.mainWindow(), nullptr);
    EXPECT_TRUE(startup.createdOrder().isEmpty());
    // No prompt may name the application title, since the second copy ends without a message of
    // its own.
    for (const QString& t : prompts.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("Quorvel Remote"))) << "ends without a message of its own";
    EXPECT_EQ(startup.exec(), 0);
    EXPECT_EQ(copy.quit(), 0);
}

TEST_F(StartupTest, ACopyStillStartingMakesThisOneEndSilentlyAfterTheWait)
{
    Peer other(QStringLiteral("starting_copy"));
    ASSERT_EQ(other.readLine(), QStringLiteral("holding"));
    Startup startup(options());
    // The other process keeps the mutex longer than the 300 ms wait, so start() gives up with
    // AnotherCopyStarting. It neither holds the mutex nor creates a main window.
    EXPECT_EQ(startup.start(), StartOutcome::AnotherCopyStarting);
    EXPECT_EQ(startup.mainWindow(), nullptr);
    EXPECT_FALSE(startup.holdsMutex());
    EXPECT_EQ(other.quit(), 0);
    // A copy that dies holding the mutex leaves it free at once.
    Peer dying(QStringLiteral("starting_copy"));
    ASSERT_EQ(dying.readLine(), QStringLiteral("holding"));
    // The child is killed without releasing the mutex. The next check must still report FirstCopy,
    // so an abandoned mutex counts as free.
    dying.killHard();
    Startup next(options());
    EXPECT_EQ(next.checkSingleInstance(), InstanceCheck::FirstCopy);
}

TEST_F(StartupTest, TheSplashStaysAtLeastEightSecondsAfterTheCheck)
{
    setUpWorkstation();
    // Each clock reading moves time on by 1 ms, so the splash wait ends without real waiting. The
    // 8000–8100 ms bounds leave room for the readings the wait itself takes.
    fakeClock.setAutoAdvance(1); // every look at the clock is a millisecond later
    Startup startup(options());
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    EXPECT_TRUE(startup.splashWasShown());
    EXPECT_GE(startup.splashHiddenTick() - startup.checkPassedTick(), 8000u);
    EXPECT_LT(startup.splashHiddenTick() - startup.checkPassedTick(), 8100u) << "and no longer than needed";
    EXPECT_GT(startup.splashShownTick(), startup.checkPassedTick());
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_TRUE(startup.mainWindow()->shownForUse());
    EXPECT_FALSE(startup.holdsMutex());
    EXPECT_TRUE(mutexFree());
    // No top-level widget of the splash class may still be visible once start() has returned
    // Running.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->inherits("qvw::TSplashForm") && w->isVisible());
    startup.mainWindow()->hide();
}

// The application title once went in as Qt's display name, which X11 captions then
// carried as " — Quorvel Remote" after every window's own caption.
TEST_F(StartupTest, TheApplicationTitleCaptionsBoxesButNoWindow)
{
    setUpWorkstation();
    // Each clock reading is 100 ms later, so the 8000 ms splash wait takes about 80 readings.
    fakeClock.setAutoAdvance(100);
    Startup startup(options());
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    EXPECT_EQ(applicationTitle(), QStringLiteral("Quorvel Remote"));
    // applicationDisplayName() falls back on applicationName() when no display name is set.
    // Equality here shows none was set, so window captions carry no added title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName()) << "no display name set";
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_EQ(startup.mainWindow()->windowTitle(), mainwindow::mainWindowCaption());
    startup.mainWindow()->hide();
}

TEST_F(StartupTest, WindowsAndDataModulesAreCreatedInTheirOrder)
{
    setUpWorkstation();
    fakeClock.setAutoAdvance(100);
    Startup startup(options());
    QStringList made;
    bool splashUpForRateInfo = false;
    // Creators are set for four names. Each checks that it receives the main window, records its
    // name and returns a plain QObject. The other names in the expected order are created by
    // Startup itself.
    for (const QString& name : {QStringLiteral("TRegStuffF"), QStringLiteral("TQVWMsgForm"), QStringLiteral("TCaBudgF"),
                                QStringLiteral("TRateInfoForm")})
        startup.setCreator(name, [&, name](TForm1& main) -> QObject* {
            EXPECT_EQ(&main, startup.mainWindow());
            // This records whether the splash had already been shown when the rate window's
            // creator ran.
            if (name == QLatin1String("TRateInfoForm"))
                splashUpForRateInfo = startup.splashWasShown();
            made << name;
            return new QObject;
        });
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    // The creators run in Startup's own order, not the order they were set. The main window comes
    // first, TDM sits between the message form and the budget form, and the batch data module
    // comes last.
    EXPECT_EQ(startup.createdOrder(),
              (QStringList{QStringLiteral("TForm1"), QStringLiteral("TRegStuffF"), QStringLiteral("TQVWMsgForm"),
                           QStringLiteral("TDM"), QStringLiteral("TCaBudgF"), QStringLiteral("TRateInfoForm"),
                           QStringLiteral("TQVWDataMod")}));
    EXPECT_TRUE(splashUpForRateInfo) << "the rate window and the batch module come after the splash is shown";
    // The main window's data module is the very object made under "TQVWDataMod".
    EXPECT_EQ(startup.mainWindow()->dataModule(), startup.object(QStringLiteral("TQVWDataMod")));
    // creationOrder() lists 16 names, while createdOrder() in this run holds only the seven above.
    EXPECT_EQ(Startup::creationOrder().size(), 16);
    startup.mainWindow()->hide();
}

TEST_F(StartupTest, AFirstRunOpensTheSettingsDialogAndARefusalEndsTheProgram)
{
    // No main key at all: the settings are incomplete (reason 1).
    QList<int> reasons;
    // setUpWorkstation is not called, so the main key is missing. The settings hook records each
    // reason it is given and returns false, as a refusal would.
    MainWindowHooks h;
    h.runSettingsDialog = [&reasons](int reason) {
        reasons << reason;
        return false;
    };
    fakeClock.setAutoAdvance(100);
    Startup startup(options(h));
    // The refusal ends start-up. The main window exists but was never shown for use, and the mutex
    // is free again.
    EXPECT_EQ(startup.start(), StartOutcome::Ended);
    EXPECT_EQ(reasons, QList<int>{1});
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_FALSE(startup.mainWindow()->shownForUse());
    EXPECT_TRUE(mutexFree());
    EXPECT_EQ(startup.exec(), 0) << "the message loop returns at once";
    startup.mainWindow()->hide();
}

TEST_F(StartupTest, AMissingCompanionEndsTheProgramBeforeTheMainWindowIsShown)
{
    setUpWorkstation();
    // The companion file is removed from the program folder before start-up.
    QFile::remove(programDir + QStringLiteral("/qvwrem2"));
    int settingsShown = 0;
    MainWindowHooks h;
    h.runSettingsDialog = [&settingsShown](int) {
        ++settingsShown;
        return true;
    };
    Startup startup(options(h));
    // Start-up ends with the missing-file message before the splash, the settings dialog or the
    // system date dialog is shown. The main window stays hidden and the mutex is released.
    EXPECT_EQ(startup.start(), StartOutcome::Ended);
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral(
        "A required file, QVWREM2.EXE, is missing from your Quorvel Remote program folder.  You may download this file "
        "from www.nvxinc.com.\r\rQuorvel Remote cannot run without it.")));
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_FALSE(startup.mainWindow()->isVisible());
    EXPECT_FALSE(startup.mainWindow()->shownForUse());
    EXPECT_FALSE(startup.splashWasShown());
    EXPECT_EQ(settingsShown, 0);
    EXPECT_EQ(dialogsShown, 0) << "no system date dialog";
    EXPECT_TRUE(mutexFree());
}

TEST_F(StartupTest, AFailingCreationIsReportedAfterTheMutexIsReleased)
{
    setUpWorkstation();
    Startup startup(options());
    bool mutexHeldWhenFailing = false;
    // The users window's creator throws Abort and records whether the mutex was still held when it
    // threw. start() must release the mutex before reporting, and the Abort's text must be the
    // last prompt shown.
    startup.setCreator(QStringLiteral("TUsersF"), [&](TForm1&) -> QObject* {
        mutexHeldWhenFailing = startup.holdsMutex();
        throw Abort(QStringLiteral("Unable to create the users window."));
    });
    EXPECT_EQ(startup.start(), StartOutcome::Ended);
    EXPECT_TRUE(mutexHeldWhenFailing);
    EXPECT_TRUE(mutexFree());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Unable to create the users window."));
}
