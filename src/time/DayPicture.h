// The rules of the day picture: the time segments of one working day's fee transactions
// laid out on a vertical time axis with a grid of the same segments above it, and the
// reconciliation of a transaction's hours with its segments (time adjustment).
//
// Time codes. A time of day is the 24-hour reading HHMM taken as a decimal number and
// written as 3 upper-case hexadecimal digits (9:15 AM is 915, coded "393"). Decoded, a
// code N gives ten-thousandths of an hour: N x 10000 / 60 below 100, else
// (N div 100) x 10000 + (N mod 100) x 10000 / 60; its display text is " 9:15a", "12:30p",
// " 1:05p" (a code that is not 3 characters shows "XX:XXa").
//
// Time axis, in hundredths of an hour (a quarter is 25):
//   1. the axis spans at least two hours from the earliest start;
//   2. its end is the latest stop rounded up to the next quarter;
//   3. its start lies before the earliest start by its fraction F of the hour H:
//      F < 11: H - 25; 11-34: H; 35-59: H + 25; 60-83: H + 50; >= 84: H + 75;
//   4. one quarter row per 25.
// Blocks: top = trunc((start - axis start) / span x axis height), height =
// trunc(axis height / span x (stop - start)), at least 12 pixels. In clock order a block
// with the top of the one before is moved 3 pixels down; a block starting above the
// bottom of its group (the group's first block's bottom + 3) is shifted right by a
// further 85 pixels (68 at other than 120 pixels per inch), one starting below it begins
// a new group at the left edge (48 pixels).
#pragma once

#include "batch/ReviewGrid.h"
#include "data/SegmentRecords.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvw::timeaids {

// ---- time codes ------------------------------------------------------------------------
// The timer's codes (time/TimeCodes.h) in the day picture's terms.

// The code of a time of day ("393" for 9:15 AM).
QString timeCode(const QTime& time);
// The time of a code in ten-thousandths of an hour; none for a bad code.
std::optional<int> codeTicks(const QString& code);
// The display text of a code (" 9:15a", "XX:XXa" for a code not 3 characters long).
QString codeDisplay(const QString& code);
// The time of day of a code (invalid for a bad code).
QTime codeTime(const QString& code);
// The code of a time given in ten-thousandths of an hour from midnight (whole minutes,
// rounded to the nearest; kept within the day).
QString ticksCode(std::int64_t ticks);

// ---- segment records -------------------------------------------------------------------

// The records themselves are read and written through data/SegmentRecords.h.
using segments::StoredSegment;

// ---- the picture -----------------------------------------------------------------------

// Grid columns of StringGridTime.
enum TimeGridColumn : int {
    TgStartStop = 0,
    TgActualHours = 1,
    TgEmployee = 2,
    TgClient = 3,      // client code, alternate ID or client name
    TgCase = 4,        // case suffix, or the group with the other identifications
    TgGroup = 5,
    TgDescription = 6,
    TgStart = 7,       // hidden: start in hundredths, "0000.0000"
    TgStop = 8,        // hidden: stop in hundredths
    TgSequence = 9,
    TgSegmentId = 10,
    TgColumnCount = 11,
};

// The header texts of the grid for the batch view's identification.
QStringList timeGridHeaders(review::Identify identify);

struct DaySegment {
    int reviewRow = -1;      // the batch view row of the transaction
    int sequence = 0;        // the transaction's sequence number
    std::uint32_t autoInc = 0;
    int id = 0;              // the segment id
    QString startCode, stopCode;
    std::int64_t startTicks = 0, stopTicks = 0; // ten-thousandths of an hour
    std::array<QString, TgColumnCount> cells;
    QString blockText;       // the block's text (its hint too)
    bool hidden = false;     // removed from the picture
};

struct DayPictureData {
    std::vector<DaySegment> segments; // in the order built
    std::int64_t earliest = 0;        // hundredths of an hour
    std::int64_t latest = 0;
    QString earliestText, latestText;
    std::int64_t segmentHours = 0;    // hundredths: actual hours of the transactions with segments
    std::int64_t dayHours = 0;        // hundredths: the day's fee hours of the batch view
    QString caption;
    QString status;
};

// The segments of a transaction by its sequence number, in key order.
using SegmentReader = std::function<std::vector<StoredSegment>(int sequence)>;

// Builds the picture of `date` from the batch view's rows (`dateText` is the date as
// the caption shows it). No segments: an empty `segments`.
DayPictureData buildDayPicture(const std::vector<review::ReviewRow>& rows, const QDate& date, const QString& dateText,
                               review::Identify identify, const SegmentReader& segmentsOf);

// The grid orders.
void sortByClockTime(std::vector<DaySegment*>& rows);
void sortByTransaction(std::vector<DaySegment*>& rows);
// The start-stop text after the first sort: a space after the "-" removed.
QString compactStartStop(const QString& text);

// ---- the calendar ----------------------------------------------------------------------

struct TimeAxis {
    std::int64_t start = 0, end = 0, span = 0; // hundredths
    int quarterRows = 0;
};
TimeAxis computeAxis(std::int64_t earliest, std::int64_t latest);

struct AxisLabel {
    int row = 0;
    int y = 0;
    QString text;     // "9:00a"
    bool bold = false;  // on the hour or half hour
    bool shown = false; // by the scale
    bool line = false;  // a line across the calendar
};
// The labels of the quarter boundaries at `scale` pixels per quarter hour.
std::vector<AxisLabel> axisLabels(const TimeAxis& axis, int scale);
// The label text of a time in hundredths ("9:00a", "12:30p").
QString hundredthsText(std::int64_t hundredths);

struct BlockGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool front = false; // shifted: brought to the front
};
// The blocks of segments given in clock order (start, stop in hundredths).
std::vector<BlockGeometry> layoutBlocks(const std::vector<std::pair<double, double>>& segments, const TimeAxis& axis,
                                        int scale, bool dpi120);

// ---- time adjustment -------------------------------------------------------------------

// The total of segments (ten-thousandths) rounded by the rounding setting: quarter, tenth
// and twentieth to whole units (up from half a unit, at least one unit); hundredth keeps
// the two-decimal value.
QString roundedSegmentHours(std::int64_t totalTicks, const QString& rndLimit);
// "1 hour, 15 minutes, 1.25 hours" (the day picture's form).
QString segmentDuration(std::int64_t totalTicks);
// "1 hour, 15 minutes" (the save's form): no hour part when zero, only the minutes when
// the hour part reads 12.
QString elapsedDuration(double hours);
// TTimeAdjF's label.
QString timeAdjustmentLabel(const QString& duration, const QString& hours);

// TTimeAdjF's choices, in the order shown.
enum class TimeAdjustChoice {
    ChangeHours = 0, // "Change the hours, leaving the start and stop time as they are"
    ChangeStop = 1,  // "Change the stop time, leaving the hours as they are"
    OwnChanges = 2,  // "Allow me to make my own changes"
    SaveAsIs = 3,    // "Save this transaction as is"
};

// The batch record's figures that a change of hours rewrites.
struct TransactionFigures {
    double actualHours = 0, actualAmount = 0, billableHours = 0, billableAmount = 0;
};
// The change of hours to `newHours`: rate := amount / hours (0 when that fails), amount
// := new hours x rate; the billable values follow unless both were zero.
TransactionFigures changedHours(const TransactionFigures& f, double newHours);
// The transaction was written up or down (billable values differ from the actual ones
// and one of them is not zero): the change of hours asks first.
bool writtenUpOrDown(const TransactionFigures& f);

} // namespace qvw::timeaids
