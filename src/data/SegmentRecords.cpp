// The time segment records; see SegmentRecords.h.
#include "data/SegmentRecords.h"

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/TitanTable.h"

#include <memory>
#include <unordered_set>

namespace qvw::segments {

namespace RD = layout::RemBatchD;
using layout::fieldText;

namespace {

// Only 0-9 and A-F: toInt in base 16 also accepts lower case, so this keeps codes upper-case.
bool isUpperHex(QChar c) { return c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F')); }

// The id of a Description text: decimal digits, then blanks.
std::optional<int> idOf(const QString& text)
{
    // At most nine digits, so toInt cannot overflow an int; a blank text is no id.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    return t.toInt();
}

// The record read with a K of `kLength` digits; nothing when it is not a valid segment in
// that form.
std::optional<StoredSegment> readAs(int kLength, const QString& whole)
{
    // With kLength 3 the start code is whole[3..5], the stop code whole[6..8] and the id from 9;
    // with kLength 4 each is one place further on.
    StoredSegment s;
    s.startCode = whole.mid(kLength, 3);
    s.stopCode = whole.mid(kLength + 3, 3);
    const std::optional<int> id = idOf(whole.mid(kLength + 6));
    if (!id || !isSegmentCode(s.startCode) || !isSegmentCode(s.stopCode))
        return std::nullopt;
    s.id = *id;
    return s;
}

} // namespace

QString segmentK(int sequenceNumber)
{
    // 200 gives "0C8" and 4660 gives "1234": padded to three digits, four from 4096 on.
    if (sequenceNumber < 0 || sequenceNumber >= kNoSegmentsFrom)
        return {};
    return QString::number(sequenceNumber, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

int sequenceOf(const QString& sequenceNumberText)
{
    bool ok = false;
    const int n = sequenceNumberText.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

bool isSegmentCode(const QString& code)
{
    if (code.size() != 3)
        return false;
    for (QChar c : code)
        if (!isUpperHex(c))
            return false;
    // The value is read as HHMM: "4B0" is 1200, noon, while "046" is 70, minute 70, and is no
    // code.
    const int n = code.toInt(nullptr, 16);
    return n <= 2400 && n % 100 < 60;
}

std::optional<SegmentFields> segmentFields(int sequenceNumber, const QString& startCode, const QString& stopCode,
                                           int id)
{
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || startCode.size() != 3 || stopCode.size() != 3 || id < 1)
        return std::nullopt;
    SegmentFields f;
    // Sequence 200, start "393", stop "4B0", id 7 make "0C83934B07": SequenceNumber "0C83934B",
    // suffix "0", description "7" padded.
    const QString whole = k + startCode + stopCode + QString::number(id);
    f.sequenceNumber = whole.left(8);
    f.suffix = whole.mid(8, 1);
    f.description = whole.mid(9).leftJustified(RD::DescriptionLength, QLatin1Char(' '));
    return f;
}

std::optional<StoredSegment> parseSegment(int sequenceNumber, const QString& seqField, const QString& suffix,
                                          const QString& description, const TransactionTest& isTransaction)
{
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || seqField.size() != 8 || suffix.size() != 1 || !seqField.startsWith(k))
        return std::nullopt;
    const QString whole = seqField + suffix + description;
    std::optional<StoredSegment> s = readAs(int(k.size()), whole);
    if (!s)
        return std::nullopt;
    // Below 0x100 a 3-digit K begins with "0", so no 4-digit K shares its records; above it,
    // "1234…" read for 0x123 could be 0x1234's.
    if (k.size() == 3 && sequenceNumber >= 0x100) {
        // The same record read as a segment of the 4-digit transaction whose K begins
        // with this one: that reading wins when the transaction is there (or unknown).
        const int four = seqField.left(4).toInt(nullptr, 16);
        // isUpperHex guards the fourth character, which toInt would accept in lower case; a
        // non-hex start gives 0 and fails the bound.
        if (isUpperHex(seqField.at(3)) && four >= 0x1000 && four < kNoSegmentsFrom && readAs(4, whole)
            && (!isTransaction || isTransaction(four)))
            return std::nullopt;
    } else if (k.size() == 4 && isTransaction) {
        // A record that reads validly both ways and whose 4-digit transaction is not in
        // the batch is the 3-digit one's.
        const int three = seqField.left(3).toInt(nullptr, 16);
        // Taken only when the test says the 4-digit number is absent and the 3-digit one present.
        if (!isTransaction(sequenceNumber) && readAs(3, whole) && isTransaction(three))
            return std::nullopt;
    }
    s->key = seqField;
    return s;
}

std::vector<StoredSegment> readSegments(TitanTable& desc, int sequenceNumber, const TransactionTest& isTransaction)
{
    std::vector<StoredSegment> out;
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || !desc.active())
        return out;
    // A pending insert or edit is dropped, not posted, before the index switch and scan move the
    // cursor.
    if (desc.state() == TableState::Insert || desc.state() == TableState::Edit)
        desc.cancel();
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    // K "0C8" scans "0C800000" to "0C8FFFFF"; K "1234" gives "12340000" to "1234FFFF", as left(8)
    // cuts one pad character.
    const QString from = (k + QStringLiteral("00000")).left(8);
    const QString to = (k + QStringLiteral("FFFFF")).left(8);
    if (!desc.findNearestKey(from.toLatin1()))
        return out;
    while (!desc.eof() && !desc.isEmpty()) {
        const QByteArray& record = desc.current().bytes();
        const QString seq = fieldText(record, RD::SequenceNumber);
        // Keys compare as strings in index order, so the first key past the range ends the scan;
        // records inside it that are not this transaction's are skipped.
        if (seq > to)
            break;
        if (auto s = parseSegment(sequenceNumber, seq, fieldText(record, RD::SequenceSuffix),
                                  fieldText(record, RD::Description), isTransaction)) {
            s->recordNumber = desc.current().recordNumber();
            out.push_back(*s);
        }
        desc.next();
    }
    return out;
}

TransactionTest transactionsOf(TitanTable& batch)
{
    // Shared so every copy of the test uses one set; the batch is read on the first call only,
    // later changes go unseen, and the table must outlive the test.
    auto numbers = std::make_shared<std::optional<std::unordered_set<int>>>();
    return [&batch, numbers](int sequenceNumber) {
        if (!*numbers) {
            numbers->emplace();
            // An inactive batch leaves every number absent; a record whose number text is not a
            // number adds -1.
            if (batch.active())
                for (const TableRecord& r : batch.readAll())
                    (*numbers)->insert(sequenceOf(fieldText(r.bytes(), layout::RemBatch::SequenceNumber)));
        }
        return (*numbers)->count(sequenceNumber) > 0;
    };
}

} // namespace qvw::segments
