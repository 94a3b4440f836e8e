// The day picture's reading and writing of the batch; see DaySegmentStore.h.
#include "time/DaySegmentStore.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"

namespace qvw::timeaids {

namespace {

QString fieldName(const layout::Field& f) { return QLatin1String(f.resourceName); }

SegmentRecordFields fieldsOf(TitanTable& t)
{
    using namespace layout;
    return {t.field(fieldName(RemBatchD::SequenceNumber)).asString(),
            t.field(fieldName(RemBatchD::SequenceSuffix)).asString(),
            t.field(fieldName(RemBatchD::Description)).asString()};
}

} // namespace

template <typename Visit>
void DaySegmentStore::scan(int sequence, Visit visit)
{
    TitanTable& desc = m_dm.BatchDesc_;
    if (desc.state() == TableState::Insert || desc.state() == TableState::Edit)
        desc.cancel();
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    const QString k = segmentKeyPrefix(sequence);
    const QString low = (k + QStringLiteral("00000")).left(8);
    desc.findNearest({low, QStringLiteral(" ")});
    const QString seqField = fieldName(layout::RemBatchD::SequenceNumber);
    while (!desc.eof() && !desc.isEmpty()) {
        if (!desc.field(seqField).asString().startsWith(k))
            break;
        if (!visit(desc))
            return;
        desc.next();
    }
}

std::vector<StoredSegment> DaySegmentStore::segments(int sequence)
{
    std::vector<StoredSegment> out;
    scan(sequence, [&](TitanTable& t) {
        if (const std::optional<StoredSegment> s = parseSegment(sequence, fieldsOf(t)))
            out.push_back(*s);
        return true;
    });
    return out;
}

bool DaySegmentStore::rewrite(int sequence, int id, const QString& startCode, const QString& stopCode)
{
    std::optional<std::uint32_t> found;
    scan(sequence, [&](TitanTable& t) {
        const std::optional<StoredSegment> s = parseSegment(sequence, fieldsOf(t));
        if (s && s->id == id) {
            found = t.current().recordNumber();
            return false;
        }
        return true;
    });
    if (!found)
        return false;
    TitanTable& desc = m_dm.BatchDesc_;
    if (!desc.locateRecordNumber(*found))
        return false;
    const SegmentRecordFields f = segmentFields(sequence, startCode, stopCode, id);
    desc.edit();
    try {
        desc.field(fieldName(layout::RemBatchD::SequenceNumber)).setAsString(f.SequenceNumber);
        desc.field(fieldName(layout::RemBatchD::SequenceSuffix)).setAsString(f.SequenceSuffix);
        desc.field(fieldName(layout::RemBatchD::Description)).setAsString(f.Description);
        desc.post();
    } catch (...) {
        desc.cancel();
        throw;
    }
    return true;
}

bool DaySegmentStore::remove(int sequence, int id)
{
    std::optional<std::uint32_t> found;
    scan(sequence, [&](TitanTable& t) {
        const std::optional<StoredSegment> s = parseSegment(sequence, fieldsOf(t));
        if (s && s->id == id) {
            found = t.current().recordNumber();
            return false;
        }
        return true;
    });
    if (!found || !m_dm.BatchDesc_.locateRecordNumber(*found))
        return false;
    m_dm.BatchDesc_.remove();
    return true;
}

int DaySegmentStore::removeAll(int sequence)
{
    std::vector<std::uint32_t> numbers;
    scan(sequence, [&](TitanTable& t) {
        if (parseSegment(sequence, fieldsOf(t)))
            numbers.push_back(t.current().recordNumber());
        return true;
    });
    int removed = 0;
    for (std::uint32_t n : numbers)
        if (m_dm.BatchDesc_.locateRecordNumber(n)) {
            m_dm.BatchDesc_.remove();
            ++removed;
        }
    return removed;
}

std::int64_t DaySegmentStore::totalTicks(int sequence)
{
    std::int64_t total = 0;
    for (const StoredSegment& s : segments(sequence)) {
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
