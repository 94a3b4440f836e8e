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

// A code is usable only when it has the segment form and also decodes; write() returns 0 for any
// other.
bool isCode(const QString& code) { return segments::isSegmentCode(code) && decodeTimeCode(code).ok; }

} // namespace

SegmentList assembleTimes(const std::vector<StoredSegment>& segments)
{
    SegmentList list;
    for (const StoredSegment& s : segments) {
        const DecodedTime start = decodeTimeCode(s.startCode);
        const DecodedTime stop = decodeTimeCode(s.stopCode);
        // A segment with either code undecodable is only counted, with no line and no id, so lines
        // and ids stay index-aligned.
        if (!start.ok || !stop.ok) {
            ++list.unreadable;
            continue;
        }
        // Values are hours x 10000, so a start of 23:00 is 230000 and a stop of 01:00 is 10000:
        // -220000 plus 240000 gives 20000, two hours.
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
    return segments::readSegments(m_desc, sequenceNumber, m_isTransaction);
}

int TimeSegments::write(int sequenceNumber, const QString& startCode, const QString& stopCode, int selectedId)
{
    if (!isCode(startCode) || !isCode(stopCode) || segmentK(sequenceNumber).isEmpty())
        return 0;
    const std::vector<StoredSegment> existing = read(sequenceNumber);
    int id = 0;
    std::uint32_t rewrite = 0;
    // One pass finds the highest id and the record number of the segment whose id is selectedId.
    for (const StoredSegment& s : existing) {
        id = std::max(id, s.id);
        if (selectedId >= 0 && s.id == selectedId)
            rewrite = s.recordNumber;
    }
    // A rewrite keeps selectedId; otherwise, with ids 1 and 3 present, 4 is written, and with
    // none, 1.
    const int written = rewrite != 0 ? selectedId : id + 1;
    const std::optional<SegmentFields> f = segmentFields(sequenceNumber, startCode, stopCode, written);
    if (!f)
        return 0;
    // A pending insert or edit is cancelled first, so its unposted changes are dropped before the
    // cursor moves.
    if (m_desc.state() == TableState::Insert || m_desc.state() == TableState::Edit)
        m_desc.cancel();
    if (rewrite != 0) {
        // If the record to rewrite cannot be located, nothing is written and 0 is returned.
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
