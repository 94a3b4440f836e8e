// The program's parts linked to the start-up: the settings dialog made at start-up and
// reached through File "&Settings", and the workstation tracking that lists the station
// while the program runs and takes it off the list at the end.
#include "BatchTestSupport.h"
#include "MainWindowFixture.h"

#include "platform/FileNames.h"
#include "shell/ProgramLinks.h"
#include "shell/RegStuffU.h"
#include "shell/Startup.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class ProgramLinksTest : public MainWindowFixture {};

} // namespace

TEST_F(ProgramLinksTest, TheLinkedPartsServeTheMainWindow)
{
    setUpWorkstation({{"SkipWSUsersMsg", "Y"}});
    fakeClock.setAutoAdvance(100);
    // The workstation's batch, so the first activation connects it.
    const QString templates = binDir();
    for (const char* name : {"Trin", "Desc"}) {
        const QString copy = dataDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("AB.rm");
        ASSERT_TRUE(QFile::copy(templates + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".rm"), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
    StartupOptions o;
    o.programDir = programDir;
    o.mutexWaitMs = 300;
    {
        Startup startup(std::move(o));
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running);
        TForm1* main = startup.mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_NE(qobject_cast<TRegStuffF*>(startup.object(QStringLiteral("TRegStuffF"))), nullptr);
        EXPECT_TRUE(main->action(QStringLiteral("I"))->isEnabled()) << "File \"&Settings\" is connected";
        EXPECT_TRUE(main->action(QStringLiteral("Refreshconcurrentusers1"))->isEnabled());
        EXPECT_TRUE(existsNoCase(programDir, QStringLiteral("WSUsers.Trk"))) << "the station is tracked";
        EXPECT_TRUE(main->BatchConnected) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(main->action(QStringLiteral("EraseBatch2"))->isEnabled());
        main->hide();
    }
    EXPECT_FALSE(programEndRequested());
}
