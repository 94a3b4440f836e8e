// The export of selected transactions; see SelectedExport.h.
#include "batch/SelectedExport.h"

#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "recman/RecordManager.h"
#include "shell/Settings.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <memory>
#include <string>
#include <vector>

namespace qvw {

namespace {

using namespace layout;

// The message parts and the recovery text are separated by carriage returns.
const QString kCr = QStringLiteral("\r");

// When no engine has been set through setEngine, the default record-manager engine is used.
recman::Engine* g_engine = nullptr;
recman::Engine& eng() { return g_engine ? *g_engine : recman::engine(); }

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Error codes of the preparation, one per step that can fail.
enum Code {
    // These numbers appear in the error messages as "Error code = n".
    CopyTrinAll = 1,
    CopyDescAll = 2,
    CloneTrinExp = 3,
    CloneTrinHld = 4,
    CloneDescExp = 5,
    CloneDescHld = 6,
    CopyTrinExp = 7, // fixed: the message names it
    CopyDescExp = 8, // fixed: its failure starts the cleanup
    OpenTrin = 11,
    OpenDesc = 12,
    OpenTrinExp = 13,
    OpenTrinHld = 14,
    OpenDescExp = 15,
    OpenDescHld = 16,
    ReadTransaction = 21,
    WriteTransaction = 22,
    ReadDescription = 23,
    WriteDescription = 24,
};

// Every failure also goes into the recovery information ("LastBackup"), which File "B&atch
// Recovery Information" shows later; one that left the batch whole says so.
void noteRecovery(const QString& text, bool recoveryNeeded)
{
    // Each failure is appended to the existing LastBackup text, so earlier notes are kept.
    QString info = ReadSetting(QStringLiteral("LastBackup"));
    info += kCr + text;
    if (!recoveryNeeded)
        info += kCr + QStringLiteral("No recovery is necessary.");
    WriteSetting(QStringLiteral("LastBackup"), info);
}

// Shows a failure that left the batch whole and notes it.
void failed(const QString& text)
{
    showError(text);
    noteRecovery(text, false);
}

QString codeText(int code) { return kCr + kCr + QStringLiteral("Error code = ") + QString::number(code); }

void backupFailed(int code)
{
    failed(QStringLiteral("Unable to make backup copies before proceeding with this operation.") + codeText(code)
              + supportSuffix());
}
void cloneFailed(int code)
{
    failed(QStringLiteral("Unable to make backup copies (cloning) before proceeding with this operation.")
              + codeText(code) + supportSuffix());
}
void openFailed(int code)
{
    failed(QStringLiteral("Unable to open a temporary file necessary to implement this operation.") + codeText(code)
              + supportSuffix());
}
void transactionFailed(int code)
{
    failed(QStringLiteral("Unable to process a transaction for export.") + codeText(code) + supportSuffix());
}
void descriptionFailed(int code)
{
    failed(QStringLiteral("Unable to process a transaction description for export.") + codeText(code)
              + supportSuffix());
}

QString trimmedField(const std::string& record, const Field& f)
{
    // A record too short to hold the field yields an empty text, which then matches no selected
    // sequence number.
    if (static_cast<int>(record.size()) < f.end() - 1)
        return QString();
    return QString::fromLatin1(record.data() + f.offset(), f.length).trimmed();
}

// Every record of an open file along `key`, in that key's order; false on a read failure.
bool readAll(recman::RecordFile& file, int key, std::vector<std::string>& out)
{
    recman::Bytes record;
    int st = file.getFirst(key, record);
    // Reading stops at the first status other than Ok; end of file and key-not-found (an empty
    // file) count as success, and any other status as a failure.
    while (st == recman::Ok) {
        out.push_back(record);
        st = file.getNext(record);
    }
    return st == recman::EndOfFile || st == recman::KeyNotFound;
}

// Inserts `record` without its autoincrement number, so the target gives it a new one.
int insertCopy(recman::RecordFile& file, const std::string& record)
{
    recman::Bytes copy = record;
    // Only the first four bytes are cleared; a record shorter than that is cleared entirely.
    for (std::size_t i = 0; i < 4 && i < copy.size(); ++i)
        copy[i] = '\0';
    return file.insert(copy);
}

// Empties the open file `file` record by record, then copies every record of `from`
// into it, inside one transaction: the file ends either refilled or as it was.
bool refill(recman::RecordFile& file, recman::RecordFile& from)
{
    std::vector<std::string> records;
    // The source is read in full before the target's transaction begins.
    if (!readAll(from, 0, records))
        return false;
    if (file.beginTransaction() != recman::Ok)
        return false;
    recman::Bytes record;
    int st = file.getFirst(0, record);
    while (st == recman::Ok) {
        // Each record is removed at the current position and the next one is then fetched; any
        // failure aborts the transaction so nothing is lost.
        if (file.remove() != recman::Ok) {
            file.abortTransaction();
            return false;
        }
        st = file.getNext(record);
    }
    if (st != recman::EndOfFile && st != recman::KeyNotFound) {
        file.abortTransaction();
        return false;
    }
    for (const std::string& r : records)
        if (insertCopy(file, r) != recman::Ok) {
            file.abortTransaction();
            return false;
        }
    // The refill counts only if the commit succeeds.
    return file.endTransaction() == recman::Ok;
}

} // namespace

void SelectedExport::setEngine(recman::Engine* engine) { g_engine = engine; }

SelectedExport::SelectedExport(BatchTables& tables, ShellState& state) : m_tables(tables), m_state(state) {}

// Data file names are resolved inside the data directory without regard to case.
QString SelectedExport::dataFile(const QString& name) const { return findNoCase(m_state.DataDir, name); }

QString SelectedExport::allTrin() const { return dataFile(QStringLiteral("Trin") + m_state.WorkstationId + QStringLiteral(".All")); }
QString SelectedExport::allDesc() const { return dataFile(QStringLiteral("Desc") + m_state.WorkstationId + QStringLiteral(".All")); }
QString SelectedExport::expTrin() const { return dataFile(QStringLiteral("Trin") + m_state.WorkstationId + QStringLiteral(".EXP")); }
QString SelectedExport::expDesc() const { return dataFile(QStringLiteral("desc") + m_state.WorkstationId + QStringLiteral(".EXP")); }
QString SelectedExport::hldTrin() const { return dataFile(QStringLiteral("Trin") + m_state.WorkstationId + QStringLiteral(".HLD")); }
QString SelectedExport::hldDesc() const { return dataFile(QStringLiteral("desc") + m_state.WorkstationId + QStringLiteral(".HLD")); }

void SelectedExport::reopenTables()
{
    m_tables.OpenBatchTable();
    m_tables.OpenDescTable();
}

bool SelectedExport::prepare(const QStringList& sequenceNumbers)
{
    // Both tables are closed before their files are copied or replaced, and they are reopened
    // whether or not the preparation succeeds.
    m_tables.CloseBatchTable();
    m_tables.CloseDescTable();
    // The batch is replaced only when the split succeeded.
    const bool ready = split(sequenceNumbers) && replaceBatchWithSelection();
    // The record manager lets go of the replaced files before the tables see them again.
    busyWait(500);
    reopenTables();
    return ready;
}

bool SelectedExport::split(const QStringList& sequenceNumbers)
{
    const QString trin = m_tables.batchFilePath();
    const QString desc = m_tables.descFilePath();
    // The .All copies are made first; they are what the restore and the cleanup copy back from.
    if (copyRecordFile(trin, allTrin(), true) != recman::Ok) {
        backupFailed(CopyTrinAll);
        return false;
    }
    if (copyRecordFile(desc, allDesc(), true) != recman::Ok) {
        backupFailed(CopyDescAll);
        return false;
    }

    std::unique_ptr<recman::RecordFile> batch, lines;
    if (eng().open(native(trin), batch) != recman::Ok || !batch) {
        openFailed(OpenTrin);
        return false;
    }
    if (eng().open(native(desc), lines) != recman::Ok || !lines) {
        openFailed(OpenDesc);
        return false;
    }
    struct Clone {
        recman::RecordFile* source;
        QString path;
        int cloneCode;
        int openCode;
        std::unique_ptr<recman::RecordFile> file;
    };
    // Each transaction and description file is cloned into an .EXP file for the selection and an
    // .HLD file for the rest.
    Clone clones[] = {{batch.get(), expTrin(), CloneTrinExp, OpenTrinExp, nullptr},
                      {batch.get(), hldTrin(), CloneTrinHld, OpenTrinHld, nullptr},
                      {lines.get(), expDesc(), CloneDescExp, OpenDescExp, nullptr},
                      {lines.get(), hldDesc(), CloneDescHld, OpenDescHld, nullptr}};
    for (Clone& c : clones)
        if (c.source->clone(native(c.path)) != recman::Ok) {
            cloneFailed(c.cloneCode);
            return false;
        }
    // All four clones are opened only after every clone has been made.
    for (Clone& c : clones)
        if (eng().open(native(c.path), c.file) != recman::Ok || !c.file) {
            openFailed(c.openCode);
            return false;
        }
    recman::RecordFile& expT = *clones[0].file;
    recman::RecordFile& hldT = *clones[1].file;
    recman::RecordFile& expD = *clones[2].file;
    recman::RecordFile& hldD = *clones[3].file;

    std::vector<std::string> transactions, descriptions;
    // Transactions are read along key 0 and description lines along key 1, so each transaction's
    // lines come in key order.
    if (!readAll(*batch, 0, transactions)) {
        transactionFailed(ReadTransaction);
        return false;
    }
    if (!readAll(*lines, 1, descriptions)) {
        descriptionFailed(ReadDescription);
        return false;
    }
    // The pointers point into descriptions, which is not changed after this point, so they stay
    // valid for the loop below.
    QHash<QString, std::vector<const std::string*>> linesOf;
    for (const std::string& d : descriptions)
        linesOf[trimmedField(d, RemBatchD::SequenceNumber)].push_back(&d);
    // Selected numbers are trimmed to match trimmedField's trimmed text; a number that matches no
    // transaction is simply unused.
    QSet<QString> selected;
    for (const QString& s : sequenceNumbers)
        selected.insert(s.trimmed());

    for (recman::RecordFile* f : {&expT, &hldT, &expD, &hldD})
        f->beginTransaction();
    const auto abortAll = [&] {
        for (recman::RecordFile* f : {&expT, &hldT, &expD, &hldD})
            f->abortTransaction();
    };
    // Each transaction goes to the export file when selected and to the hold file otherwise, and
    // its description lines follow it to the matching file.
    for (const std::string& t : transactions) {
        const QString number = trimmedField(t, RemBatch::SequenceNumber);
        const bool chosen = selected.contains(number);
        if (insertCopy(chosen ? expT : hldT, t) != recman::Ok) {
            abortAll();
            transactionFailed(WriteTransaction);
            return false;
        }
        // value() gives an empty list for a transaction without lines.
        for (const std::string* d : linesOf.value(number))
            if (insertCopy(chosen ? expD : hldD, *d) != recman::Ok) {
                abortAll();
                descriptionFailed(WriteDescription);
                return false;
            }
    }
    // The four files are committed one after another; a failed commit is treated as a failed
    // transaction write.
    for (recman::RecordFile* f : {&expT, &hldT, &expD, &hldD})
        if (f->endTransaction() != recman::Ok) {
            abortAll();
            transactionFailed(WriteTransaction);
            return false;
        }
    return true;
}

bool SelectedExport::replaceBatchWithSelection()
{
    const QString heading = QStringLiteral("Unable to proceed with partial export operation (copy failed).");
    const QString trin = m_tables.batchFilePath();
    const QString desc = m_tables.descFilePath();
    // The batch file is overwritten by the selection first; if that fails the batch is still
    // whole.
    if (copyRecordFile(expTrin(), trin, true) != recman::Ok) {
        failed(heading + codeText(CopyTrinExp) + kCr + kCr
               + QStringLiteral("Retrying this operation may be successful. You may continue to access your batch.")
               + supportSuffix());
        return false;
    }
    // Once the descriptions are copied too, both files hold only the selection.
    if (copyRecordFile(expDesc(), desc, true) == recman::Ok)
        return true;
    const QString failure = heading + codeText(CopyDescExp);
    showError(failure + kCr + kCr
              + QStringLiteral("Upon exiting this message, Quorvel will implement some necessary cleanup.")
              + QStringLiteral(" You will immediately be notified if the cleanup was successful or how to proceed")
              + QStringLiteral(" if it was not."));
    // The transactions file holds only the selection now; the whole one comes back.
    if (copyRecordFile(allTrin(), trin, true) == recman::Ok) {
        noteRecovery(failure, false);
        showInformation(QStringLiteral("The cleanup operation was successful. It is suggested that you retry this "
                                       "operation later.  You may continue to access your batch."));
        return false;
    }
    const QString compromised =
        QStringLiteral("                                WARNING             WARNING               WARNING")
        + kCr + kCr
        + QStringLiteral("The cleanup operation was NOT successful and your batch is in a compromised state. "
                         "Please EXIT Quorvel Remote and take the following action immediately:")
        + kCr + kCr + QStringLiteral("Copy the file ") + allTrin() + QStringLiteral(" to ") + trin
        + QStringLiteral(".") + kCr + kCr
        + QStringLiteral("If this is successful, you may retry your export operation. If you receive")
        + QStringLiteral(" an error message when you attempt this copy operation, please contact NVX.Inc")
        + QStringLiteral(" for assistance. DO NOT ATTEMPT TO ACCESS YOUR BATCH if the copy operation")
        + QStringLiteral(" is unsuccessful.");
    // The note is written with recovery marked as needed, so the recovery information does not say
    // the batch is whole.
    showWarning(compromised);
    noteRecovery(failure + kCr + compromised, true);
    return false;
}

// ---- the restore --------------------------------------------------------------------

bool SelectedExport::refillFromAll()
{
    // Each pair is an open target and its .All source.
    const std::pair<QString, QString> pairs[] = {{m_tables.batchFilePath(), allTrin()},
                                                 {m_tables.descFilePath(), allDesc()}};
    for (const auto& [target, source] : pairs) {
        std::unique_ptr<recman::RecordFile> to, from;
        if (eng().open(native(target), to) != recman::Ok || !to)
            return false;
        if (eng().open(native(source), from) != recman::Ok || !from)
            return false;
        // The pairs are refilled in turn and stop at the first failure, so the transactions may
        // already be refilled when the descriptions fail.
        if (!refill(*to, *from))
            return false;
    }
    return true;
}

SelectedExport::Restore SelectedExport::restoreWholeBatch()
{
    m_tables.CloseBatchTable();
    m_tables.CloseDescTable();
    const QString trin = m_tables.batchFilePath();
    const QString desc = m_tables.descFilePath();
    Restore result = Restore::Restored;
    // The descriptions are copied first; if that fails the transactions copy is skipped, and
    // either failure falls back to refilling both files record by record.
    if (copyRecordFile(allDesc(), desc, true) != recman::Ok || copyRecordFile(allTrin(), trin, true) != recman::Ok) {
        result = refillFromAll() ? Restore::Refilled : Restore::Corrupted;
    }
    if (result == Restore::Corrupted) {
        const QString corrupted =
            QStringLiteral("                                WARNING             WARNING               WARNING")
            + kCr + kCr
            + QStringLiteral("An important cleanup operation did not finish successfully and as a result YOUR "
                             "BATCH IS CORRUPTED. Please take the following steps as soon as possible to repair "
                             "your batch. (DO NOT ACCESS THE EXISTING BATCH BEFORE COMPLETING THESE STEPS):")
            + kCr + kCr
            + QStringLiteral("Make note of the following instructions, close Quorvel Remote and then implement "
                             "the instructions.")
            + kCr + kCr + QStringLiteral("1) Delete the files ") + trin + QStringLiteral(" and ") + desc
            + QStringLiteral(".") + kCr + kCr + QStringLiteral("2) Rename the file ") + allTrin()
            + QStringLiteral(" as ") + trin + kCr + kCr + QStringLiteral("3) Rename the file ") + allDesc()
            + QStringLiteral(" as ") + desc + kCr + kCr + QStringLiteral("4) Restart Quorvel Remote.") + kCr + kCr
            + QStringLiteral("If you need assistance with this, please contact NVX, Inc.");
        showError(corrupted);
        noteRecovery(corrupted, true);
    }
    // After a pause of 500, the tables are reopened on every outcome, including Corrupted.
    busyWait(500);
    reopenTables();
    return result;
}

} // namespace qvw
