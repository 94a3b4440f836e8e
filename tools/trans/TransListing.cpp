// Reading the host's fee files for one workstation; see TransListing.h.
#include "TransListing.h"

#include "ImportMark.h"

#include "RecordFileOpen.h"
#include "data/HostLayouts.h"
#include "platform/FileNames.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <algorithm>

namespace qvw::trans {

namespace L = qvw::layout;
namespace F = qvw::layout::Fee;

namespace {

// QByteArray's pointer-and-size constructor copies the record's bytes, giving the layout field
// helpers a QByteArray to read from.
QByteArray toBytes(std::string_view r) { return QByteArray(r.data(), static_cast<qsizetype>(r.size())); }

// An empty folder never qualifies. The name is looked up through findNoCase and must be a regular
// file, so a folder named Fee.lf does not count.
bool hasFeeFile(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(findNoCase(dir, QStringLiteral("Fee.lf"))).isFile();
}

// Reads one fee file; false with `problem` when it cannot be read.
bool readFeeFile(const QString& path, bool history, const TransRequest& request, std::vector<TransRow>& rows,
                 QString& problem)
{
    // On failure openForReading has already filled `problem` with the administrator's wording.
    auto file = qvwhost::openForReading(path, problem);
    if (!file)
        return false;
    // The record length is checked before scanning, so another file's records are never cut up at
    // fee field offsets.
    if (file->recordLength() != L::Fee::file.recordLength) {
        problem = QStringLiteral("%1 has records of %2 bytes, not the %3 of a fee file.")
                      .arg(path)
                      .arg(file->recordLength())
                      .arg(L::Fee::file.recordLength);
        return false;
    }
    const int status = file->scan([&](std::string_view raw) {
        const QByteArray r = toBytes(raw);
        const QString sequence = L::fieldText(r, F::Sequence);
        // importWorkstation gives "DM" for "RDM00012" and an empty string for any sequence not in
        // the import form. Since the requested ID is always two characters, host-native records
        // never match.
        if (hostimport::importWorkstation(sequence) != request.workstationId)
            return true;
        TransRow row;
        row.history = history;
        row.sequence = sequence;
        row.date = L::fieldDate(r, F::TrDate);
        row.entryDate = L::fieldDate(r, F::EntryDate);
        // Both date bounds are inclusive, and a record whose TrDate does not decode is dropped.
        if (!row.date.isValid() || row.date < request.from || row.date > request.to)
            return true;
        // Only records entered after the period's last day are dropped; a record whose EntryDate
        // does not decode is kept.
        if (row.entryDate.isValid() && row.entryDate > request.periodEnd)
            return true;
        row.clientCode = L::fieldTrimmed(r, F::ClientCode);
        row.caseSuffix = L::fieldTrimmed(r, F::CaseSuffix);
        const QString type = L::fieldText(r, F::TrType);
        const QString sub = L::fieldText(r, F::SubType);
        // Only the first character of each field is used, and an empty field counts as a blank.
        row.typeText = transactionTypeText(type.isEmpty() ? QChar(' ') : type[0], sub.isEmpty() ? QChar(' ') : sub[0]);
        row.employee = L::fieldTrimmed(r, F::ActEmp);
        row.hndr = L::fieldTrimmed(r, F::HNDR);
        row.groupCode = L::fieldTrimmed(r, F::GroupCode);
        // Both packed fields are kept as hundredths and only formatted for display by
        // formatHundredths.
        row.hours = L::fieldPackedInteger(r, F::ActHrs);
        row.amount = L::fieldPackedInteger(r, F::ActAmt);
        rows.push_back(std::move(row));
        return true;
    });
    // On a bad status the file is abandoned with `problem` set. Rows pushed before the failure
    // stay in `rows`, but the caller then returns with ok still false.
    if (status != recman::Ok) {
        problem = QStringLiteral("%1 cannot be read (%2).").arg(path, qvwhost::statusPhrase(status));
        return false;
    }
    return true;
}

// The description lines of the listed sequences.
bool readDescriptions(const QString& path, std::vector<TransRow>& rows, QString& problem)
{
    // Keys are seeded with every listed sequence, so the scan keeps lines only for transactions in
    // the listing. The inner QMap, keyed by suffix character, holds one sequence's lines in suffix
    // order.
    QHash<QString, QMap<QChar, QString>> lines;
    for (const TransRow& row : rows)
        lines.insert(row.sequence, {});
    auto file = qvwhost::openForReading(path, problem);
    if (!file)
        return false;
    if (file->recordLength() != L::TrDesc::file.recordLength) {
        problem = QStringLiteral("%1 has records of %2 bytes, not the %3 of a description file.")
                      .arg(path)
                      .arg(file->recordLength())
                      .arg(L::TrDesc::file.recordLength);
        return false;
    }
    const int status = file->scan([&](std::string_view raw) {
        const QByteArray r = toBytes(raw);
        // A line whose sequence is not a key is ignored, whatever workstation it belongs to.
        auto it = lines.find(L::fieldText(r, L::TrDesc::SequenceNumber));
        if (it != lines.end()) {
            const QString suffix = L::fieldText(r, L::TrDesc::SequenceSuffix);
            QString text = L::fieldText(r, L::TrDesc::Description);
            // Only trailing blanks are removed; leading blanks stay, to keep any indentation of a
            // line.
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            // Two records with the same sequence and suffix keep only the later one, because
            // QMap::insert replaces.
            it->insert(suffix.isEmpty() ? QChar(' ') : suffix[0], text);
        }
        return true;
    });
    if (status != recman::Ok) {
        problem = QStringLiteral("%1 cannot be read (%2).").arg(path, qvwhost::statusPhrase(status));
        return false;
    }
    // Suffixes "0" to "9" come before "A" to "Z", as the description lines are numbered.
    for (TransRow& row : rows)
        row.description = lines.value(row.sequence).values();
    return true;
}

} // namespace

// Only types F, C and T have names. For C and T, subtype 'D' picks "Direct Cost" or "Trust Debit"
// and any other subtype picks the indirect or credit name. Any other type shows its letter, so 'X'
// gives "Type X".
QString transactionTypeText(QChar trType, QChar subType)
{
    switch (trType.unicode()) {
    case 'F':
        return QStringLiteral("Fee");
    case 'C':
        return subType == QLatin1Char('D') ? QStringLiteral("Direct Cost") : QStringLiteral("Indirect Cost");
    case 'T':
        return subType == QLatin1Char('D') ? QStringLiteral("Trust Debit") : QStringLiteral("Trust Credit");
    default:
        return QStringLiteral("Type ") + trType;
    }
}

QString formatHundredths(std::int64_t value)
{
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so even the most negative int64 is negated
    // without overflow.
    const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    QString whole = QString::number(v / 100);
    // Commas go in every three digits from the right. Tracing 123456789: whole is "1234567", a
    // comma at 4 gives "1234,567", a comma at 1 gives "1,234,567", and the result is
    // "1,234,567.89". A value of -5 gives "-0.05".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.')
           + QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
}

QString findHostDataDir(const TransRequest& request, const QString& invokedPath, const QString& programDir)
{
    // An explicit --data folder is final: when it lacks Fee.lf the result is empty, with no
    // fallback to the other folders.
    if (!request.dataDir.isEmpty())
        return hasFeeFile(request.dataDir) ? request.dataDir : QString();
    if (!invokedPath.isEmpty()) {
        // The folder of the path as started, not of the file a link points to.
        const QString invokedDir = QFileInfo(invokedPath).absolutePath();
        // The started path is only used when it contains a '/'. A bare name found through the
        // search path gives no folder, and the program's own folder is tried instead.
        if (invokedPath.contains(QLatin1Char('/')) && hasFeeFile(invokedDir))
            return invokedDir;
    }
    return hasFeeFile(programDir) ? programDir : QString();
}

TransListing readTransListing(const QString& dataDir, const TransRequest& request)
{
    TransListing listing;
    listing.dataDir = dataDir;
    // Fee.lf is required; a failure returns the listing with ok false and `problem` set.
    const QString fee = findNoCase(dataDir, QStringLiteral("Fee.lf"));
    if (!readFeeFile(fee, false, request, listing.rows, listing.problem))
        return listing;
    const QString historyFee = findNoCase(dataDir, QStringLiteral("HFee.lf"));
    // HFee.lf is read only when it exists, and its rows are appended after the current ones.
    if (QFileInfo::exists(historyFee) && !readFeeFile(historyFee, true, request, listing.rows, listing.problem))
        return listing;
    // The sort puts current rows before history rows, then orders by date, then by sequence. Being
    // stable, it keeps scan order when all three are equal.
    std::stable_sort(listing.rows.begin(), listing.rows.end(), [](const TransRow& a, const TransRow& b) {
        if (a.history != b.history)
            return !a.history;
        if (a.date != b.date)
            return a.date < b.date;
        return a.sequence < b.sequence;
    });
    const QString descriptions = findNoCase(dataDir, QStringLiteral("TrDesc.lf"));
    // The description file is not opened at all when there are no rows to describe.
    if (QFileInfo::exists(descriptions) && !listing.rows.empty()
        && !readDescriptions(descriptions, listing.rows, listing.problem))
        return listing;
    // The totals are summed only after every file has been read without error.
    for (const TransRow& row : listing.rows) {
        listing.hours += row.hours;
        listing.amount += row.amount;
    }
    listing.ok = true;
    return listing;
}

// In QString::arg a negative field width pads on the right, giving a left-aligned column, and a
// positive width right-aligns. Each chained arg fills the lowest remaining placeholder.
QString listingText(const TransListing& listing, const TransRequest& request)
{
    QString out;
    out += QStringLiteral("Workstation %1, dated %2 to %3, entered through %4 (host files in %5)\n")
               .arg(request.workstationId, request.from.toString(QStringLiteral("MM/dd/yyyy")),
                    request.to.toString(QStringLiteral("MM/dd/yyyy")),
                    request.periodEnd.toString(QStringLiteral("MM/dd/yyyy")), listing.dataDir);
    for (const TransRow& row : listing.rows) {
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                   .arg(row.history ? QStringLiteral("History") : QStringLiteral("Current"), -7)
                   .arg(row.sequence)
                   .arg(row.date.toString(QStringLiteral("MM/dd/yyyy")))
                   .arg(row.clientCode, -7)
                   .arg(row.caseSuffix, 7)
                   .arg(row.typeText, -13)
                   .arg(row.employee, -4)
                   .arg(formatHundredths(row.hours), 8)
                   .arg(formatHundredths(row.amount), 14);
        // Description lines follow their transaction, indented by eight spaces.
        for (const QString& line : row.description)
            out += QStringLiteral("        ") + line + QLatin1Char('\n');
    }
    out += QStringLiteral("%1 transactions, hours %2, amount %3\n")
               .arg(listing.rows.size())
               .arg(formatHundredths(listing.hours), formatHundredths(listing.amount));
    return out;
}

} // namespace qvw::trans
