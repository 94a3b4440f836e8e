// The review grid's rows read from a batch: the 23 columns of each transaction type, the
// date cells, the fee totals, sorting by value, date and text with the sort clicks
// replayed, the totals by date and employee, an employee's month, the assembled line the
// replace reads, and the moment the automatic shutdown arms the idle close.
#include "BatchTestSupport.h"

#include "batch/ReviewGrid.h"
#include "data/DateFmtu.h"

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace review;
using namespace layout;

// One transaction of the batch as a test writes it.
struct Tx {
    // Written as the key by transactionRecord; the grid shows it right-justified to 8 characters
    // in the sequence column.
    int sequence;
    const char* type;
    const char* subType;
    double hours;
    double amount; // as stored (negated for a trust debit)
    double billable;
    const char* date = "460302"; // QV file date
    const char* employee = "JDS";
    const char* client = "ACME";
    const char* caseSuffix = "1";
    const char* group = "L1";
    double fees = 0; // timer seconds
};

// Builds one transaction record for the grid tests. The entry date is always "460302" whatever the
// transaction date is, so every row's entry-date cell reads 03/02/26. The billable employee is
// always the employee, the billable hours are always the actual hours, and HNDR is always "H".
QByteArray recordOf(const Tx& t)
{
    QByteArray r = transactionRecord(t.sequence, t.type, t.subType, t.amount, QLatin1String(t.client),
                                     QLatin1String(t.caseSuffix));
    setFieldText(r, RemBatch::StringTransDate, QLatin1String(t.date));
    setFieldText(r, RemBatch::StringEntryDate, QStringLiteral("460302"));
    setFieldText(r, RemBatch::EmployeeCode, QLatin1String(t.employee));
    setFieldText(r, RemBatch::BillableEmpCode, QLatin1String(t.employee));
    setFieldText(r, RemBatch::GroupingCode, QLatin1String(t.group));
    setFieldText(r, RemBatch::HNDR, QStringLiteral("H"));
    setFieldPacked(r, RemBatch::ActualHours, t.hours);
    // Billable hours copy the actual hours, so a fee of 1.5 hours shows "1.50" in the
    // billable-hours column too.
    setFieldPacked(r, RemBatch::BillableHours, t.hours);
    setFieldPacked(r, RemBatch::BillableAmount, t.billable);
    setFieldPacked(r, RemBatch::Fees, t.fees);
    return r;
}

// The sort history is cleared on both sides of each test, so clicks recorded by one test are never
// replayed into another.
class ReviewGridTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        sortHistory().clear();
    }
    void TearDown() override
    {
        sortHistory().clear();
        BatchTest::TearDown();
    }

    // A batch of these transactions, each with the description lines given.
    std::vector<ReviewRow> read(const std::vector<Tx>& txs, const std::vector<QStringList>& lines = {},
                                ReadOptions options = {})
    {
        // A fresh empty batch each time; a test calls read once, since the records are inserted
        // without removing earlier ones.
        makeBatch();
        std::vector<QByteArray> records, descs;
        for (std::size_t i = 0; i < txs.size(); ++i) {
            records.push_back(recordOf(txs[i]));
            // Only the first lines.size() transactions get description lines; the others have
            // none. Line l of a transaction gets the suffix '0' + l, so its first line is "0" and
            // its second "1".
            if (i < lines.size())
                for (int l = 0; l < lines[i].size(); ++l)
                    descs.push_back(descRecord(QString::number(txs[i].sequence).rightJustified(8),
                                               QString(QChar(u'0' + l)), lines[i][l]));
        }
        insertRecords(trin, records);
        if (!descs.empty())
            insertRecords(desc, descs);
        openTables();
        // The rows come from the open batch tables, not from the vectors built above, so they
        // carry whatever the record layout and readRows make of them.
        return readRows(dm->Batch_, dm->BatchDesc_, options);
    }
};

TEST_F(ReviewGridTest, EveryTypeFillsItsColumns)
{
    // Only a transaction whose date equals workingDateQV shows its timer seconds. The expand hook
    // stands in for the code expansion, turning "+CLT" into "conference".
    ReadOptions o;
    o.expand = [](const QString& s) { return QString(s).replace(QStringLiteral("+CLT"), QStringLiteral("conference")); };
    o.workingDateQV = QStringLiteral("460302");
    // The trust entries pass an empty employee. Only the fee and the direct cost get a description
    // line. The fee's line ends in two blanks.
    const std::vector<ReviewRow> rows =
        read({{1, "F", " ", 1.5, 300, 225, "460302", "JDS", "ACME", "1", "L1", 95},
              {2, "C", "D", 0, 12.5, 12.5, "460301"},
              {3, "C", "I", 0, 40, 44, "460301"},
              {4, "T", "C", 0, 500, 500, "460301", ""},
              {5, "T", "D", 0, -250, 250, "460301", ""}},
             {{QStringLiteral("+CLT about lease  ")}, {QStringLiteral("Copies")}}, o);
    ASSERT_EQ(rows.size(), 5u);

    struct Expect {
        const char* type;
        const char* hours;
        const char* actual;
        const char* billable;
    };
    // The trust debit is stored as -250, so its actual column shows -250.00, while its billable
    // column, read from its own field, shows 250.00.
    const Expect expect[] = {{"Fee", "1.50", "300.00", "225.00"},
                             {"Direct Cost", "0.00", "12.50", "12.50"},
                             {"Indirect Cost", "0.00", "40.00", "44.00"},
                             {"Trust Credit", "0.00", "500.00", "500.00"},
                             {"Trust Debit", "0.00", "-250.00", "250.00"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& c = rows[static_cast<std::size_t>(i)].cells;
        EXPECT_EQ(c[ColType], QLatin1String(expect[i].type));
        EXPECT_EQ(c[ColHours].trimmed(), QLatin1String(expect[i].hours));
        EXPECT_EQ(c[ColHours].size(), 10); // right-aligned in the default field
        EXPECT_EQ(c[ColActual].trimmed(), QLatin1String(expect[i].actual));
        EXPECT_EQ(c[ColBillable].trimmed(), QLatin1String(expect[i].billable));
        EXPECT_EQ(c[ColSequence], QString::number(i + 1).rightJustified(8));
        EXPECT_EQ(c[ColAutoInc], QString::number(i + 1));
        EXPECT_EQ(c[ColHndr], QStringLiteral("H"));
        // Each entry date is the fixed "460302" written by recordOf.
        EXPECT_EQ(c[ColEntryDate], QStringLiteral("03/02/26"));
        EXPECT_TRUE(c[ColDeleted].isEmpty());
    }
    const auto& fee = rows[0].cells;
    EXPECT_EQ(fee[ColDate], QStringLiteral("03/02/26"));
    EXPECT_EQ(fee[ColEmployee], QStringLiteral("JDS"));
    EXPECT_EQ(fee[ColClient], QStringLiteral("ACME"));
    EXPECT_EQ(fee[ColCase], QStringLiteral("1"));
    EXPECT_EQ(fee[ColGroup], QStringLiteral("L1"));
    EXPECT_EQ(fee[ColBillableEmp], QStringLiteral("JDS"));
    EXPECT_EQ(fee[ColBillableHours], QStringLiteral("1.50"));
    // Stored as ReadDescription joins it; shown with its codes expanded and a blank first.
    EXPECT_EQ(fee[ColStoredDescription], QStringLiteral("+CLT about lease "));
    EXPECT_EQ(fee[ColDescription], QStringLiteral(" conference about lease"));
    // The timer seconds only for a transaction of the working date.
    EXPECT_EQ(fee[ColTimerSeconds], QStringLiteral("95"));
    // A fee with 95 timer seconds on the working date counts as timed.
    EXPECT_TRUE(rows[0].timed());
    EXPECT_TRUE(rows[1].cells[ColTimerSeconds].isEmpty());
    // The indirect cost has no description line, and its shown description is still the single
    // leading blank.
    EXPECT_EQ(rows[2].cells[ColDescription], QStringLiteral(" "));
}

TEST_F(ReviewGridTest, DateCells)
{
    EXPECT_EQ(dateCell(QStringLiteral("460302"), false), QStringLiteral("03/02/26"));
    EXPECT_EQ(dateCell(QStringLiteral("460302"), true), QStringLiteral("03/02/2026"));
    // A record never completed carries the new-record marker and has no date.
    EXPECT_EQ(dateCell(QStringLiteral("-1"), false), QString());
    // A file date holding letters cannot be read, and the cell fills its eight places with
    // asterisks.
    EXPECT_EQ(dateCell(QStringLiteral("46AB02"), false), QStringLiteral("********"));
}

// Totals are kept in hundredths. Fee hours are 1.5 + 2 + 0.5 = 4.00, giving 400, and fee amounts
// are 300 + 400 + 100 = 800.00, giving 80000. Only fees 1 and 4 fall on 03/02/26, giving 200 and
// 40000. The direct cost of that day counts in neither total.
TEST_F(ReviewGridTest, OnlyFeesNotDeletedCountInTheTotals)
{
    std::vector<ReviewRow> rows = read({{1, "F", " ", 1.5, 300, 300, "460302"},
                                        {2, "F", " ", 2, 400, 400, "460301"},
                                        {3, "C", "D", 5, 50, 50, "460302"},
                                        {4, "F", " ", 0.5, 100, 100, "460302"}});
    Totals t = computeTotals(rows, QStringLiteral("03/02/26"));
    EXPECT_EQ(t.feeHours, 400);
    EXPECT_EQ(t.feeAmount, 80000);
    EXPECT_EQ(t.dayHours, 200);
    EXPECT_EQ(t.dayAmount, 40000);
    // This removes fees 4 and 1, leaving only fee 2. It is dated 03/01/26, so the day totals drop
    // to zero and the fee amount becomes 400.00.
    rows[3].cells[ColDeleted] = QString::fromLatin1(kDeletedMark);
    rows[0].cells[ColDeleted] = QString::fromLatin1(kDeletedMark);
    t = computeTotals(rows, QStringLiteral("03/02/26"));
    // The last fee of the day gone, the day comes to 0.00.
    EXPECT_EQ(totalText(t.dayHours), QStringLiteral("0.00"));
    EXPECT_EQ(totalText(t.dayAmount), QStringLiteral("0.00"));
    EXPECT_EQ(totalText(t.feeAmount), QStringLiteral("400.00"));
}

// The sequence numbers of the rows in grid order.
QStringList order(const std::vector<ReviewRow>& rows)
{
    QStringList out;
    for (const ReviewRow& r : rows)
        out << r.cells[ColSequence].trimmed();
    return out;
}

TEST_F(ReviewGridTest, SortsByValueDateAndText)
{
    ReadOptions o;
    // With compressed figures, text order would read "1000.00" < "50.00" < "900.00", giving 2, 3,
    // 1. The value sort below must give 3, 1, 2.
    o.figures.compress = true; // unpadded figures: text order would differ from value order
    std::vector<ReviewRow> rows = read({{1, "F", " ", 1, 900, 0, "451231", "JDS", "zen"},
                                        {2, "F", " ", 1, 1000, 0, "460102", "abe", "ACME"},
                                        {3, "F", " ", 1, 50, 0, "460302", "MEL", "Midway"}},
                                       {}, o);
    sortRows(rows, ColActual, false);
    EXPECT_EQ(order(rows), (QStringList{"3", "1", "2"}));
    // "12/31/25" is before "01/02/26", which comes first as text.
    sortRows(rows, ColDate, false);
    EXPECT_EQ(order(rows), (QStringList{"1", "2", "3"}));
    sortRows(rows, ColClient, false);
    // Client names ACME, Midway, zen.
    EXPECT_EQ(order(rows), (QStringList{"2", "3", "1"}));
    // The third argument sorts descending. MEL, JDS, abe comes out only if letter case is ignored;
    // a case-sensitive descending order would put "abe" first.
    sortRows(rows, ColEmployee, true);
    EXPECT_EQ(order(rows), (QStringList{"3", "1", "2"}));
}

TEST_F(ReviewGridTest, SortClicksReverseAndAreReplayedOnReopening)
{
    const std::vector<Tx> txs{{1, "F", " ", 1, 300, 0}, {2, "F", " ", 1, 100, 0}, {3, "F", " ", 1, 200, 0}};
    std::vector<ReviewRow> rows = read(txs);
    SortHistory& h = sortHistory();
    // The first click on a column sorts ascending by value: 100, 200, 300 gives 2, 3, 1.
    h.click(rows, ColActual);
    EXPECT_EQ(order(rows), (QStringList{"2", "3", "1"}));
    h.click(rows, ColActual); // the same column again: reversed
    EXPECT_EQ(order(rows), (QStringList{"1", "3", "2"}));

    // Reopening: the batch order, then the clicks again.
    std::vector<ReviewRow> again = readRows(dm->Batch_, dm->BatchDesc_, {});
    // Replaying both recorded clicks on a fresh batch-order read gives the same reversed order as
    // before the reopening.
    h.replay(again);
    EXPECT_EQ(order(again), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(h.clicks(), (std::vector<int>{ColActual, ColActual}));
    // A click after reopening starts a new list.
    h.click(again, ColSequence);
    EXPECT_EQ(h.clicks(), (std::vector<int>{ColSequence}));

    // No more than 21 clicks are kept.
    for (int i = 0; i < 30; ++i)
        h.click(again, ColDate);
    // Thirty clicks on one column leave only kRemembered of them recorded.
    EXPECT_EQ(static_cast<int>(h.clicks().size()), SortHistory::kRemembered);
}

TEST_F(ReviewGridTest, TotalsByDateAndByEmployee)
{
    // Three fees and one direct cost. The cost is dated 02/27/26 and belongs to ABE; its absence
    // from both groupings shows that only fees are totalled.
    std::vector<ReviewRow> rows = read({{1, "F", " ", 1, 100, 90, "460302", "ZED"},
                                        {2, "F", " ", 2, 200, 180, "460228", "ABE"},
                                        {3, "F", " ", 0.5, 50, 50, "460302", "ABE"},
                                        {4, "C", "D", 3, 30, 30, "460227", "ABE"}});
    const std::vector<GroupTotal> byDate = groupTotals(rows, ColDate);
    ASSERT_EQ(byDate.size(), 2u);
    // The groups come out in date order, so 02/28/26 comes before 03/02/26.
    EXPECT_EQ(byDate[0].group, QStringLiteral("02/28/26"));
    // Fees 1 and 3 on 03/02/26 give 1 + 0.5 = 1.50 hours, 100 + 50 = 150.00 actual and 90 + 50 =
    // 140.00 billable. Hours are padded to 8 characters and amounts to 10.
    EXPECT_EQ(groupTotalCells(byDate[1]),
              (QStringList{QStringLiteral("03/02/26"), QStringLiteral("    1.50"), QStringLiteral("    150.00"),
                           QStringLiteral("    140.00")}));
    const std::vector<GroupTotal> byEmployee = groupTotals(rows, ColEmployee);
    ASSERT_EQ(byEmployee.size(), 2u);
    EXPECT_EQ(byEmployee[0].group, QStringLiteral("ABE"));
    // ABE's fees are 2 + 0.5 = 2.50 hours, kept as 250. Counting the cost's 3 hours would have
    // given 550.
    EXPECT_EQ(byEmployee[0].hours, 250);
    // Without fee rows there is nothing to total.
    rows.erase(rows.begin(), rows.begin() + 3);
    EXPECT_TRUE(groupTotals(rows, ColDate).empty());
}

TEST_F(ReviewGridTest, AnEmployeesMonthAndOneDay)
{
    std::vector<ReviewRow> rows = read({{1, "F", " ", 1, 100, 0, "460302", "JDS"},
                                        {2, "F", " ", 2.5, 100, 0, "460302", "JDS"},
                                        {3, "F", " ", 4, 100, 0, "460302", "ABE"},
                                        {4, "F", " ", 3, 100, 0, "460215", "JDS"},
                                        {5, "F", " ", 0.25, 100, 0, "460317", "JDS"}});
    // JDS's March fees come to 1 + 2.5 = 3.50 hours on day 2 and 0.25 on day 17, in hundredths by
    // day of month. The February fee and ABE's fee are left out.
    const std::map<int, std::int64_t> march = monthHours(rows, QStringLiteral("JDS"), 2026, 3);
    EXPECT_EQ(march, (std::map<int, std::int64_t>{{2, 350}, {17, 25}}));
    // Returns the number of rows shown: JDS's two fees of 2 March. Every other row is marked
    // hidden until showAllRows clears the flags.
    EXPECT_EQ(filterEmployeeDay(rows, QStringLiteral("JDS"), QDate(2026, 3, 2)), 2);
    EXPECT_FALSE(rows[0].hidden);
    EXPECT_TRUE(rows[2].hidden);
    showAllRows(rows);
    EXPECT_FALSE(rows[2].hidden);
}

TEST_F(ReviewGridTest, AssembledLineKeepsItsPlaces)
{
    ReviewRow r;
    r.cells[ColDate] = QStringLiteral("03/02/2026");
    r.date = QDate(2026, 3, 2);
    r.cells[ColEmployee] = QStringLiteral("JDS");
    r.cells[ColClient] = QStringLiteral("ACME");
    r.cells[ColCase] = QStringLiteral("1");
    r.cells[ColGroup] = QStringLiteral("L1");
    r.cells[ColHours] = QStringLiteral("      1.50");
    r.cells[ColActual] = QStringLiteral("    300.00");
    r.cells[ColBillable] = QStringLiteral("    225.00");
    r.cells[ColDescription] = QStringLiteral(" conference about lease");
    r.cells[ColStoredDescription] = QStringLiteral("+CLT about lease");
    // False takes the stored description with its codes; true takes the shown, expanded one.
    const QString line = AssembleTransaction(r, false);
    // A four-digit year would shift the description: the short form is written.
    EXPECT_EQ(line.left(9), QStringLiteral("03/02/26 "));
    // The line is fixed-width: the date in 0–8, the employee right-aligned in 4 from 9, the client
    // left-aligned in 8 from 14, and the case right-aligned in 7 from 23.
    EXPECT_EQ(line.mid(9, 4), QStringLiteral(" JDS"));
    EXPECT_EQ(line.mid(14, 8), QStringLiteral("ACME    "));
    EXPECT_EQ(line.mid(23, 7), QStringLiteral("      1"));
    EXPECT_EQ(line.mid(31, 2), QStringLiteral("L1"));
    // The 10-character hours cell goes in as 9 characters; each amount takes 15 places from 43 and
    // 58.
    EXPECT_EQ(line.mid(34, 9), QStringLiteral("     1.50"));
    EXPECT_EQ(line.mid(43, 15).trimmed(), QStringLiteral("300.00"));
    EXPECT_EQ(line.mid(58, 15).trimmed(), QStringLiteral("225.00"));
    EXPECT_EQ(line.at(73), QLatin1Char(' '));
    EXPECT_EQ(line.mid(kAssembledDescriptionStart), QStringLiteral("+CLT about lease"));
    EXPECT_EQ(AssembleTransaction(r, true).mid(kAssembledDescriptionStart), QStringLiteral(" conference about lease"));
}

// name becomes the test's name; hour is the shutdown hour as text; arms is the expected moment 45
// minutes before the next shutdown after now.
struct ArmCase {
    const char* name;
    const char* hour;
    QDateTime now;
    QDateTime arms;
};

class ReviewGridArmTime : public ::testing::TestWithParam<ArmCase> {};

TEST_P(ReviewGridArmTime, FortyFiveMinutesBeforeTheNextShutdown)
{
    EXPECT_EQ(shutdownArmTime(QLatin1String(GetParam().hour), GetParam().now), GetParam().arms);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReviewGridArmTime,
    ::testing::Values(
        ArmCase{"MidnightTonight", "12", QDateTime(QDate(2026, 3, 2), QTime(20, 0)), QDateTime(QDate(2026, 3, 2), QTime(23, 15))},
        // Tonight's midnight is only 40 minutes away: the one after.
        ArmCase{"MidnightTooClose", "12", QDateTime(QDate(2026, 3, 2), QTime(23, 20)), QDateTime(QDate(2026, 3, 3), QTime(23, 15))},
        ArmCase{"SixSameMorning", "6", QDateTime(QDate(2026, 3, 2), QTime(5, 0)), QDateTime(QDate(2026, 3, 2), QTime(5, 15))},
        ArmCase{"SixNextMorning", "6", QDateTime(QDate(2026, 3, 2), QTime(5, 30)), QDateTime(QDate(2026, 3, 3), QTime(5, 15))},
        ArmCase{"TenPm", "10", QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate(2026, 3, 2), QTime(21, 15))},
        ArmCase{"UnreadableIsMidnight", "x", QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate(2026, 3, 2), QTime(23, 15))}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qvw::test
