// The day picture's reading and writing of the batch; see DaySegmentStore.h.
#include "time/DaySegmentStore.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"

namespace qvw::timeaids {

namespace {

// Each field is looked up by its layout's resource name, read as Latin-1 text.
QString fieldName(const layout::Field& f) { return QLatin1String(f.resourceName); }

} // namespace

// Each call reads the segment records afresh. recordOf, removeAll and totalTicks all go through
// it, so each of them scans the table once more.
std::vector<StoredSegment> DaySegmentStore::segments(int sequence)
{
    return segments::readSegments(m_dm.BatchDesc_, sequence, segments::transactionsOf(m_dm.Batch_));
}

std::optional<std::uint32_t> DaySegmentStore::recordOf(int sequence, int id)
{
    // The first segment with the id in key order wins. When an id occurs twice, the later record
    // is never reached.
    for (const StoredSegment& s : segments(sequence))
        if (s.id == id)
            return s.recordNumber;
    return std::nullopt;
}

bool DaySegmentStore::rewrite(int sequence, int id, const QString& startCode, const QString& stopCode)
{
    // segmentFields builds the three field values. When it yields nothing, the record lookup is
    // skipped and the call returns false, just as for a segment that is not found.
    const std::optional<segments::SegmentFields> f = segments::segmentFields(sequence, startCode, stopCode, id);
    const std::optional<std::uint32_t> found = f ? recordOf(sequence, id) : std::nullopt;
    TitanTable& desc = m_dm.BatchDesc_;
    // The record number was read earlier, so the record may no longer be found. locateRecordNumber
    // also moves the cursor to the record that edit() works on.
    if (!found || !desc.locateRecordNumber(*found))
        return false;
    desc.edit();
    // If any setter or post() throws, the edit is cancelled so BatchDesc_ is not left in edit
    // state, and the exception is passed on to the caller.
    try {
        desc.field(fieldName(layout::RemBatchD::SequenceNumber)).setAsString(f->sequenceNumber);
        desc.field(fieldName(layout::RemBatchD::SequenceSuffix)).setAsString(f->suffix);
        desc.field(fieldName(layout::RemBatchD::Description)).setAsString(f->description);
        desc.post();
    } catch (...) {
        desc.cancel();
        throw;
    }
    return true;
}

bool DaySegmentStore::remove(int sequence, int id)
{
    const std::optional<std::uint32_t> found = recordOf(sequence, id);
    if (!found || !m_dm.BatchDesc_.locateRecordNumber(*found))
        return false;
    // Deletes the record at the cursor that was just located.
    m_dm.BatchDesc_.remove();
    return true;
}

int DaySegmentStore::removeAll(int sequence)
{
    int removed = 0;
    // The segment list is read in full before the first deletion, so deleting does not disturb the
    // loop. A record that can no longer be located is skipped and not counted.
    for (const StoredSegment& s : segments(sequence))
        if (m_dm.BatchDesc_.locateRecordNumber(s.recordNumber)) {
            m_dm.BatchDesc_.remove();
            ++removed;
        }
    return removed;
}

std::int64_t DaySegmentStore::totalTicks(int sequence)
{
    std::int64_t total = 0;
    for (const StoredSegment& s : segments(sequence)) {
        // A segment whose start or stop code yields no ticks adds nothing. A stop below its start
        // adds a negative amount.
        const std::optional<int> start = codeTicks(s.startCode);
        const std::optional<int> stop = codeTicks(s.stopCode);
        if (start && stop)
            total += *stop - *start;
    }
    return total;
}

bool DaySegmentStore::figures(std::uint32_t autoInc, TransactionFigures& out)
{
    TitanTable& batch = m_dm.Batch_;
    // A pending insert or edit on Batch_ is cancelled before the cursor moves, so its unsaved
    // changes are dropped rather than carried to another record.
    if (batch.state() == TableState::Insert || batch.state() == TableState::Edit)
        batch.cancel();
    if (!batch.locateRecordNumber(autoInc))
        return false;
    using namespace layout;
    out.actualHours = batch.field(fieldName(RemBatch::ActualHours)).asFloat();
    out.actualAmount = batch.field(fieldName(RemBatch::ActualAmount)).asFloat();
    out.billableHours = batch.field(fieldName(RemBatch::BillableHours)).asFloat();
    out.billableAmount = batch.field(fieldName(RemBatch::BillableAmount)).asFloat();
    return true;
}

bool DaySegmentStore::writeFigures(std::uint32_t autoInc, const TransactionFigures& f)
{
    TitanTable& batch = m_dm.Batch_;
    if (batch.state() == TableState::Insert || batch.state() == TableState::Edit)
        batch.cancel();
    if (!batch.locateRecordNumber(autoInc))
        return false;
    using namespace layout;
    // This uses the same edit, post and cancel-on-throw order as rewrite, here on Batch_.
    batch.edit();
    try {
        batch.field(fieldName(RemBatch::ActualHours)).setAsFloat(f.actualHours);
        batch.field(fieldName(RemBatch::ActualAmount)).setAsFloat(f.actualAmount);
        batch.field(fieldName(RemBatch::BillableHours)).setAsFloat(f.billableHours);
        batch.field(fieldName(RemBatch::BillableAmount)).setAsFloat(f.billableAmount);
        batch.post();
    } catch (...) {
        batch.cancel();
        throw;
    }
    return true;
}

} // namespace qvw::timeaids
