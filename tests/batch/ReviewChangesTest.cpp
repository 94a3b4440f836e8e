// The review's changes, read back from the batch files: new dates for one transaction and
// for a range (only the two date fields change), the record-manager dates rebuilt after
// the review, a transaction deleted with its lines, and a description rewritten in lines
// of 78 (at most 36), the day picture's lines kept, nothing changed when a write fails.
#include "BatchTestSupport.h"

#include "batch/ReviewChanges.h"
#include "data/BatchLayouts.h"

#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace layout;

// The record-manager date bytes of a date: day, month, 16-bit little-endian year.
QByteArray btrieveDate(const QDate& d)
{
    QByteArray b(4, '\0');
    b[0] = static_cast<char>(d.day());
    b[1] = static_cast<char>(d.month());
    b[2] = static_cast<char>(d.year() & 0xFF);
    b[3] = static_cast<char>(d.year() >> 8);
    return b;
}

class ReviewChangesTest : public BatchTest {
protected:
    // The description texts stored for a sequence number, in key order.
    QStringList linesOf(const QString& sequence)
    {
        QStringList out;
        for (const QByteArray& r : readRecords(desc, 1))
            if (fieldText(r, RemBatchD::SequenceNumber) == sequence)
                out << fieldText(r, RemBatchD::SequenceSuffix) + QLatin1Char('|') + fieldText(r, RemBatchD::Description);
        return out;
    }
};

TEST_F(ReviewChangesTest, NewDatesForARangeChangeOnlyTheirDateFields)
{
    makeBatchWith(8);
    openTables(); // the review changes the file while the batch tables have it open
    const std::vector<QByteArray> before = readRecords(trin);
    QStringList range;
    for (int s = 3; s <= 7; ++s)
        range << QString::number(s).rightJustified(8);
    const std::vector<review::DateChangeResult> results =
        review::changeTransactionDates(trin, range, QDate(2026, 3, 5));
    ASSERT_EQ(results.size(), 5u);
    for (const auto& r : results)
        EXPECT_EQ(r.outcome, review::DateChange::Changed) << r.sequenceNumber.toStdString();

    const std::vector<QByteArray> after = readRecords(trin);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        QByteArray expected = before[i];
        const int sequence = fieldTrimmed(before[i], RemBatch::SequenceNumber).toInt();
        if (sequence >= 3 && sequence <= 7) {
            setFieldText(expected, RemBatch::StringTransDate, QStringLiteral("460305"));
            setFieldText(expected, RemBatch::StringEntryDate, QStringLiteral("460305"));
            ++changed;
        }
        EXPECT_EQ(after[i], expected) << "transaction " << sequence;
    }
    EXPECT_EQ(changed, 5);
}

TEST_F(ReviewChangesTest, AnUnknownTransactionIsNotFound)
{
    makeBatchWith(2);
    const auto results = review::changeTransactionDates(trin, {QStringLiteral("      99")}, QDate(2026, 3, 5));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, review::DateChange::NotFound);
    const auto missing = review::changeTransactionDates(dataDir + QStringLiteral("/TrinZZ.rm"),
                                                        {QStringLiteral("       1")}, QDate(2026, 3, 5));
    EXPECT_EQ(missing[0].outcome, review::DateChange::Failed);
}

TEST_F(ReviewChangesTest, RecordDatesFollowTheFileDatesAfterTheReview)
{
    makeBatchWith(3);
    openTables();
    dm->Batch_.first();
    dm->Batch_.next(); // the record current before: transaction 2
    review::changeTransactionDates(trin, {QStringLiteral("       2")}, QDate(2026, 3, 5));
    review::applyChangedDates(dm->Batch_);
    EXPECT_EQ(fieldTrimmed(dm->Batch_.current().bytes(), RemBatch::SequenceNumber), QStringLiteral("2"));
    const std::vector<QByteArray> records = readRecords(trin);
    EXPECT_EQ(fieldBytes(records[1], RemBatch::TransactionDate), btrieveDate(QDate(2026, 3, 5)));
    // The others keep the date their file date names: 25 March 2005.
    EXPECT_EQ(fieldBytes(records[0], RemBatch::TransactionDate), btrieveDate(QDate(2005, 3, 25)));
    for (const QByteArray& r : records)
        EXPECT_EQ(fieldText(r, RemBatch::Unassigned2), QStringLiteral("+++++++"));
}

TEST_F(ReviewChangesTest, DeletingATransactionTakesItsLines)
{
    makeBatchWith(3);
    openTables();
    const std::uint32_t second = recordNumber(readRecords(trin)[1]);
    ASSERT_TRUE(review::deleteTransaction(dm->Batch_, second));
    EXPECT_EQ(sequenceNumbers(), (QStringList{"1", "3"}));
    EXPECT_TRUE(linesOf(QStringLiteral("       2")).isEmpty());
    EXPECT_EQ(linesOf(QStringLiteral("       3")).size(), 1);
    EXPECT_FALSE(review::deleteTransaction(dm->Batch_, 999));
}

TEST_F(ReviewChangesTest, ADescriptionIsRewrittenInLinesAndTheDayPictureStays)
{
    makeBatchWith(3);
    // Transaction 2's day-picture segment lives under the hexadecimal key "002".
    insertRecords(desc, {descRecord(QStringLiteral("002     "), QStringLiteral("0"), QStringLiteral("09:00 10:00")),
                         descRecord(QStringLiteral("       2"), QStringLiteral("1"), QStringLiteral("second line"))});
    openTables();
    const QString text = QString(78, QLatin1Char('a')) + QStringLiteral("bcd");
    review::rewriteDescription(dm->BatchDesc_, QStringLiteral("       2"), text);
    EXPECT_EQ(linesOf(QStringLiteral("       2")),
              (QStringList{QStringLiteral("0|") + QString(78, QLatin1Char('a')),
                           QStringLiteral("1|bcd") + QString(75, QLatin1Char(' '))}));
    EXPECT_EQ(linesOf(QStringLiteral("002     ")).size(), 1);
    EXPECT_EQ(linesOf(QStringLiteral("       1")).size(), 1);
    EXPECT_EQ(review::firstDescriptionLine(dm->BatchDesc_, QStringLiteral("       2")), QString(78, QLatin1Char('a')));
}

TEST_F(ReviewChangesTest, TextBeyondThirtySixLinesIsNotStored)
{
    makeBatchWith(1);
    openTables();
    QString text;
    for (int line = 0; line < 40; ++line)
        text += QString(78, QChar(u'A' + line % 26));
    review::rewriteDescription(dm->BatchDesc_, QStringLiteral("       1"), text);
    const QStringList lines = linesOf(QStringLiteral("       1"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Z|")));
}

TEST_F(ReviewChangesTest, AFailedRewriteLeavesTheOldLines)
{
    makeBatchWith(2);
    FaultyEngine faulty;
    dm->BatchDesc_.setEngine(&faulty);
    openTables();
    faulty.failInsert = recman::DiskFull;
    const QStringList before = linesOf(QStringLiteral("       2"));
    EXPECT_THROW(review::rewriteDescription(dm->BatchDesc_, QStringLiteral("       2"), QStringLiteral("new text")),
                 Abort);
    EXPECT_EQ(linesOf(QStringLiteral("       2")), before);
    dm->BatchDesc_.close();
    dm->BatchDesc_.setEngine(nullptr);
}

} // namespace
} // namespace qvw::test
