// What the batch review window (TBVF, BVU.h) shows and computes, without a window: the 23
// columns of its grid for each transaction, the figures' formats, the fee totals of the
// batch and of one day, sorting by a header with the sort clicks remembered for the run,
// the totals by date or by employee, an employee's hours per day of a month, and the
// one-line text of a transaction (AssembleTransaction) that the search and replace read.
//
// Columns (widths of the hidden ones are 0; they hold what Edit, Delete, the date change
// and the replace need):
//    0 clock icon (drawn when column 22 is above 0)     12 " " + description, codes expanded
//    1 transaction date as a display date               13 AutoInc (hidden)
//    2 employee   3 client   4 case                     14 billable employee (hidden)
//    5 alternate ID   6 client name                     15 "deleted" once deleted (hidden)
//    7 type ("Fee", "Direct Cost", ...)                 16 billable hours (hidden)
//    8 grouping code                                    17 HNDR (hidden)
//    9 hours/units  10 actual $  11 billable $          18 fixed billing rate mark (hidden)
//                                                       19 sequence number as stored (hidden)
//                                                       20 entry date (hidden)
//                                                       21 stored description (hidden)
//                                                       22 timer seconds of a transaction of
//                                                          the working date (hidden)
// Only fee rows that are not marked deleted count in the totals.
#pragma once

#include "data/TitanTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace qvw::review {

inline constexpr int ColumnCount = 23;

enum Column : int {
    ColClock = 0,
    ColDate = 1,
    ColEmployee = 2,
    ColClient = 3,
    ColCase = 4,
    ColAltId = 5,
    ColClientName = 6,
    ColType = 7,
    ColGroup = 8,
    ColHours = 9,
    ColActual = 10,
    ColBillable = 11,
    ColDescription = 12,
    ColAutoInc = 13,
    ColBillableEmp = 14,
    ColDeleted = 15,
    ColBillableHours = 16,
    ColHndr = 17,
    ColFixedRate = 18,
    ColSequence = 19,
    ColEntryDate = 20,
    ColStoredDescription = 21,
    ColTimerSeconds = 22,
};

// The text column 15 holds once the row's transaction is deleted.
inline constexpr const char* kDeletedMark = "deleted";
// The date cell of a transaction date that cannot be converted.
inline constexpr const char* kBadDateCell = "********";

// " Identify transactions by   ": which of columns 3-6 are shown.
enum class Identify {
    ClientCase = 0,  // "Client Code-Case Suffix": client and case
    AlternateId = 1, // "Alternate Identifier"
    ClientName = 2,  // "Client Name"
};

// How the figures of columns 9-11 look.
struct FigureStyle {
    int fieldWidth = 10;   // right-aligned in this many characters (7 to 12 by screen size)
    bool compress = false; // "Compress columns": "%12.2f" trimmed
};
// The field width of the figures at a screen size (0 default, 1 tall, 2 grande, 3 venti).
int figureWidthForScreenSize(int level);
QString figureCell(std::int64_t hundredths, const FigureStyle& style);

// The header row; compressed columns name the figures "H/U", "Act$" and "Bil$".
QStringList headerTexts(bool compressed);
// Column 9's header when there is room for it: "Hrs/Units".
inline constexpr const char* kWideHoursHeader = "Hrs/Units";

struct ReviewRow {
    std::array<QString, ColumnCount> cells;
    // Kept beside the texts for sorting and totals.
    std::int64_t hours = 0;    // column 9 in hundredths
    std::int64_t actual = 0;   // column 10
    std::int64_t billable = 0; // column 11
    QDate date;                // the transaction date (invalid for a bad date cell)
    bool hidden = false;       // left out by the month-at-a-glance day filter

    bool deleted() const { return cells[ColDeleted] == QLatin1String(kDeletedMark); }
    bool isFee() const { return cells[ColType] == QLatin1String("Fee"); }
    // The timer seconds of column 22 are above 0.
    bool timed() const { return cells[ColTimerSeconds].toLongLong() > 0; }
    std::uint32_t autoInc() const { return cells[ColAutoInc].toUInt(); }
};

struct ReadOptions {
    // ExpandNarrativeCodes for column 12; none: the text as stored.
    std::function<QString(const QString&)> expand;
    FigureStyle figures;
    // The system short-date format holds "yyyy": dates show four-digit years.
    bool longDates = false;
    // The working date as a QV file date: transactions of that date show their timer
    // seconds in column 22.
    QString workingDateQV;
};

// The display text of a QV file date as the grid shows it: long or short form,
// kBadDateCell when it cannot be converted, empty for the new-record marker "-1".
QString dateCell(const QString& qvFileDate, bool longDates);

// One row from a transaction record and its stored description.
ReviewRow rowOf(const TableRecord& record, const QString& storedDescription, const ReadOptions& options);
// Every transaction of the batch in batch order (key 0), with the descriptions of
// `desc` joined as ReadDescription joins them. Moves neither table. Failures are raised.
std::vector<ReviewRow> readRows(TitanTable& batch, TitanTable& desc, const ReadOptions& options);

// The expanded description cell: " " + the expansion, trimmed.
QString descriptionCell(const QString& stored, const std::function<QString(const QString&)>& expand);

// ---- totals
struct Totals {
    std::int64_t feeHours = 0;  // FeeHours
    std::int64_t feeAmount = 0; // FeeAmt
    std::int64_t dayHours = 0;  // FeeHoursToday
    std::int64_t dayAmount = 0; // FeeAmtToday
};
// Over the fee rows not marked deleted; the day totals over those whose date cell is
// `dayCell`.
Totals computeTotals(const std::vector<ReviewRow>& rows, const QString& dayCell);
// A total as the panel shows it ("0.00").
QString totalText(std::int64_t hundredths);

// ---- sorting
// Sorts by `column` (stable): columns 9-11 by value, column 1 by date, the others by
// text without regard to case.
void sortRows(std::vector<ReviewRow>& rows, int column, bool descending);

// The sort clicks of this run. A click on the column sorted last reverses the order,
// any other sorts it ascending. Up to kRemembered clicks are kept for the rest of the
// run and replayed when the review opens again; the first click after a replay starts
// a new list.
class SortHistory {
public:
    static constexpr int kRemembered = 21;

    // A header click: sorts `rows` and notes the click.
    void click(std::vector<ReviewRow>& rows, int column);
    // Opening the review: the remembered clicks applied in order.
    void replay(std::vector<ReviewRow>& rows);
    const std::vector<int>& clicks() const { return m_clicks; }
    void clear();

private:
    void apply(std::vector<ReviewRow>& rows, int column);
    std::vector<int> m_clicks;
    int m_lastColumn = -1;
    bool m_descending = false;
    bool m_replayed = false; // the list was replayed and not yet clicked since
};
// The program's list (it lasts for the run, not beyond).
SortHistory& sortHistory();

// ---- totals windows
struct GroupTotal {
    QString group;
    std::int64_t hours = 0;
    std::int64_t actual = 0;
    std::int64_t billable = 0;
};
// The fee rows not marked deleted grouped by the text of `column` (ColDate or
// ColEmployee), dates in date order, other groups in text order.
std::vector<GroupTotal> groupTotals(const std::vector<ReviewRow>& rows, int column);
// A group's line of the totals window: group, hours in 8, amounts in 10.
QStringList groupTotalCells(const GroupTotal& total);

// ---- time at a glance
// The hours of `employee`'s fee rows (not deleted) on each day of the month.
std::map<int, std::int64_t> monthHours(const std::vector<ReviewRow>& rows, const QString& employee, int year,
                                       int month);
// Marks hidden every row but `employee`'s rows dated `day`; returns how many stay.
int filterEmployeeDay(std::vector<ReviewRow>& rows, const QString& employee, const QDate& day);
void showAllRows(std::vector<ReviewRow>& rows);

// ---- idle close
// The moment the automatic shutdown arms for a stored "AutoShutTime" (1 to 6, 10, 11 or
// 12; anything else is 12, midnight): 45 minutes before the next occurrence of that hour
// that lies more than 45 minutes after `now`.
QDateTime shutdownArmTime(const QString& storedHour, const QDateTime& now);
// A review left without a row selected this long closes itself once the shutdown is
// armed.
inline constexpr std::uint32_t kIdleCloseMs = 1800000;

// ---- AssembleTransaction
// One text line for a row: date "%-8s", employee "%4s", client "%-8s", case "%7s" and
// group "%-2s", each followed by one blank; hours "%9s"; actual and billable amounts
// "%15s"; a blank and the description (column 12 when `expanded`, column 21 otherwise).
// The header is always 73 characters and the description starts at character 75: a
// four-digit year is written in its short form and every part is cut to its width, so
// the replace never takes header characters for description.
QString AssembleTransaction(const ReviewRow& row, bool expanded);
// The row's date as the one-line headers write it: eight characters, a four-digit year in
// its short form.
QString headerDate(const ReviewRow& row);
inline constexpr int kAssembledHeaderLength = 73;
inline constexpr int kAssembledDescriptionStart = 74; // index of character 75

} // namespace qvw::review
