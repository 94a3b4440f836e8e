// The export audit report: its lines against expected text, the breaking of problem
// texts, the file it is saved in and the refusals when it cannot be saved.
#include "BatchTestSupport.h"

#include "batch/ExportAudit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

// Tests ExportAudit, which adds the export audit report's lines through a ReportWriter and can
// save them to a numbered file under REMAUDIT in the data folder. Each test calls writeHeader
// first, then the section methods in the order an export reports them. It reads the result back
// with fileLines, or saves it with saveToFile and checks the files and prompts. The clock is fixed
// in SetUp, so the printed time and the comparison of working date against the operating-system
// date repeat on every run.
class ExportAuditTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        fakeClock.setNow(QDateTime(QDate(2026, 3, 2), QTime(17, 5)));
    }
    // Only the working date varies. A working date that differs from the fixed clock date adds an
    // Environment line to the report, and an equal date leaves it out.
    ExportAuditHeader header(const QDate& working) const
    {
        return {QStringLiteral("AB"), working, fakeClock.now(), QStringLiteral("March fees"), QStringLiteral("03/02/26")};
    }
    // Continuation lines are indented 16 blanks, the width of a label such as "Name of Batch:  "
    // (14 characters plus two blanks). Backup file names are indented 21.
    static QString pad(int n) { return QString(n, QLatin1Char(' ')); }

    ReportWriter writer;
    ExportAudit audit{writer};
};

TEST_F(ExportAuditTest, FailedCutoffExportReadsAsExpected)
{
    audit.writeHeader(header(QDate(2026, 3, 3)));
    audit.exportFolder(QStringLiteral("/mnt/host/export"));
    // Initials fill the "belonging to" clause, and true adds the indented "APPENDED to the last
    // exported batch" line.
    audit.cutoffMode(QStringLiteral("02/28/2026"), QStringLiteral("JS"), true);
    audit.backupCompleted(QStringLiteral("/data/RMBACKUP/trinAB.00A"), QStringLiteral("/data/RMBACKUP/descAB.00A"));
    audit.overwriteCancelled();
    // The first text holds the previous batch's notes and the second the current batch's errors.
    // Each CR-separated note becomes its own line indented 16, and each block is closed by a rule
    // of dashes.
    audit.problems(QStringLiteral("Current backup is 009\rBackup made on 03/01/2026\rUnable to copy x to y."),
                   QStringLiteral("Unable to copy the batch to the export folder."));
    audit.result(ExportOutcome::NotExported);

    const QString dashes(97, QLatin1Char('-'));
    // Single blanks, not empty strings, stand for blank lines; three follow the page header.
    const QStringList expected{
        QStringLiteral("WSID: AB                    Quorvel Remote Export Audit Trail        Printed on 03/03/2026 at "
                       "5:05 PM   Page 1"),
        " ", " ", " ",
        QStringLiteral("Name of Batch:  March fees"),
        QStringLiteral("Date of Batch:  03/02/26"),
        QStringLiteral("  Environment:  Quorvel Remote system date (03/03/2026) differs from the operating system "
                       "date (03/02/2026)."),
        " ",
        QStringLiteral("Export folder:  /mnt/host/export"),
        " ",
        QStringLiteral("  EXPORT MODE:  Cutoff Date  (All transactions dated through 02/28/2026 and belonging to JS "
                       "will be exported)"),
        pad(16) + QStringLiteral("and APPENDED to the last exported batch."),
        " ",
        QStringLiteral("Backup status:  Backup operation completed.  Batch saved as:"),
        pad(21) + QStringLiteral("/data/RMBACKUP/trinAB.00A"),
        pad(21) + QStringLiteral("/data/RMBACKUP/descAB.00A"),
        " ",
        pad(16) + QStringLiteral("********  Cancelled upon overwrite warning  ********"),
        " ",
        QStringLiteral("Notes from previously exported batch:"),
        pad(16) + QStringLiteral("Current backup is 009"),
        pad(16) + QStringLiteral("Backup made on 03/01/2026"),
        pad(16) + QStringLiteral("Unable to copy x to y."),
        dashes,
        QStringLiteral("Error(s) regarding the current batch:"),
        pad(16) + QStringLiteral("Unable to copy the batch to the export folder."),
        dashes,
        " ",
        QStringLiteral("EXPORT RESULT:  The batch was NOT exported."),
    };
    EXPECT_EQ(audit.fileLines(), expected);
}

TEST_F(ExportAuditTest, SuccessfulExportOnTheSystemDateHasNoEnvironmentLineAndNoOldNotes)
{
    ExportAuditHeader h = header(QDate(2026, 3, 2));
    // An empty name and a date of blanks only both print as None, so blanks count as empty.
    h.batchName = QString();
    h.batchDate = QStringLiteral("  ");
    audit.writeHeader(h);
    // Empty initials drop the "belonging to" clause, and false drops the APPENDED line, as the
    // expected lines below show.
    audit.cutoffMode(QStringLiteral("02/28/2026"), QString(), false);
    audit.transactionsExported(12);
    audit.problems(QStringLiteral("The last export operation (009) was successful."), QString());
    audit.result(ExportOutcome::ExportedPartial);
    const QStringList lines = audit.fileLines();
    ASSERT_GE(lines.size(), 13);
    // Starting at index 4, after the header and three blanks: there is no Environment line because
    // the dates match, and no export-folder line because exportFolder was never called.
    EXPECT_EQ(lines.mid(4, 8),
              (QStringList{QStringLiteral("Name of Batch:  None"), QStringLiteral("Date of Batch:  None"), " ",
                           QStringLiteral("  EXPORT MODE:  Cutoff Date  (All transactions dated through 02/28/2026 "
                                          "will be exported)"),
                           " ", pad(16) + QStringLiteral("12 transactions exported."), " ", QString(97, '-')}));
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("Notes from previously exported batch:")))
        << "old notes that report success are left out";
    EXPECT_EQ(lines.last(),
              QStringLiteral("EXPORT RESULT:  This batch was exported successfully (partial export)."));
}

TEST_F(ExportAuditTest, EveryOutcomeHasItsSentence)
{
    const struct {
        ExportOutcome outcome;
        const char* text;
    } cases[] = {
        {ExportOutcome::Exported, "This batch was exported successfully."},
        {ExportOutcome::ExportedPartial, "This batch was exported successfully (partial export)."},
        {ExportOutcome::NotExported, "The batch was NOT exported."},
        {ExportOutcome::PrintingStopped, "Printing of batch terminated by user.  The batch was NOT exported."},
        {ExportOutcome::StoppedByUser, "Operation terminated by user.  The batch was NOT exported."},
        {ExportOutcome::AppendedNeedsRecovery,
         "Appended export successful, BUT it is CRUCIAL to follow the recovery step outlined above."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportOutcomeText(c.outcome), QLatin1String(c.text));
}

TEST_F(ExportAuditTest, ProblemTextBreaksAtABlankBetweenPositions74And89)
{
    const QString word73 = QString(73, 'a');
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"short text is one line", QStringLiteral("Disk full."), {QStringLiteral("Disk full.")}},
        {"exactly 88 characters stays whole", QString(88, 'x'), {QString(88, 'x')}},
        {"last blank in the range wins", word73 + " bb " + QString(9, 'c') + " dddd",
         {word73 + " bb " + QString(9, 'c'), QStringLiteral("dddd")}},
        {"a blank before position 74 does not break", QString(40, 'e') + " " + QString(60, 'f'),
         {QString(40, 'e') + " " + QString(47, 'f'), QString(13, 'f')}},
        {"no blank: cut after 88", QString(100, 'g'), {QString(88, 'g'), QString(12, 'g')}},
        {"CR starts a new line", QStringLiteral("one\rtwo"), {QStringLiteral("one"), QStringLiteral("two")}},
    };
    for (const auto& c : cases) {
        const QStringList got = breakProblemText(c.text);
        EXPECT_EQ(got, c.lines) << c.name;
        // Every broken line must be 88 characters or fewer, whichever rule chose the break.
        for (const QString& line : got)
            EXPECT_LE(line.size(), 88) << c.name;
    }
}

TEST_F(ExportAuditTest, FileReportRepeatsTheLastPrintsHeadersOnItsContinuationPage)
{
    writer.PageHeaderText = QStringLiteral("WS #AB REMOTE TRANSACTION LIST   Page ");
    writer.SectionTitle = QStringLiteral("FEES");
    writer.ColumnHeader = QStringLiteral("  Atty Date     Client-Case     St Grp");
    audit.writeHeader(header(QDate(2026, 3, 2)));
    // Error lines are added until the writer's page number leaves 1, so at least one page break
    // has happened.
    while (writer.PageNumber == 1)
        audit.errorLine(QStringLiteral("line"));
    const QStringList lines = audit.fileLines();
    ASSERT_GE(lines.size(), 66 + 7);
    // In the file copy a page holds 66 lines. Index 66 is page 2's header, 70 the section title
    // with Cont'd appended and 72 the column header; the lines between are not checked.
    EXPECT_EQ(lines.at(66), QStringLiteral("WS #AB REMOTE TRANSACTION LIST   Page 2"));
    EXPECT_EQ(lines.at(70), QStringLiteral("FEES, Cont'd"));
    EXPECT_EQ(lines.at(72), writer.ColumnHeader);
}

TEST_F(ExportAuditTest, SavedUnderTheNextFreeNameInRemaudit)
{
    audit.writeHeader(header(QDate(2026, 3, 2)));
    audit.result(ExportOutcome::Exported);
    // Each save takes the first free name of the day, so two saves on the same date get suffixes
    // A0 then A1.
    const QString first = audit.saveToFile(dataDir, QStringLiteral("AB"), QDate(2026, 3, 2));
    const QString second = audit.saveToFile(dataDir, QStringLiteral("AB"), QDate(2026, 3, 2));
    EXPECT_EQ(first, dataDir + QStringLiteral("/REMAUDIT/AB460302.A0"));
    EXPECT_EQ(second, dataDir + QStringLiteral("/REMAUDIT/AB460302.A1"));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Lines are written with CR LF endings.
    EXPECT_TRUE(bytes.endsWith("EXPORT RESULT:  This batch was exported successfully.\r\n"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ExportAuditTest, AllNamesOfTheDayTakenSaysSoAndWritesNothing)
{
    ASSERT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/REMAUDIT")));
    // Fills every name from A0 to AFF, the counter 0 to 255 written in upper-case hex, 256 files
    // in all.
    for (int n = 0; n <= 0xFF; ++n) {
        QFile f(dataDir + QStringLiteral("/REMAUDIT/AB460302.A") + QString::number(n, 16).toUpper());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    audit.writeHeader(header(QDate(2026, 3, 2)));
    EXPECT_TRUE(audit.saveToFile(dataDir, QStringLiteral("AB"), QDate(2026, 3, 2)).isEmpty());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Error);
    // The error names the last candidate tried, AFF, and the file count below proves no 257th file
    // was written.
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Unable to print the batch audit report to the file ") + dataDir
                                           + QStringLiteral("/REMAUDIT/AB460302.AFF."));
    EXPECT_EQ(QDir(dataDir + QStringLiteral("/REMAUDIT")).entryList(QDir::Files).size(), 256);
}

TEST_F(ExportAuditTest, FolderThatCannotBeMadeIsReported)
{
    // A plain file named REMAUDIT makes creating the folder fail. This case is reported as a
    // warning, while running out of names is reported as an error.
    QFile blocker(dataDir + QStringLiteral("/REMAUDIT"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();
    audit.writeHeader(header(QDate(2026, 3, 2)));
    EXPECT_TRUE(audit.saveToFile(dataDir, QStringLiteral("AB"), QDate(2026, 3, 2)).isEmpty());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Unable to create the folder ") + dataDir
                  + QStringLiteral("/REMAUDIT.  It is important that your System Administrator provides for the "
                                   "creation of this folder so that Quorvel can store important backup and recovery "
                                   "information."));
}

} // namespace
} // namespace qvw::test
