// The time segments of timed fee transactions, stored as extra records of the batch
// description table (REMBATCHD) under keys of their own.
//
// A segment record is filled, in field order (SequenceNumber 8, SequenceSuffix 1,
// Description 78), from one string: K, the start code, the stop code (TimeCodes.h) and
// the segment id in decimal. K is the transaction's sequence number in upper-case
// hexadecimal with at least three digits:
//   3-digit K (below 4096): SequenceNumber = K + start + stop[0..1], SequenceSuffix =
//     stop[2], Description = the id;
//   4-digit K (4096 to 65335): SequenceNumber = K + start + stop[0], SequenceSuffix =
//     stop[1], Description = stop[2] + the id.
// A transaction numbered 65336 or above gets no segment records. The segments of a
// transaction are the records from K + "00000" to K + "FFFFF" (3-digit K) or K + "0000"
// to K + "FFFF" (4-digit K), in key order. Description lines never collide with them:
// their SequenceNumber is a right-aligned decimal that begins with a blank.
//
// A 4-digit K begins with the 3-digit K of another transaction (0x1234 with 0x123). A
// 3-digit scan therefore skips a record that reads as a 4-digit one: its Description
// begins with a letter A-F (a stop code's last character; an id never does), or a
// transaction with that 4-digit number is in the batch.
#pragma once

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

// Sequence numbers from here on get no segment records.
inline constexpr int kNoSegmentsFrom = 65336;

// K of a sequence number; empty when it gets no segments (or is not a number).
QString segmentK(int sequenceNumber);
// The sequence number of a transaction's "SequenceNumber" text ("      12"); -1 if none.
int sequenceOf(const QString& sequenceNumberText);

// The three fields of a segment record.
struct SegmentFields {
    QString sequenceNumber; // 8 characters
    QString suffix;         // 1 character
    QString description;    // the id (after stop[2] for a 4-digit K), padded to 78
};
// Empty fields when the transaction gets no segments or a code is not 3 characters.
std::optional<SegmentFields> segmentFields(int sequenceNumber, const QString& startCode, const QString& stopCode,
                                           int id);

struct StoredSegment {
    QString startCode;
    QString stopCode;
    int id = 0;
    std::uint32_t recordNumber = 0; // the record's autoincrement number
    QString key;                    // its SequenceNumber as stored
};
// Reads a record's fields as a segment of `sequenceNumber`; nothing when they are not
// one of its segments. `isTransaction` tells whether a sequence number is in the batch
// (for the 3-digit/4-digit rule above; none: only the Description rule applies).
std::optional<StoredSegment> parseSegment(int sequenceNumber, const QString& seqField, const QString& suffix,
                                          const QString& description,
                                          const std::function<bool(int)>& isTransaction = {});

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
