// The time segments of a timed fee transaction as the entry screen uses them: the
// segment list and its total, and the segment written at save. The record format and its
// reading are those of data/SegmentRecords.h.
#pragma once

#include "data/SegmentRecords.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvw {
class TitanTable;
}

namespace qvw::timer {

using segments::kNoSegmentsFrom;
using segments::parseSegment;
using segments::segmentFields;
using segments::SegmentFields;
using segments::segmentK;
using segments::sequenceOf;
using segments::StoredSegment;

// The segment list of the entry screen (AssembleTimes over every segment).
struct SegmentList {
    QStringList lines;            // " 9:15a -  9:45a"
    std::vector<int> ids;         // the id of each line
    int totalTenThousandths = 0;  // the sum of (stop - start), hours x 10000
    int unreadable = 0;           // segments left out ("Unable to display ...")
};
// AssembleTimes for each segment: decodes both codes and adds the line. A segment whose
// stop is earlier than its start ran past midnight: it counts 24 hours more, so a timing
// across midnight never takes time off the total.
SegmentList assembleTimes(const std::vector<StoredSegment>& segments);

// The segments of one transaction in the batch description table.
class TimeSegments {
public:
    explicit TimeSegments(TitanTable& desc, std::function<bool(int)> isTransaction = {});

    // In key order. A table failure is raised (Abort).
    std::vector<StoredSegment> read(int sequenceNumber);
    // Writes the segment of a save: with an id of `selectedId` among the transaction's
    // segments that record gets the new codes (its id stays); otherwise a record with the
    // highest id found plus 1 (1 for the first) is added. Returns the id written, 0 when
    // the transaction gets no segments or a code is unusable.
    int write(int sequenceNumber, const QString& startCode, const QString& stopCode, int selectedId = -1);

private:
    TitanTable& m_desc;
    std::function<bool(int)> m_isTransaction;
};

} // namespace qvw::timer
