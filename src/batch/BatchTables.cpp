// Opening, creating, repairing and erasing the workstation's batch.
#include "batch/BatchTables.h"

#include "batch/BatchKeys.h"

#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"
#include "recman/Status.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <cassert>

namespace qvw {

namespace {

using namespace layout;

// Turns a layout field's resource name into the column name that every lookup by name in this file
// goes through.
QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

// A first record whose string transaction date is exactly this text is removed by RepairBatch
// before any other check.
const QString kMinusOne = QStringLiteral("-1");
// This case suffix, together with a "." as the seventh character of the client code, marks the
// first record as the header of a rejected batch.
const QString kRejectedCase = QStringLiteral("RM- REJ");

// The transaction date a rejected batch's record gets from its six-digit date text:
// year = digits 1-2 + 1980, month = digits 3-4, day = digits 5-6.
QDate rejectedRecordDate(const QString& text)
{
    // Each two-digit part must parse, or the date is invalid. For example, "120305" gives 12 +
    // 1980 = 1992, month 3, day 5. Text shorter than six characters leaves an empty part that
    // fails to parse. A month such as 13 parses but makes QDate invalid, so RepairBatch refuses
    // the batch either way.
    bool okYear = false, okMonth = false, okDay = false;
    const int year = text.mid(0, 2).toInt(&okYear) + 1980;
    const int month = text.mid(2, 2).toInt(&okMonth);
    const int day = text.mid(4, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

// An Abort contributes its own message; any other exception contributes what() decoded as local
// 8-bit text. The result is appended to the error boxes below.
QString failureText(const std::exception& e)
{
    if (const auto* a = dynamic_cast<const Abort*>(&e))
        return a->message();
    return QString::fromLocal8Bit(e.what());
}

BatchTables::BatchTables(TQVWDataMod& dataMod, ShellState& state) : m_dm(dataMod), m_state(state) {}

// Builds prefix + workstation id + ".rm" and resolves it in the data directory through findNoCase.
// For example, prefix "Trin" and workstation "03" give "Trin03.rm".
QString BatchTables::dataFile(const QString& prefix) const
{
    return findNoCase(m_state.DataDir, prefix + m_state.WorkstationId + QStringLiteral(".rm"));
}

QString BatchTables::batchFilePath() const { return dataFile(QStringLiteral("Trin")); }
QString BatchTables::descFilePath() const { return dataFile(QStringLiteral("Desc")); }

// Debug-only check of the state a successful ConnectToBatchTables leaves: both tables open, the
// batch on index 0, the descriptions on index 1, and the sequence counter started at 1 or more.
void BatchTables::assertConnected() const
{
#ifndef NDEBUG
    assert(m_dm.Batch_.active() && m_dm.Batch_.indexNumber() == 0);
    assert(m_dm.BatchDesc_.active() && m_dm.BatchDesc_.indexNumber() == 1);
    assert(m_nextSequence >= 1);
#endif
}

// The flag is set before the hook runs, so ConnectToBatchTables still sees the end request when
// the hook returns.
void BatchTables::terminate()
{
    m_endRequested = true;
    if (m_terminate)
        m_terminate();
}

// ---------------------------------------------------------------------------------------
// Tables

void BatchTables::openTable(TitanTable& table, const QString& standardName, const QString& index)
{
    // An open table is left as it is, index included. A name the caller already set wins over the
    // standard one. An open failure is shown, not rethrown, so the caller continues with an
    // inactive table.
    if (table.active())
        return;
    if (table.tableName().isEmpty())
        table.setTableName(standardName);
    try {
        table.setIndexName(index);
        table.open();
    } catch (const std::exception& e) {
        showError(QStringLiteral("Unable to open the file ") + table.tableName() + QStringLiteral(".\r\r")
                  + failureText(e));
    }
}

void BatchTables::closeTable(TitanTable& table)
{
    // Clearing the name lets the next openTable apply the standard name again instead of reusing a
    // work table's name.
    table.close();
    table.setTableName(QString());
    // The index name goes back to the first index, the one a table without a name has.
    table.setIndexName(QStringLiteral("0"));
}

void BatchTables::OpenBatchTable()
{
    openTable(m_dm.Batch_, TQVWDataMod::batchTableName(m_state.DataDir, m_state.WorkstationId),
              QStringLiteral("0"));
}

void BatchTables::OpenDescTable()
{
    openTable(m_dm.BatchDesc_, TQVWDataMod::descTableName(m_state.DataDir, m_state.WorkstationId),
              QStringLiteral("1"));
}

void BatchTables::CloseBatchTable() { closeTable(m_dm.Batch_); }
void BatchTables::CloseDescTable() { closeTable(m_dm.BatchDesc_); }

// The work tables open on index 0 and take the given name only when none is set.
void BatchTables::OpenWorkTable(const QString& tableName) { openTable(m_dm.Batch2_, tableName, QStringLiteral("0")); }

void BatchTables::OpenWorkDescTable(const QString& tableName)
{
    openTable(m_dm.BatchDesc2_, tableName, QStringLiteral("0"));
}

void BatchTables::CloseWorkTable() { closeTable(m_dm.Batch2_); }
void BatchTables::CloseWorkDescTable() { closeTable(m_dm.BatchDesc2_); }

// ---------------------------------------------------------------------------------------
// Start-up

bool BatchTables::createBatchFromTemplates()
{
    // The templates come from the program directory. If either is missing, nothing in the data
    // directory is touched.
    const QString descTemplate = findNoCase(m_state.ProgramDir, QStringLiteral("Desc.rm"));
    const QString trinTemplate = findNoCase(m_state.ProgramDir, QStringLiteral("Trin.rm"));
    if (!QFileInfo(descTemplate).isFile() || !QFileInfo(trinTemplate).isFile())
        return false;

    // Both copies are made under new names first, so a failure leaves the batch as it
    // was; the two renames then put them in place. The description file first: a
    // transaction file never exists without its partner. A stray description file of any
    // spelling is replaced where it is, and nothing a crash left beside it survives.
    const QString descNew = descFilePath() + QStringLiteral(".new");
    const QString trinNew = batchFilePath() + QStringLiteral(".new");
    if (copyRecordFile(descTemplate, descNew, true) != recman::Ok)
        return false;
    if (copyRecordFile(trinTemplate, trinNew, true) != recman::Ok) {
        deleteRecordFile(descNew);
        return false;
    }
    // If this move fails, both ".new" copies are deleted and the existing files stay as they were.
    if (moveRecordFile(descNew, descFilePath(), true) != recman::Ok) {
        deleteRecordFile(descNew);
        deleteRecordFile(trinNew);
        return false;
    }
    // By this point the description file has already been replaced; only the transaction copy is
    // removed.
    if (moveRecordFile(trinNew, batchFilePath(), true) != recman::Ok) {
        deleteRecordFile(trinNew);
        return false;
    }
    return true;
}

// `step` records how far the connection got, and the final error box reports it. For example, a
// failure while opening the description table shows "Error = 3".
ConnectResult BatchTables::ConnectToBatchTables(const ConnectSteps& steps, const QDate& workingDate)
{
    TitanTable& batch = m_dm.Batch_;
    TitanTable& desc = m_dm.BatchDesc_;
    int step = 1;
    bool controlsDisabled = false;
    try {
        desc.setTableName(TQVWDataMod::descTableName(m_state.DataDir, m_state.WorkstationId));
        // Every exit after this point re-enables controls: the early returns do it directly, and
        // the outer catch does it through controlsDisabled.
        batch.disableControls();
        controlsDisabled = true;

        if (!QFileInfo(batchFilePath()).isFile()) {
            const bool create = askYesNo(QStringLiteral("A batch does not currently exist for workstation ")
                                         + m_state.WorkstationId
                                         + QStringLiteral(".\r\rWould you like to create a new empty batch?"));
            // Declining ends the program silently. An error is shown only when the user agreed and
            // creating the batch failed.
            if (!create || !createBatchFromTemplates()) {
                if (create)
                    showError(QStringLiteral("Unable to create a new empty batch.\r\r"
                                             "Please contact NVX, Inc. for assistance."));
                batch.enableControls();
                terminate();
                return ConnectResult::EndProgram;
            }
        }

        // A batch made from an older template gets the keys printing and the later
        // export steps walk along. One that another station holds open is left as it
        // is; printing says so when it needs the keys.
        if (!batch.active())
            upgradeBatchKeys(batchFilePath());

        step = 2;
        OpenBatchTable();
        step = 3;
        OpenDescTable();
        step = 4;
        desc.insert();

        step = 5;
        // A failure while reading the batch ends the program rather than returning NotConnected,
        // and it gets its own message.
        try {
            if (steps.setUpBatchList)
                steps.setUpBatchList();
            else
                setUpNextSequenceNumber();
        } catch (const std::exception& e) {
            showError(QStringLiteral("Unable to read from the file ") + batch.tableName() + QStringLiteral(".\r\r")
                      + failureText(e));
            batch.enableControls();
            terminate();
            return ConnectResult::EndProgram;
        }
        // setUpBatchList may have called terminate, which sets m_endRequested without throwing.
        if (m_endRequested) {
            batch.enableControls();
            return ConnectResult::EndProgram;
        }

        step = 7;
        batch.insert();
        step = 8;
        if (steps.putWorkingDate)
            steps.putWorkingDate(workingDate);
        step = 11;
        if (steps.clearPendingTimer)
            steps.clearPendingTimer();
        // The new blank record starts with the working date, written after putWorkingDate and
        // clearPendingTimer have run.
        batch.field(fieldName(RemBatch::TransactionDate)).setAsDate(workingDate);
        step = 12;
        controlsDisabled = false;
        batch.enableControls();
        assertConnected();
        return ConnectResult::Connected;
    } catch (const std::exception& e) {
        // The bound views must not stay frozen while the program goes on.
        if (controlsDisabled)
            batch.enableControls();
        showError(QStringLiteral("Unable to access batch.\r\rError = ") + QString::number(step)
                  + QStringLiteral("\r\r") + failureText(e) + supportSuffix());
        return ConnectResult::NotConnected;
    }
}

// ---------------------------------------------------------------------------------------
// Sequence numbers

void BatchTables::setUpNextSequenceNumber()
{
    TitanTable& batch = m_dm.Batch_;
    if (batch.state() == TableState::Browse)
        batch.last();
    // The highest number rather than the last record's: a leftover that never got a
    // number must not make the batch hand out 1 again, which would join two
    // transactions' description lines.
    int highest = 0;
    // Numbers that do not parse, such as blanks, are skipped. For example, "1", "5", a blank and
    // "3" give 6 as the next number.
    for (const TableRecord& r : batch.readAll()) {
        bool ok = false;
        const int n = r.field(batch.fieldIndex(fieldName(RemBatch::SequenceNumber))).asString().trimmed().toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    m_nextSequence = highest + 1;
}

QString BatchTables::takeNextSequenceNumber()
{
    // Padded with spaces on the left to the field's length. For example, 7 with a length of 8
    // becomes seven spaces followed by "7". Each call hands out a new number.
    const QString text = QString::number(m_nextSequence).rightJustified(RemBatch::SequenceNumber.length);
    ++m_nextSequence;
    return text;
}

// ---------------------------------------------------------------------------------------
// Repair

bool BatchTables::repairOnFirstRefresh()
{
    // Repair runs only on the first refresh; every later call succeeds without touching the batch.
    if (!m_repairPending)
        return true;
    m_repairPending = false;
    return RepairBatch();
}

bool BatchTables::RepairBatch()
{
    TitanTable& batch = m_dm.Batch_;
    const QString dateField = fieldName(RemBatch::StringTransDate);
    try {
        batch.first();
        // The "-1" record is dropped first, so the rejected-batch test below looks at the record
        // after it.
        if (!batch.isEmpty() && batch.field(dateField).asString() == kMinusOne) {
            batch.remove();
            batch.first();
        }
        if (batch.isEmpty())
            return true;
        const QString client = batch.field(fieldName(RemBatch::ClientCode)).asString();
        // The seventh character is only checked when the code has at least seven characters, so
        // shorter codes never count as rejected.
        const bool rejected = client.size() >= 7 && client[6] == QLatin1Char('.')
                              && batch.field(fieldName(RemBatch::CaseSuffix)).asString() == kRejectedCase;
        if (!rejected)
            return true;

        // Every date must be readable before the header goes, so a batch that cannot be
        // repaired is left as it came.
        const std::vector<TableRecord> records = batch.readAll();
        const int dateIndex = batch.fieldIndex(dateField);
        // Index 0 is skipped because that record is the header, which is removed below and needs
        // no date.
        for (size_t i = 1; i < records.size(); ++i) {
            const QString text = records[i].field(dateIndex).asString();
            if (!rejectedRecordDate(text).isValid())
                throw Abort(QStringLiteral("Invalid transaction date \"%1\".").arg(text));
        }

        // With the header gone, each remaining record gets a real date from its date text and the
        // "+++++++" marker, one edit and post per record.
        batch.remove();
        batch.first();
        while (!batch.isEmpty() && !batch.eof()) {
            batch.edit();
            batch.field(fieldName(RemBatch::TransactionDate)).setAsDate(rejectedRecordDate(batch.field(dateField).asString()));
            batch.field(fieldName(RemBatch::Unassigned2)).setAsString(QStringLiteral("+++++++"));
            batch.post();
            batch.next();
        }
        return true;
    } catch (const std::exception&) {
        // Every failure lands here, including the unreadable-date Abort. A pending edit or insert
        // is discarded, both file paths are named, and the program is asked to end.
        if (batch.active() && (batch.state() == TableState::Edit || batch.state() == TableState::Insert))
            batch.cancel();
        // The file paths come from the open tables when possible, falling back to the standard
        // names otherwise.
        const QString trin = batch.active() ? batch.filePath() : batchFilePath();
        const QString desc = m_dm.BatchDesc_.active() ? m_dm.BatchDesc_.filePath() : descFilePath();
        showError(QStringLiteral("The files ") + trin + QStringLiteral(" and ") + desc
                  + QStringLiteral(" are damaged beyond Quorvel's ability ")
                  + QStringLiteral("to repair them. Please delete them. If you have a backup, then ")
                  + QStringLiteral("restore these two files. Otherwise, the transactions in the batch have been lost."));
        terminate();
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Erase

bool BatchTables::EraseBatch(const std::function<EraseConfirmation()>& confirm)
{
    TitanTable& batch = m_dm.Batch_;
    bool disabled = false;
    try {
        // An empty batch reports success without asking for confirmation.
        if (batch.recordCount() == 0) {
            showInformation(QStringLiteral("Batch is empty!"));
            return true;
        }
        const EraseConfirmation answer = confirm ? confirm() : EraseConfirmation{};
        if (!answer.ok)
            return false;
        // Only the exact, case-sensitive text "ERASE" goes ahead; any other confirmed text is
        // treated as a refusal.
        if (answer.text != QLatin1String("ERASE")) {
            showInformation(QStringLiteral("Your batch will not be erased."));
            return false;
        }
        if (m_diagnostics)
            showMessage(MsgKind::Plain, QStringLiteral("About to execute DisableControls"));
        batch.disableControls();
        disabled = true;
        // Any record being inserted or edited is discarded before the deletes begin.
        batch.cancel();
        batch.first();
        if (m_diagnostics)
            showMessage(MsgKind::Plain, QStringLiteral("About to execute Delete"));
        // Each delete takes the transaction's description lines and time segments along.
        while (!batch.isEmpty())
            batch.remove();
        disabled = false;
        batch.enableControls();
        return true;
    } catch (const std::exception& e) {
        if (disabled)
            batch.enableControls();
        // Controls are restored before the failure goes on to the caller as an Abort that carries
        // the original reason.
        throw Abort(QStringLiteral("There was an error while attempting to erase your batch.\r") + failureText(e)
                    + QStringLiteral("\rPlease contact NVX, Inc. for assistance."));
    }
}

} // namespace qvw
