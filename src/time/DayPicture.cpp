// The day picture's rules; see DayPicture.h.
#include "time/DayPicture.h"

#include "entry/AmountFields.h"
#include "time/TimeCodes.h"

#include <algorithm>
#include <cmath>

namespace qvw::timeaids {

using review::ReviewRow;

namespace {

// Ticks are ten-thousandths of an hour, so dividing by 100 gives hundredths: 9:15 is 92500 ticks,
// giving 925.0 and the 9-character "0925.0000".
QString hundredthsCell(std::int64_t ticks)
{
    // Hundredths of an hour with four decimals, as "0000.0000".
    const double h = static_cast<double>(ticks) / 100.0;
    return QString::asprintf("%09.4f", h);
}

// Pads with spaces and truncates (third argument true) to exactly `width` characters, so each
// field of the block text keeps a fixed column.
QString left(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

} // namespace

// ---- time codes ------------------------------------------------------------------------

QString timeCode(const QTime& time) { return timer::timeCode(time); }

std::optional<int> codeTicks(const QString& code)
{
    const timer::DecodedTime d = timer::decodeTimeCode(code);
    return d.ok ? std::optional<int>(d.tenThousandths) : std::nullopt;
}

QString codeDisplay(const QString& code) { return timer::decodeTimeCode(code).display; }

QTime codeTime(const QString& code) { return timer::timeOfCode(code).value_or(QTime()); }

// Rounds to the nearest minute (the +5000 is half of the 10000 divisor): 92500 ticks gives
// (5550000 + 5000) / 10000 = 555 minutes, 9:15; the clamp keeps out-of-day values at 0:00 or 23:59
// so the QTime stays valid.
QString ticksCode(std::int64_t ticks)
{
    std::int64_t minutes = (ticks * 60 + 5000) / 10000;
    minutes = std::clamp<std::int64_t>(minutes, 0, 24 * 60 - 1);
    return timeCode(QTime(int(minutes / 60), int(minutes % 60)));
}

// ---- the picture -----------------------------------------------------------------------

QStringList timeGridHeaders(review::Identify identify)
{
    // The fourth header follows the identification; only client-case shows Case, Group and
    // Description. The last four columns keep empty headers, giving TgColumnCount (11) entries.
    QString client = QStringLiteral("Client");
    if (identify == review::Identify::AlternateId)
        client = QStringLiteral("Alternate ID");
    else if (identify == review::Identify::ClientName)
        client = QStringLiteral("Client Name");
    const bool clientCase = identify == review::Identify::ClientCase;
    return {QStringLiteral(" Start   -    Stop"),
            QStringLiteral("Act. Hrs"),
            QStringLiteral("Emp"),
            client,
            clientCase ? QStringLiteral("Case") : QStringLiteral("Group"),
            clientCase ? QStringLiteral("Group") : QString(),
            clientCase ? QStringLiteral("Description") : QString(),
            QString(),
            QString(),
            QString(),
            QString()};
}

DayPictureData buildDayPicture(const std::vector<ReviewRow>& rows, const QDate& date, const QString& dateText,
                               review::Identify identify, const SegmentReader& segmentsOf)
{
    using namespace review;
    DayPictureData d;
    // -1 marks that no segment has been seen yet, so the first decoded segment always sets both
    // extremes.
    std::int64_t earliestTicks = -1, latestTicks = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        const ReviewRow& row = rows[static_cast<std::size_t>(r)];
        if (row.date != date || row.deleted())
            continue;
        // Fee hours go into the day total before the sequence check, so a row without a readable
        // sequence or any segments still counts toward dayHours.
        if (row.isFee())
            d.dayHours += row.hours;
        bool ok = false;
        const int sequence = row.cells[ColSequence].trimmed().toInt(&ok);
        // Without a numeric sequence or a reader the row adds only to the day total.
        if (!ok || !segmentsOf)
            continue;
        bool any = false;
        for (const StoredSegment& s : segmentsOf(sequence)) {
            // A segment with a blank start or a stop not exactly 3 characters long is left out of
            // the picture.
            if (s.startCode.trimmed().isEmpty() || s.stopCode.size() != 3)
                continue;
            const std::optional<int> start = codeTicks(s.startCode);
            const std::optional<int> stop = codeTicks(s.stopCode);
            if (!start || !stop)
                continue;
            // `any` makes the transaction's hours count once in segmentHours, however many of its
            // segments decode.
            any = true;
            DaySegment seg;
            seg.reviewRow = r;
            seg.sequence = sequence;
            seg.autoInc = row.autoInc();
            seg.id = s.id;
            seg.startCode = s.startCode;
            seg.stopCode = s.stopCode;
            seg.startTicks = *start;
            seg.stopTicks = *stop;
            const QString startText = codeDisplay(s.startCode);
            const QString stopText = codeDisplay(s.stopCode);
            auto& c = seg.cells;
            c[TgStartStop] = startText + QLatin1Char('-') + stopText;
            c[TgActualHours] = row.cells[ColHours];
            c[TgEmployee] = row.cells[ColEmployee];
            QString who;
            switch (identify) {
            case Identify::ClientCase:
                c[TgClient] = row.cells[ColClient];
                c[TgCase] = row.cells[ColCase];
                c[TgGroup] = row.cells[ColGroup];
                c[TgDescription] = row.cells[ColDescription];
                // The who field width depends on the identification: 17 for client-case, 22 for
                // alternate ID, 42 for client name; the latter two show the group in TgCase.
                who = left(row.cells[ColClient].trimmed() + QLatin1Char('-') + row.cells[ColCase].trimmed(), 17);
                break;
            case Identify::AlternateId:
                c[TgClient] = row.cells[ColAltId];
                c[TgCase] = row.cells[ColGroup];
                who = left(row.cells[ColAltId].trimmed(), 22);
                break;
            case Identify::ClientName:
                c[TgClient] = row.cells[ColClientName];
                c[TgCase] = row.cells[ColGroup];
                who = left(row.cells[ColClientName].trimmed(), 42);
                break;
            }
            c[TgStart] = hundredthsCell(*start);
            c[TgStop] = hundredthsCell(*stop);
            c[TgSequence] = QString::number(sequence);
            c[TgSegmentId] = QString::number(s.id);
            // Block text is fixed-width: a space, start-stop in 14, employee in 5, the who field,
            // group in 4, then up to 500 characters of description.
            seg.blockText = QLatin1Char(' ') + left(c[TgStartStop], 14) + left(row.cells[ColEmployee].trimmed(), 5) + who
                            + left(row.cells[ColGroup].trimmed(), 4) + row.cells[ColDescription].trimmed().left(500);
            // Extremes are compared in ticks but the trimmed display text of the same segment is
            // kept, so the caption shows exactly the winning times.
            if (earliestTicks < 0 || *start < earliestTicks) {
                earliestTicks = *start;
                d.earliestText = startText.trimmed();
            }
            if (latestTicks < 0 || *stop > latestTicks) {
                latestTicks = *stop;
                d.latestText = stopText.trimmed();
            }
            d.segments.push_back(std::move(seg));
        }
        if (any)
            d.segmentHours += row.hours;
    }
    // With no segments the caption, status, earliest and latest stay empty or zero, while dayHours
    // may still hold the day's fee hours.
    if (d.segments.empty())
        return d;
    // Integer division turns ticks into hundredths: 92500 becomes 925.
    d.earliest = earliestTicks / 100;
    d.latest = latestTicks / 100;
    d.caption = QStringLiteral("Entries for ") + dateText + QStringLiteral("   ") + d.earliestText + QStringLiteral(" - ")
                + d.latestText;
    const QString segmentTotal = totalText(d.segmentHours);
    const QString dayTotal = totalText(d.dayHours);
    d.status = QStringLiteral("Right click any item to edit start/stop times.");
    // The formatted totals are compared, so the split into hours with and without segments appears
    // only when the two totals read differently.
    if (segmentTotal != dayTotal)
        d.status += QStringLiteral("        Hours:  ") + segmentTotal + QStringLiteral(" (above)  ")
                    + totalText(d.dayHours - d.segmentHours) + QStringLiteral(" (w/o start/stop times)  ") + dayTotal
                    + QStringLiteral(" total for day");
    else
        d.status += QStringLiteral("          ") + dayTotal + QStringLiteral(" total for day");
    return d;
}

namespace {

// Morning, then the noon hour, then the afternoon; a start in the hour after midnight
// comes last.
std::int64_t clockKey(const DaySegment& s) { return s.startTicks < 10000 ? s.startTicks + 240000 : s.startTicks; }

} // namespace

// Stable sort: segments with equal keys keep their build order. A 0:30 start (5000 ticks) gets key
// 245000 and so sorts after a 23:00 start (230000).
void sortByClockTime(std::vector<DaySegment*>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DaySegment* a, const DaySegment* b) { return clockKey(*a) < clockKey(*b); });
}

void sortByTransaction(std::vector<DaySegment*>& rows)
{
    // Orders by sequence, then start, then stop, so a transaction's segments stay together in time
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const DaySegment* a, const DaySegment* b) {
        if (a->sequence != b->sequence)
            return a->sequence < b->sequence;
        if (a->startTicks != b->startTicks)
            return a->startTicks < b->startTicks;
        return a->stopTicks < b->stopTicks;
    });
}

// Only the first space after the first dash goes: " 9:15a- 1:05p" becomes " 9:15a-1:05p".
QString compactStartStop(const QString& text)
{
    QString t = text;
    const int dash = int(t.indexOf(QLatin1Char('-')));
    if (dash >= 0 && dash + 1 < t.size() && t[dash + 1] == QLatin1Char(' '))
        t.remove(dash + 1, 1);
    return t;
}

// ---- the calendar ----------------------------------------------------------------------

TimeAxis computeAxis(std::int64_t earliest, std::int64_t latest)
{
    // Forces a two-hour minimum span: earliest 900 and latest 930 make latest 1100.
    if (latest < earliest + 200)
        latest = earliest + 200;
    TimeAxis a;
    {
        // Rounds the end up to a quarter boundary: latest 1110 gives h 1100, f 10, end 1125; an
        // exact hour stays.
        const std::int64_t h = latest / 100 * 100, f = latest % 100;
        if (f == 0)
            a.end = h;
        else if (f <= 25)
            a.end = h + 25;
        else if (f <= 50)
            a.end = h + 50;
        else if (f <= 75)
            a.end = h + 75;
        else
            a.end = h + 100;
    }
    {
        // Start is always a quarter boundary at or before earliest: 905 gives f 5, start 875; 940
        // gives f 40, start 925. An earliest below 11 yields a negative start such as -25.
        const std::int64_t h = earliest / 100 * 100, f = earliest % 100;
        if (f < 11)
            a.start = h - 25;
        else if (f <= 34)
            a.start = h;
        else if (f <= 59)
            a.start = h + 25;
        else if (f <= 83)
            a.start = h + 50;
        else
            a.start = h + 75;
    }
    // Both ends are multiples of 25, so the division is exact: start 875, end 1125 gives span 250
    // and 10 rows.
    a.span = a.end - a.start;
    a.quarterRows = int(a.span / 25);
    return a;
}

QString hundredthsText(std::int64_t hundredths)
{
    // Wraps into 0..2399 so a negative axis start reads as the evening before: -25 becomes 2375,
    // shown as "11:45p".
    std::int64_t t = hundredths % 2400;
    if (t < 0)
        t += 2400;
    const int hour = int(t / 100);
    // Converts the hundredths fraction to minutes: 25 gives 15, 50 gives 30.
    const int minutes = int(t % 100) * 60 / 100;
    int shownHour = hour % 12;
    if (shownHour == 0)
        shownHour = 12;
    return QString::number(shownHour) + QLatin1Char(':') + QString::number(minutes).rightJustified(2, QLatin1Char('0'))
           + (hour >= 12 ? QLatin1Char('p') : QLatin1Char('a'));
}

std::vector<AxisLabel> axisLabels(const TimeAxis& axis, int scale)
{
    std::vector<AxisLabel> labels;
    for (int row = 0; row <= axis.quarterRows; ++row) {
        AxisLabel l;
        l.row = row;
        // Each label sits 8 pixels above its row line and the last one 11 pixels above: scale 20,
        // row 3 gives y 52.
        l.y = scale * row - (row == axis.quarterRows ? 11 : 8);
        const std::int64_t t = axis.start + std::int64_t(row) * 25;
        l.text = hundredthsText(t);
        // Normalises a negative t into 0..99 so hour and half-hour tests also work before
        // midnight.
        const std::int64_t q = ((t % 100) + 100) % 100;
        const bool hour = q == 0, half = q == 50;
        l.bold = hour || half;
        // Density follows the scale: at most 15 only hours show, up to 25 hours and half hours,
        // above that every quarter.
        if (scale <= 15)
            l.shown = hour;
        else if (scale <= 25)
            l.shown = hour || half;
        else
            l.shown = true;
        // Hour lines are always drawn; half-hour lines only when the scale exceeds 14.
        l.line = (hour || half) && (scale > 14 || hour);
        labels.push_back(l);
    }
    return labels;
}

std::vector<BlockGeometry> layoutBlocks(const std::vector<std::pair<double, double>>& segments, const TimeAxis& axis,
                                        int scale, bool dpi120)
{
    std::vector<BlockGeometry> out;
    // The axis height is scale times the quarter rows; the span guard keeps a zero span from
    // dividing by zero.
    const double height = double(scale) * axis.quarterRows;
    const double span = axis.span > 0 ? double(axis.span) : 1.0;
    const int width = dpi120 ? 365 : 292;
    const int shift = dpi120 ? 85 : 68;
    constexpr int kLeftEdge = 48;
    int previousTop = -1000000, groupBottom = -1000000, previousLeft = kLeftEdge;
    bool first = true;
    for (const auto& [start, stop] : segments) {
        BlockGeometry b;
        b.width = width;
        // Worked case: axis start 875, span 250, scale 20 with 10 rows gives height 200; a
        // 900-1000 segment gets top 20 and height 80.
        b.top = int(std::trunc((start - double(axis.start)) / span * height));
        b.height = std::max(12, int(std::trunc(height / span * (stop - start))));
        if (!first && b.top == previousTop)
            b.top += 3;
        // Only the first block of a group sets groupBottom; each overlapping block shifts right
        // from the previous block, so a second overlap lands at 48 + 2 x 68 at the smaller DPI.
        if (!first && b.top < groupBottom) {
            b.left = previousLeft + shift;
            b.front = true;
        } else {
            b.left = kLeftEdge;
            groupBottom = b.top + b.height + 3;
        }
        first = false;
        previousTop = b.top;
        previousLeft = b.left;
        out.push_back(b);
    }
    return out;
}

// ---- time adjustment -------------------------------------------------------------------

QString roundedSegmentHours(std::int64_t totalTicks, const QString& rndLimit)
{
    // Ticks become hours; the setting "4" keeps the plain two-decimal value, any other goes
    // through RoundElapsedHours.
    const double hours = double(totalTicks) / 10000.0;
    if (rndLimit.trimmed() == QLatin1String("4"))
        return entry::twoDecimals(hours);
    return entry::RoundElapsedHours(hours, rndLimit);
}

namespace {

QString hoursAndMinutes(int h, int m, bool dropTwelve)
{
    QString text;
    // The hour part is omitted when zero, or when dropTwelve is set and it is 12; singular forms
    // apply at exactly 1.
    if (h != 0 && !(dropTwelve && h == 12))
        text = QString::number(h) + (h == 1 ? QStringLiteral(" hour, ") : QStringLiteral(" hours, "));
    text += QString::number(m) + (m == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
    return text;
}

} // namespace

QString segmentDuration(std::int64_t totalTicks)
{
    // Minutes are rounded to the nearest: 12500 ticks give (750000 + 5000) / 10000 = 75, i.e. 1
    // hour, 15 minutes.
    const std::int64_t minutes = (totalTicks * 60 + 5000) / 10000;
    const double hours = double(totalTicks) / 10000.0;
    return hoursAndMinutes(int(minutes / 60), int(minutes % 60), false) + QStringLiteral(", ") + entry::twoDecimals(hours)
           + QStringLiteral(" hours");
}

QString elapsedDuration(double hours)
{
    // Rounds total minutes to nearest: 1.25 hours gives 75 minutes.
    const std::int64_t minutes = std::llround(hours * 60.0);
    return hoursAndMinutes(int(minutes / 60), int(minutes % 60), true);
}

QString timeAdjustmentLabel(const QString& duration, const QString& hours)
{
    return QStringLiteral("The difference between your start and stop time (") + duration
           + QStringLiteral(") differs from ") + QStringLiteral("the hours (") + hours
           + QStringLiteral(") assigned to this entry.");
}

TransactionFigures changedHours(const TransactionFigures& f, double newHours)
{
    // The rate comes from the actual figures; with zero actual hours the rate stays 0, so the new
    // amount becomes 0.
    double rate = 0;
    if (f.actualHours != 0) {
        rate = f.actualAmount / f.actualHours;
        // Guards against an infinite or NaN quotient reaching the new amount.
        if (!std::isfinite(rate))
            rate = 0;
    }
    TransactionFigures n = f;
    n.actualHours = newHours;
    n.actualAmount = newHours * rate;
    // Billable figures are copied from the new actual ones unless both were zero: actual and
    // billable 2 h / 200 changed to 3 h give rate 100 and 3 h / 300 for both.
    if (!(f.billableHours == 0 && f.billableAmount == 0)) {
        n.billableHours = n.actualHours;
        n.billableAmount = n.actualAmount;
    }
    return n;
}

bool writtenUpOrDown(const TransactionFigures& f)
{
    const bool differ = !entry::sameAmount(f.billableHours, f.actualHours)
                        || !entry::sameAmount(f.billableAmount, f.actualAmount);
    // A transaction whose billable hours and amount are both zero never counts as written up or
    // down, however the actual figures read.
    return differ && (f.billableHours != 0 || f.billableAmount != 0);
}

} // namespace qvw::timeaids
