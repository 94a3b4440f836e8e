// "Vie&w Exported" on the started main window: the button is there and enabled once the
// program runs, and a click with the host folder, the host files and the station's
// rights in place starts the host program with this station's ID and working date; the
// budget windows are hidden first and the hourglass is gone afterwards.
#include "MainWindowFixture.h"

#include "batch/ViewExported.h"
#include "shell/ProgramLinks.h"
#include "shell/Startup.h"
#include "shell/ViewExportedLinks.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class ViewExportedLinksTest : public MainWindowFixture {
public:
    void TearDown() override
    {
        setTransStarter({});
        MainWindowFixture::TearDown();
    }

    void touch(const QString& path, const QByteArray& content = QByteArray())
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

} // namespace

TEST_F(ViewExportedLinksTest, TheButtonStartsTheHostProgramForThisStation)
{
    setUpWorkstation({{"SkipWSUsersMsg", "Y"}});
    fakeClock.setAutoAdvance(100);
    for (const char* name : {"Trin", "Desc"}) {
        const QString copy = dataDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("AB.rm");
        ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".rm"), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
    const QString host = env->mkdir(QStringLiteral("host"));
    const QString master = env->mkdir(QStringLiteral("hostfiles"));
    for (const char* name : {"Fee.lf", "HFee.lf", "TrDesc.lf"})
        touch(master + QLatin1Char('/') + QLatin1String(name));
    touch(master + QStringLiteral("/REMIDS"), "AB\n");

    QString program;
    QStringList arguments;
    bool cursorWhileStarting = false;
    setTransStarter([&](const QString& p, const QStringList& a, const QString&) {
        program = p;
        arguments = a;
        cursorWhileStarting = QApplication::overrideCursor() != nullptr;
        return TransStart{true, false, QString()};
    });

    StartupOptions o;
    o.programDir = programDir;
    o.mutexWaitMs = 300;
    {
        Startup startup(std::move(o));
        linkProgramParts(startup);
        ASSERT_EQ(startup.start(), StartOutcome::Running);
        TForm1* main = startup.mainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->ViewExportedBitBtn->isEnabled());
        prompts.clear();

        // Without a host folder the user is told where to set it.
        shellState().HostDir.clear();
        main->ViewExportedBitBtn->click();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("In order to view previously exported")));
        EXPECT_TRUE(program.isEmpty());

        prompts.clear();
        shellState().HostDir = host;
        shellState().MasterDir = master;
        main->Description->setPlainText(QStringLiteral("###"));
        main->ViewExportedBitBtn->click();
        const QStringList expected{transPeriodArgument(main->WorkingDate), QStringLiteral("AB"),
                                   QStringLiteral("01/01/81"), QStringLiteral("12/31/79")};
        EXPECT_EQ(program, host + QStringLiteral("/trans"));
        EXPECT_EQ(arguments, expected);
        ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(prompts.last().text, QLatin1Char('*') + transCommandLine(program, expected) + QLatin1Char('*'));
        EXPECT_TRUE(cursorWhileStarting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        main->Description->clear();
        main->hide();
    }
}
