// The batch list's rules: figures, column shares per view, the newest rows read from the
// batch table (newest first, leftovers skipped, trust debits negated) and the saved
// description of a listed transaction.
#include "BatchTestSupport.h"

#include "batch/BatchList.h"
#include "data/BFilesU2.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace qvw;
using namespace qvw::batchlist;
using namespace qvw::test;

namespace {

// An amount held as a whole number of hundredths, and the text expected for it.
struct FigureCase {
    const char* name;
    std::int64_t hundredths;
    const char* expected;
};

// The sign is kept even when the whole part is zero: -7 hundredths becomes "-0.07". 123456789
// becomes "1234567.89" with no thousands separator.
const FigureCase kFigures[] = {
    {"whole", 2500, "25.00"},      {"one_decimal", 1250, "12.50"}, {"two_decimals", 1234, "12.34"},
    {"zero", 0, "0.00"},           {"cents_only", 5, "0.05"},      {"negative", -2500, "-25.00"},
    {"negative_cents", -7, "-0.07"}, {"large", 123456789, "1234567.89"},
};

class FigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTest, TwoDecimals)
{
    EXPECT_EQ(figureText(GetParam().hundredths), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FigureTest, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnTest, HeadersOfTheDefaultSize)
{
    // Header texts carry fixed leading and trailing spaces. The sequence column's header is empty.
    const QStringList h = headerTexts();
    ASSERT_EQ(h.size(), ColumnCount);
    EXPECT_EQ(h[ColDate], QStringLiteral("     Date  "));
    EXPECT_EQ(h[ColEmployee], QStringLiteral(" Empl"));
    EXPECT_EQ(h[ColClient], QStringLiteral("   Client "));
    EXPECT_EQ(h[ColCase], QStringLiteral("   Case "));
    EXPECT_EQ(h[ColAltId], QStringLiteral("   Alternate ID "));
    EXPECT_EQ(h[ColClientName], QStringLiteral("  Client Name "));
    EXPECT_EQ(h[ColType], QStringLiteral("     Type  "));
    EXPECT_EQ(h[ColGroup], QStringLiteral("Group"));
    EXPECT_EQ(h[ColHours], QStringLiteral("Hrs/units"));
    EXPECT_EQ(h[ColAmount], QStringLiteral("          Amount "));
    EXPECT_EQ(h[ColSequence], QString());
}

struct ViewCase {
    const char* name;
    DisplayFormat format;
    bool validation;
    std::array<bool, 4> shown; // client, case, alternate ID, client name
};

// Without validation, both calculated views fall back to the client and case columns.
const ViewCase kViews[] = {
    {"client_case", DisplayFormat::ClientCase, true, {true, true, false, false}},
    {"alternate_id", DisplayFormat::AlternateId, true, {false, false, true, false}},
    {"client_name", DisplayFormat::ClientName, true, {false, false, false, true}},
    {"no_validation_alternate_id", DisplayFormat::AlternateId, false, {true, true, false, false}},
    {"no_validation_client_name", DisplayFormat::ClientName, false, {true, true, false, false}},
};

class ViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewTest, OnlyTheChosenColumnsGetAWidth)
{
    const ViewCase& c = GetParam();
    // The result is the share of the grid's width for each column. A share of zero hides the
    // column.
    const auto f = columnFractions(c.format, c.validation);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f[ColClient + i] > 0, c.shown[i]) << "column " << ColClient + i;
    EXPECT_EQ(f[ColSequence], 0.0);
    // The shares never add up to more than the whole width.
    EXPECT_LE(std::accumulate(f.begin(), f.end(), 0.0), 1.0);
    if (c.shown[2]) {
        // When it is shown, the alternate ID or client name column takes about a quarter of the
        // width.
        EXPECT_NEAR(f[ColAltId], 0.25, 0.01);
    }
    if (c.shown[3]) {
        EXPECT_NEAR(f[ColClientName], 0.25, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnTest, StoredDisplayValues)
{
    // Stored values "1", "2" and "3" select the three views. An empty or unknown value falls back
    // to client and case.
    EXPECT_EQ(displayFormatOf(QStringLiteral("1")), DisplayFormat::ClientCase);
    EXPECT_EQ(displayFormatOf(QStringLiteral("2")), DisplayFormat::AlternateId);
    EXPECT_EQ(displayFormatOf(QStringLiteral("3")), DisplayFormat::ClientName);
    EXPECT_EQ(displayFormatOf(QString()), DisplayFormat::ClientCase);
    EXPECT_EQ(displayFormatOf(QStringLiteral("x")), DisplayFormat::ClientCase);
}

// ---- rows from the batch table

class RowsTest : public BatchTest {};

TEST_F(RowsTest, NewestFirstWithEveryColumn)
{
    makeBatch();
    // The fee is sequence 1 with employee JD, group LT and 1.5 hours. The trust debit is sequence
    // 2 for JONES, case 12, with 3.0 hours stored.
    QByteArray fee = transactionRecord(1, "F", " ", 150.0);
    layout::setFieldText(fee, layout::RemBatch::EmployeeCode, QStringLiteral("JD"));
    layout::setFieldText(fee, layout::RemBatch::GroupingCode, QStringLiteral("LT"));
    layout::setFieldPacked(fee, layout::RemBatch::ActualHours, 1.5);
    QByteArray debit = transactionRecord(2, "T", "D", 25.0, QStringLiteral("JONES"), QStringLiteral("12"));
    layout::setFieldPacked(debit, layout::RemBatch::ActualHours, 3.0);
    insertRecords(trin, {fee, debit});
    openTables();

    // Asking for three rows when the table holds two returns just two, newest first.
    const auto rows = newestRows(dm->Batch_, 3);
    ASSERT_EQ(rows.size(), 2u);
    const auto& d = rows[0].cells;
    EXPECT_EQ(d[ColDate], QStringLiteral("3/25/2005"));
    EXPECT_EQ(d[ColClient], QStringLiteral("JONES"));
    // The case is right-justified to seven characters and the sequence to eight; neither is
    // trimmed here.
    EXPECT_EQ(d[ColCase], QStringLiteral("     12"));
    EXPECT_EQ(d[ColType], QStringLiteral("Trust Debit"));
    // The trust debit lists no hours even though 3.0 is stored, and its amount is negated.
    EXPECT_EQ(d[ColHours], QString());
    EXPECT_EQ(d[ColAmount], QStringLiteral("-25.00"));
    EXPECT_EQ(d[ColSequence], QStringLiteral("       2"));
    const auto& f = rows[1].cells;
    EXPECT_EQ(f[ColEmployee], QStringLiteral("JD"));
    EXPECT_EQ(f[ColGroup], QStringLiteral("LT"));
    EXPECT_EQ(f[ColType], QStringLiteral("Fee"));
    EXPECT_EQ(f[ColHours], QStringLiteral("1.50"));
    EXPECT_EQ(f[ColAmount], QStringLiteral("150.00"));
    // The calculated columns come back empty from newestRows in this setup.
    EXPECT_EQ(f[ColAltId], QString());
    EXPECT_EQ(f[ColClientName], QString());
}

TEST_F(RowsTest, LeftoversAreSkippedAndTheTableDoesNotMove)
{
    makeBatchWith(3);
    QByteArray leftover = transactionRecord(4, "F", " ", 1.0);
    // The leftover is the newest record, sequence 4, marked by a trans date of "-1".
    layout::setFieldText(leftover, layout::RemBatch::StringTransDate, QStringLiteral("-1"));
    insertRecords(trin, {leftover});
    openTables();
    // The table is placed on its first record, so the test can check that reading leaves the
    // position unchanged.
    dm->Batch_.first();
    const auto rows = newestRows(dm->Batch_, 2);
    ASSERT_EQ(rows.size(), 2u);
    // The leftover is skipped, so a request for two rows gives sequences 3 and 2.
    EXPECT_EQ(rows[0].cells[ColSequence].trimmed(), QStringLiteral("3"));
    EXPECT_EQ(rows[1].cells[ColSequence].trimmed(), QStringLiteral("2"));
    // The table is still on sequence 1 after the read.
    EXPECT_EQ(dm->Batch_.field(QStringLiteral("SequenceNumber")).asString().trimmed(), QStringLiteral("1"));
    // A count of zero returns no rows.
    EXPECT_TRUE(newestRows(dm->Batch_, 0).empty());
}

TEST_F(RowsTest, SavedDescriptionJoinsTheLinesOfItsTransactionOnly)
{
    makeBatch();
    // The 78-character first line is joined to the next line with no separator.
    const QString line0 = QString(78, QLatin1Char('a'));
    insertRecords(desc, {descRecord(QStringLiteral("       1"), QStringLiteral("0"), QStringLiteral("Other")),
                         descRecord(QStringLiteral("       2"), QStringLiteral("0"), line0),
                         descRecord(QStringLiteral("       2"), QStringLiteral("1"), QStringLiteral("second line")),
                         descRecord(QStringLiteral("002     "), QStringLiteral("0"), QStringLiteral("segment")),
                         descRecord(QStringLiteral("       2"), QStringLiteral("2"), QStringLiteral("stray later"))});
    // Only lines keyed "       2" are joined. The "stray later" line of the same key, which comes
    // after a record with another key, is left out, so only the unbroken run of the transaction's
    // lines is read.
    EXPECT_EQ(readSavedDescription(desc, QStringLiteral("       2")), line0 + QStringLiteral("second line"));
    // A sequence with no description lines gives an empty string.
    EXPECT_EQ(readSavedDescription(desc, QStringLiteral("       9")), QString());
    // The file slot is released after reading.
    EXPECT_FALSE(IsRecordFileOpen(OwnDescSlot));
}

TEST_F(RowsTest, SavedDescriptionOfAMissingFileRaisesAndFreesTheSlot)
{
    // A missing description file raises Abort, and the slot is still released afterwards.
    EXPECT_THROW(readSavedDescription(desc, QStringLiteral("       1")), Abort);
    EXPECT_FALSE(IsRecordFileOpen(OwnDescSlot));
}

} // namespace
