// The per-workstation segments of "BatchName" and "BatchDate": reading with the blank
// segment skipped and the 38-character window, writing that keeps other workstations'
// segments byte for byte, the stored name's limits, the start-up rewrite of "/" dates and
// the date label's digits.
#include "BatchTestSupport.h"

#include "batch/BatchNameStore.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::batchname;
using namespace qvw::test;

namespace {

// value is the whole stored string, wsid the two-character id looked up, and expected the text
// that readSegment should return for it.
struct ReadCase {
    const char* name;
    const char* value;
    const char* wsid;
    const char* expected;
};

// A segment opens with a grave accent and a two-character id. Blank or empty text is skipped so a
// later segment with the same id wins. Text is cut 38 characters after the id (10+10+10+8 keeps
// the D's and drops "EEEE"). "`0201 looks like" is a segment for 02 whose text starts with "01".
const ReadCase kReads[] = {
    {"first_of_two", "`01First`02Second`", "01", "First"},
    {"second_of_two", "`01First`02Second`", "02", "Second"},
    {"absent", "`01First`02Second`", "03", ""},
    {"empty_value", "", "01", ""},
    {"blank_segment_skipped", "`01   `0201`01Later name`", "01", "Later name"},
    {"empty_segment_skipped", "`01`02x`01Later`", "01", "Later"},
    {"only_blank_segments", "`01  `01`", "01", ""},
    {"inner_blanks_kept", "`01 My batch  `", "01", " My batch  "},
    {"cut_at_38", "`01AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDEEEE`", "01", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDD"},
    {"no_closing_accent", "`01Open end", "01", "Open end"},
    {"id_inside_text_is_no_segment", "`0201 looks like`01Real`", "01", "Real"},
};

class SegmentReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SegmentReadTest, ReadsTheWorkstationsText)
{
    const ReadCase& c = GetParam();
    // Both strings are wrapped in QLatin1String, so the cases must be plain ASCII.
    EXPECT_EQ(readSegment(QLatin1String(c.value), QLatin1String(c.wsid)), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentReadTest, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// expected is the whole value after writeSegment puts text into the wsid's segment.
struct WriteCase {
    const char* name;
    const char* value;
    const char* wsid;
    const char* text;
    const char* expected;
};

// A blank value is replaced by a fresh "`01Name`"; a missing id is appended after a closing
// accent, added first when the value lacks one; an existing segment's text is swapped in place. In
// closing_accent_last_in_window, 37 characters are followed by the accent as the 38th, so the
// segment ends there and "`02x`" survives.
const WriteCase kWrites[] = {
    {"blank_value_starts_with_accent", "", "01", "Name", "`01Name`"},
    {"blanks_only_value", "   ", "01", "Name", "`01Name`"},
    {"new_segment_appended_at_end", "`01First`", "02", "Second", "`01First`02Second`"},
    {"unclosed_value_closed_before_append", "`01First", "02", "Second", "`01First`02Second`"},
    {"first_segment_replaced_rest_kept", "`01Old`02 Other, kept  `03x`", "01", "New",
     "`01New`02 Other, kept  `03x`"},
    {"middle_segment_replaced", "`01A`02Old`03C`", "02", "Longer new", "`01A`02Longer new`03C`"},
    {"last_segment_emptied", "`01A`02Old`", "02", "", "`01A`02`"},
    // The old text's closing accent lies 38 characters after the WSID: outside the
    // window, so the segment runs to the end of the value and is closed anew.
    {"closing_accent_outside_window", "`01AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDD`02x`", "01", "New", "`01New`"},
    {"closing_accent_last_in_window", "`01AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDD`02x`", "01", "New", "`01New`02x`"},
    {"no_closing_accent_at_all", "`01Open end", "01", "New", "`01New`"},
};

class SegmentWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SegmentWriteTest, ReplacesOnlyItsSegment)
{
    const WriteCase& c = GetParam();
    EXPECT_EQ(writeSegment(QLatin1String(c.value), QLatin1String(c.wsid), QLatin1String(c.text)),
              QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentWriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// storedName trims the blanks, cuts the text to 33 characters and turns each grave accent into an
// apostrophe, as the 40 x's cut to 33 and "a'02b" show.
TEST(StoredNameTest, TrimmedToThirtyThreeWithoutGraveAccents)
{
    EXPECT_EQ(storedName(QStringLiteral("  March batch  ")), QStringLiteral("March batch"));
    EXPECT_EQ(storedName(QString(40, QLatin1Char('x'))), QString(33, QLatin1Char('x')));
    // A grave accent would open a segment of its own and hijack another workstation's.
    EXPECT_EQ(storedName(QStringLiteral("a`02b")), QStringLiteral("a'02b"));
    // Done end to end: after 01's name "x`02Mine" is written, reading 02 must still give "Theirs",
    // because the accent was turned into an apostrophe before it was stored.
    const QString value = writeSegment(QStringLiteral("`02Theirs`"), QStringLiteral("01"),
                                       storedName(QStringLiteral("x`02Mine")));
    EXPECT_EQ(readSegment(value, QStringLiteral("02")), QStringLiteral("Theirs"));
}

struct SlashCase {
    const char* name;
    const char* format;
    const char* value;
    const char* expected;
};

// Today is 2 March 2026 (QV file date 460302).
const SlashCase kSlashes[] = {
    {"month_first", "M/d/yyyy", "`013/25/2025`", "`01450325`"},
    {"day_first", "dd/MM/yyyy", "`0125/03/2025`", "`01450325`"},
    {"two_digit_year", "M/d/yyyy", "`013/25/25`", "`01450325`"},
    {"each_segment", "M/d/yyyy", "`013/25/2025`02440101`031/2/2024`", "`01450325`02440101`03440102`"},
    {"unreadable_becomes_today", "M/d/yyyy", "`0113/45/2025`02450101`", "`01460302`02450101`"},
    {"closing_accent_added", "M/d/yyyy", "`013/25/2025", "`01450325`"},
    {"without_slash_unchanged", "M/d/yyyy", "`01450325`02x", "`01450325`02x"},
};

// Rests on QvwTest because the case sets QVW_SHORT_DATE_FORMAT.
class SlashDateTest : public QvwTest, public ::testing::WithParamInterface<SlashCase> {};

TEST_P(SlashDateTest, RewritesDisplayDatesAsFileDates)
{
    const SlashCase& c = GetParam();
    // The format tells convertSlashDates which number is the month: "3/25/2025" under M/d/yyyy and
    // "25/03/2025" under dd/MM/yyyy both become 450325, and "13/45/2025", which cannot be read,
    // becomes today's 460302.
    qputenv("QVW_SHORT_DATE_FORMAT", c.format);
    // Today is passed in, so the result does not depend on the clock.
    EXPECT_EQ(convertSlashDates(QLatin1String(c.value), QDate(2026, 3, 2)), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SlashDateTest, ::testing::ValuesIn(kSlashes),
                         [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    const char* name;
    const char* fileDate;
    const char* format;
    const char* expected;
};

// The six digits are the year minus 1980, then month and day: 460302 is 2026-03-02, and 190715
// gives year 99 while 200101 gives 00. "yyyy-MM-dd" is shown day first, and unreadable or empty
// input gives the fixed "99/99/79".
const LabelCase kLabels[] = {
    {"month_first", "460302", "M/d/yyyy", "03/02/26"},
    {"lower_case_m_counts", "460302", "mm/dd/yy", "03/02/26"},
    {"day_first", "460302", "dd/MM/yyyy", "02/03/26"},
    {"year_first_is_day_first", "460302", "yyyy-MM-dd", "02/03/26"},
    {"year_1999", "190715", "M/d/yyyy", "07/15/99"},
    {"year_2000", "200101", "M/d/yyyy", "01/01/00"},
    {"unreadable", "ab0302", "M/d/yyyy", "99/99/79"},
    {"empty", "", "M/d/yyyy", "99/99/79"},
};

class DateLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DateLabelTest, ShowsTheSixDigits)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(dateLabelText(QLatin1String(c.fileDate), QLatin1String(c.format)), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DateLabelTest, ::testing::ValuesIn(kLabels),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the stored values

class StoredBatchNameTest : public SettingsFixture {};

// The other station's text, with its inner blanks, comma, slash and trailing blank, survives two
// writes. The first write appends "01Mine`" after that text's closing accent, and the second
// replaces only 02's text.
TEST_F(StoredBatchNameTest, WritingKeepsAnotherWorkstationsSegmentCharacterForCharacter)
{
    const char* theirs = "`02 Their  batch, 3/4 done! `";
    mainKeyWith({{"BatchName", theirs}});
    ASSERT_TRUE(WriteBatchName(QStringLiteral("01"), QStringLiteral("  Mine  ")));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QLatin1String(theirs) + QStringLiteral("01Mine`"));
    ASSERT_TRUE(WriteBatchName(QStringLiteral("02"), QStringLiteral("Renamed")));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`02Renamed`01Mine`"));
    EXPECT_EQ(ReadBatchName(QStringLiteral("01")), QStringLiteral("Mine"));
    EXPECT_TRUE(prompts.shown().empty());
}

// A refused write makes WriteBatchName return false and leaves the stored value as it was.
TEST_F(StoredBatchNameTest, RefusedWriteLeavesTheValue)
{
    mainKeyWith({{"BatchName", "`01Old`"}});
    refuseWrites();
    EXPECT_FALSE(WriteBatchName(QStringLiteral("01"), QStringLiteral("New")));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`01Old`"));
}

// Only the 01 segment holds a slash date; the 02 segment is already in six digits and is kept as
// it is.
TEST_F(StoredBatchNameTest, StartUpRewritesSlashDatesOnce)
{
    mainKeyWith({{"BatchDate", "`013/25/2025`02450101`"}});
    EXPECT_TRUE(ConvertStoredBatchDates(QDate(2026, 3, 2)));
    EXPECT_EQ(stored(QStringLiteral("BatchDate")), QStringLiteral("`01450325`02450101`"));
    EXPECT_EQ(ReadBatchDate(QStringLiteral("01")), QStringLiteral("450325"));
    // Nothing left to convert: the value is not written again.
    refuseWrites();
    // Writes are refused here, so getting true with no prompt shows that no write was even tried.
    EXPECT_TRUE(ConvertStoredBatchDates(QDate(2026, 3, 2)));
    EXPECT_TRUE(prompts.shown().empty());
}

} // namespace
