// "Vie&w Exported": the host program's command line for a workstation and date, the
// checks in their order with their messages, the return to the own batch, the "###"
// display, and the start itself, real and failing.
#include "batch/ViewExported.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using namespace qvw;

namespace {

// Each test gets fresh host and master folders, default inputs and hooks that count calls and
// record the start instead of running anything. The prompts object, env and fakeClock used here
// come from QvwTest.
class ViewExportedFixture : public qvw::test::QvwTest {
public:
    void SetUp() override
    {
        QvwTest::SetUp();
        // The tag keeps each set of folders apart. Table rows call fresh with "1", "2" and so on,
        // so they never reuse the "host0"/"master0" folders made here.
        fresh(QStringLiteral("0"));
    }

    // New empty folders and inputs, for one row of a table.
    void fresh(const QString& tag)
    {
        // The folder name is "host" plus the tag, for example "host3" for the third table row.
        // Each row therefore starts from empty folders, even though earlier rows leave their files
        // behind.
        host = env->mkdir(QStringLiteral("host") + tag);
        master = env->mkdir(QStringLiteral("master") + tag);
        in = ViewExportedInputs();
        in.hostDir = host;
        in.masterDir = master;
        in.workstationId = QStringLiteral("DM");
        // This date gives the period argument "460331" that the start expectations further down
        // compare against.
        in.workingDate = QDate(2026, 3, 15);
        prompts.clear();
        // returnWorks and startResult are not reset here. A test that changes them keeps the
        // change for every later click in that test.
        returns = hides = starts = 0;
    }

    void touch(const QString& dir, const QString& name, const QByteArray& content = QByteArray())
    {
        // WriteOnly creates or truncates the file. With the default empty content this leaves a
        // zero-length file, which is enough for the checks that only look for a file's presence.
        QFile f(dir + QLatin1Char('/') + name);
        // A fatal assertion in a void helper only returns from the helper, so the calling test
        // goes on after the failure is recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Everything the button needs: the three host files and this station's rights.
    void provideAll()
    {
        touch(master, QStringLiteral("Fee.lf"));
        touch(master, QStringLiteral("HFee.lf"));
        touch(master, QStringLiteral("TrDesc.lf"));
        // REMIDS holds one station per line. The second line starts with "DM", this station's ID.
        // The first line lists "AB", so the rights check also passes for that ID.
        touch(master, QStringLiteral("REMIDS"), "AB\nDM  Dana Miller\n");
    }

    // Runs the button with a start that records instead of starting.
    ViewExportedOutcome click()
    {
        // inputs returns a copy of `in` on every call. A change made by returnToOwnBatch is
        // therefore seen the next time the click reads its inputs.
        ViewExportedHooks h;
        h.inputs = [this] { return in; };
        // On failure it reports false and leaves the inputs as they are. On success it clears
        // viewingOtherBatch and restores the own ID "DM", as a real return would.
        h.returnToOwnBatch = [this] {
            ++returns;
            if (!returnWorks)
                return false;
            in.viewingOtherBatch = false;
            in.workstationId = QStringLiteral("DM");
            return true;
        };
        h.hidePhaseAndBudget = [this] { ++hides; };
        // Records the program, arguments and folder and returns startResult. No process is
        // created, so these tests need no real program.
        h.start = [this](const QString& program, const QStringList& args, const QString& dir) {
            startedProgram = program;
            startedArgs = args;
            startedDir = dir;
            ++starts;
            return startResult;
        };
        return ViewExportedBitBtnClick(h);
    }

    QString host;
    QString master;
    ViewExportedInputs in;
    bool returnWorks = true;
    int returns = 0;
    int hides = 0;
    int starts = 0;
    // With this default the click reports Started whenever all checks pass.
    TransStart startResult{true, false, QString()};
    QString startedProgram;
    QStringList startedArgs;
    QString startedDir;
};

// Expected texts are compared exactly, including the "\r\r" paragraph breaks.
const QString kNoHostDir = QStringLiteral(
    "In order to view previously exported transactions, you must first go to the Options menu and specify the "
    "location of the Quorvel Host program files.");
const QString kNoRights = QStringLiteral(
    "You have not been granted rights to view exported batches.\r\rPlease check with your Quorvel Host "
    "administrator to correct this.");

// The master folder is placed between the parentheses. With an empty folder the text reads "()",
// which the row without a master directory relies on.
QString filesMissing(const QString& master)
{
    return QStringLiteral("One or more of the following required files is missing from your Quorvel Remote master "
                          "validation folder (")
           + master
           + QStringLiteral("):\r\r          Fee.lf\r          HFee.lf\r          TrDesc.lf\r\rAll of these files must "
                            "be present in order to access previously exported transactions.\r\rPlease call NVX, "
                            "Inc. for assistance.");
}

} // namespace

// The period is the year minus 1980 as two digits, then the month, then always "31" whatever the
// month's length. For example, 15 March 2026 gives 46, 03 and 31, so "460331", and 31 December
// 2079 gives "991231".
TEST(ViewExportedCommandLine, PeriodIsTheWorkingMonthWithDay31)
{
    struct Row {
        const char* name;
        QDate date;
        const char* period;
    };
    const Row rows[] = {
        {"mid month", QDate(2026, 3, 15), "460331"},
        {"end of a 31-day month", QDate(2026, 1, 31), "460131"},
        {"end of February (no 31st)", QDate(2026, 2, 28), "460231"},
        {"leap day", QDate(2028, 2, 29), "480231"},
        {"end of a 30-day month", QDate(2026, 4, 30), "460431"},
        {"first of a month", QDate(2026, 6, 1), "460631"},
        {"last day of the year", QDate(2026, 12, 31), "461231"},
        {"first day of the next year", QDate(2027, 1, 1), "470131"},
        {"year 1999 to 2000", QDate(1999, 12, 31), "191231"},
        {"year 2000", QDate(2000, 1, 1), "200131"},
        {"last year files hold", QDate(2079, 12, 31), "991231"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(transPeriodArgument(r.date), QLatin1String(r.period));
        // The arguments are always the period, the station ID and the two fixed dates, in that
        // order.
        const QStringList args = transArguments(r.date, QStringLiteral("DM"));
        EXPECT_EQ(args, QStringList({QLatin1String(r.period), QStringLiteral("DM"), QStringLiteral("01/01/81"),
                                     QStringLiteral("12/31/79")}));
        // The command line is the program path followed by the arguments, each separated by one
        // space.
        EXPECT_EQ(transCommandLine(QStringLiteral("/host/trans"), args),
                  QStringLiteral("/host/trans ") + QLatin1String(r.period) + QStringLiteral(" DM 01/01/81 12/31/79"));
    }
}

// With no program present the plain "/trans" path is still returned. An existing "TRANS.EXE" is
// found whatever its case. When both names exist "/trans" wins, and a trailing slash on the folder
// does not double the separator.
TEST_F(ViewExportedFixture, ProgramIsFoundInAnyCaseWithOrWithoutExe)
{
    EXPECT_EQ(transProgram(host), host + QStringLiteral("/trans")) << "expected where there is none";
    touch(host, QStringLiteral("TRANS.EXE"));
    EXPECT_EQ(transProgram(host), host + QStringLiteral("/TRANS.EXE"));
    touch(host, QStringLiteral("trans"));
    EXPECT_EQ(transProgram(host + QLatin1Char('/')), host + QStringLiteral("/trans"));
}

// Each row arranges one failure and expects exactly one prompt with the given kind and text, with
// nothing hidden and nothing started.
TEST_F(ViewExportedFixture, ChecksInOrderWithTheirMessages)
{
    struct Row {
        const char* name;
        std::function<void(ViewExportedFixture&)> arrange;
        ViewExportedOutcome outcome;
        MsgKind kind;
        std::function<QString(const ViewExportedFixture&)> text;
    };
    // The returned arrange step provides everything and then removes the named file, so only one
    // check can fail.
    const auto withoutFile = [](const char* name) {
        return [name](ViewExportedFixture& f) {
            f.provideAll();
            QFile::remove(f.master + QLatin1Char('/') + QLatin1String(name));
        };
    };
    // The rows fix the order of the checks. The host folder is checked first, even when everything
    // else is present. The required files come next: an empty master folder reports missing files
    // rather than missing rights. The rights in REMIDS are checked last.
    const Row rows[] = {
        {"no host folder, even with everything else there",
         [](ViewExportedFixture& f) {
             f.provideAll();
             f.in.hostDir.clear();
         },
         ViewExportedOutcome::NoHostDir, MsgKind::Information, [](const ViewExportedFixture&) { return kNoHostDir; }},
        {"no Fee.lf", withoutFile("Fee.lf"), ViewExportedOutcome::FilesMissing, MsgKind::Error,
         [](const ViewExportedFixture& f) { return filesMissing(f.master); }},
        {"no HFee.lf", withoutFile("HFee.lf"), ViewExportedOutcome::FilesMissing, MsgKind::Error,
         [](const ViewExportedFixture& f) { return filesMissing(f.master); }},
        {"no TrDesc.lf", withoutFile("TrDesc.lf"), ViewExportedOutcome::FilesMissing, MsgKind::Error,
         [](const ViewExportedFixture& f) { return filesMissing(f.master); }},
        {"no master directory at all",
         [](ViewExportedFixture& f) { f.in.masterDir.clear(); },
         ViewExportedOutcome::FilesMissing, MsgKind::Error,
         [](const ViewExportedFixture&) { return filesMissing(QString()); }},
        {"no REMIDS file", withoutFile("REMIDS"), ViewExportedOutcome::NoRights, MsgKind::Error,
         [](const ViewExportedFixture&) { return kNoRights; }},
        {"station not listed though all host files are there",
         [](ViewExportedFixture& f) {
             f.provideAll();
             // REMIDS is rewritten so that "DM" appears only indented or inside "XDM". Neither
             // counts as listing this station.
             f.touch(f.master, QStringLiteral("REMIDS"), "AB\n DM indented does not count\nXDM\n");
         },
         ViewExportedOutcome::NoRights, MsgKind::Error, [](const ViewExportedFixture&) { return kNoRights; }},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Numbering from 1 keeps each row's folders apart from those made in SetUp.
        fresh(QString::number(++n));
        r.arrange(*this);
        EXPECT_EQ(click(), r.outcome);
        // This is an ASSERT so that prompts.last() below is never read from an empty list.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, r.kind);
        EXPECT_EQ(prompts.last().text, r.text(*this));
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(hides, 0);
    }
}

// Every file name is written in a different case. The click still finds them all, hides once, and
// starts "trans" in the host folder with the period for the fixture's date.
TEST_F(ViewExportedFixture, FileNamesInAnyCaseAndListedStationStart)
{
    touch(master, QStringLiteral("FEE.LF"));
    touch(master, QStringLiteral("hfee.lf"));
    touch(master, QStringLiteral("trdesc.LF"));
    touch(master, QStringLiteral("remids"), "DM\n");
    touch(host, QStringLiteral("trans"));
    EXPECT_EQ(click(), ViewExportedOutcome::Started);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(startedProgram, host + QStringLiteral("/trans"));
    EXPECT_EQ(startedArgs, QStringList({QStringLiteral("460331"), QStringLiteral("DM"), QStringLiteral("01/01/81"),
                                        QStringLiteral("12/31/79")}));
    EXPECT_EQ(startedDir, host);
}

// While another batch is viewed, a Yes/No confirmation comes first. Yes calls returnToOwnBatch
// once, and the checks then run again on the restored inputs, so the start uses "DM".
TEST_F(ViewExportedFixture, OtherBatchAnsweredYesReturnsAndStartsOver)
{
    provideAll();
    in.viewingOtherBatch = true;
    in.workstationId = QStringLiteral("AB"); // the viewed station
    prompts.answer(BtnYes);
    EXPECT_EQ(click(), ViewExportedOutcome::Started);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Confirmation);
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("In order to take full advantage of viewing exported batches Quorvel recommends that you "
                             "return to your native batch.\r\rDo you want Quorvel to return you to your native batch "
                             "before continuing with this operation?"));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(startedArgs.value(1), QStringLiteral("DM")) << "started over with this station's own ID";
}

// With No the click goes on with the viewed station's ID "AB". That ID passes the rights check
// because provideAll lists it on the first line of REMIDS.
TEST_F(ViewExportedFixture, OtherBatchAnsweredNoGoesOnForTheViewedStation)
{
    provideAll();
    in.viewingOtherBatch = true;
    in.workstationId = QStringLiteral("AB");
    prompts.answer(BtnNo);
    EXPECT_EQ(click(), ViewExportedOutcome::Started);
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(startedArgs.value(1), QStringLiteral("AB"));
}

// When the return fails the click stops with ReturnFailed. The confirmation is the only prompt and
// nothing is started.
TEST_F(ViewExportedFixture, OtherBatchWhoseReturnFailsStartsNothing)
{
    provideAll();
    in.viewingOtherBatch = true;
    in.workstationId = QStringLiteral("AB");
    returnWorks = false;
    prompts.answer(BtnYes);
    EXPECT_EQ(click(), ViewExportedOutcome::ReturnFailed);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

// Only a description of exactly "###" shows the command line, between asterisks, before the start.
// A trailing blank, two or four marks, or an empty description show nothing, yet every row still
// starts.
TEST_F(ViewExportedFixture, HashMarksShowTheCommandLineFirst)
{
    provideAll();
    touch(host, QStringLiteral("trans"));
    struct Row {
        const char* description;
        bool shown;
    };
    for (const Row r : {Row{"###", true}, Row{"### ", false}, Row{"##", false}, Row{"#### ", false}, Row{"", false}}) {
        SCOPED_TRACE(r.description);
        // Cleared for each row, because every click starts and the shown prompts would otherwise
        // add up.
        prompts.clear();
        in.description = QLatin1String(r.description);
        EXPECT_EQ(click(), ViewExportedOutcome::Started);
        if (r.shown) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.last().text,
                      QStringLiteral("*") + host + QStringLiteral("/trans 460331 DM 01/01/81 12/31/79*"));
        } else {
            EXPECT_TRUE(prompts.shown().empty());
        }
    }
}

// The real process layer: a missing program and one that cannot run give their two
// messages after the system's own box.
TEST_F(ViewExportedFixture, FailedStartsShowTheSystemTextThenTheReason)
{
    provideAll();
    // No start hook is set, so the click goes through the real process layer. There is no "trans"
    // file yet, so the program path is the default host + "/trans".
    ViewExportedHooks h;
    h.inputs = [this] { return in; };
    const QString commandLine = host + QStringLiteral("/trans 460331 DM 01/01/81 12/31/79");

    EXPECT_EQ(ViewExportedBitBtnClick(h), ViewExportedOutcome::StartFailed);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Plain);
    EXPECT_EQ(prompts.shown()[0].caption, QStringLiteral("Windows Error"));
    // The system's text depends on the platform, so only its presence is checked.
    EXPECT_FALSE(prompts.shown()[0].text.isEmpty());
    EXPECT_EQ(prompts.shown()[1].kind, MsgKind::Error);
    // In the missing-program case the reason carries no error code part, only the expected command
    // line.
    EXPECT_EQ(prompts.shown()[1].text,
              QStringLiteral("Your exported batch cannot be accessed at this time.  \r\rExpected program location:  ")
                  + commandLine);

    prompts.clear();
    // The file now exists but holds text without execute permission. The second message then
    // quotes the system's text after "Windows error code = ".
    touch(host, QStringLiteral("trans"), "not a program"); // there, but not executable
    EXPECT_EQ(ViewExportedBitBtnClick(h), ViewExportedOutcome::StartFailed);
    ASSERT_EQ(prompts.shown().size(), 2u);
    const QString systemText = prompts.shown()[0].text;
    EXPECT_EQ(prompts.shown()[1].text,
              QStringLiteral("Your exported batch cannot be accessed at this time.  Windows error code = ") + systemText
                  + QStringLiteral("\r\rExpected program location:  ") + commandLine);
}

// A host folder whose name holds blanks, quotes and a command substitution, and a
// workstation ID with shell characters, reach the program as plain arguments: nothing is
// run through a shell.
TEST_F(ViewExportedFixture, StartsTheProgramWithPlainArguments)
{
    // The folder name holds blanks, quotes and a command substitution, and every part of it must
    // reach the program unchanged.
    host = env->mkdir(QStringLiteral("host 'x' $(touch pwned)"));
    in.hostDir = host;
    provideAll();
    // REMIDS lists "D;" so that the rights check passes for the unusual ID set below.
    touch(master, QStringLiteral("REMIDS"), "D;\n");
    in.workstationId = QStringLiteral("D;");
    const QString out = env->file(QStringLiteral("args.txt"));
    // The script prints each argument on its own line into a temporary file and then renames it.
    // The test waits only for the file to exist, and the rename makes sure the file is already
    // complete when it does.
    touch(host, QStringLiteral("trans"),
          QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
              .arg(out)
              .toUtf8());
    // Owner execute permission lets the script run as the program.
    QFile::setPermissions(host + QStringLiteral("/trans"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ViewExportedHooks h;
    h.inputs = [this] { return in; };
    ASSERT_EQ(ViewExportedBitBtnClick(h), ViewExportedOutcome::Started);
    // The detached program writes its arguments and ends by itself.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each argument arrives as one line, with "D;" intact.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("460331\nD;\n01/01/81\n12/31/79\n"));
    // No "pwned" file in the current folder or the host folder shows that the substitution in the
    // folder name was never run.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(host + QStringLiteral("/pwned")));
    EXPECT_TRUE(prompts.shown().empty());
}
