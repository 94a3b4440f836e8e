// The host location commands: "&Browse" through a scripted folder browser and "Enter
// manually" through the real dialog, both taking a folder only when it holds "trans".
#include "data/DataLocations.h"
#include "data/FolderBrowserSeam.h"
#include "data/HostLocation.h"
#include "data/ManHostU.h"
#include "../shell/SettingsFixture.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;

namespace {

class HostLocationTest : public test::SettingsFixture {
public:
    // Each test gets a 'host' folder holding an empty 'trans' file, so it passes the host-program
    // check, and a main window at (300, 200) against which the browser position is checked.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        mainKeyWith({});
        hostDir = env->mkdir(QStringLiteral("host"));
        // Opening for writing creates the empty 'trans' file; the QFile closes it when it leaves
        // scope.
        QFile f(hostDir + QStringLiteral("/trans"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        mainWindow.move(300, 200);
    }

    // The folder browser seam and the shell state outlive the fixture, so both are reset here;
    // otherwise a scripted browser or a stored HostDir would carry into later tests.
    void TearDown() override
    {
        resetFolderBrowser();
        shellState() = ShellState{};
        EXPECT_EQ(test::visibleWindows(), 0);
        SettingsFixture::TearDown();
    }

    // A browser that answers with `answer` and remembers what it was asked.
    void browserAnswers(std::optional<QString> answer)
    {
        FolderBrowser b;
        // The lambda keeps its own copy of the answer and appends each request to the fixture, so
        // a test can check the caption, start folder and position; a nullopt answer acts as a
        // cancel.
        b.chooseFolder = [this, answer](const FolderRequest& r) {
            requests.push_back(r);
            return answer;
        };
        setFolderBrowser(b);
    }

    QString hostDir;
    QWidget mainWindow;
    std::vector<FolderRequest> requests;
};

} // namespace

// With the stored folder existing, browsing starts there; passing true as the third argument
// produces the three diagnostic texts checked at the end.
TEST_F(HostLocationTest, BrowseStartsAtTheStoredFolderAndStoresTheChoice)
{
    const QString before = env->mkdir(QStringLiteral("oldhost"));
    ASSERT_TRUE(WriteSetting(QStringLiteral("HostDir"), before));
    browserAnswers(hostDir + QStringLiteral("/"));
    EXPECT_TRUE(SetHostLocation(HostLocationMethod::Browse, &mainWindow, true));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, QStringLiteral("Select the folder that contains the host program files:"));
    EXPECT_EQ(requests[0].startDir, before);
    // The browser is placed at the main window's position plus (56, 130), here (356, 330).
    EXPECT_EQ(requests[0].topLeft, mainWindow.pos() + QPoint(56, 130));
    EXPECT_EQ(stored(QStringLiteral("HostDir")), hostDir); // trailing separator removed
    EXPECT_EQ(shellState().HostDir, hostDir);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("About to read HostDir value from the registry."),
                                            QStringLiteral("value of HostDir is") + before,
                                            QStringLiteral("ListBox Directory set to ") + before}));
}

// The stored folder 'gone' was never created, so browsing falls back to the current directory;
// cancelling returns false and leaves the stored value as it was.
TEST_F(HostLocationTest, BrowseFromTheCurrentFolderAndCancel)
{
    ASSERT_TRUE(WriteSetting(QStringLiteral("HostDir"), env->file(QStringLiteral("gone"))));
    browserAnswers(std::nullopt);
    EXPECT_FALSE(SetHostLocation(HostLocationMethod::Browse, &mainWindow));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].startDir, QDir::currentPath());
    EXPECT_EQ(stored(QStringLiteral("HostDir")), env->file(QStringLiteral("gone")));
    EXPECT_TRUE(prompts.shown().empty()); // no diagnostics without "D"
}

// A chosen folder without 'trans' is refused with an error that begins with its path, and nothing
// is written, so the setting stays absent.
TEST_F(HostLocationTest, BrowseRefusesAFolderWithoutTheHostProgram)
{
    const QString other = env->mkdir(QStringLiteral("other"));
    browserAnswers(other);
    EXPECT_FALSE(SetHostLocation(HostLocationMethod::Browse, &mainWindow));
    EXPECT_EQ(stored(QStringLiteral("HostDir")), QStringLiteral("<absent>"));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(other + QStringLiteral(" does not contain the Quorvel ")));
}

// The manual path scripts the real dialog: the first run types the folder with a trailing '/',
// which is stored without it; the second presses Cancel, which returns false with no message.
TEST_F(HostLocationTest, EnterManually)
{
    test::whenShown<TManHostF>([this](TManHostF* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("folderEdit"))->setText(hostDir + QStringLiteral("/"));
        dlg->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    EXPECT_TRUE(SetHostLocation(HostLocationMethod::EnterManually, &mainWindow));
    EXPECT_EQ(stored(QStringLiteral("HostDir")), hostDir);

    test::whenShown<TManHostF>([](TManHostF* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
    EXPECT_FALSE(SetHostLocation(HostLocationMethod::EnterManually, &mainWindow));
    EXPECT_TRUE(prompts.shown().empty());
}
