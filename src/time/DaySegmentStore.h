// The day picture's reading and writing of the batch: a transaction's time segment
// records in the description table BatchDesc_ (read, start and stop rewritten, deleted)
// and the figures of its record in Batch_ (read, hours changed). Failures are raised
// (Abort, std::exception); the windows show them with their own texts.
#pragma once

#include "time/DayPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qvw {
class TQVWDataMod;
}

namespace qvw::timeaids {

class DaySegmentStore {
public:
    explicit DaySegmentStore(TQVWDataMod& dm) : m_dm(dm) {}

    // The segments of a transaction, in key order.
    std::vector<StoredSegment> segments(int sequence);
    // The segment's start and stop codes rewritten (its id stays). False when the
    // segment is not found.
    bool rewrite(int sequence, int id, const QString& startCode, const QString& stopCode);
    // Deletes one segment; false when not found.
    bool remove(int sequence, int id);
    // Deletes every segment of the transaction; the number deleted.
    int removeAll(int sequence);
    // The total of the transaction's segments in ten-thousandths of an hour.
    std::int64_t totalTicks(int sequence);

    // The figures of the transaction with the record number; false when it is not found.
    bool figures(std::uint32_t autoInc, TransactionFigures& out);
    // Writes the figures into it; false when it is not found.
    bool writeFigures(std::uint32_t autoInc, const TransactionFigures& f);

private:
    // The record number of the transaction's segment with this id.
    std::optional<std::uint32_t> recordOf(int sequence, int id);

    TQVWDataMod& m_dm;
};

} // namespace qvw::timeaids
