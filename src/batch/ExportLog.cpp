// The export log: writing an export's three records, keeping the log to its size, and
// reading it back for the log window.
#include "batch/ExportLog.h"

#include "batch/ExportAudit.h"
#include "data/DateFmtu.h"
#include "data/RecordFileOps.h"
#include "data/TitanTable.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "recman/RecordManager.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace qvw {

namespace {

// Added after a blank line to each error this file shows.
const QString kNoEffect = QStringLiteral("This does not affect your ability to export batches");
const QString kFolderRecord = QStringLiteral("ExFolder");
// A cutoff mode stores the days counted from this date. For example, 1900-01-01 is 2 days later
// and is stored as "2A"; exportLogInstructions adds the days back.
const QDate kDayZero(1899, 12, 30);

// Cuts, then pads: "Payroll" at width 4 gives "Payr", and "AB" gives "AB  ".
QString fixed(const QString& text, int width) { return text.left(width).leftJustified(width, QLatin1Char(' ')); }

// read counts only "1" as success, so "-1" rows show as not exported.
QString resultCode(ExportLogResult r)
{
    switch (r) {
    case ExportLogResult::Exported:
        return QStringLiteral("1");
    case ExportLogResult::NotExported:
        return QStringLiteral("0");
    case ExportLogResult::RecoveryNeeded:
        return QStringLiteral("-1");
    }
    return QStringLiteral("0");
}

void accessFailed(const QString& path)
{
    showError(QStringLiteral("Unable to access log file:\r") + path + QStringLiteral(".\r\r") + kNoEffect);
}

// The log as a table along index 0 (the order of writing); closed when it goes.
class LogTable {
public:
    // The table opens in the constructor, so an open failure throws into the caller's catch block.
    explicit LogTable(const QString& path) : m_table(QStringLiteral("ExportLog_"))
    {
        m_table.setTableName(path + QStringLiteral(";RES:RembatchD"));
        m_table.setIndexName(QStringLiteral("0"));
        m_table.open();
    }
    ~LogTable() { m_table.close(); }
    TitanTable* operator->() { return &m_table; }
    TitanTable& operator*() { return m_table; }

private:
    TitanTable m_table;
};

void addRecord(TitanTable& t, const QString& number, const QString& suffix, const QString& description)
{
    t.insert();
    t.field(QStringLiteral("SequenceNumber")).setAsString(number);
    t.field(QStringLiteral("SequenceSuffix")).setAsString(suffix);
    t.field(QStringLiteral("Description")).setAsString(description);
    t.post();
}

// The bytes are returned untrimmed; callers trim or pad them.
QString textOf(const TableRecord& r, const char* field)
{
    return QString::fromLatin1(r.field(QLatin1String(field)).rawBytes());
}

} // namespace

QString exportModeAll() { return QStringLiteral("All"); }
QString exportModeSelected() { return QStringLiteral("Selected"); }
QString exportModeAppend() { return QStringLiteral("Append"); }
QString exportModeCutoff(const QDate& date) { return QString::number(kDayZero.daysTo(date)) + QLatin1Char('A'); }

// WSID "AB" and suffix "003" give "[Trin|Desc]AB.003", which is 17 characters and just fills the
// log's backup column; longer names are cut there.
QString exportLogBackupName(const QString& workstationId, const QString& suffix)
{
    return QStringLiteral("[Trin|Desc]") + workstationId + QLatin1Char('.') + suffix;
}

// "43830A" becomes "Cutoff = " plus that many days after kDayZero. A lone "A", or any other text
// that is not a number, is shown as stored.
QString exportLogInstructions(const QString& storedMode)
{
    const QString mode = storedMode.trimmed();
    if (mode == exportModeAll())
        return QStringLiteral("Export all");
    if (mode == exportModeSelected())
        return QStringLiteral("Export selected");
    if (mode == exportModeAppend())
        return QStringLiteral("Append to last");
    QString digits = mode;
    if (digits.endsWith(QLatin1Char('A')))
        digits.chop(1);
    bool ok = false;
    const qint64 day = digits.toLongLong(&ok);
    if (ok && !digits.isEmpty()) {
        const QDate date = kDayZero.addDays(day);
        return QStringLiteral("Cutoff = ") + QVFileDateToDisplayDate(DateToQVFileDate(date, true), true);
    }
    return mode;
}

ExportLog::ExportLog(const QString& dataDir, const QString& workstationId)
    : m_dataDir(dataDir), m_wsid(workstationId)
{
}

// An existing REMAUDIT folder in any spelling is used; otherwise the name is joined onto the data
// directory.
QString ExportLog::path() const
{
    const QString name = QStringLiteral("EXPORT") + m_wsid + QStringLiteral(".LOG");
    const QString existingFolder = findNoCase(m_dataDir, QStringLiteral("REMAUDIT"));
    const QString folder = QFileInfo(existingFolder).isDir() ? existingFolder
                                                            : joinPath(m_dataDir, QStringLiteral("REMAUDIT"));
    return findNoCase(folder, name);
}

bool ExportLog::exists() const { return QFileInfo(path()).isFile(); }

bool ExportLog::append(const ExportLogEntry& e, int exportLogNum)
{
    // The folder must exist first; ensureAuditFolder has already shown the warning when it returns
    // empty.
    if (ensureAuditFolder(m_dataDir).isEmpty())
        return false;
    const QString log = path();
    if (!QFileInfo::exists(log)) {
        // An empty clone of the descriptions file, made beside the log's name and moved
        // into place, so a failure leaves no half-made log behind.
        const QString desc = findNoCase(m_dataDir, QStringLiteral("Desc") + m_wsid + QStringLiteral(".RM"));
        const QString fresh = log + QStringLiteral(".new");
        std::unique_ptr<recman::RecordFile> source;
        int st = recman::engine().open(QFile::encodeName(desc).toStdString(), source);
        if (st == recman::Ok)
            st = source->clone(QFile::encodeName(fresh).toStdString());
        source.reset(); // closed before the move, which refuses an open file
        if (st == recman::Ok)
            st = moveRecordFile(fresh, log, false);
        if (st != recman::Ok) {
            deleteRecordFile(fresh);
            showError(QStringLiteral("Unable to create log file ") + log + QStringLiteral(".\r\r") + kNoEffect);
            return false;
        }
    }

    // Padded or cut to 156 characters and stored as two 78-character records, so anything past 156
    // characters is lost.
    const QString folder = e.exportFolder.leftJustified(156, QLatin1Char(' '), true);
    // Columns: 0–1 result, 2–34 name, 35–42 date, 43–50 mode, 51–67 backup. read takes the same
    // offsets.
    const QString first = fixed(resultCode(e.result).rightJustified(2, QLatin1Char(' ')), 2)
                          + fixed(e.batchName, 33) + fixed(e.batchDate, 8) + fixed(e.mode, 8)
                          + fixed(e.backupName, 17);
    try {
        LogTable t(log);
        // The three records go in together: a log never holds half an export.
        t->beginTransaction();
        try {
            // The number is the working date as an 8-wide short date, and suffix "X" marks an
            // export's first record, where read starts a new row.
            addRecord(*t, fixed(QVFileDateToShortDisplayDate(DateToQVFileDate(e.workingDate, true), true), 8),
                      QStringLiteral("X"), first);
            addRecord(*t, kFolderRecord, QStringLiteral(" "), folder.left(78));
            addRecord(*t, kFolderRecord, QStringLiteral(" "), folder.mid(78, 78));
            t->commitTransaction();
        } catch (...) {
            t->rollbackTransaction();
            throw;
        }
        // The current export always stays, whatever the setting holds.
        const int keep = 3 * std::max(1, exportLogNum);
        while (t->recordCount() > keep) {
            t->beginTransaction();
            try {
                // Each pass removes the first three records along index 0, which are the oldest
                // export, in its own transaction.
                t->first();
                for (int i = 0; i < 3 && !t->isEmpty(); ++i)
                    t->remove();
                t->commitTransaction();
            } catch (...) {
                t->rollbackTransaction();
                throw;
            }
        }
    } catch (const std::exception&) {
        accessFailed(log);
        return false;
    }
    return true;
}

// Returns 0 when there is no log file and -1 when it cannot be read.
int ExportLog::recordCount() const
{
    const QString log = path();
    if (!QFileInfo::exists(log))
        return 0;
    try {
        LogTable t(log);
        return t->recordCount();
    } catch (const std::exception&) {
        return -1;
    }
}

bool ExportLog::read(std::vector<ExportLogRow>& rows, int& recordCount) const
{
    rows.clear();
    recordCount = 0;
    const QString log = path();
    try {
        LogTable t(log);
        std::vector<ExportLogRow> found;
        QString folder;
        const auto finishFolder = [&] {
            if (!found.empty())
                found.back().exportedTo = folder.trimmed();
            folder.clear();
        };
        // Records other than an "X" record or an ExFolder record are counted only. ExFolder
        // descriptions, padded to 78, are joined onto the latest row.
        t->forEachRecord([&](const TableRecord& r) {
            ++recordCount;
            const QString number = textOf(r, "SequenceNumber");
            const QString description = textOf(r, "Description").leftJustified(78, QLatin1Char(' '));
            if (textOf(r, "SequenceSuffix") == QLatin1String("X")) {
                finishFolder();
                ExportLogRow row;
                row.success = description.left(2).trimmed() == QLatin1String("1");
                row.sysDate = number.trimmed();
                row.batchName = description.mid(2, 33).trimmed();
                row.batchDate = description.mid(35, 8).trimmed();
                row.instructions = exportLogInstructions(description.mid(43, 8));
                row.backupFiles = description.mid(51, 17).trimmed();
                found.push_back(row);
            } else if (number.trimmed() == kFolderRecord) {
                folder += description;
            }
            return true;
        });
        finishFolder();
        // Reversed, so the newest export comes first.
        rows.assign(found.rbegin(), found.rend());
    } catch (const std::exception&) {
        // The message includes how many records were read before the failure.
        showError(QStringLiteral("Unable to access log file:\r") + log + QStringLiteral("(Record count = ")
                  + QString::number(recordCount) + QStringLiteral(".\r\r") + kNoEffect);
        return false;
    }
    return true;
}

} // namespace qvw
