// The batch transaction list: its number and description formats, the file pages of the
// line writer, the report of a small mixed batch compared line for line with expected
// print files, and the spell check's work list and write-back.
#include "PrintTestSupport.h"

#include "batch/BatchReport.h"
#include "batch/ReportWriter.h"
#include "data/TitanTable.h"
#include "entry/DescriptionLines.h"

namespace qvw::test {
namespace {

// formatNumber takes an amount in hundredths and a field width and right-aligns it with thousands
// commas and two decimals. A value longer than the field is not cut: 12345678901 hundredths
// becomes the 14 characters "123,456,789.01" even at width 10.
TEST(PrintFormatsTest, Numbers)
{
    // One expectation per row: hundredths is the amount times 100, and text is the exact output
    // with its leading padding.
    struct Case {
        const char* name;
        std::int64_t hundredths;
        int width;
        const char* text;
    } cases[] = {
        {"zero", 0, 10, "      0.00"},
        {"cents", 5, 10, "      0.05"},
        {"thousands", 123456, 10, "  1,234.56"},
        {"millions", 123456789, 14, "  1,234,567.89"},
        {"negative", -25000, 14, "       -250.00"},
        {"wider than the field", 12345678901, 10, "123,456,789.01"},
    };
    // Streaming the case name into each check says which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(report::formatNumber(c.hundredths, c.width).toStdString(), c.text) << c.name;
}

// descriptionLines wraps text to the width and pads short results with "  " filler lines. Empty
// text gives two fillers, and one line of text gets one filler after it. 120 unbroken characters
// at width 53 give 53 + 53 + 14, so a word longer than the width is cut hard.
TEST(PrintFormatsTest, DescriptionLines)
{
    // lines is the whole expected output, filler lines included.
    struct Case {
        const char* name;
        QString text;
        int width;
        QStringList lines;
    } cases[] = {
        {"empty gives two filler lines", QString(), 53, {"  ", "  "}},
        {"short text", QStringLiteral("Draft motion."), 53, {"Draft motion.", "  "}},
        {"120 characters without blanks", QString(120, QLatin1Char('x')), 53,
         {QString(53, QLatin1Char('x')), QString(53, QLatin1Char('x')), QString(14, QLatin1Char('x'))}},
        {"breaks after the last blank within the width, leading blanks dropped",
         QStringLiteral("aaaa bbbb   cccc dddd"), 12, {"aaaa bbbb   ", "cccc dddd"}},
        {"a first word as long as the width is cut", QStringLiteral("abcdefghijkl mn"), 12, {"abcdefghijkl", "mn"}},
        {"wide width", QStringLiteral("one two three four five six seven eight nine ten"), 40,
         {"one two three four five six seven eight ", "nine ten"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::descriptionLines(c.text, c.width), c.lines) << c.name;
}

// The writer appends the page number after the trailing "Page ", as the file-page test shows with
// "HEADER Page 2". So the header itself stops at column 117 and leaves the rest of the 120 columns
// free.
TEST(PrintFormatsTest, PageHeaderIsCentredOn120Characters)
{
    const QString title = QString(60, QLatin1Char('T'));
    const QString header = report::centredPageHeader(title);
    // J = 30: the title ends at column 88, "Page " ends at column 117.
    EXPECT_EQ(header, QString(28, QLatin1Char(' ')) + title + QString(24, QLatin1Char(' ')) + QStringLiteral("Page "));
}

// The printed stamp drops the seconds and uses a 12-hour clock, so 14:05:33 shows as "2:05 PM". A
// name of blanks becomes "(No Batch Name Given)", and an empty batch date drops the bracketed
// date, which leaves two spaces before "- printed".
TEST(PrintFormatsTest, PageTitle)
{
    // The short date format comes from this environment variable, so it must be set before
    // pageTitle is called.
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
    const QDateTime at(QDate(2026, 3, 2), QTime(14, 5, 33));
    EXPECT_EQ(report::pageTitle(QStringLiteral("AB"), QStringLiteral("March"), QStringLiteral("03/01/26"), at),
              QStringLiteral("WS #AB REMOTE TRANSACTION LIST - March (03/01/26) - printed 3/2/26 2:05 PM"));
    EXPECT_EQ(report::pageTitle(QStringLiteral("AB"), QStringLiteral("  "), QString(), at),
              QStringLiteral("WS #AB REMOTE TRANSACTION LIST - (No Batch Name Given)  - printed 3/2/26 2:05 PM"));
}

// The file pages of the line writer.
TEST(PrintReportWriterTest, The64thLineClosesTheFilePage)
{
    // Without a printer page the writer only collects file lines in PrintFileLines.
    ReportWriter w;
    w.reset();
    w.PageHeaderText = QStringLiteral("HEADER Page ");
    w.SectionTitle = QStringLiteral("FEES");
    w.ColumnHeader = QStringLiteral("  Atty St Grp");
    // After reset, the first 63 lines go in with no header before them, so the list holds exactly
    // those lines.
    for (int i = 1; i <= 63; ++i)
        w.WriteReportLine(QStringLiteral("line %1").arg(i), 0);
    ASSERT_EQ(w.PrintFileLines.size(), 63);
    // The second argument is the number of blank lines written after the text, each stored as a
    // single space. 63 + 1 + 2 = 66 fills the file page, so the continuation block starts at index
    // 66.
    w.WriteReportLine(QStringLiteral("line 64"), 2);
    const QStringList page2 = w.PrintFileLines.mid(66);
    EXPECT_EQ(w.PrintFileLines.mid(63, 3), (QStringList{"line 64", " ", " "}));
    // A continuation block has eight lines: the header with the page number, three blanks, the
    // section title with ", Cont'd", a blank, the column header and a blank. position() therefore
    // reads 8 afterwards.
    EXPECT_EQ(page2, (QStringList{"HEADER Page 2", " ", " ", " ", "FEES, Cont'd", " ", "  Atty St Grp", " "}));
    EXPECT_EQ(w.PageNumber, 2);
    EXPECT_EQ(w.position(), 8);

    // A page started on purpose is padded to 66 lines first; an employee heading has no
    // blank line after it.
    w.StartContinuationPage(w.PageHeaderText, QStringLiteral("TITLE"), QStringLiteral("Employee"));
    // The second page held 8 + 1 + 2 = 74 lines so far and is padded to 132. The new block then
    // adds 7 lines: header, three blanks, title, blank and the employee heading.
    EXPECT_EQ(w.PrintFileLines.size(), 66 * 2 + 7);
    EXPECT_EQ(w.PrintFileLines.mid(132), (QStringList{"HEADER Page 3", " ", " ", " ", "TITLE", " ", "Employee"}));
}

// A printer page that records what is drawn where.
class RecordingPage final : public ReportPage {
public:
    int fontHeight() const override { return -10; }
    int pageHeight() const override { return 100; }
    // Each drawn line is recorded as "y:text", so the expected positions and their order can be
    // compared as plain strings.
    void drawLine(int y, const QString& text) override { lines << QStringLiteral("%1:%2").arg(y).arg(text); }
    // A page break is recorded as its own marker line between the drawn lines.
    void newPage() override { lines << QStringLiteral("--page--"); }
    QStringList lines;
};

TEST(PrintReportWriterTest, PrinterLinesAdvanceByTheFontHeightAndNeverFallOffThePage)
{
    RecordingPage page;
    ReportWriter w(&page);
    w.reset();
    w.PageHeaderText = QStringLiteral("H ");
    w.SectionTitle = QStringLiteral("FEES");
    w.ColumnHeader = QStringLiteral("Employee");
    // Blank lines only move the position and are never drawn.
    w.WriteReportLine(QStringLiteral("a"), 1); // 0, then 2 x 8
    EXPECT_EQ(w.position(), 16);
    EXPECT_TRUE(w.hasRoom(8));  // 16 + 80 < 100
    EXPECT_FALSE(w.hasRoom(9)); // 16 + 90
    // page.lines holds "a" and then b0..b9, so index 10 is b9 at 16 + 9 × 8 = 88.
    for (int i = 0; i < 11; ++i)
        w.WriteReportLine(QStringLiteral("b%1").arg(i), 0);
    // Lines at 16..88; the one that would start at 96 goes onto page 2, below the page
    // header (16), the empty line (32), the title (48) and the column header (56).
    EXPECT_EQ(page.lines.at(10), QStringLiteral("88:b9"));
    // b10 does not fit at 96, so a new page is requested before anything else is drawn.
    EXPECT_EQ(page.lines.at(11), QStringLiteral("--page--"));
    // The continuation header restarts at y = 0 and carries the page number 2.
    EXPECT_EQ(page.lines.at(12), QStringLiteral("0:H 2"));
    EXPECT_EQ(page.lines.last(), QStringLiteral("56:b10"));
}

class PrintReportTest : public BatchTest {
protected:
    // The print state is reset both before and after each test, so no test sees another test's
    // print settings.
    void SetUp() override
    {
        BatchTest::SetUp();
        qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
        resetPrintState();
    }
    void TearDown() override
    {
        resetPrintState();
        BatchTest::TearDown();
    }

    // All transaction and description records are written to the files before the tables are
    // opened, so the open tables see the finished batch.
    void writeBatch(const std::vector<PrintTx>& txs)
    {
        makeBatch();
        std::vector<QByteArray> records, lines;
        for (const PrintTx& t : txs) {
            records.push_back(printRecord(t));
            // Each transaction's description becomes several stored lines keyed by its sequence
            // number. They are moved into one list so they can be inserted in a single call.
            for (QByteArray& l : printDescLines(t.seq, t.description))
                lines.push_back(std::move(l));
        }
        insertRecords(trin, records);
        insertRecords(desc, lines);
        openTables();
    }

    // These are the lookups the report calls for each transaction. Only employee AB and client
    // SMITH have names. Any other employee code is echoed back unchanged, and any other client
    // gets an empty name.
    BatchReportSources sources()
    {
        BatchReportSources s;
        // The lambda captures a pointer to the fixture's description table, so it reads whatever
        // that table holds when the report calls it.
        TitanTable* d = &dm->BatchDesc_;
        s.description = [d](const QByteArray& seq) { return entry::ReadDescription(*d, seq); };
        s.employeeName = [](const QString& code) {
            return code == QLatin1String("AB") ? QStringLiteral("Baker, Anne") : code;
        };
        s.clientName = [](const QString& code) {
            return code == QLatin1String("SMITH") ? QStringLiteral("Smith, John") : QString();
        };
        s.caseDescription = [](const QString& client, const QString& suffix) {
            return client + QStringLiteral(" matter ") + suffix;
        };
        return s;
    }

    QStringList print(const PrintState& state)
    {
        ReportWriter w;
        BatchReport r(dm->Batch_, state, w, sources());
        // The title is fixed rather than built from the clock, so the output can match stored
        // expected files.
        r.begin(QStringLiteral("WS #AB REMOTE TRANSACTION LIST - Test batch (02/28/26) - printed 3/2/26 9:00 AM"));
        r.walk();
        EXPECT_EQ(dm->Batch_.indexNumber(), 0) << "the walk goes back to index 0";
        return w.PrintFileLines;
    }
};

// Four print settings are run over the same batch, and each result is compared line for line with
// its expected file.
TEST_F(PrintReportTest, MixedBatchPrintsAsExpected)
{
    writeBatch(mixedBatch());
    struct Case {
        const char* file;
        PrintState state;
    } cases[] = {
        {"all-normal.txt", [] {
             PrintState s;
             s.ShowClientName = false;
             return s;
         }()},
        {"subtotal-paginate-wide.txt", [] {
             PrintState s;
             s.ShowClientName = true;
             s.SubtotalByEmployee = true;
             s.PaginateByEmployee = true;
             return s;
         }()},
        {"range-employee.txt", [] {
             PrintState s;
             s.ShowClientName = false;
             s.PrintRangeOn = true;
             s.PrintStartDate = QDate(2026, 2, 11);
             s.PrintEndDate = QDate(2026, 2, 16);
             s.PrintEmployeeFilter = QStringLiteral("CD");
             return s;
         }()},
        {"today-none.txt", [] {
             PrintState s;
             s.ShowClientName = false;
             s.PrintRangeOn = true;
             // A range of a single day.
             s.PrintStartDate = s.PrintEndDate = QDate(2026, 3, 2);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList lines = print(c.state);
        // The actual output is kept under the expected file's name before the comparison, so a
        // difference can be inspected.
        keepActual(QLatin1String(c.file), lines);
        expectSameLines(lines, expectedLines(QLatin1String(c.file)));
        // The lines left over after whole file pages must not exceed FilePageBreak.
        EXPECT_EQ(lines.size() % ReportWriter::FilePageLines <= ReportWriter::FilePageBreak, true);
    }
}

TEST_F(PrintReportTest, EveryFilePageHas66Lines)
{
    std::vector<PrintTx> txs;
    // This builds 60 fees: transactions 1–30 for AB and 31–60 for CD. The dates are February 1 + i
    // % 27, so i = 26 gives the 27th and i = 27 wraps to the 1st.
    for (int i = 1; i <= 60; ++i)
        txs.push_back({i, "F", " ", i <= 30 ? "AB" : "CD", QDate(2026, 2, 1 + i % 27), 1, 100, 1, 100, " ", "SMITH",
                       "1", QStringLiteral("Work item %1").arg(i)});
    writeBatch(txs);
    PrintState s;
    s.ShowClientName = false;
    s.PaginateByEmployee = true;
    s.SubtotalByEmployee = true;
    const QStringList lines = print(s);
    // Every page but the last is whole, and each starts with its header.
    const int pages = int(lines.size() + 65) / 66;
    ASSERT_GT(pages, 3);
    for (int p = 0; p < pages; ++p)
        EXPECT_TRUE(lines.at(p * 66).trimmed().endsWith(QStringLiteral("Page %1").arg(p + 1))) << "page " << p + 1;
    for (const QString& l : lines)
        EXPECT_FALSE(l.isEmpty()) << "blank lines are kept as one blank";
}

TEST_F(PrintReportTest, SpellCheckModeFillsTheWorkListAndPrintsNothing)
{
    writeBatch(mixedBatch());
    PrintState s;
    s.SpellCheckMode = true;
    s.PrintRangeOn = true; // no date range applies in spell-check mode
    s.PrintStartDate = s.PrintEndDate = QDate(2026, 1, 1);
    ReportWriter w;
    BatchReport r(dm->Batch_, s, w, sources());
    // begin() is not called in spell-check mode. The walk only fills the work list.
    r.walk();
    EXPECT_TRUE(w.PrintFileLines.isEmpty());
    const QStringList& list = r.spellWorkList();
    // Each of the 8 transactions in the mixed batch takes three entries in the list.
    ASSERT_EQ(list.size(), 8 * 3);
    // Print order: fees by employee and date, then costs, then trust.
    QStringList firsts;
    // The first seven characters are the sequence number right-aligned in five columns, then ")"
    // and the transaction type.
    for (int i = 0; i < list.size(); i += 3)
        firsts << list.at(i).left(7);
    EXPECT_EQ(firsts, (QStringList{"    1)F", "    2)F", "    8)F", "    3)F", "    4)D", "    5)I", "    6)X", "    7)Y"}));
    // The whole stored text follows, as the description table joins it.
    EXPECT_EQ(list.at(0), QStringLiteral("    1)F  AB   02/10/26 ") + QStringLiteral("SMITH-1").leftJustified(15)
                              + QStringLiteral("    ") + QStringLiteral("     ") + QStringLiteral("      1.50")
                              + QStringLiteral("         300.00  ") + mixedBatch().at(0).description
                              + QLatin1Char(' '));
    // indexOf counts from 0, so 74 is column 75.
    EXPECT_EQ(list.at(0).indexOf(QLatin1String("Telephone")), 74) << "the description starts in column 75";
    // A fee with other billable figures shows them on the second line; the debit prints
    // its amount negated.
    EXPECT_EQ(list.at(4).trimmed(), QStringLiteral("1.50         300.00"));
    // Entry 21 = 7 × 3 is the first line of the eighth transaction.
    EXPECT_TRUE(list.at(21).contains(QLatin1String("         250.00  Filing fee")));
    // The third entry of a transaction is empty here.
    EXPECT_TRUE(list.at(2).isEmpty());
}

TEST_F(PrintReportTest, CorrectionsReplaceTheDescriptionAndLongOnesAreCut)
{
    writeBatch(mixedBatch());
    const QString long2900 = QString(2900, QLatin1Char('w'));
    // Each correction is the 8-character sequence number followed by the new text.
    const QStringList corrections{QStringLiteral("       1") + QStringLiteral("Telephone call."),
                                  QStringLiteral("       5") + long2900};
    dm->BatchDesc_.cancel();
    const QStringList cut = writeBackCorrections(dm->BatchDesc_, corrections, 2);
    ASSERT_EQ(cut.size(), 1);
    // Only the part that no longer fits is returned: 2900 − 92 = 2808 characters stay, which is 36
    // stored lines of 78.
    EXPECT_EQ(cut.at(0), QString(92, QLatin1Char('w')));
    // Reading back joins the stored lines with a trailing blank, so the text ends in a space.
    EXPECT_EQ(entry::ReadDescription(dm->BatchDesc_, QByteArray("       1")), QStringLiteral("Telephone call. "));
    int lines5 = 0;
    for (const QByteArray& r : readRecords(desc, 1))
        if (layout::fieldText(r, layout::RemBatchD::SequenceNumber) == QLatin1String("       5"))
            ++lines5;
    // Only the description lines of transaction 5 are counted in the file read on index 1.
    EXPECT_EQ(lines5, 36);
    // Other transactions keep their lines.
    EXPECT_EQ(entry::ReadDescription(dm->BatchDesc_, QByteArray("       2")), QStringLiteral("Draft motion. "));
    // The message quotes the start of the cut text so the user can find where the description was
    // cut.
    EXPECT_TRUE(truncatedCorrectionMessage(cut.at(0)).startsWith(
        QStringLiteral("The spelling corrections you have made have lengthened the description ending in 'www")));
}

} // namespace
} // namespace qvw::test
