// The host transaction program's stand-in: its command line (the one "Vie&w Exported"
// sends and the bad ones), which fee records it lists for a workstation and range, its
// window, and the program run as the entry program runs it.
#include "ImportMark.h"
#include "QvwhostTestSupport.h"
#include "TransListing.h"
#include "TransRequest.h"
#include "TransWindow.h"

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/RecordFileOps.h"
#include "TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>

using namespace qvw;
using namespace qvw::trans;
using namespace qvw::qvwhost::test;
namespace L = qvw::layout;
namespace F = qvw::layout::Fee;

namespace {

// Builds a QStringList from C strings read as Latin-1.
QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QLatin1String(a);
    return out;
}

// hours and amount are in hundredths, so 150 means 1.50 hours and 37500 means 375.00.
struct FeeSpec {
    const char* sequence;
    QDate date;
    QDate entered;
    char type;
    char sub;
    std::int64_t hours;
    std::int64_t amount;
};

// Builds one blank-filled Fee record for client JONES, case suffix 1, employee AHL, with its first
// four bytes set to zero.
QByteArray feeRecord(const FeeSpec& s)
{
    QByteArray r(F::file.recordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    L::setFieldText(r, F::ClientCode, QStringLiteral("JONES"));
    L::setFieldText(r, F::CaseSuffix, QStringLiteral("      1"));
    L::setFieldText(r, F::TrType, QString(QLatin1Char(s.type)));
    L::setFieldText(r, F::SubType, QString(QLatin1Char(s.sub)));
    // Dates are written as six digits: years since 1980, then month and day. For example,
    // 2026-03-02 becomes "460302" and 1999-12-31 becomes "191231".
    L::setFieldText(r, F::TrDate, QStringLiteral("%1%2%3")
                                      .arg(s.date.year() - 1980, 2, 10, QLatin1Char('0'))
                                      .arg(s.date.month(), 2, 10, QLatin1Char('0'))
                                      .arg(s.date.day(), 2, 10, QLatin1Char('0')));
    L::setFieldText(r, F::EntryDate, QStringLiteral("%1%2%3")
                                         .arg(s.entered.year() - 1980, 2, 10, QLatin1Char('0'))
                                         .arg(s.entered.month(), 2, 10, QLatin1Char('0'))
                                         .arg(s.entered.day(), 2, 10, QLatin1Char('0')));
    L::setFieldText(r, F::ActEmp, QStringLiteral("AHL"));
    // Stores hundredths as a packed decimal value: 150 becomes 1.5 and -5000 becomes -50.0.
    L::setFieldPacked(r, F::ActHrs, static_cast<double>(s.hours) / 100.0);
    L::setFieldPacked(r, F::ActAmt, static_cast<double>(s.amount) / 100.0);
    L::setFieldText(r, F::Sequence, QLatin1String(s.sequence));
    return r;
}

// Opens an existing record file and inserts each record. A failed ASSERT here ends only this
// helper, not the calling test.
void insertAll(const QString& path, const std::vector<QByteArray>& records)
{
    auto file = openRecordFile(path);
    ASSERT_TRUE(file);
    for (const QByteArray& rec : records) {
        recman::Bytes b(rec.constData(), static_cast<std::size_t>(rec.size()));
        ASSERT_EQ(file->insert(b), recman::Ok);
    }
}

// One TrDesc line keyed by sequence and a suffix character, which orders the lines of one
// description.
QByteArray descRecord(const char* sequence, char suffix, const char* text)
{
    QByteArray r(L::TrDesc::file.recordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    L::setFieldText(r, L::TrDesc::SequenceNumber, QLatin1String(sequence));
    L::setFieldText(r, L::TrDesc::SequenceSuffix, QString(QLatin1Char(suffix)));
    L::setFieldText(r, L::TrDesc::Description, QLatin1String(text));
    return r;
}

// A host folder with the demo's fee files plus a few imported records of DM and AB.
class TransHostFixture : public qvw::test::QvwTest {
protected:
    // The fee files are copied so the inserts below never touch the shared demo folder that other
    // tests in the binary read.
    void SetUp() override
    {
        QvwTest::SetUp();
        host = env->mkdir(QStringLiteral("host"));
        for (const char* name : {"Fee.lf", "HFee.lf"})
            ASSERT_EQ(copyRecordFile(demoFile(name), host + QLatin1Char('/') + QLatin1String(name), false), 0);
        // Current fees: three DM imports, one of AB's, and "DM000001", which looks like DM's but
        // is not an import sequence. RDM00005 is dated and entered on 1 April, which lies past a
        // March period end.
        insertAll(host + QStringLiteral("/Fee.lf"),
                  {feeRecord({"RDM00003", QDate(2026, 3, 2), QDate(2026, 3, 2), 'F', ' ', 150, 37500}),
                   feeRecord({"RDM00004", QDate(2026, 2, 27), QDate(2026, 3, 1), 'C', 'D', 100, 2500}),
                   feeRecord({"RDM00005", QDate(2026, 4, 1), QDate(2026, 4, 1), 'F', ' ', 50, 12500}),
                   feeRecord({"RAB00001", QDate(2026, 3, 2), QDate(2026, 3, 2), 'F', ' ', 300, 75000}),
                   feeRecord({"DM000001", QDate(2026, 3, 2), QDate(2026, 3, 2), 'F', ' ', 999, 99900})});
        // History fees, one of them dated in 1999 and entered in 2000.
        insertAll(host + QStringLiteral("/HFee.lf"),
                  {feeRecord({"RDM00001", QDate(2025, 11, 3), QDate(2025, 11, 4), 'T', 'D', 100, -5000}),
                   feeRecord({"RDM00002", QDate(1999, 12, 31), QDate(2000, 1, 3), 'F', ' ', 25, 5000})});
        ASSERT_EQ(recman::engine().create((host + QStringLiteral("/TrDesc.lf")).toStdString(),
                                          L::descFileDefinition(), true),
                  recman::Ok);
        // Suffix '1' is inserted before suffix '0'. The expected description order therefore
        // follows the suffix, not the insertion order.
        insertAll(host + QStringLiteral("/TrDesc.lf"),
                  {descRecord("RDM00003", '1', "second line"), descRecord("RDM00003", '0', "Draft motion."),
                   descRecord("RAB00001", '0', "Not ours.")});
    }

    QString host;
};

// Parses a command line that must be valid. If parsing fails, the test is marked failed and
// whatever request p holds is still returned.
TransRequest request(std::initializer_list<const char*> list)
{
    const ParsedRequest p = parseTransArguments(args(list));
    EXPECT_TRUE(p.ok) << p.problem.toStdString();
    return p.request;
}

} // namespace

TEST(TransArguments, TheEntryProgramsCommandLine)
{
    struct Row {
        const char* period;
        QDate periodEnd;
    };
    // The period is YYMMDD counted from 1980, and the parsed end is always the month's last day.
    // "460231" gives 2026-02-28, "480231" gives the leap day 2028-02-29, and "000115" gives
    // 1980-01-31 despite day 15. Per these rows, "81" becomes 1981 and "79" becomes 2079.
    for (const Row& r : {Row{"460331", QDate(2026, 3, 31)}, Row{"460231", QDate(2026, 2, 28)},
                         Row{"480231", QDate(2028, 2, 29)}, Row{"461231", QDate(2026, 12, 31)},
                         Row{"470131", QDate(2027, 1, 31)}, Row{"000115", QDate(1980, 1, 31)}}) {
        SCOPED_TRACE(r.period);
        const ParsedRequest p = parseTransArguments({QLatin1String(r.period), QStringLiteral("DM"),
                                                     QStringLiteral("01/01/81"), QStringLiteral("12/31/79")});
        ASSERT_TRUE(p.ok) << p.problem.toStdString();
        EXPECT_EQ(p.request.periodEnd, r.periodEnd);
        EXPECT_EQ(p.request.workstationId, QStringLiteral("DM"));
        EXPECT_EQ(p.request.from, QDate(1981, 1, 1));
        EXPECT_EQ(p.request.to, QDate(2079, 12, 31));
        EXPECT_FALSE(p.request.list);
        EXPECT_TRUE(p.request.dataDir.isEmpty());
    }
    // Options may stand before and between the four positional arguments. --data takes the next
    // argument as the folder.
    const ParsedRequest withOptions =
        parseTransArguments(args({"--list", "460331", "A1", "--data", "/h", "02/01/26", "02/28/26"}));
    ASSERT_TRUE(withOptions.ok) << withOptions.problem.toStdString();
    EXPECT_TRUE(withOptions.request.list);
    EXPECT_EQ(withOptions.request.dataDir, QStringLiteral("/h"));
    EXPECT_EQ(withOptions.request.from, QDate(2026, 2, 1));
    // --help alone sets help, even without the four positional arguments.
    EXPECT_TRUE(parseTransArguments(args({"--help"})).request.help);
}

TEST(TransArguments, BadArgumentsSayWhatIsWrong)
{
    struct Row {
        const char* name;
        QStringList given;
        const char* says;
    };
    // Each problem quotes the bad argument or names the option. "1/1/81" fails because dates need
    // two digits each. The backwards range reads 12/31/79 as 2079, which lies after 1981.
    const Row rows[] = {
        {"nothing", {}, "Expected 4 arguments"},
        {"three", args({"460331", "DM", "01/01/81"}), "got 3"},
        {"five", args({"460331", "DM", "01/01/81", "12/31/79", "x"}), "got 5"},
        {"short period", args({"46033", "DM", "01/01/81", "12/31/79"}), "\"46033\""},
        {"letters in period", args({"46AB31", "DM", "01/01/81", "12/31/79"}), "\"46AB31\""},
        {"month 13", args({"461331", "DM", "01/01/81", "12/31/79"}), "\"461331\""},
        {"day 00", args({"460300", "DM", "01/01/81", "12/31/79"}), "\"460300\""},
        {"day 32", args({"460332", "DM", "01/01/81", "12/31/79"}), "\"460332\""},
        {"lower-case ID", args({"460331", "dm", "01/01/81", "12/31/79"}), "\"dm\""},
        {"one-character ID", args({"460331", "D", "01/01/81", "12/31/79"}), "\"D\""},
        {"ID with a shell character", args({"460331", "D;", "01/01/81", "12/31/79"}), "\"D;\""},
        {"first date not a date", args({"460331", "DM", "02/30/26", "12/31/79"}), "\"02/30/26\""},
        {"first date in another form", args({"460331", "DM", "1/1/81", "12/31/79"}), "\"1/1/81\""},
        {"last date not a date", args({"460331", "DM", "01/01/81", "13/01/79"}), "\"13/01/79\""},
        {"range backwards", args({"460331", "DM", "12/31/79", "01/01/81"}), "lies before"},
        {"unknown option", args({"460331", "DM", "01/01/81", "12/31/79", "--all"}), "--all"},
        {"data without folder", args({"460331", "DM", "01/01/81", "12/31/79", "--data"}), "--data"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ParsedRequest p = parseTransArguments(r.given);
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.problem.contains(QLatin1String(r.says))) << p.problem.toStdString();
    }
}

TEST(TransArguments, ImportMarks)
{
    int n = 0;
    // An import sequence is "R", the workstation, and five digits: DM with 12 gives "RDM00012".
    // importWorkstation reverses this and returns the number through n.
    EXPECT_EQ(hostimport::importSequence(QStringLiteral("DM"), 12), QStringLiteral("RDM00012"));
    EXPECT_EQ(hostimport::importWorkstation(QStringLiteral("RDM00012"), &n), QStringLiteral("DM"));
    EXPECT_EQ(n, 12);
    // Blanks, lower case, a shell character, a wrong first letter, a trailing blank and the empty
    // string all yield no workstation.
    for (const char* other : {"      12", "10000000", "RDM0001 ", "Rdm00012", "RD;00012", "XDM00012", ""})
        EXPECT_TRUE(hostimport::importWorkstation(QLatin1String(other)).isEmpty()) << other;
}

TEST_F(TransHostFixture, ListsTheWorkstationsRecordsInRangeWithDescriptions)
{
    // Period "460431" ends 30 April 2026, so all five of DM's records qualify.
    const TransListing all = readTransListing(host, request({"460431", "DM", "01/01/81", "12/31/79"}));
    ASSERT_TRUE(all.ok) << all.problem.toStdString();
    QStringList sequences;
    for (const TransRow& r : all.rows)
        sequences << r.sequence;
    // Current before history, each by date; AB's and the look-alike "DM000001" are not DM's.
    EXPECT_EQ(sequences, QStringList({QStringLiteral("RDM00004"), QStringLiteral("RDM00003"),
                                      QStringLiteral("RDM00005"), QStringLiteral("RDM00002"),
                                      QStringLiteral("RDM00001")}));
    // Row 1 is RDM00003, whose lines come back ordered by suffix, '0' before '1'.
    EXPECT_EQ(all.rows[1].description, QStringList({QStringLiteral("Draft motion."), QStringLiteral("second line")}));
    EXPECT_EQ(all.rows[1].typeText, QStringLiteral("Fee"));
    EXPECT_EQ(all.rows[0].typeText, QStringLiteral("Direct Cost"));
    EXPECT_EQ(all.rows[4].typeText, QStringLiteral("Trust Debit"));
    EXPECT_TRUE(all.rows[4].history);
    // The sums are in hundredths. 425 shows as 4.25 and 52500 as 525.00 in the window test.
    EXPECT_EQ(all.hours, 150 + 100 + 50 + 100 + 25);
    EXPECT_EQ(all.amount, 37500 + 2500 + 12500 - 5000 + 5000);

    struct Row {
        const char* name;
        TransRequest req;
        int rows;
    };
    // March leaves out RDM00005, entered 1 April, leaving 4. Only RDM00004 (27 Feb) falls in
    // February. Only RDM00002 (1999-12-31) falls from 1981 to 1999. AB has only RAB00001. An
    // unknown workstation still succeeds, with no rows.
    const Row rows[] = {
        {"the March period leaves out what was entered in April",
         request({"460331", "DM", "01/01/81", "12/31/79"}), 4},
        {"dates of February only", request({"460431", "DM", "02/01/26", "02/28/26"}), 1},
        {"dates of the last century", request({"460431", "DM", "01/01/81", "12/31/99"}), 1},
        {"the other workstation", request({"460431", "AB", "01/01/81", "12/31/79"}), 1},
        {"a workstation the host never heard of", request({"460431", "ZZ", "01/01/81", "12/31/79"}), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TransListing l = readTransListing(host, r.req);
        ASSERT_TRUE(l.ok) << l.problem.toStdString();
        EXPECT_EQ(static_cast<int>(l.rows.size()), r.rows);
    }
}

TEST_F(TransHostFixture, UnreadableHostFilesAreReported)
{
    const TransRequest req = request({"460431", "DM", "01/01/81", "12/31/79"});
    // Without TrDesc.lf the listing still succeeds. The 2048 bytes of 'z' written next are not a
    // record file, so the problem then names it.
    ASSERT_EQ(deleteRecordFile(host + QStringLiteral("/TrDesc.lf")), 0);
    EXPECT_TRUE(readTransListing(host, req).ok) << "descriptions are optional";
    {
        QFile f(host + QStringLiteral("/TrDesc.lf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    TransListing l = readTransListing(host, req);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.problem.contains(QStringLiteral("TrDesc.lf"))) << l.problem.toStdString();
    // YCase.LF replaces Fee.lf. Its records are not Fee's 80 bytes long, and the problem says so.
    ASSERT_EQ(copyRecordFile(demoFile("YCase.LF"), host + QStringLiteral("/Fee.lf"), true), 0);
    l = readTransListing(host, req);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.problem.contains(QStringLiteral("not the 80"))) << l.problem.toStdString();
}

TEST_F(TransHostFixture, WindowShowsTheRowsTheTotalsAndTheDescription)
{
    const TransRequest req = request({"460431", "DM", "01/01/81", "12/31/79"});
    const TransListing listing = readTransListing(host, req);
    ASSERT_TRUE(listing.ok);
    // Columns used here: 1 is the sequence, 7 the hours, 8 the amount and 10 the first description
    // line. Row 4 is history RDM00001, whose -5000 shows as "-50.00".
    TransWindow w(listing, req);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel Host Transactions - Workstation DM"));
    ASSERT_EQ(w.Grid->rowCount(), 5);
    EXPECT_EQ(w.Grid->item(1, 1)->text(), QStringLiteral("RDM00003"));
    EXPECT_EQ(w.Grid->item(1, 7)->text(), QStringLiteral("1.50"));
    EXPECT_EQ(w.Grid->item(1, 8)->text(), QStringLiteral("375.00"));
    EXPECT_EQ(w.Grid->item(4, 8)->text(), QStringLiteral("-50.00"));
    EXPECT_EQ(w.Grid->item(1, 10)->text(), QStringLiteral("Draft motion."));
    EXPECT_EQ(w.TotalsLabel->text(), QStringLiteral("5 transactions   Hours 4.25   Amount 525.00"));
    // Selecting a row shows its whole description, one line per suffix.
    w.Grid->selectRow(1);
    EXPECT_EQ(w.DescriptionView->toPlainText(), QStringLiteral("Draft motion.\nsecond line"));

    const TransListing none = readTransListing(host, request({"460431", "ZZ", "01/01/81", "12/31/79"}));
    // With no rows, the totals label gives a sentence naming the workstation instead of zero
    // totals.
    TransWindow empty(none, request({"460431", "ZZ", "01/01/81", "12/31/79"}));
    EXPECT_EQ(empty.Grid->rowCount(), 0);
    EXPECT_EQ(empty.TotalsLabel->text(), QStringLiteral("The host holds no transactions of workstation ZZ in this range."));
}

// The program as the entry program starts it: from the host folder (here a link to the
// built program), with no folder option; and with bad arguments or no host files.
TEST_F(TransHostFixture, TheProgram)
{
    // Returns -1 after a 60-second timeout or a crash; out and err are only set when the program
    // finishes.
    const auto run = [](const QString& program, const QStringList& a, QString* out, QString* err) {
        QProcess p;
        p.start(program, a);
        if (!p.waitForFinished(60000))
            return -1;
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString built = qvw::test::binDir() + QStringLiteral("/trans");
    const QString linked = host + QStringLiteral("/trans");
    // The link places the program in the host folder. No --data is given and the working directory
    // is the test's own, so RDM00003 can only be listed from the folder the program was started
    // from.
    ASSERT_TRUE(QFile::link(built, linked));
    QString out, err;
    ASSERT_EQ(run(linked, args({"460431", "DM", "01/01/81", "12/31/79", "--list"}), &out, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("RDM00003"))) << out.toStdString();
    // Description lines are printed indented under their row.
    EXPECT_TRUE(out.contains(QStringLiteral("        Draft motion."))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("5 transactions, hours 4.25, amount 525.00"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("RAB00001")));

    // A lower-case workstation is a usage error: status 2, the bad value quoted and the usage text
    // shown.
    EXPECT_EQ(run(linked, args({"460431", "dm", "01/01/81", "12/31/79", "--list"}), &out, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("\"dm\""))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("usage: trans"))) << err.toStdString();

    const QString elsewhere = env->mkdir(QStringLiteral("empty"));
    // The built program pointed at an empty folder with --data fails with status 1, naming the
    // missing Fee.lf.
    EXPECT_EQ(run(built, args({"460431", "DM", "01/01/81", "12/31/79", "--list", "--data"}) << elsewhere, &out, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("no Fee.lf"))) << err.toStdString();

    EXPECT_EQ(run(built, args({"--help"}), &out, &err), 0);
    // The help exits 0 and shows an example import sequence.
    EXPECT_TRUE(out.contains(QStringLiteral("RDM00012"))) << "the help explains the workstation rule";
}
