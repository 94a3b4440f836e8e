// Finding another program's windows by class and exact caption, asking it to restore or
// bring them to the front, and forgetting the windows of a program that was killed.
#include "platform/WindowRegistry.h"
#include "PeerProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qvw;
using qvw::test::Peer;
using qvw::test::tell;
using qvw::test::waitUntil;

namespace {

const QString kTitle = QStringLiteral("Quorvel Remote");
// The main caption starts with 27 blanks. Matching is exact, so these blanks both identify the
// window and keep it out of a prefix search on kTitle.
const QString kMainCaption = QString(27, QLatin1Char(' ')) + QStringLiteral("Quorvel Remote Transaction Entry and Maintenance");

// Lists the files in the message bus folder. QDir::System is included so socket files are listed
// too; the killed-program test counts them beside the window entries.
QStringList busFiles() { return QDir(MessageBus::busDir()).entryList(QDir::Files | QDir::System); }

class WindowRegistryTest : public test::QvwTest {};

} // namespace

// A running entry program: its application window (minimised) owns the main window.
// Prints "ready", then "<request> <class>" for each request that reaches a window;
// "caption <text>" re-captions the main window.
QVW_TEST_CHILD(win_program)
{
    // The main window is made with &app as its owner, which is what hasOwner() and ownerId report
    // to other processes.
    RegisteredWindow app(QStringLiteral("TApplication"), kTitle);
    RegisteredWindow main(QStringLiteral("TForm1"), kMainCaption, &app);
    if (!app.isOpen() || !main.isOpen() || !app.setMinimized(true))
        return 2;
    // Each window writes the requests it receives to stdout with its class name, so the test can
    // tell which window a request reached.
    for (RegisteredWindow* w : {&app, &main}) {
        const QString cls = w->info().className;
        QObject::connect(w, &RegisteredWindow::restoreRequested, [cls] { tell(QStringLiteral("restore ") + cls); });
        QObject::connect(w, &RegisteredWindow::bringToFrontRequested, [cls] { tell(QStringLiteral("front ") + cls); });
    }
    tell(QStringLiteral("ready"));
    // Keeps the child alive and reads commands from the test. The caption command lets the test
    // change a registered caption from outside the child.
    test::serveCommands([&](const QString& c) {
        if (c.startsWith(QLatin1String("caption ")))
            tell(main.setCaption(c.mid(8)) ? QStringLiteral("captioned") : QStringLiteral("failed"));
    });
    return 0;
}

TEST_F(WindowRegistryTest, TheRunningCopyIsFoundByClassAndExactCaptionOnly)
{
    Peer program(QStringLiteral("win_program"));
    ASSERT_EQ(program.readLine(), QStringLiteral("ready"));

    // The lookup runs in the test process, so the window can only be found through the entry the
    // child registered.
    const auto main = WindowRegistry::findWindow(QStringLiteral("TForm1"), kMainCaption);
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->pid, program.pid());
    ASSERT_TRUE(main->hasOwner());
    const auto owner = WindowRegistry::window(main->ownerId);
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->className, QStringLiteral("TApplication"));
    EXPECT_EQ(owner->caption, kTitle);
    EXPECT_TRUE(owner->minimized);
    EXPECT_FALSE(owner->hasOwner());
    EXPECT_NE(owner->handle(), 0u);

    // Each row differs from the real window in exactly one thing, so each miss checks one part of
    // the exact match: the number of leading blanks, a trailing blank, letter case, or class.
    struct Row {
        const char* name;
        QString className, caption;
    } misses[] = {
        {"one blank fewer", QStringLiteral("TForm1"), kMainCaption.mid(1)},
        {"one blank more", QStringLiteral("TForm1"), QLatin1Char(' ') + kMainCaption},
        {"trailing blank", QStringLiteral("TForm1"), kMainCaption + QLatin1Char(' ')},
        {"other case", QStringLiteral("TForm1"), kMainCaption.toUpper()},
        {"no blanks", QStringLiteral("TForm1"), kMainCaption.trimmed()},
        {"other class", QStringLiteral("TForm2"), kMainCaption},
        {"companion caption", QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List")},
    };
    for (const auto& r : misses)
        EXPECT_FALSE(WindowRegistry::findWindow(r.className, r.caption).has_value()) << r.name;

    // The companion's look for its entry program: a caption that begins with the title,
    // which the main window's leading blanks keep out.
    const auto app = WindowRegistry::findWindowCaptionStartsWith(kTitle);
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->id, owner->id);

    // Once the child renames its window, the old caption no longer finds it and the new one does,
    // so lookups follow the current registered caption.
    program.command(QStringLiteral("caption Quorvel Task List"));
    ASSERT_EQ(program.readLine(), QStringLiteral("captioned"));
    EXPECT_FALSE(WindowRegistry::findWindow(QStringLiteral("TForm1"), kMainCaption).has_value());
    EXPECT_TRUE(WindowRegistry::findWindow(QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List")).has_value());
    EXPECT_EQ(program.quit(), 0);
    // After a normal quit, every entry and socket of the program is gone.
    EXPECT_TRUE(busFiles().isEmpty()) << busFiles().join(QLatin1Char(',')).toStdString(); // all withdrawn
}

TEST_F(WindowRegistryTest, RestoreAndBringToFrontReachTheOwningProgram)
{
    Peer program(QStringLiteral("win_program"));
    ASSERT_EQ(program.readLine(), QStringLiteral("ready"));
    const auto main = WindowRegistry::findWindow(QStringLiteral("TForm1"), kMainCaption);
    ASSERT_TRUE(main.has_value());
    const auto owner = WindowRegistry::window(main->ownerId);
    ASSERT_TRUE(owner.has_value());

    QString error;
    // Each request is delivered to the owning process. The child prints the request with the class
    // of the window that received it, which is how the test knows which window got it.
    EXPECT_TRUE(WindowRegistry::restore(*owner, &error)) << error.toStdString();
    EXPECT_EQ(program.readLine(), QStringLiteral("restore TApplication"));
    EXPECT_TRUE(WindowRegistry::bringToFront(*main, &error)) << error.toStdString();
    EXPECT_EQ(program.readLine(), QStringLiteral("front TForm1"));
    EXPECT_EQ(program.quit(), 0);

    // Gone now: asking fails and says so.
    EXPECT_FALSE(WindowRegistry::restore(*owner, &error));
    // The program has quit, so the request fails and fills `error` with a reason.
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(WindowRegistryTest, AKilledProgramsWindowsAreIgnoredAndRemoved)
{
    Peer program(QStringLiteral("win_program"));
    ASSERT_EQ(program.readLine(), QStringLiteral("ready"));
    ASSERT_TRUE(WindowRegistry::findWindow(QStringLiteral("TForm1"), kMainCaption).has_value());
    // killHard gives the child no chance to withdraw, so its two window entries and two sockets
    // stay behind.
    program.killHard();
    ASSERT_EQ(busFiles().size(), 4); // two entries and two sockets left behind

    // A lookup that meets a dead program's entries skips them and deletes them. The folder is
    // empty afterwards without any explicit cleanup.
    EXPECT_FALSE(WindowRegistry::findWindow(QStringLiteral("TForm1"), kMainCaption).has_value());
    EXPECT_FALSE(WindowRegistry::findWindowCaptionStartsWith(kTitle).has_value());
    EXPECT_TRUE(busFiles().isEmpty()) << busFiles().join(QLatin1Char(',')).toStdString();
}

TEST_F(WindowRegistryTest, OwnWindowsFollowCaptionAndStateAndLeaveWithTheObject)
{
    auto app = std::make_unique<RegisteredWindow>(QStringLiteral("TApplication"), QStringLiteral("Quorvel Task List"));
    ASSERT_TRUE(app->isOpen()) << app->errorString().toStdString();
    RegisteredWindow form(QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List"), app.get());
    ASSERT_TRUE(form.isOpen());
    // Only this process's two windows are listed; the app entry and the owned form each count.
    EXPECT_EQ(WindowRegistry::topLevelWindows().size(), 2);

    // A damaged entry beside a live endpoint is passed over, not trusted.
    MessageEndpoint stray;
    // The broken entry carries the id of a live endpoint, so it cannot be dropped for lacking a
    // live owner. It has to be skipped because its JSON is cut short.
    QFile junk(MessageBus::busDir() + QLatin1Char('/') + stray.id() + QStringLiteral(".win"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{\"class\": 5");
    junk.close();
    EXPECT_EQ(WindowRegistry::topLevelWindows().size(), 2);

    // The trailing blank is part of the caption, so the caption without it no longer matches.
    EXPECT_TRUE(form.setCaption(QStringLiteral("Quorvel Task List ")));
    EXPECT_FALSE(WindowRegistry::findWindow(QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List")).has_value());
    const auto found = WindowRegistry::findWindow(QStringLiteral("TForm1"), QStringLiteral("Quorvel Task List "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, ::getpid());
    EXPECT_EQ(found->ownerId, app->id());
    EXPECT_TRUE(app->setMinimized(true));
    EXPECT_TRUE(WindowRegistry::window(app->id())->minimized);

    // A request to a window of this very program still comes through the event loop.
    bool restored = false;
    QObject::connect(app.get(), &RegisteredWindow::restoreRequested, [&] { restored = true; });
    EXPECT_TRUE(WindowRegistry::restore(*WindowRegistry::window(app->id())));
    // restore() on a window of this process does not call the slot directly. `restored` stays
    // false until the event loop delivers the request.
    EXPECT_FALSE(restored);
    EXPECT_TRUE(waitUntil([&] { return restored; }));

    const QString appId = app->id();
    // Destroying the object withdraws its entry, so only the form is left listed.
    app.reset();
    EXPECT_FALSE(WindowRegistry::window(appId).has_value());
    EXPECT_EQ(WindowRegistry::topLevelWindows().size(), 1);
}
