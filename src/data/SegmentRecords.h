// The time segments of timed fee transactions, stored as extra records of the batch
// description table (REMBATCHD) under keys of their own. The timer, the day picture and
// the batch's own deletes all read them through this one unit.
//
// A segment record is filled, in field order (SequenceNumber 8, SequenceSuffix 1,
// Description 78), from one string: K, the start code, the stop code and the segment id
// in decimal. K is the transaction's sequence number in upper-case hexadecimal with at
// least three digits:
//   3-digit K (below 4096): SequenceNumber = K + start + stop[0..1], SequenceSuffix =
//     stop[2], Description = the id;
//   4-digit K (4096 to 65335): SequenceNumber = K + start + stop[0], SequenceSuffix =
//     stop[1], Description = stop[2] + the id.
// A transaction numbered 65336 or above gets no segment records. The segments of a
// transaction are the records from K + "00000" to K + "FFFFF" (3-digit K) or K + "0000"
// to K + "FFFF" (4-digit K), in key order. Description lines never collide with them:
// their SequenceNumber is a right-aligned decimal that begins with a blank.
//
// A time code is the 24-hour reading HHMM as a decimal number written as three upper-case
// hexadecimal digits (9:15 AM is 915, "393"); only real times of day (minutes below 60,
// at most 2400) are codes.
//
// A 4-digit K begins with the 3-digit K of another transaction (0x1234 with 0x123), so
// one record can fall in both ranges. It belongs to a transaction only when it reads as
// a valid segment for that K's length (both codes real times, a decimal id). A record
// that reads validly both ways belongs to the 4-digit transaction when that one is in the
// batch, else to the 3-digit one.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvw {
class TitanTable;
}

namespace qvw::segments {

// Sequence numbers from here on get no segment records.
inline constexpr int kNoSegmentsFrom = 65336;

// Whether a sequence number is a transaction of the batch.
using TransactionTest = std::function<bool(int)>;

// K of a sequence number; empty when it gets no segments (or is negative).
QString segmentK(int sequenceNumber);
// The sequence number of a transaction's "SequenceNumber" text ("      12"); -1 if none.
int sequenceOf(const QString& sequenceNumberText);
// Whether `code` is a time code: three upper-case hexadecimal digits of a real time.
bool isSegmentCode(const QString& code);

// The three fields of a segment record.
struct SegmentFields {
    QString sequenceNumber; // 8 characters
    QString suffix;         // 1 character
    QString description;    // the id (after stop[2] for a 4-digit K), padded to 78
};
// Nothing when the transaction gets no segments, a code is not 3 characters or the id is
// below 1.
std::optional<SegmentFields> segmentFields(int sequenceNumber, const QString& startCode, const QString& stopCode,
                                           int id);

struct StoredSegment {
    QString startCode;
    QString stopCode;
    int id = 0;
    std::uint32_t recordNumber = 0; // the record's autoincrement number
    QString key;                    // its SequenceNumber as stored
};
// Reads a record's fields as a segment of `sequenceNumber`; nothing when they are not one
// of its segments. `isTransaction` settles a record that reads validly for both key
// lengths (see above); without it such a record goes to the 4-digit reading.
std::optional<StoredSegment> parseSegment(int sequenceNumber, const QString& seqField, const QString& suffix,
                                          const QString& description, const TransactionTest& isTransaction = {});

// The segments of a transaction in the description table, in key order; the table is
// left on index "1" and its pending change cancelled. A table failure is raised (Abort).
std::vector<StoredSegment> readSegments(TitanTable& desc, int sequenceNumber,
                                        const TransactionTest& isTransaction = {});

// A test over the sequence numbers of the batch table's records, read once when first
// asked (the table's position is not moved).
TransactionTest transactionsOf(TitanTable& batch);

} // namespace qvw::segments
