// The time segment records; see TimeSegments.h.
#include "time/TimeSegments.h"

#include "data/BatchLayouts.h"
#include "data/TitanTable.h"
#include "entry/FillBatchRecord.h"
#include "time/TimeCodes.h"

#include <algorithm>

namespace qvw::timer {

namespace RD = layout::RemBatchD;

namespace {

bool isHexLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('F'); }

bool isCode(const QString& code) { return code.size() == 3 && decodeTimeCode(code).ok; }

// The id of a Description text: decimal digits, then blanks.
std::optional<int> idOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int id = t.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace

QString segmentK(int sequenceNumber)
{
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

std::optional<SegmentFields> segmentFields(int sequenceNumber, const QString& startCode, const QString& stopCode,
                                           int id)
{
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || startCode.size() != 3 || stopCode.size() != 3 || id < 1)
        return std::nullopt;
    SegmentFields f;
    const QString whole = k + startCode + stopCode + QString::number(id);
    f.sequenceNumber = whole.left(8);
    f.suffix = whole.mid(8, 1);
    f.description = whole.mid(9).leftJustified(RD::DescriptionLength, QLatin1Char(' '));
    return f;
}

namespace {

// The record read with a K of `kLength` digits; nothing when it does not fit that form.
std::optional<StoredSegment> readAs(int kLength, const QString& whole)
{
    StoredSegment s;
    s.startCode = whole.mid(kLength, 3);
    s.stopCode = whole.mid(kLength + 3, 3);
    const std::optional<int> id = idOf(whole.mid(kLength + 6));
    if (!id)
        return std::nullopt;
    s.id = *id;
    return s;
}

bool valid(const std::optional<StoredSegment>& s) { return s && isCode(s->startCode) && isCode(s->stopCode); }

} // namespace

std::optional<StoredSegment> parseSegment(int sequenceNumber, const QString& seqField, const QString& suffix,
                                          const QString& description, const std::function<bool(int)>& isTransaction)
{
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || seqField.size() != 8 || suffix.size() != 1 || !seqField.startsWith(k))
        return std::nullopt;
    const QString whole = seqField + suffix + description;
    std::optional<StoredSegment> s = readAs(int(k.size()), whole);
    if (k.size() == 3) {
        // A record of a 4-digit K that begins with this one: a stop code ending in a
        // letter, or a valid 4-digit reading of a transaction that is in the batch.
        if (!description.isEmpty() && isHexLetter(description.at(0)))
            return std::nullopt;
        if (isTransaction && sequenceNumber >= 0x100) {
            bool ok = false;
            const int four = seqField.left(4).toInt(&ok, 16);
            if (ok && four >= 0x1000 && four < kNoSegmentsFrom && valid(readAs(4, whole)) && isTransaction(four))
                return std::nullopt;
        }
    } else if (!valid(s)) {
        // A 3-digit transaction's record that shares these four characters.
        return std::nullopt;
    }
    if (s)
        s->key = seqField;
    return s;
}

SegmentList assembleTimes(const std::vector<StoredSegment>& segments)
{
    SegmentList list;
    for (const StoredSegment& s : segments) {
        const DecodedTime start = decodeTimeCode(s.startCode);
        const DecodedTime stop = decodeTimeCode(s.stopCode);
        if (!start.ok || !stop.ok) {
            ++list.unreadable;
            continue;
        }
        int length = stop.tenThousandths - start.tenThousandths;
        if (length < 0)
            length += 240000;
        list.totalTenThousandths += length;
        list.lines << start.display + QStringLiteral(" - ") + stop.display;
        list.ids.push_back(s.id);
    }
    return list;
}

TimeSegments::TimeSegments(TitanTable& desc, std::function<bool(int)> isTransaction)
    : m_desc(desc), m_isTransaction(std::move(isTransaction))
{
}

std::vector<StoredSegment> TimeSegments::read(int sequenceNumber)
{
    std::vector<StoredSegment> out;
    const QString k = segmentK(sequenceNumber);
    if (k.isEmpty() || !m_desc.active())
        return out;
    if (m_desc.state() == TableState::Insert || m_desc.state() == TableState::Edit)
        m_desc.cancel();
    if (m_desc.indexNumber() != 1)
        m_desc.setIndexName(QStringLiteral("1"));
    const QString from = (k + QStringLiteral("00000")).left(8);
    const QString to = (k + QStringLiteral("FFFFF")).left(8);
    if (!m_desc.findNearest({from}))
        return out;
    while (!m_desc.eof() && !m_desc.isEmpty()) {
        const QString seq = QString::fromLatin1(entry::tableField(m_desc, RD::SequenceNumber).rawBytes());
        if (seq > to)
            break;
        const QString suffix = QString::fromLatin1(entry::tableField(m_desc, RD::SequenceSuffix).rawBytes());
        const QString text = QString::fromLatin1(entry::tableField(m_desc, RD::Description).rawBytes());
        if (auto s = parseSegment(sequenceNumber, seq, suffix, text, m_isTransaction)) {
            s->recordNumber = m_desc.current().recordNumber();
            out.push_back(*s);
        }
        m_desc.next();
    }
    return out;
}

int TimeSegments::write(int sequenceNumber, const QString& startCode, const QString& stopCode, int selectedId)
{
    if (!isCode(startCode) || !isCode(stopCode) || segmentK(sequenceNumber).isEmpty())
        return 0;
    const std::vector<StoredSegment> existing = read(sequenceNumber);
    int id = 0;
    std::uint32_t rewrite = 0;
    for (const StoredSegment& s : existing) {
        id = std::max(id, s.id);
        if (selectedId >= 0 && s.id == selectedId)
            rewrite = s.recordNumber;
    }
    const int written = rewrite != 0 ? selectedId : id + 1;
    const std::optional<SegmentFields> f = segmentFields(sequenceNumber, startCode, stopCode, written);
    if (!f)
        return 0;
    if (m_desc.state() == TableState::Insert || m_desc.state() == TableState::Edit)
        m_desc.cancel();
    if (rewrite != 0) {
        if (!m_desc.locateRecordNumber(rewrite))
            return 0;
        m_desc.edit();
    } else {
        m_desc.insert();
    }
    entry::tableField(m_desc, RD::SequenceNumber).setAsString(f->sequenceNumber);
    entry::tableField(m_desc, RD::SequenceSuffix).setAsString(f->suffix);
    entry::tableField(m_desc, RD::Description).setAsString(f->description);
    m_desc.post();
    return written;
}

} // namespace qvw::timer
