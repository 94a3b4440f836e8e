// The segment records in a real description file: their three fields for 3- and 4-digit
// keys, the list and total of a transaction's segments, rewriting the selected segment,
// and a 3-digit scan that must not take the segments of a 4-digit transaction.
#include "BatchTableSupport.h"
#include "TestSupport.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"
#include "time/TimeCodes.h"
#include "time/TimeSegments.h"

#include <set>

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timer;

// A 3-digit key puts "012" for 0x12, the start code and the first two characters of the stop code
// into the eight-character sequence number. The stop code's last character becomes the suffix, and
// the id leads the description, which is padded to 78.
TEST(SegmentFieldsTest, ThreeAndFourDigitKeys)
{
    const auto three = segmentFields(0x12, QStringLiteral("393"), QStringLiteral("3B1"), 1);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->sequenceNumber, QStringLiteral("0123933B"));
    EXPECT_EQ(three->suffix, QStringLiteral("1"));
    EXPECT_EQ(three->description, QStringLiteral("1").leftJustified(78));

    // A 4-digit key leaves room for only one stop character, so "3" ends the sequence number and
    // "B" is the suffix. The remaining "1" goes in front of the id 12 in the description, giving
    // "112".
    const auto four = segmentFields(0x1234, QStringLiteral("393"), QStringLiteral("3B1"), 12);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->sequenceNumber, QStringLiteral("12343933"));
    EXPECT_EQ(four->suffix, QStringLiteral("B"));
    EXPECT_EQ(four->description, QStringLiteral("112").leftJustified(78));

    // Keys are hexadecimal with at least three digits, and 65335 is the largest sequence accepted.
    // Sequence 65336, or a start code of only two characters, yields no fields.
    EXPECT_EQ(segmentK(4095), QStringLiteral("FFF"));
    EXPECT_EQ(segmentK(65335), QStringLiteral("FF37"));
    EXPECT_FALSE(segmentFields(65336, QStringLiteral("393"), QStringLiteral("3B1"), 1));
    EXPECT_FALSE(segmentFields(5, QStringLiteral("39"), QStringLiteral("3B1"), 1));
}

TEST(SegmentFieldsTest, ParsedBackFromTheirFields)
{
    // The loop covers both key widths, up to the largest sequence, to show that parseSegment
    // undoes segmentFields.
    for (int seq : {1, 0x123, 0x1234, 65335}) {
        const auto f = segmentFields(seq, QStringLiteral("4CE"), QStringLiteral("519"), 7);
        ASSERT_TRUE(f) << seq;
        const auto s = parseSegment(seq, f->sequenceNumber, f->suffix, f->description);
        ASSERT_TRUE(s) << seq;
        EXPECT_EQ(s->startCode, QStringLiteral("4CE"));
        EXPECT_EQ(s->stopCode, QStringLiteral("519"));
        EXPECT_EQ(s->id, 7);
    }
}

TEST(SegmentFieldsTest, AssembledListAndTotal)
{
    std::vector<StoredSegment> segments{{QStringLiteral("393"), QStringLiteral("3B1"), 1, 0, {}},
                                        {QStringLiteral("3E8"), QStringLiteral("3F2"), 2, 0, {}},
                                        {QStringLiteral("XX"), QStringLiteral("3F2"), 3, 0, {}}};
    // The third segment has an unreadable start code, so it is only counted in unreadable; its
    // line, time and id are all left out.
    const SegmentList list = assembleTimes(segments);
    EXPECT_EQ(list.lines, (QStringList{QStringLiteral(" 9:15a -  9:45a"), QStringLiteral("10:00a - 10:10a")}));
    // Totals are in ten-thousandths of an hour: thirty minutes are 5000 and ten minutes are 1666,
    // with the fraction dropped.
    EXPECT_EQ(list.totalTenThousandths, 5000 + 1666);
    EXPECT_EQ(list.ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.unreadable, 1);
}

TEST(SegmentFieldsTest, ASegmentPastMidnightCountsItsOwnLength)
{
    // 11:50 PM to 12:10 AM: twenty minutes, not a day less twenty minutes.
    const SegmentList list = assembleTimes({{timeCodeFromText(QStringLiteral("11:50p")), QStringLiteral("00A"), 1, 0, {}}});
    EXPECT_EQ(list.lines, QStringList{QStringLiteral("11:50p - 12:10a")});
    // Twenty-four hours are 240000 and 11:50 PM is 238333. The ten minutes before midnight plus
    // the 1666 after it make twenty minutes.
    EXPECT_EQ(list.totalTenThousandths, 240000 - 238333 + 1666);
}

class TimeSegmentsFileTest : public BatchFilesTest {
protected:
    void SetUp() override
    {
        BatchFilesTest::SetUp();
        // The description table of batch AB in the test directory holds both the description lines
        // and the segments.
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dir, QStringLiteral("AB")));
        dm.BatchDesc_.open();
    }
    void TearDown() override
    {
        dm.BatchDesc_.close();
        BatchFilesTest::TearDown();
    }
    TQVWDataMod dm;
};

TEST_F(TimeSegmentsFileTest, WrittenNextToTheDescriptionLinesAndReadBackInOrder)
{
    insertRecords(desc, {descRecord(QStringLiteral("       5"), QStringLiteral("0"), QStringLiteral("Call"))});
    TimeSegments segments(dm.BatchDesc_);
    // Ids are numbered per transaction from 1, so transaction 6 starts again at 1 although
    // transaction 5 already has two.
    EXPECT_EQ(segments.write(5, QStringLiteral("393"), QStringLiteral("3B1")), 1);
    EXPECT_EQ(segments.write(5, QStringLiteral("3E8"), QStringLiteral("3F2")), 2);
    EXPECT_EQ(segments.write(6, QStringLiteral("3E8"), QStringLiteral("3F2")), 1);
    // read returns only the transaction's own segments, in id order. The file then holds the one
    // description line plus three segment records.
    const std::vector<StoredSegment> read = segments.read(5);
    ASSERT_EQ(read.size(), 2u);
    // Transaction 5's key is "005", followed by the start code and the first two characters of the
    // stop code.
    EXPECT_EQ(read[0].key, QStringLiteral("0053933B"));
    EXPECT_EQ(read[1].id, 2);
    // The description line is untouched.
    EXPECT_EQ(readRecords(desc).size(), 4u);
}

TEST_F(TimeSegmentsFileTest, TheSelectedSegmentIsRewrittenInPlace)
{
    TimeSegments segments(dm.BatchDesc_);
    segments.write(9, QStringLiteral("393"), QStringLiteral("3B1"));
    segments.write(9, QStringLiteral("3E8"), QStringLiteral("3F2"));
    // Passing the id of an existing segment replaces its codes and returns that same id, so the
    // count stays at two.
    EXPECT_EQ(segments.write(9, QStringLiteral("384"), QStringLiteral("3B1"), 1), 1);
    const std::vector<StoredSegment> read = segments.read(9);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].startCode, QStringLiteral("384"));
    EXPECT_EQ(read[0].id, 1);
    // An id that is not there adds a segment after the highest.
    EXPECT_EQ(segments.write(9, QStringLiteral("400"), QStringLiteral("401"), 7), 3);
    EXPECT_EQ(segments.read(9).size(), 3u);
}

TEST_F(TimeSegmentsFileTest, AFourDigitTransactionsSegmentsStayItsOwn)
{
    // 0x123 and 0x1234 share "123"; a stop code ending in a letter marks the 4-digit one,
    // and so does a transaction 0x1234 in the batch.
    std::set<int> batch{0x123, 0x1234};
    // The predicate tells the store which transactions are in the batch.
    TimeSegments segments(dm.BatchDesc_, [&batch](int n) { return batch.count(n) > 0; });
    // This first segment's stop code ends in a digit, so only the presence of 0x1234 in the batch
    // marks it as the 4-digit transaction's.
    segments.write(0x1234, QStringLiteral("393"), QStringLiteral("3B1"));
    segments.write(0x1234, QStringLiteral("393"), QStringLiteral("3BA"));
    segments.write(0x123, QStringLiteral("4CE"), QStringLiteral("519"));
    const std::vector<StoredSegment> small = segments.read(0x123);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].startCode, QStringLiteral("4CE"));
    // Both segments of 0x1234 stay with it.
    EXPECT_EQ(segments.read(0x1234).size(), 2u);
}

} // namespace
} // namespace qvw::test
