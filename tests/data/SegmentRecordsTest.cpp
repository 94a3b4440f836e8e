// The one reading of time segment records: which transaction a record belongs to when a
// 4-digit key begins with another transaction's 3-digit key, and which codes are times.
#include "data/SegmentRecords.h"

#include <set>

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace segments;

// Whether the record written for `writer` reads as a segment of `reader`.
bool readsAs(int writer, const char* start, const char* stop, int id, int reader, const TransactionTest& batch)
{
    const auto f = segmentFields(writer, QLatin1String(start), QLatin1String(stop), id);
    if (!f)
        return false;
    return parseSegment(reader, f->sequenceNumber, f->suffix, f->description, batch).has_value();
}

TEST(SegmentRecordsTest, ASharedKeyPrefixGoesToOneTransactionOnly)
{
    const std::set<int> both{0x123, 0x1234}, onlySmall{0x123};
    const TransactionTest inBoth = [&](int n) { return both.count(n) > 0; };
    const TransactionTest inSmall = [&](int n) { return onlySmall.count(n) > 0; };
    const struct {
        const char* what;
        int writer;
        const char* start;
        const char* stop;
        int id;
        TransactionTest batch;
        bool small; // read as 0x123's
        bool large; // read as 0x1234's
    } cases[] = {
        {"4-digit, stop ends in a letter", 0x1234, "393", "3BA", 1, inBoth, false, true},
        {"4-digit, its 3-digit reading is no time", 0x1234, "393", "3B1", 1, inBoth, false, true},
        {"4-digit, valid both ways, both there", 0x1234, "003", "3B1", 1, inBoth, false, true},
        {"4-digit, valid both ways, no test", 0x1234, "003", "3B1", 1, {}, false, true},
        // A record written for a 4-digit key while no such transaction is in the batch
        // cannot be told from the 3-digit one's.
        {"valid both ways, only 0x123 there", 0x1234, "003", "3B1", 1, inSmall, true, false},
        {"3-digit, start begins with the 4th digit", 0x123, "4CE", "519", 2, inBoth, true, false},
        {"3-digit, ordinary", 0x123, "393", "3B1", 12, inBoth, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readsAs(c.writer, c.start, c.stop, c.id, 0x123, c.batch), c.small) << c.what;
        EXPECT_EQ(readsAs(c.writer, c.start, c.stop, c.id, 0x1234, c.batch), c.large) << c.what;
        EXPECT_FALSE(c.small && c.large) << c.what;
    }
}

TEST(SegmentRecordsTest, OnlyRealTimesAndDecimalIdsAreSegments)
{
    EXPECT_TRUE(isSegmentCode(QStringLiteral("393")));  // 9:15 AM
    EXPECT_TRUE(isSegmentCode(QStringLiteral("960")));  // 2400
    EXPECT_TRUE(isSegmentCode(QStringLiteral("000")));
    EXPECT_FALSE(isSegmentCode(QStringLiteral("3CF"))); // 9:75
    EXPECT_FALSE(isSegmentCode(QStringLiteral("961"))); // past 2400
    EXPECT_FALSE(isSegmentCode(QStringLiteral("39a")));
    EXPECT_FALSE(isSegmentCode(QStringLiteral("39")));

    EXPECT_TRUE(readsAs(5, "393", "3B1", 7, 5, {}));
    EXPECT_FALSE(readsAs(5, "3CF", "3B1", 7, 5, {}));
    EXPECT_FALSE(readsAs(5, "393", "3B1", 7, 6, {}));
    // A description line is nobody's segment.
    EXPECT_FALSE(parseSegment(5, QStringLiteral("       5"), QStringLiteral("0"), QStringLiteral("Call"), {}));
    EXPECT_FALSE(parseSegment(5, QStringLiteral("0053933B"), QStringLiteral("1"), QStringLiteral("x1"), {}));
    EXPECT_EQ(sequenceOf(QStringLiteral("    4096")), 4096);
    EXPECT_EQ(sequenceOf(QStringLiteral("   12x  ")), -1);
    EXPECT_EQ(segmentK(4096), QStringLiteral("1000"));
    EXPECT_TRUE(segmentK(kNoSegmentsFrom).isEmpty());
}

} // namespace
} // namespace qvw::test
