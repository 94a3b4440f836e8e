// The print command end to end on real widgets: the empty batch, a print file in REMPRINT
// with the expected bytes, the stored choices, Cancel on the progress panel in the middle
// of a print, the PDF output read back with pdftotext, the employee filter of one print
// not carried into the next, and a batch file from an older template.
#include "DialogScript.h"
#include "PrintTestSupport.h"

#include "batch/BatchKeys.h"
#include "batch/BatchPrinter.h"
#include "batch/BatchReport.h"
#include "batch/PrintOptionsU.h"
#include "data/RecordFileOps.h"
#include "data/TitanTable.h"
#include "entry/DescriptionLines.h"
#include "platform/Abort.h"
#include "platform/PrinterList.h"
#include "recman/RecordManager.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace qvw::test {
namespace {

// Runs the whole print command on real tables. The environment is rebuilt from dm on each call,
// the hooks answer from fields the tests set, and the dialogs run from script.
class PrintCommandTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        // Month-first, so the dates in the report lines read like "02/10/26".
        qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
        // Print state is reset at both ends so flags such as PrintCompleted or SpellCheckMode
        // never leak from one test into the next.
        resetPrintState();
        // The machine's printer list is replaced by one named printer; TearDown restores it with
        // an empty source.
        setPrinterNamesSource([] { return QStringList{QStringLiteral("Office Laser")}; });
        panel = std::make_unique<TQVWMsgForm>();
        printer.setModalRunner(script.runner());
        printer.setEnvironment([this] {
            BatchPrinter::Environment e;
            e.batch = &dm->Batch_;
            e.desc = &dm->BatchDesc_;
            e.workstationId = QStringLiteral("AB");
            e.dataDir = dataDir;
            e.workingDate = QDate(2026, 3, 2);
            e.printerFont = QFont(QStringLiteral("Courier New"), 8, QFont::Bold);
            e.panel = panel.get();
            return e;
        });
        // An empty pdfName answers the PDF save question as cancelled, and discardAnswer decides
        // whether the unsaved entry may be thrown away.
        BatchPrinterHooks h;
        h.confirmDiscardChanges = [this] { return discardAnswer; };
        h.clearAllFields = [this] { ++cleared; };
        h.employeeCodes = [] { return QStringList{QStringLiteral("AB"), QStringLiteral("CD")}; };
        h.employeeName = [](const QString& code) {
            return code == QLatin1String("AB") ? QStringLiteral("Baker, Anne") : code;
        };
        h.batchName = [] { return QStringLiteral("Test batch"); };
        h.batchDate = [] { return QStringLiteral("02/28/26"); };
        h.newTransactionDate = [] { return QDate(2026, 3, 2); };
        h.askPdfFileName = [this] { return pdfName; };
        // Both tables are closed before the rebuild and reopened after, because a file held open
        // is reported as InUse, as the last test shows.
        h.upgradeBatchKeys = [this] {
            tables->CloseBatchTable();
            tables->CloseDescTable();
            const KeyUpgrade k = upgradeBatchKeys(trin);
            tables->OpenBatchTable();
            tables->OpenDescTable();
            return k;
        };
        printer.setHooks(h);
    }
    void TearDown() override
    {
        // The panel goes first; the printer source and print state are reset before the base
        // fixture tears down the tables.
        panel.reset();
        setPrinterNamesSource({});
        resetPrintState();
        BatchTest::TearDown();
    }

    // After the records and description lines are written and the tables opened, insert() leaves
    // an unsaved entry buffer, which is what confirmDiscardChanges and clearAllFields act on.
    void writeMixedBatch()
    {
        makeBatch();
        std::vector<QByteArray> records, lines;
        for (const PrintTx& t : mixedBatch()) {
            records.push_back(printRecord(t));
            for (QByteArray& l : printDescLines(t.seq, t.description))
                lines.push_back(std::move(l));
        }
        insertRecords(trin, records);
        insertRecords(desc, lines);
        openTables();
        dm->Batch_.insert();
    }

    // The next dialog picks `printer`, the options and the employee, then prints.
    void scriptPrint(const QString& printerEntry, const QString& clientName = QStringLiteral("No"),
                     const QString& employee = QStringLiteral("Show all"))
    {
        // The step sets the printer, client-name and employee choices, then presses Save; by
        // default client names are off and every employee is shown.
        script.then([=](QDialog& d) {
            auto& f = static_cast<TPrintOptionsF&>(d);
            f.AvailPrintersCB->setCurrentText(printerEntry);
            f.ShowClientName->setCurrentText(clientName);
            f.EmpSelect->setCurrentText(employee);
            f.SaveBB->click();
        });
    }

    QString printFolder() const { return dataDir + QStringLiteral("/REMPRINT"); }
    // Sorted by name, so the .B0 file comes before .B1.
    QStringList printFiles() const { return QDir(printFolder()).entryList(QDir::Files, QDir::Name); }

    // Every line must end in CR LF; splitting on it leaves an empty last item, which is dropped.
    static QStringList fileLines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromLocal8Bit(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    DialogScript script;
    BatchPrinter printer;
    std::unique_ptr<TQVWMsgForm> panel;
    bool discardAnswer = true;
    int cleared = 0;
    QString pdfName;
};

// With no records the command only says so: no dialog opens and nothing is cleared.
TEST_F(PrintCommandTest, AnEmptyBatchIsSaidSoAndNothingOpens)
{
    makeBatch();
    openTables();
    printer.Print1Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Batch is empty!")});
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(cleared, 0);
}

// Keeping the changes stops the command before the dialog, so the entry buffer is still in Insert
// state.
TEST_F(PrintCommandTest, KeptChangesStopTheCommand)
{
    writeMixedBatch();
    discardAnswer = false;
    printer.Print1Click();
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert) << "the entry buffer stays";
}

// The file is named from the workstation id, the working date's six digits and B0; the next print
// takes B1. The stored choices are used to preselect the second print's dialog.
TEST_F(PrintCommandTest, PrintToFileWritesTheReportIntoRemprint)
{
    writeMixedBatch();
    scriptPrint(QStringLiteral("Print to file"));
    printer.Print1Click();
    // Every dialog that opened had a scripted step.
    EXPECT_EQ(script.unscripted, 0);
    EXPECT_EQ(cleared, 1) << "the unsaved entry is cleared away";
    ASSERT_EQ(printFiles(), QStringList{QStringLiteral("AB460302.B0")});
    expectSameLines(fileLines(printFolder() + QStringLiteral("/AB460302.B0")), expectedLines(QStringLiteral("all-normal.txt")));
    EXPECT_TRUE(printState().PrintCompleted);
    EXPECT_FALSE(printState().PrintToPrinter);
    // The table is back on index 0 with a new entry buffer dated for a new transaction.
    EXPECT_EQ(dm->Batch_.indexNumber(), 0);
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
    EXPECT_EQ(dm->Batch_.field(QStringLiteral("TransactionDate")).asDate(), QDate(2026, 3, 2));
    EXPECT_TRUE(panel->isHidden());
    // The choices were stored and the next print takes the next name.
    EXPECT_EQ(stored(QStringLiteral("BatchPrinter")), QStringLiteral("Print to file"));
    EXPECT_EQ(stored(QStringLiteral("BatchPrintOptions")), QStringLiteral("NNN"));
    script.then([](QDialog& d) {
        auto& f = static_cast<TPrintOptionsF&>(d);
        EXPECT_EQ(f.AvailPrintersCB->currentText(), QStringLiteral("Print to file"));
        EXPECT_EQ(f.ShowClientName->currentText(), QStringLiteral("No"));
        f.SaveBB->click();
    });
    printer.Print1Click();
    EXPECT_EQ(printFiles(), (QStringList{QStringLiteral("AB460302.B0"), QStringLiteral("AB460302.B1")}));
    EXPECT_EQ(prompts.shown().size(), 0u);
}

// The CD filter shows in the first report's heading and drops AB's line; it is cleared after the
// print, so the second print, with "Show all", has both lines.
TEST_F(PrintCommandTest, TheEmployeeOfOnePrintDoesNotCarryIntoTheNext)
{
    writeMixedBatch();
    scriptPrint(QStringLiteral("Print to file"), QStringLiteral("No"), QStringLiteral("CD"));
    printer.Print1Click();
    EXPECT_TRUE(printState().PrintEmployeeFilter.isEmpty()) << "cleared outside a print";
    scriptPrint(QStringLiteral("Print to file"));
    printer.Print1Click();
    ASSERT_EQ(printFiles().size(), 2);
    const QString first = fileLines(printFolder() + QStringLiteral("/AB460302.B0")).join(QLatin1Char('\n'));
    const QString second = fileLines(printFolder() + QStringLiteral("/AB460302.B1")).join(QLatin1Char('\n'));
    EXPECT_TRUE(first.contains(QLatin1String("Only showing transactions for:  CD")));
    EXPECT_FALSE(first.contains(QLatin1String("  AB   02/10/26")));
    EXPECT_TRUE(second.contains(QLatin1String("  AB   02/10/26")));
    EXPECT_TRUE(second.contains(QLatin1String("  CD   02/11/26")));
}

TEST_F(PrintCommandTest, CancelOnThePanelStopsThePrintAndIsToldOnActivation)
{
    writeMixedBatch();
    scriptPrint(QStringLiteral("Print to file"));
    // The panel's Cancel is pressed while the report runs (the walk lets events in).
    bool sawPanel = false;
    // The timer fires only once the report walk processes events, so printing() is true here. A
    // CheckPrintCancel during the print must not prompt yet.
    QTimer::singleShot(0, panel.get(), [&] {
        sawPanel = panel->isVisible() && panel->Labels[0]->text() == QStringLiteral("Printing the Remote Batch");
        EXPECT_TRUE(printer.printing());
        panel->CancelBtn->click();
        CheckPrintCancel(printer.printing()); // an activation during the print says nothing yet
    });
    printer.Print1Click();
    EXPECT_TRUE(sawPanel);
    // Cancel leaves no file, no PrintCompleted flag, and the table back on index 0 in Insert
    // state.
    EXPECT_TRUE(printFiles().isEmpty()) << "a cancelled print writes no file";
    EXPECT_FALSE(printState().PrintCompleted);
    EXPECT_EQ(dm->Batch_.indexNumber(), 0);
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // The main window's next activation says so, once.
    CheckPrintCancel(printer.printing());
    CheckPrintCancel(printer.printing());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("The printing of the batch was cancelled.")});
    // The next print runs to its end.
    scriptPrint(QStringLiteral("Print to file"));
    printer.Print1Click();
    EXPECT_EQ(printFiles().size(), 1);
}

TEST_F(PrintCommandTest, PdfHoldsTheSameLinesAsThePrintFile)
{
    // Without pdftotext the PDF cannot be read back, so the test stops at once.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is installed by tools/install-deps";
    writeMixedBatch();
    for (const QString& layout : {QStringLiteral("No"), QStringLiteral("Yes")}) {
        SCOPED_TRACE(layout.toStdString());
        // Clearing the folder makes each round's file print land again in .B0.
        QDir(printFolder()).removeRecursively();
        pdfName = env->file(QStringLiteral("batch-%1.pdf").arg(layout));
        scriptPrint(QStringLiteral("PDF file"), layout);
        printer.Print1Click();
        ASSERT_TRUE(QFileInfo::exists(pdfName));
        EXPECT_EQ(printer.lastOutputFile(), pdfName);
        scriptPrint(QStringLiteral("Print to file"), layout);
        printer.Print1Click();
        const QStringList fileReport = fileLines(printFolder() + QStringLiteral("/AB460302.B0"));

        QProcess p;
        // -layout keeps each printed line on one text line, and "-" sends the text to standard
        // output.
        p.start(pdftotext, {QStringLiteral("-layout"), pdfName, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList pdfLines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The same words line by line (the layout of blanks is the reader's guess). A
        // printer page holds more lines than a file page, so the lines that only open a
        // page (page header, title "..., Cont'd", column header) are set apart.
        QStringList pageHeaders;
        // simplified collapses runs of blanks. A page-header line gives its last two words ("Page
        // N"), empty lines and continuation and column-header lines are dropped, and pageHeaders
        // is emptied on each call, so after the PDF call it holds the PDF's pages.
        auto words = [&pageHeaders](const QStringList& lines) {
            QStringList out;
            pageHeaders.clear();
            for (const QString& l : lines) {
                const QString s = l.simplified();
                if (s.contains(QLatin1String(" REMOTE TRANSACTION LIST - ")))
                    pageHeaders << s.section(QLatin1Char(' '), -2);
                else if (!s.isEmpty() && !s.contains(QLatin1String("Cont'd")) && !s.contains(QLatin1String("St Grp")))
                    out << s;
            }
            return out;
        };
        const QStringList fromFile = words(fileReport);
        const QStringList fromPdf = words(pdfLines);
        expectSameLines(fromPdf, fromFile);
        ASSERT_FALSE(pageHeaders.isEmpty());
        // The PDF's pages must be numbered 1, 2, 3 and onward, in order.
        for (int i = 0; i < pageHeaders.size(); ++i)
            EXPECT_EQ(pageHeaders.at(i), QStringLiteral("Page %1").arg(i + 1));
        EXPECT_TRUE(pdfLines.join(QLatin1Char('\n')).contains(QLatin1String("St Grp"))) << "column headers are printed";
    }
    // The loop ends with a file print, and that choice is the one stored.
    EXPECT_EQ(stored(QStringLiteral("BatchPrinter")), QStringLiteral("Print to file"));
}

// An empty name from the save question means the PDF print is dropped: no output file, nothing
// marked complete, and the entry buffer is back.
TEST_F(PrintCommandTest, ACancelledPdfFileNameLeavesNothing)
{
    writeMixedBatch();
    pdfName.clear();
    scriptPrint(QStringLiteral("PDF file"));
    printer.Print1Click();
    EXPECT_FALSE(printState().PrintCompleted);
    EXPECT_TRUE(printer.lastOutputFile().isEmpty());
    EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
}

TEST_F(PrintCommandTest, SpellCheckModeHandsTheWorkListToTheWindowAndWritesBack)
{
    writeMixedBatch();
    struct Case {
        const char* name;
        bool windowFails;
    } cases[] = {{"the window ends normally", false}, {"the window ends by an error", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        int shownLines = 0;
        // The hook captures c and shownLines by reference and is set anew on each round. It
        // rewrites the first work-list entry (an 8-character sequence, then text) and reports one
        // change.
        printer.hooks().runSpellCheckWindow = [&](QStringList& list, int& count) {
            shownLines = int(list.size());
            list[0] = QStringLiteral("       2") + QStringLiteral("Draft the motion (%1).").arg(c.name);
            count = 1;
            if (c.windowFails)
                throw Abort(QStringLiteral("spelling engine failed"));
        };
        // SpellCheckMode is switched off right after the click so the next round and later tests
        // print normally.
        printState().SpellCheckMode = true;
        printer.Print1Click();
        printState().SpellCheckMode = false;
        EXPECT_TRUE(script.shown.isEmpty()) << "no options dialog in spell-check mode";
        EXPECT_TRUE(printFiles().isEmpty()) << "nothing is printed";
        // The mixed batch hands the window a list of 24 entries.
        EXPECT_EQ(shownLines, 8 * 3);
        // The change is written back even when the window throws; the stored description gains one
        // trailing blank.
        EXPECT_EQ(entry::ReadDescription(dm->BatchDesc_, QByteArray("       2")),
                  QStringLiteral("Draft the motion (%1). ").arg(c.name));
        // An Abort from the window is reported as "Error: Print Batch - " followed by its message.
        EXPECT_EQ(prompts.texts(), c.windowFails ? QStringList{QStringLiteral("Error: Print Batch - spelling engine failed")}
                                                 : QStringList{});
        EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
    }
}

TEST_F(PrintCommandTest, AnOlderBatchGetsThePrintIndex)
{
    // A transaction file made from the old template: the autoincrement key only.
    makeBatch();
    // The transaction file is made again with the same record length but a single key segment.
    ASSERT_EQ(deleteRecordFile(trin), recman::Ok);
    recman::FileDefinition old;
    old.recordLength = layout::RemBatch::RecordLength;
    old.segments = {{0, 1, 4, false, false, true}};
    createFile(trin, old);
    std::vector<QByteArray> records, lines;
    for (const PrintTx& t : mixedBatch()) {
        records.push_back(printRecord(t));
        for (QByteArray& l : printDescLines(t.seq, t.description))
            lines.push_back(std::move(l));
    }
    insertRecords(trin, records);
    insertRecords(desc, lines);

    // Held open at another station: left as it is, and printing says why it cannot run.
    {
        std::unique_ptr<recman::RecordFile> other;
        // Holding the file open here keeps it busy the way another station would, so the upgrade
        // reports InUse and printing shows keysMissingMessage without opening the dialog.
        ASSERT_EQ(recman::engine().open(nativePath(trin), other), recman::Ok);
        EXPECT_EQ(upgradeBatchKeys(trin), KeyUpgrade::InUse);
        openTables();
        printer.Print1Click();
        EXPECT_EQ(prompts.texts(), QStringList{BatchPrinter::keysMissingMessage()});
        EXPECT_TRUE(script.shown.isEmpty());
        EXPECT_EQ(dm->Batch_.indexCount(), 1);
        EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
        // cancel() drops the entry buffer the failed command left, so the next phase starts
        // without one.
        dm->Batch_.cancel();
    }
    // The new file cannot be made beside it (a folder holds its name): the old file stays
    // as it was and the message says the rebuild failed, not that a station holds it.
    {
        prompts.clear();
        // A folder named like the rebuilt file blocks it; the old file keeps its one key and all
        // its records.
        ASSERT_TRUE(QDir().mkpath(trin + QStringLiteral(".keys")));
        printer.Print1Click();
        EXPECT_EQ(prompts.texts(), QStringList{BatchPrinter::keysRebuildFailedMessage()});
        EXPECT_TRUE(script.shown.isEmpty());
        EXPECT_EQ(dm->Batch_.indexCount(), 1);
        EXPECT_EQ(readRecords(trin).size(), mixedBatch().size());
        EXPECT_EQ(dm->Batch_.state(), TableState::Insert);
        dm->Batch_.cancel();
        // The folder is removed so the last phase can rebuild.
        ASSERT_TRUE(QDir(trin + QStringLiteral(".keys")).removeRecursively());
    }
    // Once nobody else has it, the print rebuilds it with every key and its records.
    prompts.clear();
    scriptPrint(QStringLiteral("Print to file"));
    printer.Print1Click();
    EXPECT_TRUE(prompts.texts().isEmpty());
    // After the rebuild the table has every key and prints the same report as a batch made from
    // the current template.
    EXPECT_EQ(dm->Batch_.indexCount(), layout::RemBatch::KeyCount);
    expectSameLines(fileLines(printFolder() + QStringLiteral("/AB460302.B0")), expectedLines(QStringLiteral("all-normal.txt")));
    // Every record kept its own record number.
    const auto after = readRecords(trin);
    ASSERT_EQ(after.size(), mixedBatch().size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(layout::fieldTrimmed(after[i], layout::RemBatch::SequenceNumber), QString::number(int(i) + 1));
}

} // namespace
} // namespace qvw::test
