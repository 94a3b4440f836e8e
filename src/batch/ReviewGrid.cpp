// The review grid's rows, totals, sorting and texts; see ReviewGrid.h.
#include "batch/ReviewGrid.h"

#include "batch/BatchList.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "entry/DescriptionLines.h"

#include <algorithm>
#include <unordered_map>

namespace qvw::review {

namespace {

using namespace layout;

// Field lookups on a TableRecord are by this Latin-1 resource name, so every
// record.field(fieldName(...)) call below depends on the layout's names matching the table's.
QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

// A text cut or padded to exactly `width` characters.
QString leftIn(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }
// Unlike leftIn, which keeps the start of an overlong text, this keeps its end: "12345" in 4 gives
// "2345", so the last digits of a figure survive; shorter text is padded on the left.
QString rightIn(const QString& text, int width)
{
    return text.size() > width ? text.right(width) : text.rightJustified(width, QLatin1Char(' '));
}

} // namespace

// Levels 0 and anything outside 1 to 3 fall to the default of 10; 1 gives 10, 2 gives 11 and 3
// gives 12.
int figureWidthForScreenSize(int level)
{
    switch (level) {
    case 1:
        return 10;
    case 2:
        return 11;
    case 3:
        return 12;
    default:
        return 10;
    }
}

QString figureCell(std::int64_t hundredths, const FigureStyle& style)
{
    const QString text = batchlist::figureText(hundredths);
    // Padding does not truncate, so a figure longer than fieldWidth is shown whole; compressed
    // cells carry no padding at all.
    return style.compress ? text : text.rightJustified(style.fieldWidth, QLatin1Char(' '));
}

QStringList headerTexts(bool compressed)
{
    QStringList h;
    // The first empty entry heads the clock column; the order follows the Column enum from 0
    // through 12.
    h << QString() << QStringLiteral("Date") << QStringLiteral("Empl") << QStringLiteral("Client")
      << QStringLiteral("Case") << QStringLiteral("Alternate ID") << QStringLiteral("Client Name")
      << QStringLiteral("Type") << QStringLiteral("Group");
    if (compressed)
        h << QStringLiteral("H/U") << QStringLiteral("Act$") << QStringLiteral("Bil$");
    else
        h << QStringLiteral("Hr/Units") << QStringLiteral("Actual $") << QStringLiteral("Billable $");
    h << QStringLiteral(" Description");
    // The hidden columns 13 to 22 get empty headers so the list holds exactly ColumnCount entries,
    // one per header section.
    while (h.size() < ColumnCount)
        h << QString();
    return h;
}

QString dateCell(const QString& qvFileDate, bool longDates)
{
    const QString trimmed = qvFileDate.trimmed();
    // A record that still carries the new-record marker was never completed: no date.
    if (trimmed == QLatin1String("-1"))
        return {};
    // The conversion's outcome is read from the DateConversionFailed flag on the next line, so no
    // other date conversion may run between the two.
    const QString text = longDates ? QVFileDateToDisplayDate(trimmed, true) : QVFileDateToShortDisplayDate(trimmed, true);
    return DateConversionFailed ? QString::fromLatin1(kBadDateCell) : text;
}

QString descriptionCell(const QString& stored, const std::function<QString(const QString&)>& expand)
{
    return QLatin1Char(' ') + (expand ? expand(stored) : stored).trimmed();
}

ReviewRow rowOf(const TableRecord& record, const QString& storedDescription, const ReadOptions& options)
{
    ReviewRow row;
    auto& c = row.cells;
    auto text = [&](const Field& f) { return record.field(fieldName(f)).asString(); };
    // The raw bytes are kept untrimmed because the same text is compared byte for byte with
    // options.workingDateQV further down.
    const QString transDate = QString::fromLatin1(record.field(fieldName(RemBatch::StringTransDate)).rawBytes());
    c[ColDate] = dateCell(transDate, options.longDates);
    // The QDate stays invalid for the empty "-1" cell and for the bad-date cell; only a cell that
    // converted is parsed again into a QDate.
    row.date = c[ColDate].isEmpty() || c[ColDate] == QLatin1String(kBadDateCell) ? QDate()
                                                                                 : QVFileDateToDate(transDate.trimmed(), true);
    // QVFileDateToDate reports through the same flag, so a failure of this second conversion also
    // leaves the date invalid.
    if (DateConversionFailed)
        row.date = QDate();
    c[ColEmployee] = text(RemBatch::EmployeeCode);
    c[ColClient] = text(RemBatch::ClientCode);
    // Only the case suffix is trimmed here; the other codes keep their stored padding, and the
    // functions that compare employees trim at comparison time instead.
    c[ColCase] = text(RemBatch::CaseSuffix).trimmed();
    c[ColAltId] = record.field(QStringLiteral("AltID")).asString();
    c[ColClientName] = record.field(QStringLiteral("ClientLastName")).asString();
    c[ColType] = record.field(QStringLiteral("TransTypeString")).asString();
    c[ColGroup] = text(RemBatch::GroupingCode);
    // The three figures are kept as hundredths and the cells are formatted from these same values,
    // so sorting and totals agree with what the grid shows.
    row.hours = record.field(fieldName(RemBatch::ActualHours)).asScaled();
    row.actual = record.field(fieldName(RemBatch::ActualAmount)).asScaled();
    row.billable = record.field(fieldName(RemBatch::BillableAmount)).asScaled();
    c[ColHours] = figureCell(row.hours, options.figures);
    c[ColActual] = figureCell(row.actual, options.figures);
    c[ColBillable] = figureCell(row.billable, options.figures);
    c[ColDescription] = descriptionCell(storedDescription, options.expand);
    // autoInc() parses this text back into the record number that Edit and Delete use.
    c[ColAutoInc] = QString::number(record.recordNumber());
    c[ColBillableEmp] = text(RemBatch::BillableEmpCode);
    // The hidden billable hours are always unpadded, whatever the figure style.
    c[ColBillableHours] = batchlist::figureText(record.field(fieldName(RemBatch::BillableHours)).asScaled());
    c[ColHndr] = QString::fromLatin1(record.field(fieldName(RemBatch::HNDR)).rawBytes());
    c[ColFixedRate] = QString::fromLatin1(record.field(fieldName(RemBatch::FixedBillingRate)).rawBytes());
    c[ColSequence] = QString::fromLatin1(record.field(fieldName(RemBatch::SequenceNumber)).rawBytes());
    c[ColEntryDate] =
        dateCell(QString::fromLatin1(record.field(fieldName(RemBatch::StringEntryDate)).rawBytes()), options.longDates);
    c[ColStoredDescription] = storedDescription;
    // Column 22 is filled only when a working date is set and the stored date matches it exactly;
    // the scaled Fees value is divided by 100, so 12345 becomes "123". Otherwise the cell stays
    // empty and timed() is false.
    if (!options.workingDateQV.isEmpty() && transDate == options.workingDateQV)
        c[ColTimerSeconds] = QString::number(record.field(fieldName(RemBatch::Fees)).asScaled() / 100);
    return row;
}

std::vector<ReviewRow> readRows(TitanTable& batch, TitanTable& desc, const ReadOptions& options)
{
    // The description lines in key order (sequence number, then suffix), gathered per
    // sequence number as stored.
    std::unordered_map<QByteArray, QStringList> lines;
    if (desc.active()) {
        // Index 1 orders the lines by sequence number and then suffix, so each list below is built
        // in line order; the table is left on that index.
        if (desc.indexNumber() != 1)
            desc.setIndexName(QStringLiteral("1"));
        const QString seqName = fieldName(RemBatchD::SequenceNumber);
        const QString textName = fieldName(RemBatchD::Description);
        for (const TableRecord& line : desc.readAll())
            lines[line.field(seqName).rawBytes()] << line.field(textName).asString();
    }
    std::vector<ReviewRow> rows;
    const std::vector<TableRecord> records = batch.readAll();
    // One row per record, in the order readAll returns them.
    rows.reserve(records.size());
    const QString seqName = fieldName(RemBatch::SequenceNumber);
    for (const TableRecord& r : records) {
        const auto it = lines.find(r.field(seqName).rawBytes());
        // A transaction with no lines gets an empty stored description, and its column 12 becomes
        // a single blank.
        const QString stored = it == lines.end() ? QString() : entry::joinDescriptionLines(it->second);
        rows.push_back(rowOf(r, stored, options));
    }
    return rows;
}

// ---- totals ----------------------------------------------------------------------------

Totals computeTotals(const std::vector<ReviewRow>& rows, const QString& dayCell)
{
    Totals t;
    for (const ReviewRow& r : rows) {
        // Rows of any other type, and rows whose column 15 holds the deleted mark, add nothing.
        if (!r.isFee() || r.deleted())
            continue;
        t.feeHours += r.hours;
        t.feeAmount += r.actual;
        // The day is matched by cell text, so dayCell must be formatted in the same long or short
        // form as the cells were read with.
        if (r.cells[ColDate] == dayCell) {
            t.dayHours += r.hours;
            t.dayAmount += r.actual;
        }
    }
    return t;
}

QString totalText(std::int64_t hundredths) { return batchlist::figureText(hundredths); }

// ---- sorting ---------------------------------------------------------------------------

void sortRows(std::vector<ReviewRow>& rows, int column, bool descending)
{
    // A column outside 0 to ColumnCount-1 leaves the rows in their current order.
    if (column < 0 || column >= ColumnCount)
        return;
    auto less = [column](const ReviewRow& a, const ReviewRow& b) {
        switch (column) {
        case ColHours:
            return a.hours < b.hours;
        case ColActual:
            return a.actual < b.actual;
        case ColBillable:
            return a.billable < b.billable;
        case ColDate:
            // Rows without a readable date sort first.
            if (a.date.isValid() != b.date.isValid())
                return !a.date.isValid();
            return a.date < b.date;
        default:
            // Every other column, hidden ones included, is compared as text without regard to
            // case, so numeric text such as sequence numbers sorts by characters, not by value.
            return QString::compare(a.cells[column], b.cells[column], Qt::CaseInsensitive) < 0;
        }
    };
    // Swapping the arguments, rather than reversing the result, keeps equal rows in their current
    // relative order in both directions, so an earlier sort stays as the tie-breaker.
    if (descending)
        std::stable_sort(rows.begin(), rows.end(), [&less](const ReviewRow& a, const ReviewRow& b) { return less(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), less);
}

void SortHistory::apply(std::vector<ReviewRow>& rows, int column)
{
    // Clicking column 9, then 9, then 2 sorts ascending, descending and then ascending.
    m_descending = column == m_lastColumn ? !m_descending : false;
    m_lastColumn = column;
    sortRows(rows, column, m_descending);
}

void SortHistory::click(std::vector<ReviewRow>& rows, int column)
{
    // The first click after a replay discards the replayed list, so the list holds only the clicks
    // made since the review last opened.
    if (m_replayed) {
        m_clicks.clear();
        m_replayed = false;
    }
    apply(rows, column);
    // Clicks beyond kRemembered still sort but are not recorded, so a replay reproduces only the
    // first 21.
    if (static_cast<int>(m_clicks.size()) < kRemembered)
        m_clicks.push_back(column);
}

void SortHistory::replay(std::vector<ReviewRow>& rows)
{
    // Each opening starts from the batch order again.
    m_lastColumn = -1;
    m_descending = false;
    for (const int column : m_clicks)
        apply(rows, column);
    // With nothing to replay the flag stays false; the next click then simply starts recording.
    m_replayed = !m_clicks.empty();
}

void SortHistory::clear()
{
    m_clicks.clear();
    m_lastColumn = -1;
    m_descending = false;
    m_replayed = false;
}

SortHistory& sortHistory()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // clicks persist across openings of the review but not across runs.
    static SortHistory history;
    return history;
}

// ---- totals windows --------------------------------------------------------------------

std::vector<GroupTotal> groupTotals(const std::vector<ReviewRow>& rows, int column)
{
    struct Key {
        QDate date;
        QString text;
    };
    std::vector<std::pair<Key, GroupTotal>> groups;
    for (const ReviewRow& r : rows) {
        if (!r.isFee() || r.deleted())
            continue;
        const QString& name = r.cells[column];
        // Groups are found by a linear search on the cell text, so a row's group is its exact
        // text, padding included.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.second.group == name; });
        if (it == groups.end()) {
            // Only date grouping stores the QDate, taken from the first row of the group; for
            // other columns the null date leaves the sort to the text alone.
            groups.push_back({Key{column == ColDate ? r.date : QDate(), name}, GroupTotal{name}});
            it = groups.end() - 1;
        }
        it->second.hours += r.hours;
        it->second.actual += r.actual;
        it->second.billable += r.billable;
    }
    // The sort is stable, so groups with equal keys keep the order in which they first appeared.
    std::stable_sort(groups.begin(), groups.end(), [column](const auto& a, const auto& b) {
        if (column == ColDate && a.first.date != b.first.date)
            return a.first.date < b.first.date;
        return QString::compare(a.first.text, b.first.text, Qt::CaseInsensitive) < 0;
    });
    std::vector<GroupTotal> out;
    out.reserve(groups.size());
    for (auto& g : groups)
        out.push_back(std::move(g.second));
    return out;
}

QStringList groupTotalCells(const GroupTotal& total)
{
    // The figures are padded to 8 and 10 characters but never cut, so a longer figure widens its
    // cell.
    return {total.group, batchlist::figureText(total.hours).rightJustified(8, QLatin1Char(' ')),
            batchlist::figureText(total.actual).rightJustified(10, QLatin1Char(' ')),
            batchlist::figureText(total.billable).rightJustified(10, QLatin1Char(' '))};
}

// ---- time at a glance ------------------------------------------------------------------

std::map<int, std::int64_t> monthHours(const std::vector<ReviewRow>& rows, const QString& employee, int year,
                                       int month)
{
    // The map is keyed by day of the month; a day with no matching hours has no entry.
    std::map<int, std::int64_t> days;
    const QString who = employee.trimmed();
    for (const ReviewRow& r : rows) {
        // Employee codes are compared trimmed, and rows without a valid date are skipped before
        // the year and month test.
        if (!r.isFee() || r.deleted() || !r.date.isValid() || r.cells[ColEmployee].trimmed() != who)
            continue;
        if (r.date.year() == year && r.date.month() == month)
            days[r.date.day()] += r.hours;
    }
    return days;
}

int filterEmployeeDay(std::vector<ReviewRow>& rows, const QString& employee, const QDate& day)
{
    int shown = 0;
    const QString who = employee.trimmed();
    for (ReviewRow& r : rows) {
        // Every row is rewritten, so the previous filter's flags never linger; unlike the totals,
        // non-fee and deleted rows of that employee and day stay shown.
        r.hidden = !(r.cells[ColEmployee].trimmed() == who && r.date == day);
        if (!r.hidden)
            ++shown;
    }
    return shown;
}

void showAllRows(std::vector<ReviewRow>& rows)
{
    for (ReviewRow& r : rows)
        r.hidden = false;
}

// ---- idle close ------------------------------------------------------------------------

QDateTime shutdownArmTime(const QString& storedHour, const QDateTime& now)
{
    bool ok = false;
    int hour = storedHour.trimmed().toInt(&ok);
    // Unparsable text and any hour outside 1 to 6 or 10 to 12 fall back to 12.
    if (!ok || !((hour >= 1 && hour <= 6) || hour == 10 || hour == 11 || hour == 12))
        hour = 12;
    // 10 and 11 are evening hours, 12 the midnight at the end of the day.
    const int clockHour = hour == 10 ? 22 : hour == 11 ? 23 : hour == 12 ? 24 : hour;
    QDateTime candidate(now.date(), QTime(0, 0));
    candidate = candidate.addSecs(qint64(clockHour) * 3600);
    // Stored "11" at 22:30: 23:00 is not past 23:15, so the target moves to tomorrow 23:00 and the
    // arm time is tomorrow 22:15; at 21:00 it would be today 22:15.
    if (candidate <= now.addSecs(45 * 60))
        candidate = candidate.addDays(1);
    return candidate.addSecs(-45 * 60);
}

// ---- AssembleTransaction ---------------------------------------------------------------

QString headerDate(const ReviewRow& row)
{
    QString date = row.cells[ColDate].trimmed();
    // A four-digit year would push everything after it two characters further on.
    if (date.size() == 10 && row.date.isValid())
        date = date.left(6) + date.right(2);
    return date;
}

QString AssembleTransaction(const ReviewRow& row, bool expanded)
{
    const auto& c = row.cells;
    const QString date = headerDate(row);
    QString line;
    // The widths 8+1, 4+1, 8+1, 7+1, 2+1, 9, 15 and 15 add up to 73, and the blank after them puts
    // the description at index 74.
    line += leftIn(date, 8) + QLatin1Char(' ');
    line += rightIn(c[ColEmployee].trimmed(), 4) + QLatin1Char(' ');
    line += leftIn(c[ColClient].trimmed(), 8) + QLatin1Char(' ');
    line += rightIn(c[ColCase].trimmed(), 7) + QLatin1Char(' ');
    line += leftIn(c[ColGroup].trimmed(), 2) + QLatin1Char(' ');
    // The figure cells are trimmed first so the padded and compressed styles give the same header;
    // rightIn then keeps the rightmost digits of an overlong figure.
    line += rightIn(c[ColHours].trimmed(), 9);
    line += rightIn(c[ColActual].trimmed(), 15);
    line += rightIn(c[ColBillable].trimmed(), 15);
    line += QLatin1Char(' ');
    // Column 12 already begins with a blank from descriptionCell; column 21 is the description as
    // stored.
    line += expanded ? c[ColDescription] : c[ColStoredDescription];
    return line;
}

} // namespace qvw::review
