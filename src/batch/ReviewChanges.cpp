// The batch review's changes to the batch files; see ReviewChanges.h.
#include "batch/ReviewChanges.h"

#include "data/BFilesU2.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "entry/DescriptionLines.h"
#include "platform/Abort.h"

#include <QSet>
#include <exception>

namespace qvw::review {

namespace {

using namespace layout;

QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

QByteArray bytesAt(const QByteArray& record, const Field& f) { return record.mid(f.offset(), f.length); }

// An Abort's own message is preferred, and other exceptions give their what() text read in the
// local 8-bit encoding.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// Results are built first, one per input in input order, all NotFound, so every exit returns a
// complete list. A date that cannot be converted marks all of them Failed before the file is
// opened.
std::vector<DateChangeResult> changeTransactionDates(const QString& trinPath, const QStringList& sequenceNumbers,
                                                     const QDate& date)
{
    std::vector<DateChangeResult> results;
    for (const QString& s : sequenceNumbers)
        results.push_back({s, DateChange::NotFound, {}});
    const QByteArray fileDate = DateToQVFileDate(date, true).toLatin1();
    if (DateConversionFailed) {
        for (DateChangeResult& r : results)
            r.outcome = DateChange::Failed;
        return results;
    }
    try {
        OpenRecordFile(ReviewTrinSlot, trinPath);
    } catch (const std::exception& e) {
        for (DateChangeResult& r : results) {
            r.outcome = DateChange::Failed;
            r.error = failureText(e);
        }
        return results;
    }
    try {
        SetRecordKey(ReviewTrinSlot, 0);
        TDynCharArr record;
        bool atEnd = false;
        int left = static_cast<int>(results.size());
        // The scan starts at the first record under key 0 and stops at the end of the file or once
        // every result has an outcome.
        for (ReadFirstRecord(ReviewTrinSlot, record, atEnd); !atEnd && left > 0;
             ReadNextRecord(ReviewTrinSlot, record, atEnd)) {
            const QByteArray sequence = bytesAt(record, RemBatch::SequenceNumber);
            // Only the first still-NotFound result with this number takes the record, so a number
            // given twice is matched by a later record with the same number or stays NotFound.
            for (DateChangeResult& r : results) {
                if (r.outcome != DateChange::NotFound || r.sequenceNumber.toLatin1() != sequence)
                    continue;
                // A copy is changed so that only the two date ranges differ from the stored bytes.
                QByteArray changed = record;
                changed.replace(RemBatch::StringTransDate.offset(), RemBatch::StringTransDate.length, fileDate);
                changed.replace(RemBatch::StringEntryDate.offset(), RemBatch::StringEntryDate.length, fileDate);
                try {
                    UpdateRecord(ReviewTrinSlot, changed, changed.mid(4));
                    r.outcome = DateChange::Changed;
                } catch (const std::exception& e) {
                    r.outcome = DateChange::Failed;
                    r.error = failureText(e);
                }
                // A failed write also counts as settled, so the scan still stops once all outcomes
                // are known.
                --left;
                break;
            }
        }
    } catch (const std::exception& e) {
        // A read error ends the scan: results already Changed or Failed keep their outcome, and
        // only the rest become Failed.
        for (DateChangeResult& r : results)
            if (r.outcome == DateChange::NotFound) {
                r.outcome = DateChange::Failed;
                r.error = failureText(e);
            }
    }
    try {
        CloseRecordFile(ReviewTrinSlot);
    } catch (const std::exception&) {
        // The writes are done; a failed close leaves nothing to undo.
    }
    return results;
}

void applyChangedDates(TitanTable& batch)
{
    // A pending insert or edit is discarded first so the loop's edit and post start from stored
    // records.
    if (batch.state() == TableState::Insert || batch.state() == TableState::Edit)
        batch.cancel();
    const TitanTable::Bookmark former = batch.bookmark();
    const QString transDate = fieldName(RemBatch::StringTransDate);
    const QString recordDate = fieldName(RemBatch::TransactionDate);
    const QString unassigned2 = fieldName(RemBatch::Unassigned2);
    batch.disableControls();
    batch.beginTransaction();
    try {
        // The isEmpty check keeps an empty table from entering the loop.
        for (batch.first(); !batch.isEmpty() && !batch.eof(); batch.next()) {
            const QDate date = QVFileDateToDate(batch.field(transDate).asString().trimmed(), true);
            // DateConversionFailed is read straight after the conversion it reports on.
            const bool readable = !DateConversionFailed;
            batch.edit();
            if (readable)
                batch.field(recordDate).setAsDate(date);
            batch.field(unassigned2).setAsString(QStringLiteral("+++++++"));
            batch.post();
        }
        batch.commitTransaction();
    } catch (...) {
        batch.rollbackTransaction();
        batch.enableControls();
        if (former.valid)
            batch.gotoBookmark(former);
        throw;
    }
    // When the former record cannot be found again, the table ends on its last record.
    if (!former.valid || !batch.gotoBookmark(former))
        batch.last();
    batch.enableControls();
}

bool deleteTransaction(TitanTable& batch, std::uint32_t autoInc)
{
    // A pending insert or edit is discarded before the table is searched by record number.
    if (batch.state() == TableState::Insert || batch.state() == TableState::Edit)
        batch.cancel();
    if (!batch.locateRecordNumber(autoInc))
        return false;
    batch.remove();
    return true;
}

QString firstDescriptionLine(TitanTable& desc, const QString& sequenceNumber)
{
    if (!desc.active())
        return {};
    // The lookup switches the table to index "1" and moves its cursor, and both stay that way
    // after the call.
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    if (!desc.findKey({sequenceNumber}))
        return {};
    // The stored sequence is compared again, so a position on another number gives empty.
    if (QString::fromLatin1(desc.field(fieldName(RemBatchD::SequenceNumber)).rawBytes()) != sequenceNumber)
        return {};
    return desc.field(fieldName(RemBatchD::Description)).asString();
}

QStringList descriptionLineTexts(const QString& text)
{
    QStringList lines;
    QString rest = text;
    // For example, a 100-character text with 78-character lines gives two lines: 78 characters,
    // then 22 padded to 78.
    for (int line = 0; line < 36 && !rest.isEmpty(); ++line) {
        lines << rest.left(entry::DescriptionLineLength).leftJustified(entry::DescriptionLineLength, QLatin1Char(' '));
        rest.remove(0, entry::DescriptionLineLength);
    }
    return lines;
}

void rewriteDescription(TitanTable& desc, const QString& sequenceNumber, const QString& text)
{
    if (desc.state() == TableState::Insert || desc.state() == TableState::Edit)
        desc.cancel();
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    const QString seqName = fieldName(RemBatchD::SequenceNumber);
    const QStringList lines = descriptionLineTexts(text);
    const bool nested = desc.inTransaction();
    if (nested)
        desc.savepoint();
    else
        desc.beginTransaction();
    try {
        // findKey stands on the first line stored for the number; each remove moves the cursor to
        // the following record, and the loop ends at end of file, on an empty table, or on a
        // record with another number.
        for (bool more = desc.findKey({sequenceNumber});
             more && !desc.isEmpty() && QString::fromLatin1(desc.field(seqName).rawBytes()) == sequenceNumber;) {
            desc.remove();
            more = !desc.eof();
        }
        for (int i = 0; i < lines.size(); ++i) {
            desc.insert();
            desc.field(seqName).setAsString(sequenceNumber);
            // The suffix comes from the line's index, so the lines are numbered from 0 in order.
            desc.field(fieldName(RemBatchD::SequenceSuffix)).setAsString(QString(entry::sequenceSuffix(i)));
            desc.field(fieldName(RemBatchD::Description)).setAsString(lines[i]);
            desc.post();
        }
        if (nested)
            desc.releaseSavepoint();
        else
            desc.commitTransaction();
    } catch (...) {
        if (!nested)
            desc.rollbackTransaction();
        else if (desc.inTransaction()) {
            // Half a description must never reach the commit: when its lines cannot be
            // undone alone, the whole transaction goes.
            try {
                desc.rollbackToSavepoint();
            } catch (...) {
                desc.rollbackTransaction();
            }
        }
        throw;
    }
}

void beginDescriptionWrites(TitanTable& desc)
{
    if (!desc.inTransaction())
        desc.beginTransaction();
}

void commitDescriptionWrites(TitanTable& desc)
{
    if (desc.inTransaction())
        desc.commitTransaction();
}

} // namespace qvw::review
