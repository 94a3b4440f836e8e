// The start of an export as rules: the batch's date range and employees (and the three
// failures of the walk), the folder the dialog opens on, the refused folders, the five
// confirmation texts and the request handed to the export.
#include "BatchTestSupport.h"

#include "batch/ExportStart.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"

#include <QDir>
#include <stdexcept>

namespace qvw::test {
namespace {

using namespace exportstart;
using namespace layout;

// A fee of `employee` dated `date` (record-manager date and QV file date).
QByteArray feeOn(int sequence, const QDate& date, const QString& employee, bool newRecord = false)
{
    // StringTransDate holds -1 for a record still marked new, otherwise the QV file date.
    QByteArray r = transactionRecord(sequence, "F", " ", 10.0);
    setFieldText(r, RemBatch::EmployeeCode, employee);
    setFieldText(r, RemBatch::StringTransDate, newRecord ? QStringLiteral("-1") : DateToQVFileDate(date, true));
    const int year = date.year();
    // TransactionDate is written as four raw bytes: day, month, then the year low byte first. A
    // year of 2000 (0x07D0) is stored as 0xD0 then 0x07.
    const char bytes[4] = {char(date.day()), char(date.month()), char(year & 0xFF), char(year >> 8)};
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray(bytes, 4));
    return r;
}

class ExportStartTest : public BatchTest {};

TEST_F(ExportStartTest, TheWalkFindsTheDateRangeAndTheSortedEmployees)
{
    makeBatch();
    // The records are out of date order and one has no employee. The span takes the earliest and
    // latest dates over all of them; employees come back sorted and once each, with the blank one
    // left out.
    insertRecords(trin, {feeOn(1, QDate(2026, 3, 4), QStringLiteral("JDS")),
                         feeOn(2, QDate(2026, 2, 27), QStringLiteral("ABE")),
                         feeOn(3, QDate(2026, 3, 9), QStringLiteral("")),
                         feeOn(4, QDate(2026, 3, 1), QStringLiteral("JDS"))});
    openTables();
    TableBatchWalk walk(dm->Batch_);
    const SpanResult r = findBatchSpan(walk);
    ASSERT_TRUE(r.span) << r.failure.toStdString();
    EXPECT_EQ(r.span->earliest, QDate(2026, 2, 27));
    EXPECT_EQ(r.span->latest, QDate(2026, 3, 9));
    EXPECT_EQ(r.span->employees, (QStringList{QStringLiteral("ABE"), QStringLiteral("JDS")}));
}

TEST_F(ExportStartTest, ARecordStillMarkedNewCountsAsTheFirstOf1981)
{
    makeBatch();
    // A record still marked new counts as the first day of 1981, which makes it the earliest date.
    insertRecords(trin, {feeOn(1, QDate(2026, 3, 4), QStringLiteral("JDS"), true),
                         feeOn(2, QDate(2026, 3, 6), QStringLiteral("JDS"))});
    openTables();
    TableBatchWalk walk(dm->Batch_);
    const SpanResult r = findBatchSpan(walk);
    ASSERT_TRUE(r.span);
    EXPECT_EQ(r.span->earliest, QDate(1981, 1, 1));
    EXPECT_EQ(r.span->latest, QDate(2026, 3, 6));
}

// A walk over three records that fails at one chosen step.
class FailingWalk final : public BatchWalk {
public:
    // Three records dated on days 1, 2 and 3, with a throw at the chosen step.
    enum class At { First, Current, Next };
    explicit FailingWalk(At at) : m_at(at) {}
    bool first() override
    {
        if (m_at == At::First)
            throw std::runtime_error("status 2");
        m_pos = 0;
        return true;
    }
    RecordFacts current() override
    {
        if (m_at == At::Current)
            throw std::runtime_error("status 2");
        return {QDate(2026, 3, 1 + m_pos), QStringLiteral("JDS"), false};
    }
    bool next() override
    {
        // Throws on the second call, after two records have been read.
        if (m_at == At::Next && m_pos == 1)
            throw std::runtime_error("status 2");
        return ++m_pos < 3;
    }

private:
    At m_at;
    int m_pos = 0;
};

TEST(ExportStartWalkFailures, EachStepHasItsMessage)
{
    const struct {
        const char* name;
        FailingWalk::At at;
        const char* text;
    } cases[] = {
        {"first record", FailingWalk::At::First,
         "Unable to access first record in batch in preparation for export operation."},
        {"date", FailingWalk::At::Current,
         "Unable to access date information from batch in preparation for export operation."},
        {"cycling", FailingWalk::At::Next,
         "Unable to cycle through batch to obtain last dated transaction in preparation for export operation."},
    };
    // Each failure gives no span and a message made of its own first sentence plus the fixed
    // assistance sentence.
    for (const auto& c : cases) {
        FailingWalk walk(c.at);
        const SpanResult r = findBatchSpan(walk);
        EXPECT_FALSE(r.span) << c.name;
        EXPECT_EQ(r.failure, QLatin1String(c.text) + QStringLiteral("\r\rPlease call NVX, Inc. for assistance."))
            << c.name;
    }
}

// ---- the folder the dialog opens on

TEST_F(ExportStartTest, TheDefaultFolderRule)
{
    const QString root = env->mkdir(QStringLiteral("q"));
    const QString master = env->mkdir(QStringLiteral("q/master"));
    const QString host = env->mkdir(QStringLiteral("q/host"));
    const struct {
        const char* name;
        // Folders are filled in order: data, master, program, host, then the stored export folder.
        // The rule takes the stored folder first, then EXPORT beside the master directory, then
        // EXPORT in the host folder, then EXPORT in the data directory.
        Folders folders;
        QString expected;
    } cases[] = {
        {"the stored export folder", {dataDir, master, binDir(), host, root + QStringLiteral("/out")},
         root + QStringLiteral("/out")},
        {"EXPORT beside the master directory", {dataDir, master, binDir(), host, {}}, root + QStringLiteral("/EXPORT")},
        {"a trailing separator on the master directory", {dataDir, master + QStringLiteral("/"), binDir(), host, {}},
         root + QStringLiteral("/EXPORT")},
        {"no master directory: in the host folder", {dataDir, {}, binDir(), host, {}}, host + QStringLiteral("/EXPORT")},
        {"nor a host folder: in the data directory", {dataDir, {}, binDir(), {}, {}}, dataDir + QStringLiteral("/EXPORT")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultExportFolder(c.folders), c.expected) << c.name;

    // An existing folder of another letter case is that folder.
    env->mkdir(QStringLiteral("q/Export"));
    // An existing sibling whose name differs only in letter case is used instead of a new EXPORT.
    EXPECT_EQ(defaultExportFolder({dataDir, master, binDir(), host, {}}), root + QStringLiteral("/Export"));
}

TEST_F(ExportStartTest, TheOpeningFolderIsMadeWhenMissingElseTheCurrentDirectory)
{
    const QString master = env->mkdir(QStringLiteral("q/master"));
    const QString expected = env->path() + QStringLiteral("/q/EXPORT");
    // A missing default folder is created, not just named.
    EXPECT_EQ(openingExportFolder({dataDir, master, binDir(), {}, {}}), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());

    // A folder that cannot be made (a file is in the way) gives the current directory.
    QFile blocker(env->path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // When creating the folder fails because a file is in the way, the current directory is
    // returned.
    EXPECT_EQ(openingExportFolder({dataDir, {}, binDir(), {}, env->path() + QStringLiteral("/blocked/out")}),
              QDir::currentPath());
}

// ---- refusals

TEST_F(ExportStartTest, TheProgramAndDataFoldersAreRefused)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    const QString host = env->mkdir(QStringLiteral("Host"));
    const QString out = env->mkdir(QStringLiteral("out"));
    // The drive lambda calls every path C, so the local-drive check cannot refuse anything in
    // these cases.
    const Folders folders{dataDir, master, binDir(), host, {}};
    const auto local = [](const QString&) { return QChar('C'); };
    const struct {
        const char* name;
        QString folder;
        FolderRefusal expected;
    } cases[] = {
        {"data directory", dataDir, FolderRefusal::ProgramOrDataFolder},
        {"data directory with a trailing separator", dataDir + QStringLiteral("/"), FolderRefusal::ProgramOrDataFolder},
        {"master directory in other letter case", master.toUpper(), FolderRefusal::ProgramOrDataFolder},
        {"program folder", binDir(), FolderRefusal::ProgramOrDataFolder},
        {"host folder", host, FolderRefusal::ProgramOrDataFolder},
        {"another folder", out, FolderRefusal::None},
        {"a folder inside the data directory", dataDir + QStringLiteral("/EXPORT"), FolderRefusal::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refuseFolder(c.folder, folders, local), c.expected) << c.name;

    // An unset host folder refuses nothing.
    EXPECT_EQ(refuseFolder(out, {dataDir, master, binDir(), {}, {}}, local), FolderRefusal::None);
}

TEST_F(ExportStartTest, ALocalFolderIsQuestionedOnlyWhileTheValidationFolderIsShared)
{
    const QString master = env->mkdir(QStringLiteral("master"));
    const QString out = env->mkdir(QStringLiteral("out"));
    const struct {
        const char* name;
        QChar masterDrive, folderDrive;
        FolderRefusal expected;
    } cases[] = {
        {"shared validation, local folder", 'N', 'C', FolderRefusal::LocalWhileShared},
        {"shared validation, shared folder", 'N', 'N', FolderRefusal::None},
        {"local validation, local folder", 'C', 'C', FolderRefusal::None},
        {"drive E still counts as local", 'F', 'E', FolderRefusal::LocalWhileShared},
    };
    for (const auto& c : cases) {
        // The master directory gets masterDrive and every other path gets folderDrive. In these
        // cases N and F count as shared, and C and E as local.
        const auto letters = [&](const QString& path) { return path == master ? c.masterDrive : c.folderDrive; };
        EXPECT_EQ(refuseFolder(out, {dataDir, master, binDir(), {}, {}}, letters), c.expected) << c.name;
    }
    // Without a master directory there is nothing to compare with.
    EXPECT_EQ(refuseFolder(out, {dataDir, {}, binDir(), {}, {}}, [](const QString&) { return QChar('C'); }),
              FolderRefusal::None);
    EXPECT_EQ(refusalText(FolderRefusal::LocalWhileShared),
              QStringLiteral("You should NOT export a batch to your local drive when the validation folder is on a "
                             "shared drive.\r\rSelect YES to cancel this operation and select a different export "
                             "folder."));
}

TEST_F(ExportStartTest, TheRootOfADriveIsNoExportFolder)
{
    EXPECT_TRUE(isRootFolder(QStringLiteral("/")));
    EXPECT_FALSE(isRootFolder(dataDir));
    EXPECT_FALSE(isRootFolder(QString()));
}

// ---- the confirmation and the request

TEST_F(ExportStartTest, TheFiveConfirmationTexts)
{
    // Span of dates with two employees; the texts below depend on the cutoff, employee and
    // selection.
    const BatchSpan span{QDate(2026, 2, 27), QDate(2026, 3, 9), {QStringLiteral("ABE"), QStringLiteral("JDS")}};
    const QString folder = QStringLiteral("/srv/export");
    const struct {
        const char* name;
        QDate cutoff;
        const char* employee;
        bool selected;
        QString text;
    } cases[] = {
        {"selected transactions", QDate(2026, 3, 1), "JDS", true,
         QStringLiteral("You are about to export selected transactions from the current batch to:\r\r/srv/export")},
        {"cutoff and employee", QDate(2026, 3, 1), "JDS", false,
         QStringLiteral("You are about to export all transactions assigned to JDS in the current batch dated on or "
                        "before 03/01/2026 to:\r\r/srv/export.")},
        {"cutoff only", QDate(2026, 3, 1), "", false,
         QStringLiteral("You are about to export all transactions in the current batch dated on or before 03/01/2026 "
                        "to:\r\r/srv/export.")},
        {"employee only", QDate(2026, 3, 9), "ABE", false,
         QStringLiteral("You are about to export all transactions assigned to ABE in the current batch to:\r\r"
                        "/srv/export.")},
        {"the whole batch", QDate(2026, 3, 9), "", false,
         QStringLiteral("You are about to export the current batch to:\r\r/srv/export.")},
        {"a cutoff after the latest date is the whole batch", QDate(2026, 4, 1), "", false,
         QStringLiteral("You are about to export the current batch to:\r\r/srv/export.")},
    };
    // Selection ignores cutoff and employee and its text has no final period. A cutoff appears
    // only when it is before the span's latest date, so a later one reads as the whole batch.
    for (const auto& c : cases) {
        const FolderChoice choice{folder, c.cutoff, QLatin1String(c.employee), false, {}};
        EXPECT_EQ(confirmationText(choice, span, c.selected), c.text) << c.name;
    }
    EXPECT_EQ(defaultFolderQuestion(folder), QStringLiteral("Make '/srv/export'\rthe default directory to export to?"));
}

TEST(ExportStartRequest, ACutoffExportWhenTheDateDiffersOrAnEmployeeIsChosen)
{
    const BatchSpan span{QDate(2026, 2, 27), QDate(2026, 3, 9), {QStringLiteral("JDS")}};
    const struct {
        const char* name;
        QDate cutoff;
        const char* employee;
        bool selected;
        QDate expectedCutoff;
        const char* expectedEmployee;
    } cases[] = {
        {"whole batch", QDate(2026, 3, 9), "", false, QDate(), ""},
        {"earlier cutoff", QDate(2026, 3, 1), "", false, QDate(2026, 3, 1), ""},
        {"later cutoff", QDate(2026, 3, 20), "", false, QDate(2026, 3, 20), ""},
        {"one employee", QDate(2026, 3, 9), "JDS", false, QDate(2026, 3, 9), "JDS "},
        {"selected transactions never cut", QDate(2026, 3, 1), "JDS", true, QDate(), ""},
    };
    for (const auto& c : cases) {
        // The fourth and fifth fields are the audit flag and the audit printer, which pass into
        // the request unchanged.
        const FolderChoice choice{QStringLiteral("/srv/x"), c.cutoff, QLatin1String(c.employee), true,
                                  QStringLiteral("Print to file")};
        // cutoffDate stays empty only for the whole batch (cutoff equal to latest and no employee)
        // and for a selected export. A later cutoff is still kept, and a chosen employee keeps the
        // cutoff and is padded with one blank, as in "JDS ".
        const ExportRequest r = makeRequest(choice, span, c.selected);
        EXPECT_EQ(r.cutoffDate, c.expectedCutoff) << c.name;
        EXPECT_EQ(r.employee, QLatin1String(c.expectedEmployee)) << c.name;
        EXPECT_EQ(r.selected, c.selected) << c.name;
        EXPECT_EQ(r.folder, QStringLiteral("/srv/x")) << c.name;
        EXPECT_TRUE(r.audit) << c.name;
        EXPECT_EQ(r.auditPrinter, QStringLiteral("Print to file")) << c.name;
        EXPECT_EQ(r.earliestDate, span.earliest) << c.name;
        EXPECT_EQ(r.latestDate, span.latest) << c.name;
    }
}

} // namespace
} // namespace qvw::test
