// Description lines: cutting a description into 78-character lines for the save (with
// the electronic-billing codes in front of the first), the limits of both host formats,
// and joining stored lines back (ReadDescription) from real batch files.
#include "../data/BatchTableSupport.h"
#include "TestSupport.h"

#include "data/QVWDataModU.h"
#include "entry/DescriptionLines.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

// The narrative the lines carry, without the code prefix and the padding of the last.
QString joined(const std::vector<DescriptionLine>& lines)
{
    // Concatenates the texts in order with nothing between them, so a code prefix at the start of
    // the first line and the blanks padding the last line are both kept; the tests slice or trim
    // them off where the narrative alone is compared.
    QString all;
    for (const DescriptionLine& l : lines)
        all += l.text;
    return all;
}

// Builds a string in which position i holds 'a' + i % 26 (numbered(28) ends in "zab"), so any cut
// can be checked against left() and mid() of the same string.
QString numbered(int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(QLatin1Char('a' + i % 26));
    return s;
}

TEST(DescriptionLines, LimitsOfBothHostFormats)
{
    // Passing false gives the larger limits and true gives the 10-line ones; later tests name the
    // true case "older".
    EXPECT_EQ(descriptionLimits(false).maxChars, 2808);
    EXPECT_EQ(descriptionLimits(false).maxLines, 36);
    EXPECT_EQ(descriptionLimits(true).maxChars, 780);
    EXPECT_EQ(descriptionLimits(true).maxLines, 10);
    // Both limits are whole lines of 78.
    EXPECT_EQ(descriptionLimits(false).maxChars, descriptionLimits(false).maxLines * DescriptionLineLength);
    // 2808 = 36 × 78 and 780 = 10 × 78, so a text at either character limit fills its last line
    // exactly.
    EXPECT_EQ(descriptionLimits(true).maxChars, descriptionLimits(true).maxLines * DescriptionLineLength);
}

TEST(DescriptionLines, SuffixesRunThroughDigitsThenCapitals)
{
    const struct {
        int line;
        char suffix;
    } rows[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {35, 'Z'}};
    for (const auto& row : rows)
        EXPECT_EQ(sequenceSuffix(row.line), QLatin1Char(row.suffix)) << row.line;
    EXPECT_TRUE(sequenceSuffix(36).isNull());
    EXPECT_TRUE(sequenceSuffix(-1).isNull());
}

TEST(DescriptionLines, CutsIntoPaddedLinesOf78)
{
    // 100 characters give one full line of 78 and a second of 22, which is padded with 56 blanks
    // to reach 78.
    const QString text = numbered(100);
    const auto lines = descriptionLines(text, 36);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].suffix, QLatin1Char('0'));
    EXPECT_EQ(lines[0].text, text.left(78));
    EXPECT_EQ(lines[1].suffix, QLatin1Char('1'));
    EXPECT_EQ(lines[1].text, text.mid(78) + QString(56, QLatin1Char(' ')));

    // The eleventh line is "A".
    const auto eleven = descriptionLines(numbered(78 * 10 + 5), 36);
    // 785 characters fill ten lines and leave 5 for an eleventh, whose index 10 takes the first
    // capital suffix.
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(eleven[10].suffix, QLatin1Char('A'));
}

TEST(DescriptionLines, StopsWhenTheRestIsBlank)
{
    // A remainder made only of blanks and CR/LF adds no line, but one visible character after
    // blanks in the second stretch of 78 keeps that whole line.
    const struct {
        const char* name;
        QString text;
        size_t lines;
    } rows[] = {
        {"empty", QString(), 0},
        {"blanks only", QStringLiteral("     "), 0},
        {"line breaks only", QStringLiteral("\r\n\r\n"), 0},
        {"blank remainder after a full line", numbered(78) + QStringLiteral("    \r\n "), 1},
        {"text after blanks in the second line", numbered(78) + QStringLiteral("   x"), 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(descriptionLines(row.text, 36).size(), row.lines) << row.name;
}

TEST(DescriptionLines, TextBeyondTheLineLimitIsNotStored)
{
    // 2900 characters are more than either limit: 36 lines take exactly the first 2808 and end on
    // suffix 'Z', and the rest is silently dropped.
    const QString text = numbered(2900);
    const auto full = descriptionLines(text, descriptionLimits(false).maxLines);
    ASSERT_EQ(full.size(), 36u);
    EXPECT_EQ(joined(full), text.left(2808));
    EXPECT_EQ(full.back().suffix, QLatin1Char('Z'));

    // Ten lines take the first 780 characters.
    const auto older = descriptionLines(text, descriptionLimits(true).maxLines);
    ASSERT_EQ(older.size(), 10u);
    EXPECT_EQ(joined(older), text.left(780));
}

TEST(DescriptionLines, CodesGoInFrontOfTheFirstLineAndTheNarrativeCarriesOn)
{
    // A fee with task and activity codes: the first line begins with the task code, a
    // blank, the activity code and a blank; the ten characters pushed past the 78th open
    // the next line, so the whole narrative is stored.
    const QString narrative = numbered(150);
    // The prefix is 10 characters, so the first line holds 68 narrative characters; of 150, 68 +
    // 78 = 146 fill two lines and the last 4 start a third.
    const QString prefix = QStringLiteral("L110 A101 ");
    const auto lines = descriptionLines(narrative, 36, prefix);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("L110 A101 ")));
    EXPECT_EQ(lines[0].text, prefix + narrative.left(68));
    EXPECT_EQ(lines[1].text, narrative.mid(68, 78));
    EXPECT_EQ(lines[2].text, narrative.mid(146).leftJustified(78, QLatin1Char(' ')));
    // Removing the 10-character prefix and trimming the padding recovers the narrative, which
    // shows that nothing is lost at the cuts.
    EXPECT_EQ(joined(lines).mid(prefix.size()).trimmed(), narrative);
    for (const DescriptionLine& l : lines)
        EXPECT_EQ(l.text.size(), 78);

    // The line limit still applies to the carried text.
    const auto limited = descriptionLines(numbered(2808), 36, prefix);
    // The prefix uses 10 of the 2808 places, so only 2798 narrative characters fit in 36 lines and
    // the last 10 are dropped.
    ASSERT_EQ(limited.size(), 36u);
    EXPECT_EQ(joined(limited), prefix + numbered(2808).left(2798));
}

TEST(DescriptionLines, ChosenCodesAreStoredEvenWithoutNarrative)
{
    // With no narrative the single line is "E104" padded to 78; the prefix's trailing blank simply
    // becomes part of the padding.
    const auto lines = descriptionLines(QString(), 36, QStringLiteral("E104 "));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("E104").leftJustified(78, QLatin1Char(' ')));
}

TEST(DescriptionLines, NarrativeNotTakenAfterAFailedLine)
{
    const QString narrative = numbered(150);
    const QString prefix = QStringLiteral("L110 ");
    // After 0 lines the whole narrative is left; after 1 line with the 5-character prefix, 73
    // narrative characters have been taken.
    EXPECT_EQ(descriptionNotTaken(narrative, 0, prefix), narrative);
    EXPECT_EQ(descriptionNotTaken(narrative, 1, prefix), narrative.mid(73));
    // Without a prefix, one line takes 78 characters; 3 lines could take 234, which is more than
    // 150, so nothing is left.
    EXPECT_EQ(descriptionNotTaken(narrative, 1), narrative.mid(78));
    EXPECT_EQ(descriptionNotTaken(narrative, 3), QString());
}

TEST(DescriptionLines, JoinsLinesWithABlankAfterEveryShortOne)
{
    // Lines shorter than 78 get one blank after them, so "ABC" and "DEF" become "ABC DEF ".
    EXPECT_EQ(joinDescriptionLines({QStringLiteral("ABC"), QStringLiteral("DEF")}), QStringLiteral("ABC DEF "));
    const QString abc = QStringLiteral("ABC").leftJustified(78, QLatin1Char(' '));
    const QString def = QStringLiteral("DEF").leftJustified(78, QLatin1Char(' '));
    // Full 78-character lines are joined with nothing added: 2 × 78 = 156 characters.
    EXPECT_EQ(joinDescriptionLines({abc, def}), abc + def);
    EXPECT_EQ(joinDescriptionLines({abc, def}).size(), 156);
    EXPECT_EQ(joinDescriptionLines({}), QString());
}

// Fixture whose batch has three transaction records, sequence numbers 1 to 3; each test adds its
// own description records and then opens the "AB" batch.
class ReadDescriptionTest : public BatchFilesTest {
protected:
    void SetUp() override
    {
        BatchFilesTest::SetUp();
        insertRecords(trin, {transactionRecord(1, "F", " ", 10.0), transactionRecord(2, "F", " ", 20.0),
                             transactionRecord(3, "C", "D", 5.0)});
    }
    void TearDown() override
    {
        // Both tables are closed before the base teardown runs, so every test leaves them closed.
        dm.Batch_.close();
        dm.BatchDesc_.close();
        BatchFilesTest::TearDown();
    }
    void openBatch()
    {
        // Both tables are pointed at the "AB" batch in the test directory, and both must be open
        // before gotoTransaction and ReadDescription are used.
        dm.Batch_.setTableName(TQVWDataMod::batchTableName(dir, QStringLiteral("AB")));
        dm.BatchDesc_.setTableName(TQVWDataMod::descTableName(dir, QStringLiteral("AB")));
        dm.Batch_.open();
        dm.BatchDesc_.open();
    }
    // Positions Batch_ on the transaction with that sequence number.
    void gotoTransaction(int sequence)
    {
        dm.Batch_.first();
        // This is a linear scan from the first record that compares the trimmed SequenceNumber
        // text; the ASSERT returns only from this helper, but it still marks the test as failed.
        while (!dm.Batch_.eof()
               && dm.Batch_.field(QStringLiteral("SequenceNumber")).asString().trimmed() != QString::number(sequence))
            dm.Batch_.next();
        ASSERT_FALSE(dm.Batch_.eof()) << sequence;
    }

    TQVWDataMod dm;
};

TEST_F(ReadDescriptionTest, JoinsTheTransactionsLinesInSuffixOrderOnly)
{
    const QString full78 = numbered(78);
    // Records are inserted out of suffix order. Keys are the sequence number right-aligned in 8
    // places, so "002     " (a time segment) and "      20" must not be taken for transaction 2.
    insertRecords(desc, {
                            descRecord(QStringLiteral("       2"), QStringLiteral("1"), QStringLiteral("DEF")),
                            descRecord(QStringLiteral("       2"), QStringLiteral("0"), QStringLiteral("ABC")),
                            descRecord(QStringLiteral("       1"), QStringLiteral("0"), full78),
                            descRecord(QStringLiteral("       1"), QStringLiteral("1"), QStringLiteral("end")),
                            // A time segment of transaction 2, under its own key: not narrative.
                            descRecord(QStringLiteral("002     "), QStringLiteral("0"), QStringLiteral("09:00 10:00")),
                            descRecord(QStringLiteral("      20"), QStringLiteral("0"), QStringLiteral("other")),
                        });
    openBatch();

    gotoTransaction(2);
    // The "1" line is inserted before the "0" line but is read after it, and each short line is
    // followed by one blank.
    EXPECT_EQ(ReadDescription(dm.Batch_, dm.BatchDesc_), QStringLiteral("ABC DEF "));
    gotoTransaction(1);
    // The full 78-character line gets no blank after it; "end" is short and gets one.
    EXPECT_EQ(ReadDescription(dm.Batch_, dm.BatchDesc_), full78 + QStringLiteral("end "));
    gotoTransaction(3);
    // Transaction 3 has no description records, so the result is empty.
    EXPECT_EQ(ReadDescription(dm.Batch_, dm.BatchDesc_), QString());
}

TEST_F(ReadDescriptionTest, LinesTheSaveWritesReadBackAsTheDescription)
{
    const QString text = QStringLiteral("Conference with client re: settlement; reviewed the draft agreement and "
                                        "marked up sections four through nine for the partner's review.");
    std::vector<QByteArray> records;
    // The save's own output is stored under transaction 3's right-aligned key, one record for each
    // line, using each line's suffix.
    for (const DescriptionLine& l : descriptionLines(text, 36))
        records.push_back(descRecord(QStringLiteral("       3"), QString(l.suffix), l.text));
    ASSERT_EQ(records.size(), 2u);
    insertRecords(desc, records);
    openBatch();

    gotoTransaction(3);
    // The first cut falls inside a word; the table gives the last line without its
    // padding, which the join follows with one blank.
    EXPECT_EQ(ReadDescription(dm.Batch_, dm.BatchDesc_), text + QLatin1Char(' '));
}

TEST_F(ReadDescriptionTest, ClosedOrEmptyTablesGiveNoText)
{
    TQVWDataMod closed;
    // A default-constructed data module whose tables were never opened still returns an empty
    // string.
    EXPECT_EQ(ReadDescription(closed.Batch_, closed.BatchDesc_), QString());
    openBatch();
    // The overload that takes a key, used with a key that has no description records, also gives
    // an empty string.
    EXPECT_EQ(ReadDescription(dm.BatchDesc_, QByteArray("       1")), QString());
}

} // namespace
