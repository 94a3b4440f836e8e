// The export log: the three records of an export compared with expected text, the limit
// of ExportLogNum, long export folders, its failures, and the log window TForm2.
#include "BatchTestSupport.h"

#include "batch/ExportLog.h"
#include "batch/ExportLogU.h"
#include "data/BatchLayouts.h"
#include "shell/Settings.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using layout::fieldText;
namespace D = layout::RemBatchD;

// BatchTest provides the batch files. The log sits in the REMAUDIT folder of the data directory,
// under the workstation's name.
class ExportLogTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        makeBatch();
        logPath = dataDir + QStringLiteral("/REMAUDIT/EXPORTAB.LOG");
        // The log is rebuilt here because dataDir is known only after BatchTest::SetUp.
        log = ExportLog(dataDir, QStringLiteral("AB"));
    }

    // Working date, batch date and folder are fixed; only name, result, mode and backup suffix
    // vary between tests.
    ExportLogEntry entry(const QString& name, ExportLogResult result, const QString& mode, const QString& suffix) const
    {
        ExportLogEntry e;
        e.workingDate = QDate(2026, 3, 2);
        e.result = result;
        e.batchName = name;
        e.batchDate = QStringLiteral("03/02/26");
        e.mode = mode;
        e.backupName = exportLogBackupName(QStringLiteral("AB"), suffix);
        e.exportFolder = QStringLiteral("/mnt/host/export");
        return e;
    }
    // Each record as "SequenceNumber|Suffix|Description" with the blanks kept.
    QStringList logRecords() const
    {
        // Reads the raw records and joins three fields with '|', so tests compare whole padded
        // columns as text.
        QStringList out;
        for (const QByteArray& r : readRecords(logPath))
            out << fieldText(r, D::SequenceNumber) + '|' + fieldText(r, D::SequenceSuffix) + '|'
                       + fieldText(r, D::Description);
        return out;
    }

    ExportLog log{QString(), QString()}; // set up once the data directory exists
    QString logPath;
};

TEST_F(ExportLogTest, AnExportAddsThreeRecordsOfFixedColumns)
{
    // The second argument is the entry limit; 50 keeps every export in these tests.
    ASSERT_TRUE(log.append(entry(QStringLiteral("March fees"), ExportLogResult::Exported, exportModeAll(),
                                 QStringLiteral("00A")),
                           50));
    // One append writes three records. The first holds the result code, name, batch date, mode and
    // backup name. Two ExFolder records split the folder over 78-character fields:
    // "/mnt/host/export" is 16 characters, so 62 blanks follow it, and the second folder record is
    // all blanks.
    const QString blank78(78, QLatin1Char(' '));
    EXPECT_EQ(logRecords(),
              (QStringList{
                  QStringLiteral("03/02/26|X| 1March fees                       03/02/26All     [Trin|Desc]AB.00A")
                      + QString(10, QLatin1Char(' ')),
                  QStringLiteral("ExFolder| |/mnt/host/export") + QString(78 - 16, QLatin1Char(' ')),
                  QStringLiteral("ExFolder| |") + blank78,
              }));
    // A successful append shows no prompt.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ExportLogTest, ResultCodesAndModesAsStored)
{
    const struct {
        const char* name;
        ExportLogResult result;
        QString mode;
        // Checked as the first two characters of the description (result code) and characters 43
        // to 50 (mode).
        const char* columns; // result code, then the mode's 8 characters
    } cases[] = {
        {"not exported, selected", ExportLogResult::NotExported, exportModeSelected(), " 0Selected"},
        {"recovery needed, append", ExportLogResult::RecoveryNeeded, exportModeAppend(), "-1Append  "},
        {"cutoff as a day number", ExportLogResult::Exported, exportModeCutoff(QDate(2026, 2, 28)), " 146081A  "},
    };
    for (const auto& c : cases) {
        // Every ExportLog here writes the same file, so the third record from the end is the first
        // record of the export just added.
        ExportLog one(dataDir, QStringLiteral("AB"));
        ASSERT_TRUE(one.append(entry(QStringLiteral("B"), c.result, c.mode, QStringLiteral("001")), 50)) << c.name;
        const QString first = logRecords().at(logRecords().size() - 3).section('|', 2);
        EXPECT_EQ(first.left(2) + first.mid(43, 8), QLatin1String(c.columns)) << c.name;
    }
}

TEST_F(ExportLogTest, OldestExportGoesBeyondExportLogNum)
{
    // With a limit of 2, the third append drops the oldest export, leaving six records: second,
    // then third.
    for (const char* name : {"first", "second", "third"})
        ASSERT_TRUE(log.append(entry(QLatin1String(name), ExportLogResult::Exported, exportModeAll(),
                                     QStringLiteral("001")),
                               2));
    const QStringList records = logRecords();
    ASSERT_EQ(records.size(), 6);
    EXPECT_TRUE(records[0].contains(QLatin1String("second")));
    EXPECT_TRUE(records[3].contains(QLatin1String("third")));
}

TEST_F(ExportLogTest, LongExportFolderIsSplitOverTheTwoFolderRecordsAndShownWhole)
{
    // Five characters of prefix plus 95 make 100. The first folder record takes 78 and the second
    // takes the remaining 22 padded with 56 blanks; read joins them back whole.
    const QString folder = QStringLiteral("/mnt/") + QString(95, QLatin1Char('x'));
    ASSERT_EQ(folder.size(), 100);
    ExportLogEntry e = entry(QStringLiteral("Long"), ExportLogResult::Exported, exportModeAll(), QStringLiteral("002"));
    e.exportFolder = folder;
    ASSERT_TRUE(log.append(e, 50));
    const QStringList records = logRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].section('|', 2), folder.left(78));
    EXPECT_EQ(records[2].section('|', 2), folder.mid(78) + QString(56, QLatin1Char(' ')));

    std::vector<ExportLogRow> rows;
    int count = 0;
    ASSERT_TRUE(log.read(rows, count));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].exportedTo, folder);
}

TEST_F(ExportLogTest, LogThatCannotBeMadeOrReadIsReportedAndNothingElseChanges)
{
    // Two failures, each showing exactly one prompt that ends with the same sentence. Without the
    // descriptions file the log cannot be cloned, and neither the log nor its .new file is left
    // behind.
    const QString noEffect = QStringLiteral("This does not affect your ability to export batches");
    // No descriptions file to clone.
    ASSERT_TRUE(QFile::remove(desc));
    EXPECT_FALSE(log.append(entry(QStringLiteral("X"), ExportLogResult::Exported, exportModeAll(),
                                  QStringLiteral("001")),
                            50));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Unable to create log file ") + logPath + QStringLiteral(".\r\r") + noEffect);
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_FALSE(QFile::exists(logPath + QStringLiteral(".new")));

    // A log that is not a record file.
    prompts.clear();
    // A log that exists but is not a record file gives a different message and keeps its bytes
    // unchanged.
    QFile damaged(logPath);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a record file");
    damaged.close();
    EXPECT_FALSE(log.append(entry(QStringLiteral("X"), ExportLogResult::Exported, exportModeAll(),
                                  QStringLiteral("001")),
                            50));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Unable to access log file:\r") + logPath + QStringLiteral(".\r\r") + noEffect);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), QByteArray("not a record file"));
}

TEST_F(ExportLogTest, InstructionsTexts)
{
    const struct {
        QString stored;
        const char* shown;
    } cases[] = {
        {QStringLiteral("All     "), "Export all"},
        {QStringLiteral("Selected"), "Export selected"},
        {QStringLiteral("Append  "), "Append to last"},
        {exportModeCutoff(QDate(2026, 2, 28)), "Cutoff = 02/28/2026"},
    };
    // The stored 8-character mode is turned into the text shown; a cutoff mode is turned back into
    // a date.
    for (const auto& c : cases)
        EXPECT_EQ(exportLogInstructions(c.stored), QLatin1String(c.shown)) << c.stored.toStdString();
}

// ---- the log window

TEST_F(ExportLogTest, WindowSaysTheLogIsEmptyWhenThereIsNone)
{
    bool opened = false;
    // With no log file the dialog callback is never called; an information prompt is shown
    // instead.
    ViewLogFile1Click(dataDir, QStringLiteral("AB"), nullptr, [&](QDialog&) {
        opened = true;
        return 0;
    });
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Information);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("The log file is empty."));
}

TEST_F(ExportLogTest, WindowShowsExportsNewestFirstAndStoresAChangedLimit)
{
    ASSERT_TRUE(log.append(entry(QStringLiteral("Older"), ExportLogResult::NotExported, exportModeSelected(),
                                 QStringLiteral("003")),
                           50));
    ASSERT_TRUE(log.append(entry(QStringLiteral("Newer"), ExportLogResult::Exported,
                                 exportModeCutoff(QDate(2026, 2, 28)), QStringLiteral("004")),
                           50));
    // The stored limit of 40 should appear in the spin box.
    mainKeyWith({{"ExportLogNum", "40"}});
    QStringList rows;
    QList<bool> marks;
    QString caption;
    ViewLogFile1Click(dataDir, QStringLiteral("AB"), nullptr, [&](QDialog& d) {
        auto& form = static_cast<TForm2&>(d);
        caption = form.windowTitle();
        // Collects each grid row from SysDateCol to ExportedToCol, plus the mark held in IconCol's
        // UserRole data.
        for (int r = 0; r < form.StringGrid1->rowCount(); ++r) {
            QStringList cells;
            for (int c = TForm2::SysDateCol; c <= TForm2::ExportedToCol; ++c)
                cells << form.StringGrid1->item(r, c)->text();
            rows << cells.join('|');
            marks << form.StringGrid1->item(r, TForm2::IconCol)->data(Qt::UserRole).toBool();
        }
        EXPECT_EQ(form.MaxEntriesSpin->value(), 40);
        form.MaxEntriesSpin->setValue(25);
        form.ReturnBitBtn->click();
        return d.result();
    });
    EXPECT_EQ(caption, QStringLiteral("Quorvel Remote Export Log for Workstation AB"));
    // Rows come newest first. The mark is true for the Exported entry and false for NotExported.
    EXPECT_EQ(rows, (QStringList{
                        "03/02/26|Newer|03/02/26|Cutoff = 02/28/2026|[Trin|Desc]AB.004|/mnt/host/export",
                        "03/02/26|Older|03/02/26|Export selected|[Trin|Desc]AB.003|/mnt/host/export",
                    }));
    EXPECT_EQ(marks, (QList<bool>{true, false}));
    // Changing the limit to 25 and returning stores it and shows exactly one notice.
    EXPECT_EQ(ReadSetting(QStringLiteral("ExportLogNum")), QStringLiteral("25"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("The change you have made will take effect the next time a batch is exported."));
}

TEST_F(ExportLogTest, WindowLeftWithTheSameLimitStoresNothing)
{
    ASSERT_TRUE(log.append(entry(QStringLiteral("One"), ExportLogResult::Exported, exportModeAll(),
                                 QStringLiteral("001")),
                           50));
    // Returning with the limit unchanged shows no prompt and does not create the setting.
    ViewLogFile1Click(dataDir, QStringLiteral("AB"), nullptr, [&](QDialog& d) {
        static_cast<TForm2&>(d).ReturnBitBtn->click();
        return d.result();
    });
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(SettingExists(QStringLiteral("ExportLogNum")));
}

} // namespace
} // namespace qvw::test
