/*
 * Turns the export's file names into paths and moves whole records between record files without
 * reading their fields. ExportNames builds each name as a prefix, the WSID and an extension, and
 * looks it up in the data directory, the export folder or the program folder. openRaw, readRaw,
 * insertRaw and deleteRawWhere go through the shared engine, and each write runs in a single
 * transaction that is abandoned on the first failure. The sequence helpers read the batch layouts
 * to group description lines and day-picture segments by transaction; withSequence and
 * renumberSegment return changed copies for the target files.
 */
#include "batch/ExportFiles.h"

#include "data/BatchLayouts.h"
#include "data/RecordFileOps.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>

namespace qvw {

namespace {

// Converts a path with Qt's file-name encoding, because the engine takes a std::string path.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Built from the data pointer and the array's size, so a zero byte inside a record does not end
// it.
recman::Bytes bytes(const QByteArray& a) { return recman::Bytes(a.constData(), static_cast<size_t>(a.size())); }

} // namespace

ExportNames::ExportNames(const QString& dataDir_, const QString& programDir_, const QString& wsid_,
                         const QString& folder_)
    : dataDir(dataDir_), programDir(programDir_), wsid(wsid_), folder(folder_)
{
}

// Case-insensitive lookups: one in the data directory and one in the export folder.
QString ExportNames::inData(const QString& name) const { return findNoCase(dataDir, name); }
QString ExportNames::inFolder(const QString& name) const { return findNoCase(folder, name); }

// Each name is a prefix, the WSID and an extension; WSID "AB" gives TrinAB.rm in the data
// directory.
QString ExportNames::trinRm() const { return inData(QStringLiteral("Trin") + wsid + QStringLiteral(".rm")); }
QString ExportNames::descRm() const { return inData(QStringLiteral("Desc") + wsid + QStringLiteral(".rm")); }
QString ExportNames::trinClo() const { return inData(QStringLiteral("Trin") + wsid + QStringLiteral(".CLO")); }
QString ExportNames::descClo() const { return inData(QStringLiteral("Desc") + wsid + QStringLiteral(".CLO")); }
QString ExportNames::trinHld() const { return inData(QStringLiteral("Trin") + wsid + QStringLiteral(".HLD")); }
QString ExportNames::descHld() const { return inData(QStringLiteral("desc") + wsid + QStringLiteral(".HLD")); }
QString ExportNames::trinAll() const { return inData(QStringLiteral("Trin") + wsid + QStringLiteral(".All")); }
QString ExportNames::descAll() const { return inData(QStringLiteral("Desc") + wsid + QStringLiteral(".All")); }
// The templates do not depend on the WSID and always come from the program folder.
QString ExportNames::trinTemplate() const { return findNoCase(programDir, QStringLiteral("Trin.rm")); }
QString ExportNames::descTemplate() const { return findNoCase(programDir, QStringLiteral("Desc.rm")); }
QString ExportNames::trinRme() const { return inFolder(QStringLiteral("trin") + wsid + QStringLiteral(".rme")); }
QString ExportNames::descRme() const { return inFolder(QStringLiteral("desc") + wsid + QStringLiteral(".rme")); }
QString ExportNames::trinOld() const { return inFolder(QStringLiteral("trin") + wsid + QStringLiteral(".rm")); }
QString ExportNames::descOld() const { return inFolder(QStringLiteral("desc") + wsid + QStringLiteral(".rm")); }
// The suffix follows a dot: WSID "AB" and suffix "001" give trinPAB.001 in the export folder.
QString ExportNames::trinPExport(const QString& s) const
{
    return inFolder(QStringLiteral("trinP") + wsid + QLatin1Char('.') + s);
}
QString ExportNames::descPExport(const QString& s) const
{
    return inFolder(QStringLiteral("descP") + wsid + QLatin1Char('.') + s);
}
QString ExportNames::trinPData(const QString& s) const { return inData(QStringLiteral("trinP") + wsid + QLatin1Char('.') + s); }
QString ExportNames::descPData(const QString& s) const { return inData(QStringLiteral("DescP") + wsid + QLatin1Char('.') + s); }

// False for a folder as well as for a missing path.
bool recordFileExists(const QString& path) { return QFileInfo(path).isFile(); }

// ---- raw record work ---------------------------------------------------------------------

int openRaw(const QString& path, std::unique_ptr<recman::RecordFile>& out)
{
    // Cleared first, so a failed open never leaves out holding a file from an earlier call.
    out.reset();
    // A missing file is reported as FileNotFound before the engine is asked.
    if (!recordFileExists(path))
        return recman::FileNotFound;
    const int st = recordFileOpsEngine().open(native(path), out);
    // An Ok with no file becomes IoError, so whenever the status is Ok, callers can dereference
    // out.
    if (st == recman::Ok && !out)
        return recman::IoError;
    return st;
}

int readRaw(recman::RecordFile& file, RawRecords& out, int key)
{
    out.clear();
    recman::Bytes b;
    // Walks from the first record along key to the last, appending each one in key order.
    int st = file.getFirst(key, b);
    for (; st == recman::Ok; st = file.getNext(b))
        out.emplace_back(b.data(), static_cast<qsizetype>(b.size()));
    // EndOfFile is the normal end and is reported as Ok. Any other status is returned as it is,
    // and out keeps the records read up to that point.
    return st == recman::EndOfFile ? int(recman::Ok) : st;
}

int readRaw(const QString& path, RawRecords& out, int key)
{
    std::unique_ptr<recman::RecordFile> f;
    if (const int st = openRaw(path, f); st != recman::Ok)
        return st;
    return readRaw(*f, out, key);
}

int cloneEmpty(const QString& source, const QString& target)
{
    std::unique_ptr<recman::RecordFile> f;
    if (const int st = openRaw(source, f); st != recman::Ok)
        return st;
    // The definition is copied out and the source closed before the target is created from it.
    const recman::FileDefinition def = f->definition();
    f.reset();
    return recordFileOpsEngine().create(native(target), def, false);
}

int insertRaw(recman::RecordFile& file, const RawRecords& records)
{
    // An empty list returns Ok without starting a transaction.
    if (records.empty())
        return recman::Ok;
    int st = file.beginTransaction();
    if (st != recman::Ok)
        return st;
    for (const QByteArray& r : records) {
        recman::Bytes b = bytes(r);
        // Records shorter than four bytes are inserted unchanged.
        if (b.size() >= 4)
            b.replace(0, 4, 4, '\0');
        st = file.insert(b);
        if (st != recman::Ok) {
            // On the first failed insert, the transaction is aborted so that none of the list
            // stays in the file.
            file.abortTransaction();
            return st;
        }
    }
    return file.endTransaction();
}

int deleteRawWhere(recman::RecordFile& file, const std::function<bool(const QByteArray&)>& which)
{
    int st = file.beginTransaction();
    if (st != recman::Ok)
        return st;
    recman::Bytes b;
    // Each record along key 0 is handed to the test as a QByteArray copy.
    st = file.getFirst(0, b);
    while (st == recman::Ok) {
        if (which(QByteArray(b.data(), static_cast<qsizetype>(b.size())))) {
            st = file.remove();
            if (st != recman::Ok)
                break;
        }
        st = file.getNext(b);
    }
    // Only a walk that reached EndOfFile commits. A failed remove or read aborts the transaction,
    // so no record is deleted, and that status is returned.
    if (st != recman::EndOfFile) {
        file.abortTransaction();
        return st;
    }
    return file.endTransaction();
}

int deleteAllRaw(recman::RecordFile& file)
{
    // The test accepts every record.
    return deleteRawWhere(file, [](const QByteArray&) { return true; });
}

// ---- the batch's records -----------------------------------------------------------------

QString transactionSequence(const QByteArray& r) { return layout::fieldTrimmed(r, layout::RemBatch::SequenceNumber); }

QString descriptionSequence(const QByteArray& r) { return layout::fieldTrimmed(r, layout::RemBatchD::SequenceNumber); }

// A record counts as a line only when its sequence number matches and its suffix is exactly one
// character, a digit or A to Z.
bool isDescriptionLine(const QByteArray& r, const QString& sequence)
{
    if (descriptionSequence(r) != sequence)
        return false;
    const QString suffix = layout::fieldText(r, layout::RemBatchD::SequenceSuffix);
    if (suffix.size() != 1)
        return false;
    const QChar c = suffix.at(0);
    return c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Indexes are appended while scanning, so each sequence number's list follows the file's order.
LinesBySequence descriptionLinesBySequence(const RawRecords& lines)
{
    LinesBySequence out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString seq = descriptionSequence(lines[i]);
        if (isDescriptionLine(lines[i], seq))
            out[seq].append(int(i));
    }
    return out;
}

// Tries a four-digit hexadecimal key first, then a three-digit one. A width is accepted only when
// the number is positive, segmentK gives a key of that same width, and parseSegment reads the
// record as a segment. Otherwise the result is 0.
int segmentOwner(const QByteArray& r, const segments::TransactionTest& isTransaction)
{
    const QString key = layout::fieldText(r, layout::RemBatchD::SequenceNumber);
    const QString suffix = layout::fieldText(r, layout::RemBatchD::SequenceSuffix);
    const QString text = layout::fieldText(r, layout::RemBatchD::Description);
    for (const int digits : {4, 3}) {
        bool ok = false;
        const int sequence = key.left(digits).toInt(&ok, 16);
        if (ok && sequence > 0 && segments::segmentK(sequence).size() == digits
            && segments::parseSegment(sequence, key, suffix, text, isTransaction))
            return sequence;
    }
    return 0;
}

// Parsed under the old number, then rebuilt for the new one with the same start code, stop code
// and id. The other bytes of the record are kept, and nothing is returned if either step fails.
std::optional<QByteArray> renumberSegment(const QByteArray& r, int oldSequence, int newSequence,
                                          const segments::TransactionTest& isTransaction)
{
    const auto stored = segments::parseSegment(oldSequence, layout::fieldText(r, layout::RemBatchD::SequenceNumber),
                                               layout::fieldText(r, layout::RemBatchD::SequenceSuffix),
                                               layout::fieldText(r, layout::RemBatchD::Description), isTransaction);
    if (!stored)
        return std::nullopt;
    const auto fields = segments::segmentFields(newSequence, stored->startCode, stored->stopCode, stored->id);
    if (!fields)
        return std::nullopt;
    QByteArray out = r;
    layout::setFieldText(out, layout::RemBatchD::SequenceNumber, fields->sequenceNumber);
    layout::setFieldText(out, layout::RemBatchD::SequenceSuffix, fields->suffix);
    layout::setFieldText(out, layout::RemBatchD::Description, fields->description);
    return out;
}

QByteArray withSequence(const QByteArray& record, bool transaction, int sequence)
{
    QByteArray out = record;
    // For example, 7 becomes seven blanks followed by "7".
    const QString text = QString::number(sequence).rightJustified(8);
    layout::setFieldText(out, transaction ? layout::RemBatch::SequenceNumber : layout::RemBatchD::SequenceNumber,
                         text);
    return out;
}

} // namespace qvw
