// The day picture's rules: time codes and segment records, the picture built from the
// batch view's rows, the time axis and the blocks for overlapping, equal and adjacent
// segments, the rounding and wording of the time adjustment, and the settings created
// with their defaults.
#include "time/DayPicture.h"
#include "time/DayPictureSettings.h"

#include "SettingsFixture.h"

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timeaids;
using review::ReviewRow;

class DayPictureTest : public QvwTest {};

// Each case is checked four ways against one code: time to code, code to display text, code to
// ticks, and code back to the time. Ticks are ten-thousandths of an hour, so 9:15 is 9.25 hours,
// which is 92500 ticks. 0:10 is 0.1666 hours, kept as 1666.
TEST_F(DayPictureTest, TimeCodesEncodeAndDecode)
{
    struct Case {
        const char* name;
        QTime time;
        const char* code;
        const char* display;
        int ticks;
    } cases[] = {
        {"morning", QTime(9, 15), "393", " 9:15a", 92500},
        {"after midnight", QTime(0, 10), "00A", "12:10a", 1666},
        {"noon hour", QTime(12, 30), "4CE", "12:30p", 125000},
        {"afternoon", QTime(13, 5), "519", " 1:05p", 130833},
        {"last minute", QTime(23, 59), "937", "11:59p", 239833},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeCode(c.time), QLatin1String(c.code)) << c.name;
        EXPECT_EQ(codeDisplay(QLatin1String(c.code)), QLatin1String(c.display)) << c.name;
        EXPECT_EQ(codeTicks(QLatin1String(c.code)).value_or(-1), c.ticks) << c.name;
        EXPECT_EQ(codeTime(QLatin1String(c.code)), c.time) << c.name;
    }
    // A two-character code displays as the fallback text instead of a time. A code that cannot be
    // read gives no ticks at all rather than a zero.
    EXPECT_EQ(codeDisplay(QStringLiteral("39")), QStringLiteral("XX:XXa"));
    EXPECT_FALSE(codeTicks(QStringLiteral("ZZZ")));
    EXPECT_EQ(ticksCode(105000), QStringLiteral("406")); // 10:30 AM is 1030
}

// Builds one Fee row for employee JDS, with the cells the picture reads: the date as MM/dd/yy, the
// sequence right-justified to 8 characters, and the hours both as text and as hundredths (150 is
// 1.50 hours).
ReviewRow feeRow(int sequence, std::uint32_t autoInc, const QDate& date, std::int64_t hours, const char* client)
{
    ReviewRow r;
    r.cells[review::ColType] = QStringLiteral("Fee");
    r.cells[review::ColDate] = date.toString(QStringLiteral("MM/dd/yy"));
    r.cells[review::ColEmployee] = QStringLiteral("JDS");
    r.cells[review::ColClient] = QLatin1String(client);
    r.cells[review::ColCase] = QStringLiteral("1");
    r.cells[review::ColGroup] = QStringLiteral("L1");
    r.cells[review::ColDescription] = QStringLiteral(" Work for ") + QLatin1String(client);
    r.cells[review::ColSequence] = QString::number(sequence).rightJustified(8);
    r.cells[review::ColAutoInc] = QString::number(autoInc);
    r.cells[review::ColHours] = review::totalText(hours);
    r.hours = hours;
    r.date = date;
    return r;
}

TEST_F(DayPictureTest, PictureOfADayFromTheBatchViewRows)
{
    const QDate day(2026, 3, 2);
    // Two fees fall on the chosen day (1.50 and 0.50 hours) and one on the next day. Only the
    // first has segments that day, so the status splits the day's 2.00 hours into 1.50 with
    // segments and 0.50 without.
    std::vector<ReviewRow> rows{feeRow(1, 1, day, 150, "ACME"), feeRow(2, 2, day, 50, "ZEN"),
                                feeRow(3, 3, day.addDays(1), 100, "MID")};
    // Returns the stored segments of a transaction by its sequence. Sequence 1 has two timed
    // segments and one with a blank start code, sequence 3 has one, and every other sequence has
    // none.
    const SegmentReader reader = [](int sequence) {
        std::vector<StoredSegment> out;
        if (sequence == 1) {
            out.push_back({QStringLiteral("393"), QStringLiteral("3B1"), 1, 0, {}}); // 9:15-9:45
            out.push_back({QStringLiteral("3E8"), QStringLiteral("3F2"), 2, 0, {}}); // 10:00-10:10
            out.push_back({QStringLiteral("   "), QStringLiteral("3F2"), 3, 0, {}}); // no start: left out
        }
        // Sequence 3 is the row dated the next day, so this segment must not reach the picture of
        // day.
        if (sequence == 3)
            out.push_back({QStringLiteral("384"), QStringLiteral("3E8"), 1, 0, {}});
        return out;
    };
    const DayPictureData d = buildDayPicture(rows, day, QStringLiteral("03/02/26"), review::Identify::ClientCase, reader);
    // Only two segments remain: the one with a blank start and the other day's segment are both
    // left out.
    ASSERT_EQ(d.segments.size(), 2u);
    // The caption runs from the earliest start (9:15a) to the latest stop (10:10a) over all of the
    // day's segments.
    EXPECT_EQ(d.caption, QStringLiteral("Entries for 03/02/26   9:15a - 10:10a"));
    EXPECT_EQ(d.segments[0].cells[TgStartStop], QStringLiteral(" 9:15a- 9:45a"));
    // The start cell holds hundredths of an hour with four decimals, 9:15 being 925.
    EXPECT_EQ(d.segments[0].cells[TgStart], QStringLiteral("0925.0000"));
    EXPECT_EQ(d.segments[0].cells[TgSequence], QStringLiteral("1"));
    EXPECT_EQ(d.segments[1].cells[TgSegmentId], QStringLiteral("2"));
    // The block text joins the start-stop span, the employee, client and case as "ACME-1" under
    // Identify::ClientCase, the group and the description.
    EXPECT_TRUE(d.segments[0].blockText.startsWith(QStringLiteral("  9:15a- 9:45a JDS  ACME-1           L1  Work")));
    // 1.50 of the 2.00 fee hours of the day have segments.
    EXPECT_EQ(d.status, QStringLiteral("Right click any item to edit start/stop times.        Hours:  1.50 (above)  "
                                       "0.50 (w/o start/stop times)  2.00 total for day"));

    // Turning the ZEN row into a cost takes its 0.50 out of the day's hours. With every remaining
    // fee hour covered by segments, the status shows only the total.
    rows[1].cells[review::ColType] = QStringLiteral("Cost");
    const DayPictureData only = buildDayPicture(rows, day, QStringLiteral("03/02/26"), review::Identify::ClientCase, reader);
    EXPECT_EQ(only.status, QStringLiteral("Right click any item to edit start/stop times.          1.50 total for day"));

    // A day without segments.
    EXPECT_TRUE(buildDayPicture(rows, day.addDays(5), QString(), review::Identify::ClientCase, reader).segments.empty());
    // The day five days later matches no row and gives no segments. compactStartStop then drops
    // only the padding space before the stop time.
    EXPECT_EQ(compactStartStop(QStringLiteral(" 9:15a- 9:45a")), QStringLiteral(" 9:15a-9:45a"));
}

TEST_F(DayPictureTest, TimeAxisSpansTwoHoursAndRoundsToQuarters)
{
    struct Case {
        const char* name;
        std::int64_t earliest, latest, start, end;
    } cases[] = {
        {"9:15 to 9:45", 925, 975, 900, 1125},
        {"9:05 starts a quarter before the hour", 908, 1400, 875, 1400},
        {"fraction 35 starts a quarter after", 935, 1500, 925, 1500},
        {"fraction 60", 960, 1510, 950, 1525},
        {"fraction 84", 984, 1576, 975, 1600},
    };
    for (const Case& c : cases) {
        // The axis start lands on a quarter at or before the earliest time, and the end on a
        // quarter at or after the latest. In the first case a short day from 925 to 975 still gets
        // an axis from 900 to 1125.
        const TimeAxis a = computeAxis(c.earliest, c.latest);
        EXPECT_EQ(a.start, c.start) << c.name;
        EXPECT_EQ(a.end, c.end) << c.name;
        // Each axis row is a quarter hour of 25 hundredths, so 900 to 1125 gives 9 rows.
        EXPECT_EQ(a.quarterRows, int((c.end - c.start) / 25)) << c.name;
    }
    // The 9-row axis gets 10 labels, one for each quarter boundary including both ends.
    const std::vector<AxisLabel> labels = axisLabels(computeAxis(925, 975), 20);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0].text, QStringLiteral("9:00a"));
    EXPECT_TRUE(labels[0].bold && labels[0].shown && labels[0].line);
    // Labels sit a few pixels above their grid line: the first at 20 * 0 - 8, the last at 20 * 9 -
    // 11 = 169.
    EXPECT_EQ(labels[0].y, -8);
    // Which quarters get shown depends on the scale: at 20 only hours and half hours, at 30 every
    // quarter, and at 10 not even the half hour in row 2.
    EXPECT_FALSE(labels[1].shown); // a quarter at scale 20
    EXPECT_TRUE(labels[2].shown);  // the half hour
    EXPECT_EQ(labels[9].y, 20 * 9 - 11);
    EXPECT_TRUE(axisLabels(computeAxis(925, 975), 30)[1].shown);
    EXPECT_FALSE(axisLabels(computeAxis(925, 975), 10)[2].shown);
    // 1250 hundredths is 12.5 hours, which shows as 12:30p.
    EXPECT_EQ(hundredthsText(1250), QStringLiteral("12:30p"));
}

TEST_F(DayPictureTest, BlocksOverlappingEqualAndAdjacent)
{
    // 9:00-9:30, 9:00-10:00 (same start), 9:30-10:00 (adjacent), 11:00-11:15 (apart).
    const TimeAxis axis = computeAxis(900, 1125);
    // The expected tops below are measured from this start, a quarter before the first segment.
    ASSERT_EQ(axis.start, 875);
    const std::vector<std::pair<double, double>> segs{{900, 950}, {900, 1000}, {950, 1000}, {1100, 1125}};
    const std::vector<BlockGeometry> b = layoutBlocks(segs, axis, 20, true);
    ASSERT_EQ(b.size(), 4u);
    // This is the full pixel height of the grid. A block's top is its start as a fraction of the
    // axis span, scaled to this height.
    const int height = 20 * axis.quarterRows;
    // For example, 900 on an axis starting at 875 lies 25/span of the way down.
    EXPECT_EQ(b[0].top, int((900.0 - 875) / axis.span * height));
    EXPECT_EQ(b[0].left, 48);
    // With the wide sizing (true), a block starts 48 pixels in and is 365 wide. Each cascade step
    // moves it 85 further right.
    EXPECT_EQ(b[0].width, 365);
    // The same start: 3 pixels lower, and cascaded 85 to the right.
    EXPECT_EQ(b[1].top, b[0].top + 3);
    EXPECT_EQ(b[1].left, 48 + 85);
    EXPECT_TRUE(b[1].front);
    // Starting where the first ends is within its group's bottom + 3: a further 85.
    EXPECT_EQ(b[2].top, b[0].top + b[0].height);
    EXPECT_EQ(b[2].left, 48 + 170);
    // Apart from them: a new group at the left edge.
    EXPECT_EQ(b[3].left, 48);
    EXPECT_FALSE(b[3].front);
    // Short segments keep 12 pixels; other screens use the narrower sizes.
    const std::vector<BlockGeometry> small = layoutBlocks({{900, 901}, {900, 902}}, axis, 10, false);
    EXPECT_EQ(small[0].height, 12);
    EXPECT_EQ(small[0].width, 292);
    EXPECT_EQ(small[1].left, 48 + 68);
}

TEST_F(DayPictureTest, SortsByClockTimeAndByTransaction)
{
    // Builds a segment with only the fields the two sorts read.
    auto seg = [](int sequence, std::int64_t start, std::int64_t stop) {
        DaySegment s;
        s.sequence = sequence;
        s.startTicks = start;
        s.stopTicks = stop;
        return s;
    };
    // Here 130000 is 13:00, 5000 is 0:30, 90000 is 9:00 and 120000 is 12:00. Sequence 1 holds two
    // segments out of clock order.
    std::vector<DaySegment> all{seg(2, 130000, 140000), seg(1, 5000, 9000), seg(1, 90000, 95000), seg(3, 120000, 121000)};
    std::vector<DaySegment*> rows;
    for (DaySegment& s : all)
        rows.push_back(&s);
    // Only the pointers get reordered; the segments in all stay where they are.
    sortByClockTime(rows);
    // Morning, the noon hour, the afternoon, and the start after midnight last.
    EXPECT_EQ(rows[0]->startTicks, 90000);
    EXPECT_EQ(rows[1]->startTicks, 120000);
    EXPECT_EQ(rows[2]->startTicks, 130000);
    EXPECT_EQ(rows[3]->startTicks, 5000);
    // By transaction, segments follow ascending sequence and then start within a sequence, so the
    // 0:30 segment of sequence 1 comes before its 9:00 one.
    sortByTransaction(rows);
    EXPECT_EQ(rows[0]->startTicks, 5000);
    EXPECT_EQ(rows[1]->startTicks, 90000);
    EXPECT_EQ(rows[2]->sequence, 2);
}

TEST_F(DayPictureTest, RoundingAndWordingOfTheAdjustment)
{
    struct Case {
        const char* name;
        std::int64_t ticks;
        const char* limit;
        const char* rounded;
    } cases[] = {
        {"nothing left, quarter: one unit", 0, "1", "0.25"},
        {"nothing left, hundredth", 0, "4", "0.00"},
        {"1 h 10 min, quarter", 11666, "1", "1.25"},
        {"1 h 10 min, tenth", 11666, "2", "1.20"},
        {"1 h 10 min, twentieth", 11666, "3", "1.15"},
        {"1 h 10 min, hundredth", 11666, "4", "1.17"},
        {"exact quarter", 12500, "1", "1.25"},
    };
    // The limit picks the unit: "1" a quarter, "2" a tenth, "3" a twentieth, "4" a hundredth.
    // 11666 ticks is 1.1666 hours, which goes to the nearest unit: 1.25, 1.20, 1.15 or 1.17. Zero
    // still gives one quarter at limit "1", but 0.00 at hundredths.
    for (const Case& c : cases)
        EXPECT_EQ(roundedSegmentHours(c.ticks, QLatin1String(c.limit)), QLatin1String(c.rounded)) << c.name;

    // The text gives hours and minutes, leaving out a zero hour part and using "hour" for one,
    // then the decimal hours to two places. For example, 21666 ticks is 2 h 10 min, or 2.17 hours.
    EXPECT_EQ(segmentDuration(12500), QStringLiteral("1 hour, 15 minutes, 1.25 hours"));
    EXPECT_EQ(segmentDuration(1666), QStringLiteral("10 minutes, 0.17 hours"));
    EXPECT_EQ(segmentDuration(21666), QStringLiteral("2 hours, 10 minutes, 2.17 hours"));
    // elapsedDuration takes hours as a double. 1 + 1/60 hours reads in the singular for both
    // parts.
    EXPECT_EQ(elapsedDuration(1.0 + 1.0 / 60), QStringLiteral("1 hour, 1 minute"));
    EXPECT_EQ(elapsedDuration(12.5), QStringLiteral("30 minutes"));
    EXPECT_EQ(timeAdjustmentLabel(QStringLiteral("30 minutes"), QStringLiteral("1.00")),
              QStringLiteral("The difference between your start and stop time (30 minutes) differs from the hours (1.00) "
                             "assigned to this entry."));
}

TEST_F(DayPictureTest, ChangingHoursKeepsTheRateAndFollowsWithBillableValues)
{
    // The figures are the actual hours and amount, then the billable hours and amount. The rate is
    // 400 / 2.0 = 200 an hour, so 1.25 hours gives 250 on both sides.
    const TransactionFigures f{2.0, 400.0, 2.0, 400.0};
    const TransactionFigures n = changedHours(f, 1.25);
    EXPECT_DOUBLE_EQ(n.actualHours, 1.25);
    EXPECT_DOUBLE_EQ(n.actualAmount, 250.0);
    EXPECT_DOUBLE_EQ(n.billableHours, 1.25);
    EXPECT_DOUBLE_EQ(n.billableAmount, 250.0);
    // Both billable values zero: they stay so. No hours: the rate is 0.
    const TransactionFigures z = changedHours({2.0, 400.0, 0, 0}, 1.0);
    EXPECT_DOUBLE_EQ(z.billableHours, 0);
    EXPECT_DOUBLE_EQ(z.actualAmount, 200.0);
    // With zero actual hours no division takes place; the rate is 0, so the new amount is 0
    // whatever the old amount was.
    EXPECT_DOUBLE_EQ(changedHours({0, 100.0, 0, 0}, 1.0).actualAmount, 0.0);

    // A written entry is one whose billable amount differs from the actual, such as 300 against
    // 400. A billable side that is all zero does not count.
    EXPECT_FALSE(writtenUpOrDown(f));
    EXPECT_TRUE(writtenUpOrDown({2.0, 400.0, 2.0, 300.0}));
    EXPECT_FALSE(writtenUpOrDown({2.0, 400.0, 0, 0}));
}

class DayPictureSettingsTest : public SettingsFixture {};

TEST_F(DayPictureSettingsTest, MissingValuesAreCreatedWithTheirDefaults)
{
    // With an empty main key every value is missing, so load uses the defaults and writes each one
    // back without a prompt.
    mainKeyWith({});
    const DayPictureSettings s = DayPictureSettings::load();
    EXPECT_TRUE(s.sortByClock);
    EXPECT_EQ(s.gridLines, 6);
    EXPECT_EQ(s.scale, 20);
    EXPECT_EQ(stored(QStringLiteral("TimeGridSort")), QStringLiteral("Y"));
    EXPECT_EQ(stored(QStringLiteral("TimeGridLines")), QStringLiteral("6"));
    EXPECT_EQ(stored(QStringLiteral("TimeScale")), QStringLiteral("20"));
    // The six colours are stored as numbers, each right-aligned in 11 characters.
    EXPECT_EQ(stored(QStringLiteral("TimeColors")),
              QStringLiteral("   12632256   16777215   16776960    8388608   16777215    8421376"));
    EXPECT_EQ(s.colours[0], QColor(192, 192, 192));
    EXPECT_EQ(s.colours[3], QColor(0, 0, 128));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DayPictureSettingsTest, BadValuesWarnAndTheSeventhColourFieldIsCarried)
{
    mainKeyWith({{"TimeGridSort", "N"},
                 {"TimeGridLines", "44"},
                 {"TimeScale", "17"},
                 {"TimeColors", "          1          2          3          4          5          6    extra"}});
    // "N" is accepted and turns clock sorting off without a warning. 44 grid lines and scale 17
    // are refused, so each falls back to its default with one warning naming its value, in the
    // order they are loaded.
    DayPictureSettings s = DayPictureSettings::load();
    EXPECT_FALSE(s.sortByClock);
    EXPECT_EQ(s.gridLines, 6);
    EXPECT_EQ(s.scale, 20);
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Unable to set or read the registry value TimeGridLines.  The default value will be used."),
                           QStringLiteral("Unable to set or read the registry value TimeScale.  The default value will be used.")}));
    EXPECT_EQ(s.colours[0], colourOfNumber(1));
    // Storing rewrites only the first field, where red (255, 0, 0) becomes 255. Fields two to six
    // and the seventh field "extra" keep their text.
    s.colours[0] = QColor(255, 0, 0);
    ASSERT_TRUE(s.storeColours());
    EXPECT_EQ(stored(QStringLiteral("TimeColors")),
              QStringLiteral("        255          2          3          4          5          6    extra"));
}

} // namespace
} // namespace qvw::test
