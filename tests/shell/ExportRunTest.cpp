// The export on the started main window: "Ex&port Batch" with a folder chosen through the
// export's start runs the export itself, which leaves the pair in the export folder, the
// batch empty and named anew; a second export over the pair the host has not taken yet
// appends to it, and the host's import ("qvwhost import") finds both batches in it.
#include "MainWindowFixture.h"

#include "DemoBatch.h"
#include "DemoData.h"

#include "batch/BatchExport.h"
#include "batch/BatchNameU.h"
#include "batch/BatchTables.h"
#include "batch/ExportOptionsU.h"
#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "recman/RecordManager.h"
#include "shell/ExportLinks.h"
#include "shell/ProgramLinks.h"
#include "shell/Settings.h"
#include "shell/Startup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;
namespace L = qvw::layout;

namespace {

// Totals of one batch file: its record count and the sums of two packed-integer fields. They are
// compared before and after each export and against the host's import summary.
struct ExportRunSums {
    int count = 0;
    std::int64_t hours = 0;
    std::int64_t amount = 0;
};

// Returns every record of a record-manager file, in order, starting from index 0. A file that
// fails to open gives an empty list, not a failure, so a missing file reads as a count of zero.
std::vector<QByteArray> exportRunRecords(const QString& path)
{
    std::vector<QByteArray> out;
    std::unique_ptr<recman::RecordFile> file;
    if (recman::engine().open(path.toStdString(), file) != recman::Ok)
        return out;
    recman::Bytes r;
    // Stops at the first status other than Ok, which includes running past the last record.
    for (int st = file->getFirst(0, r); st == recman::Ok; st = file->getNext(r))
        out.emplace_back(r.data(), static_cast<qsizetype>(r.size()));
    return out;
}

// The sums stay in hundredths, as exportRunHundredths prints them. Nothing is rounded here.
ExportRunSums sumsOf(const QString& trin)
{
    ExportRunSums s;
    for (const QByteArray& r : exportRunRecords(trin)) {
        ++s.count;
        s.hours += L::fieldPackedInteger(r, L::RemBatch::ActualHours);
        s.amount += L::fieldPackedInteger(r, L::RemBatch::ActualAmount);
    }
    return s;
}

// As the host's import summary writes hundredths: thousands separated, two decimals.
QString exportRunHundredths(std::int64_t value)
{
    // The sign is removed first so that division and remainder work on a non-negative value. For
    // example, -123456 splits into "1234" and 56 and comes out as "-1,234.56".
    const bool negative = value < 0;
    const std::int64_t v = negative ? -value : value;
    QString whole = QString::number(v / 100);
    // Commas go in from the right, every three digits, moving left so that earlier positions are
    // not shifted. For "1234567", i=4 gives "1234,567" and i=1 gives "1,234,567". The loop stops
    // before i reaches 0, so there is never a leading comma.
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    // rightJustified keeps two decimals, so a remainder of 5 prints as ".05".
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
}

// Main-window fixture with a second folder for the host's master files and the export folder. It
// also keeps the class names of the dialogs the export opens.
class ExportRunTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The export's start answers its dialogs here; everything else as the fixture does.
        setModalHook([this](QDialog& d) {
            shownDialogs << QString::fromLatin1(d.metaObject()->className());
            if (auto* options = qobject_cast<TExportOptionsF*>(&d)) {
                // Append is chosen so that a second export adds its records to the pair already in
                // the folder. With Append, the count there goes from 3 to 4.
                options->AppendRB->setChecked(true);
                options->OKBtnClick();
                return options->result();
            }
            return answerDialog(d);
        });
    }

    // A batch of `count` transactions for station AB, valid against the demo's master files.
    void writeStationBatch(int count, bool replace)
    {
        // The transactions carry two lines each, are dated the fake clock's today and are checked
        // against the master files in hostDir.
        qvwhost::BatchOptions o;
        o.dataDir = dataDir;
        o.workstationId = QStringLiteral("AB");
        o.masterDir = hostDir;
        o.count = count;
        o.lines = 2;
        o.today = fakeClock.now().date();
        o.replace = replace;
        const qvwhost::BatchResult r = qvwhost::writeBatch(o);
        // An ASSERT in a void helper only leaves the helper, so every caller wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }

    // Station AB's batch file, named after the workstation ID that writeStationBatch uses.
    QString batchFile() const { return dataDir + QStringLiteral("/TrinAB.rm"); }

    QString hostDir;
    QString exportDir;
    QStringList shownDialogs;
};

} // namespace

TEST_F(ExportRunTest, ExportBatchThenAnAppendedExportReachTheHostTogether)
{
    // Extra values go into the main settings key next to the fixture's ID "AB" and data directory.
    setUpWorkstation({{"SkipWSUsersMsg", "Y"}, {"ExportAudit", "N"}, {"AutoPrintBatch", "N"},
                      {"SpellCheckOnExport", "N"}, {"ManualExportPath", "N"}});
    // The fake clock moves on by 100 each time it is read, so successive time stamps differ.
    fakeClock.setAutoAdvance(100);
    hostDir = env->mkdir(QStringLiteral("host"));
    exportDir = env->mkdir(QStringLiteral("exports/out"));
    qvwhost::DemoOptions demo;
    demo.today = fakeClock.now().date();
    // The demo master files share the batch's date, so the written transactions are valid against
    // them.
    const qvwhost::DemoResult written = qvwhost::writeDemo(hostDir, demo);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    ASSERT_NO_FATAL_FAILURE(writeStationBatch(3, false));
    const ExportRunSums first = sumsOf(batchFile());
    ASSERT_EQ(first.count, 3);

    StartupOptions o;
    o.programDir = programDir;
    o.mutexWaitMs = 300;
    // mutexWaitMs caps how long start() waits on the single-instance mutex.
    Startup startup(std::move(o));
    linkProgramParts(startup);
    ASSERT_EQ(startup.start(), StartOutcome::Running);
    TForm1* main = startup.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->SBExport->isEnabled());
    ASSERT_NE(main->action(QStringLiteral("ExportBatch1")), nullptr);
    EXPECT_TRUE(main->action(QStringLiteral("ExportBatch1"))->isEnabled());

    auto* links = main->findChild<ExportLinks*>();
    ASSERT_NE(links, nullptr);
    // Every export gets exportDir without a folder dialog, and the setup's latest value is passed
    // straight back.
    links->setFolderChooser([this](const ExportDialogSetup& s) -> std::optional<exportstart::FolderChoice> {
        return exportstart::FolderChoice{exportDir, s.latest, {}, true, QStringLiteral("Print to file")};
    });

    // The first export: confirmed, the folder made the default.
    prompts.clear();
    // The Ok and Yes answers are consumed in order by the prompts the export raises.
    prompts.answerAll({BtnOk, BtnYes});
    main->SBExport->click();
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("This batch was successfully exported.")))
        << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    // The export writes the pair trinAB.rme and descAB.rme, with the batch's three records in
    // trinAB.rme.
    EXPECT_EQ(sumsOf(exportDir + QStringLiteral("/trinAB.rme")).count, 3);
    EXPECT_TRUE(QFile::exists(exportDir + QStringLiteral("/descAB.rme")));
    EXPECT_EQ(sumsOf(batchFile()).count, 0) << "the exported batch is emptied";
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("qvw::TBatchNameForm"))) << "the empty batch is named anew";
    // Only the fixed 27-character opening of the stored text is compared.
    EXPECT_EQ(ReadSetting(QStringLiteral("LastBackup")).left(27), QStringLiteral("The last export operation ("));
    EXPECT_FALSE(QDir(dataDir + QStringLiteral("/REMAUDIT")).entryList(QDir::Files).isEmpty())
        << "the audit report and the log";
    // The wait cursor set during the export must be gone once it ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // One more transaction, put in while the batch tables are closed.
    {
        // The tables are closed before writeBatch replaces the file, then reopened and the
        // sequence number set up again. Without this, the window would keep working on the old,
        // emptied batch.
        BatchTables tables(*main->dataModule());
        tables.CloseBatchTable();
        tables.CloseDescTable();
        ASSERT_NO_FATAL_FAILURE(writeStationBatch(1, true));
        tables.OpenBatchTable();
        tables.OpenDescTable();
        tables.setUpNextSequenceNumber();
    }
    const ExportRunSums second = sumsOf(batchFile());
    ASSERT_EQ(second.count, 1);

    // The second export finds the first in the folder and appends to it.
    prompts.clear();
    shownDialogs.clear();
    prompts.answerAll({BtnOk, BtnYes});
    // The menu action starts the same export as the toolbar button used above.
    main->action(QStringLiteral("ExportBatch1"))->trigger();
    // The options form appears this time, and the hook answers it with Append.
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("qvw::TExportOptionsF")));
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("This batch was successfully exported.")))
        << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    // 3 records from the first export plus 1 from the second.
    EXPECT_EQ(sumsOf(exportDir + QStringLiteral("/trinAB.rme")).count, 4);
    EXPECT_EQ(sumsOf(batchFile()).count, 0);
    // Hidden so that the fixture's TearDown check finds no visible window.
    main->hide();

    // The host takes both batches in one import.
    QProcess host;
    host.start(binDir() + QStringLiteral("/qvwhost"),
               {QStringLiteral("import"), exportDir, QStringLiteral("--host"), hostDir});
    // The host import runs as a separate process, allowed up to two minutes.
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0) << QString::fromLocal8Bit(host.readAllStandardError()).toStdString();
    // The expected summary line puts "Total" left-aligned in 15 columns (negative width), then the
    // count in 5, hours in 10 and amount in 14, all right-aligned. With 3+1 records, the count
    // column reads "    4".
    const QString total = QStringLiteral("  %1 %2  hours %3  amount %4\n")
                              .arg(QStringLiteral("Total"), -15)
                              .arg(first.count + second.count, 5)
                              .arg(exportRunHundredths(first.hours + second.hours), 10)
                              .arg(exportRunHundredths(first.amount + second.amount), 14);
    EXPECT_TRUE(out.contains(total)) << out.toStdString() << "\nexpected: " << total.toStdString();
    // The import takes the pair out of the export folder.
    EXPECT_FALSE(QFile::exists(exportDir + QStringLiteral("/trinAB.rme")));
}
