// The demo master validation directory: it opens through the record manager, answers the
// lookups the program makes on the keys it makes them on, holds a record for every
// distinction the entry rules draw, repeats exactly, and never overwrites or half-writes.
#include "DemoData.h"
#include "QvwhostTestSupport.h"

#include "data/ValidationLayouts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <set>

using namespace qvw;
using namespace qvw::qvwhost;
using namespace qvw::qvwhost::test;
namespace L = qvw::layout;

namespace {

// text keeps the field's padding; trimmed drops it.
QString text(const QByteArray& r, const L::Field& f) { return L::fieldText(r, f); }
QString trimmed(const QByteArray& r, const L::Field& f) { return L::fieldTrimmed(r, f); }
// Takes the first character of a field's text, which is how the one-byte status, type and kind
// fields are compared below.
QChar at(const QByteArray& r, const L::Field& f) { return L::fieldText(r, f).at(0); }
// Tests membership by the Latin-1 byte of c, so the string lists the allowed characters; for
// example, oneOf('3', "1234567") is true.
bool oneOf(QChar c, const char* set) { return QByteArray(set).contains(c.toLatin1()); }

// Pads to n bytes with spaces. With right set the padding goes on the left (right-justified);
// otherwise it goes on the right. padded("12", 7, true) gives five blanks and then 12, the
// right-justified case suffix that case key 2 expects.
QByteArray padded(const char* s, int n, bool right = false)
{
    QByteArray b(s);
    return right ? b.rightJustified(n, ' ') : b.leftJustified(n, ' ');
}

// The age bucket the receivables grid uses: days since the bill, at least 1, in 30-day
// steps, at most 5.
int ageBucket(const QDate& billDate)
{
    // For example, a bill 30 days old gives (30 + 29) / 30 = 1 and one 31 days old gives 60 / 30 =
    // 2. A bill dated after the base date has a negative daysTo and is raised to 1. Anything from
    // 121 days on is capped at 5.
    const qint64 days = std::max<qint64>(1, billDate.daysTo(demoToday()));
    return static_cast<int>(std::min<qint64>(5, (days + 29) / 30));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lookups: each row opens a file, looks a key up the way the program does and checks
// what it found.
TEST(DemoData, AnswersTheProgramsLookups)
{
    // Each row gives the file, the key number, the search mode, the exact key bytes and a check
    // run on the record the lookup returns.
    struct Row {
        const char* name;
        const char* file;
        int key;
        recman::Search search;
        QByteArray keyBuffer;
        std::function<bool(const QByteArray&)> check;
    };
    // Key buffers are written out at the key's full width. "JDS " fills a four-byte employee code.
    // "GFL3  " is table type G, transaction type F and code L3 padded to four. The task row
    // searches GreaterOrEqual from "T     ", so the lowest task code is what it lands on.
    const Row rows[] = {
        {"client by code on key 1", "YClient.LF", 1, recman::Search::Equal, L::clientKey(QStringLiteral("JONES")),
         [](const QByteArray& r) { return trimmed(r, L::YClient::LastName) == QLatin1String("Jones"); }},
        {"case by client and case on key 1", "YCase.LF", 1, recman::Search::Equal,
         L::caseKey(QStringLiteral("ACME"), QStringLiteral("2")),
         [](const QByteArray& r) { return trimmed(r, L::YCase::AltID) == QLatin1String("ACME-CORP-GEN"); }},
        {"case by suffix on key 2", "YCase.LF", 2, recman::Search::Equal, padded("12", 7, true),
         [](const QByteArray& r) { return trimmed(r, L::YCase::ClientCode) == QLatin1String("JONES"); }},
        {"employee by code on key 1", "YEmpl.LF", 1, recman::Search::Equal, padded("JDS", 4),
         [](const QByteArray& r) { return trimmed(r, L::YEmpl::LastName) == QLatin1String("Sterling"); }},
        {"grouping code on key 3", "YTable.LF", 3, recman::Search::Equal, QByteArray("GFL3  "),
         [](const QByteArray& r) { return trimmed(r, L::YTable::Description) == QLatin1String("Discovery"); }},
        {"first task code on key 3 (T and five blanks)", "YTable.LF", 3, recman::Search::GreaterOrEqual,
         QByteArray("T     "), [](const QByteArray& r) { return at(r, L::YTable::TypeCode) == QLatin1Char('T'); }},
        {"employee rate on key 1", "YEmrt.LF", 1, recman::Search::Equal, QByteArray("JDS 02"),
         [](const QByteArray& r) { return L::fieldPackedInteger(r, L::YEmrt::Rate) > 0; }},
        {"employee group rate on key 1", "YGrate.LF", 1, recman::Search::Equal, QByteArray("EJDS GL3  "),
         [](const QByteArray& r) {
             return at(r, L::YGrate::RateKind) == QLatin1Char('H') && L::fieldPackedInteger(r, L::YGrate::Rate) == 47500;
         }},
        {"department rate-code rate on key 1", "YGrate.LF", 1, recman::Search::Equal, QByteArray("DCO  R02  "),
         [](const QByteArray& r) { return L::fieldPackedInteger(r, L::YGrate::Rate) == 31000; }},
        {"direct cost markup on key 1", "YGrate.LF", 1, recman::Search::Equal, QByteArray("RTR       "),
         [](const QByteArray& r) { return L::fieldPackedInteger(r, L::YGrate::Rate) == 110; }},
        {"fee key with GreaterOrEqual", "HFee.lf", 1, recman::Search::GreaterOrEqual,
         L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F')),
         [](const QByteArray& r) {
             return trimmed(r, L::Fee::ClientCode) == QLatin1String("JONES") && text(r, L::Fee::CaseSuffix) == QLatin1String("      1") &&
                    at(r, L::Fee::TrType) == QLatin1Char('F');
         }},
        {"phase key", "BPhases.lf", 1, recman::Search::Equal, QByteArray("JONES        1L3"),
         [](const QByteArray& r) {
             return trimmed(r, L::BPhases::HoursBudget) == QLatin1String("0") &&
                    trimmed(r, L::BPhases::DollarBudget) == QLatin1String("25000");
         }},
        {"calendar by employee on key 2", "Cal.lf", 2, recman::Search::GreaterOrEqual, QByteArray("JDS "),
         [](const QByteArray& r) { return trimmed(r, L::Cal::Atty) == QLatin1String("JDS"); }},
        {"bill by client and case on index 1", "bill.lf", 1, recman::Search::GreaterOrEqual,
         L::caseKey(QStringLiteral("JONES"), QStringLiteral("1")),
         [](const QByteArray& r) { return trimmed(r, L::Bill::ClientCode) == QLatin1String("JONES"); }},
        {"case description lines on key 1", "cdesc.lf", 1, recman::Search::GreaterOrEqual,
         L::caseKey(QStringLiteral("JONES"), QStringLiteral("1")),
         [](const QByteArray& r) { return text(r, L::Cdesc::DescNum) == QLatin1String("01"); }},
        {"case notes on key 1", "note.lf", 1, recman::Search::GreaterOrEqual,
         L::caseKey(QStringLiteral("JONES"), QStringLiteral("1")),
         [](const QByteArray& r) { return text(r, L::Note::LineNumber) == QLatin1String("001"); }},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE labels each failure with the row's name. An ASSERT that fails inside the
        // loop ends the whole test at that row.
        SCOPED_TRACE(row.name);
        auto file = openRecordFile(demoFile(row.file));
        ASSERT_TRUE(file);
        recman::Bytes r;
        // The key goes in as a string_view with an explicit size, so trailing blanks count as key
        // bytes instead of being cut off.
        ASSERT_EQ(file->getByKey(row.key, row.search, std::string_view(row.keyBuffer.constData(), row.keyBuffer.size()), r),
                  recman::Ok);
        // The recman bytes are copied into a QByteArray so the layout field helpers can read them.
        EXPECT_TRUE(row.check(QByteArray(r.data(), static_cast<qsizetype>(r.size()))));
    }
}

// A fee key read with GreaterOrEqual and stepped while the key matches lists the case's
// fees and nothing of another case or type: what the budget windows sum.
TEST(DemoData, FeeKeyRangeHoldsOnlyThatCasesFees)
{
    auto file = openRecordFile(demoFile("HFee.lf"));
    ASSERT_TRUE(file);
    const QByteArray key = L::feeKey(QStringLiteral("JONES"), QStringLiteral("1"), QLatin1Char('F'));
    recman::Bytes r;
    int count = 0;
    // The loop compares the 15 bytes at offset 4 of each record with the built key. It stops at
    // the first record whose bytes differ, or when getByKey or getNext returns anything but Ok, so
    // only the matching run of records is counted.
    for (int st = file->getByKey(1, recman::Search::GreaterOrEqual, std::string_view(key.constData(), key.size()), r);
         st == recman::Ok && QByteArray(r.data() + 4, 15) == key; st = file->getNext(r))
        ++count;
    // The demo set is expected to hold at least six type-F history fees for JONES case 1.
    EXPECT_GE(count, 6);

    // A case that has no fees at all is answered past its key (or at the end).
    const QByteArray none = L::feeKey(QStringLiteral("NOSUCH"), QStringLiteral("1"), QLatin1Char('F'));
    const int st = file->getByKey(1, recman::Search::GreaterOrEqual, std::string_view(none.constData(), none.size()), r);
    // A GreaterOrEqual search on a key no record has lands either on the next higher key or at the
    // end of the file. Both outcomes are accepted, as long as the record found does not carry that
    // key.
    EXPECT_TRUE(st == recman::EndOfFile || (st == recman::Ok && QByteArray(r.data() + 4, 15) != none));
}

// The record lengths and key counts the program checks before it trusts a file.
TEST(DemoData, FilesHaveTheirLayoutsAndEnoughKeys)
{
    // Record length must match exactly; the key count is a minimum.
    struct Row {
        const char* file;
        int recordLength;
        int minKeys;
    };
    // Because key counts are minimums, a file with more keys than listed still passes. Every file
    // must also hold at least one record.
    const Row rows[] = {
        {"YClient.LF", 393, 4}, {"YCase.LF", 439, 7}, {"YEmpl.LF", 74, 4},  {"YTable.LF", 144, 4},
        {"YEmrt.LF", 24, 2},    {"YGrate.LF", 24, 2}, {"cdesc.lf", 70, 2},  {"bill.lf", 86, 4},
        {"hbill.lf", 86, 4},    {"note.lf", 97, 2},   {"BPhases.lf", 33, 2}, {"Fee.lf", 80, 2},
        {"HFee.lf", 80, 2},     {"Cal.lf", 779, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto file = openRecordFile(demoFile(row.file));
        ASSERT_TRUE(file);
        recman::FileStat stat;
        ASSERT_EQ(file->stat(stat), recman::Ok);
        EXPECT_EQ(stat.recordLength, row.recordLength);
        EXPECT_GE(stat.keys, row.minKeys);
        EXPECT_GT(stat.records, 0);
    }
    // A case file of exactly six keys is read as the older 411-byte format.
    auto cases = openRecordFile(demoFile("YCase.LF"));
    recman::FileStat stat;
    ASSERT_EQ(cases->stat(stat), recman::Ok);
    EXPECT_NE(stat.keys, 6);
}

// ---------------------------------------------------------------------------------------
// Coverage: one row per distinction the entry rules and views make; each needs at least
// one record that has it.
TEST(DemoData, HoldsARecordForEveryDistinction)
{
    using Pred = std::function<bool(const QByteArray&)>;
    struct Row {
        const char* name;
        const char* file;
        Pred has;
    };
    namespace C = L::YClient;
    namespace K = L::YCase;
    namespace T = L::YTable;
    namespace G = L::YGrate;
    // Returns a predicate on the second status byte of a case. Each call captures its own
    // character, so several rows share one form.
    auto status2 = [](char c) { return [c](const QByteArray& r) { return at(r, K::Status2) == QLatin1Char(c); }; };
    // A grouping code is a table record of type G whose transaction-type byte matches the letter
    // asked for.
    auto group = [](char trType) {
        return [trType](const QByteArray& r) {
            return at(r, T::TypeCode) == QLatin1Char('G') && at(r, T::TransactionType) == QLatin1Char(trType);
        };
    };
    // Matches any table record whose type byte is the given letter, such as T, K or E.
    auto table = [](char type) { return [type](const QByteArray& r) { return at(r, T::TypeCode) == QLatin1Char(type); }; };
    // rateKey("EG") accepts a key such as "EJDS GL3  ": E at index 0 and G at index 5.
    // rateKey("R-") checks only the first letter, as in "RTR       ".
    auto rateKey = [](const char* form) {
        // form: first letter, then 'G' or 'R' at offset 5, or '-' for the cost forms
        return [form](const QByteArray& r) {
            const QString key = text(r, G::RateKey);
            if (key.at(0) != QLatin1Char(form[0]))
                return false;
            return form[1] == '-' || key.at(5) == QLatin1Char(form[1]);
        };
    };
    // Passes when the rate kind byte is one of the listed characters.
    auto kind = [](const char* kinds) { return [kinds](const QByteArray& r) { return oneOf(at(r, G::RateKind), kinds); }; };
    // Only bill records of type B with a valid transaction date count, aged against the demo base
    // date through ageBucket.
    auto bucket = [](int b) {
        return [b](const QByteArray& r) {
            const QDate d = L::fieldDate(r, L::Bill::TransactionDate);
            return at(r, L::Bill::Type) == QLatin1Char('B') && d.isValid() && ageBucket(d) == b;
        };
    };
    // Matches bill-file records by their type byte alone, such as P for payments or A for
    // adjustments.
    auto billType = [](char t) { return [t](const QByteArray& r) { return at(r, L::Bill::Type) == QLatin1Char(t); }; };

    // A row passes when at least one record of its file matches; no record has to be the only one
    // with its distinction. Positions in the row names are 1-based, so "N at 69" reads index 68.
    // The requirement digit of a case is read from the FinanceCharge byte. For a base date D, a
    // bill dated D minus 45 days falls in bucket (45 + 29) / 30 = 2.
    const Row rows[] = {
        {"active employee", "YEmpl.LF", [](const QByteArray& r) { return text(r, L::YEmpl::Unassigned).startsWith(QLatin1Char('Y')); }},
        {"inactive employee (N at 69)", "YEmpl.LF", [](const QByteArray& r) { return r.at(68) == 'N'; }},
        {"client with status byte 8", "YClient.LF", [](const QByteArray& r) { return at(r, C::Active) == QLatin1Char('8'); }},
        {"active client without requirement", "YClient.LF", [](const QByteArray& r) { return at(r, C::Active) == QLatin1Char('0'); }},
        {"client requiring codes (1-7)", "YClient.LF", [](const QByteArray& r) { return oneOf(at(r, C::Active), "1234567"); }},
        {"client requiring all three codes (7)", "YClient.LF", [](const QByteArray& r) { return at(r, C::Active) == QLatin1Char('7'); }},
        {"inactive client with codes (9-F)", "YClient.LF", [](const QByteArray& r) { return oneOf(at(r, C::Active), "9ABCDEF"); }},
        {"case requiring codes (1-7 at 113)", "YCase.LF", [](const QByteArray& r) { return oneOf(at(r, K::FinanceCharge), "1234567"); }},
        {"case with finance charge Y", "YCase.LF", [](const QByteArray& r) { return at(r, K::FinanceCharge) == QLatin1Char('Y'); }},
        {"case closed (X) with its closing date", "YCase.LF",
         [](const QByteArray& r) { return at(r, K::Status1) == QLatin1Char('X') && L::fieldDate(r, K::DateClosed).isValid(); }},
        {"case closed to fee and cost entry (P)", "YCase.LF", [](const QByteArray& r) { return at(r, K::Status1) == QLatin1Char('P'); }},
        {"open case", "YCase.LF", [](const QByteArray& r) { return at(r, K::Status1) == QLatin1Char(' '); }},
        {"receptor case (R)", "YCase.LF", status2('R')},
        {"dummy case (D)", "YCase.LF", status2('D')},
        {"no-bill case (N)", "YCase.LF", status2('N')},
        {"frozen case (F)", "YCase.LF", status2('F')},
        {"case with alternate identifier", "YCase.LF", [](const QByteArray& r) { return !trimmed(r, K::AltID).isEmpty(); }},
        {"case without alternate identifier", "YCase.LF", [](const QByteArray& r) { return trimmed(r, K::AltID).isEmpty(); }},
        {"case with billing rate code", "YCase.LF", [](const QByteArray& r) { return !trimmed(r, K::BillRateCode).isEmpty(); }},
        {"case without billing rate code", "YCase.LF", [](const QByteArray& r) { return trimmed(r, K::BillRateCode).isEmpty(); }},
        {"case description with a narrative code", "YCase.LF", [](const QByteArray& r) { return text(r, K::DescLine1).contains(QLatin1Char('+')); }},
        {"case with a fee budget", "YCase.LF", [](const QByteArray& r) { return L::fieldPackedInteger(r, K::FeeBudget) > 0; }},
        {"fee budget with cents", "YCase.LF", [](const QByteArray& r) { return L::fieldPackedInteger(r, K::FeeBudget) % 100 != 0; }},
        {"department meeting ethical-wall character W", "YCase.LF", [](const QByteArray& r) { return text(r, K::DeptCode).contains(QLatin1Char('W')); }},
        {"grouping code for fees (F)", "YTable.LF", group('F')},
        {"grouping code for direct costs (D)", "YTable.LF", group('D')},
        {"grouping code for indirect costs (I)", "YTable.LF", group('I')},
        {"grouping code for trust (T)", "YTable.LF", group('T')},
        {"grouping code for every type (X)", "YTable.LF", group('X')},
        {"narrative code of three characters", "YTable.LF",
         [](const QByteArray& r) { return at(r, T::TypeCode) == QLatin1Char('N') && trimmed(r, T::Code).size() == 3; }},
        {"task code", "YTable.LF", table('T')},
        {"activity code", "YTable.LF", table('K')},
        {"expense code", "YTable.LF", table('E')},
        {"employee rate", "YEmrt.LF", [](const QByteArray& r) { return L::fieldPackedInteger(r, L::YEmrt::Rate) > 0; }},
        {"group rate E + employee + G + group", "YGrate.LF", rateKey("EG")},
        {"group rate D + department + G + group", "YGrate.LF", rateKey("DG")},
        {"group rate M + class + G + group", "YGrate.LF", rateKey("MG")},
        {"group rate D + department + R + rate code", "YGrate.LF", rateKey("DR")},
        {"group rate M + class + R + rate code", "YGrate.LF", rateKey("MR")},
        {"direct cost rate R + group", "YGrate.LF", rateKey("R-")},
        {"indirect cost rate I + group", "YGrate.LF", rateKey("I-")},
        {"hourly rate kind H", "YGrate.LF", kind("H")},
        {"hourly rate kind M", "YGrate.LF", kind("M")},
        {"fixed rate kind", "YGrate.LF", [](const QByteArray& r) { return !oneOf(at(r, G::RateKind), "HM"); }},
        {"bill under 30 days", "bill.lf", bucket(1)},
        {"bill 31-60 days", "bill.lf", bucket(2)},
        {"bill 61-90 days", "bill.lf", bucket(3)},
        {"bill 91-120 days", "bill.lf", bucket(4)},
        {"bill over 120 days", "bill.lf", bucket(5)},
        {"bill dated after the base date", "bill.lf",
         [](const QByteArray& r) { return at(r, L::Bill::Type) == QLatin1Char('B') && L::fieldDate(r, L::Bill::TransactionDate) > demoToday(); }},
        {"payment record", "bill.lf", billType('P')},
        {"adjustment record", "bill.lf", billType('A')},
        {"retainer record", "bill.lf", [](const QByteArray& r) {
             // A retainer row needs type R and a retainer amount other than zero.
             return at(r, L::Bill::Type) == QLatin1Char('R') && L::fieldPackedInteger(r, L::Bill::Retainer) != 0; }},
        {"history bill", "hbill.lf", billType('B')},
        {"phase budgeted in hours", "BPhases.lf", [](const QByteArray& r) { return trimmed(r, L::BPhases::HoursBudget) != QLatin1String("0"); }},
        {"phase budgeted in dollars", "BPhases.lf", [](const QByteArray& r) { return trimmed(r, L::BPhases::HoursBudget) == QLatin1String("0"); }},
        {"history fee with a grouping code", "HFee.lf", [](const QByteArray& r) { return !trimmed(r, L::Fee::GroupCode).isEmpty(); }},
        {"history cost", "HFee.lf", [](const QByteArray& r) { return at(r, L::Fee::TrType) == QLatin1Char('C'); }},
        {"current fee", "Fee.lf", [](const QByteArray& r) { return at(r, L::Fee::TrType) == QLatin1Char('F'); }},
        {"delinquent-account note", "note.lf", [](const QByteArray& r) { return at(r, L::Note::NoteType) == QLatin1Char('D'); }},
        {"calendar item on or after the base date", "Cal.lf", [](const QByteArray& r) { return L::fieldDate(r, L::Cal::Date) >= demoToday(); }},
    };
    // Each row reads its file in full again, and a failure reports the row's name.
    for (const Row& row : rows) {
        const std::vector<QByteArray> records = allRecords(demoFile(row.file));
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), row.has)) << row.name;
    }
}

// The electronic-billing requirement falls to the case when the client's byte is "0" or
// "8": such a client must have a case that carries a requirement digit.
TEST(DemoData, CaseDecidesTheRequirementOfSomeClients)
{
    // Collects the trimmed codes of clients whose status byte is 0 or 8, the clients whose
    // requirement is left to the case.
    std::set<QString> deferring;
    for (const QByteArray& c : allRecords(demoFile("YClient.LF")))
        if (oneOf(at(c, L::YClient::Active), "08"))
            deferring.insert(trimmed(c, L::YClient::Code));
    bool found = false;
    // The requirement digit of a case sits in the same FinanceCharge byte the coverage table
    // reads. The || stops further checks once one such case has been found.
    for (const QByteArray& k : allRecords(demoFile("YCase.LF")))
        found = found || (deferring.count(trimmed(k, L::YCase::ClientCode)) && oneOf(at(k, L::YCase::FinanceCharge), "1234567"));
    EXPECT_TRUE(found);
}

// Phases meet usage: history fees carry the phase codes of their own case, in hours and
// in dollars, and every phase code is a fee grouping code ("GF" key of the all-phases
// window).
TEST(DemoData, PhasesHaveUsageAndDescriptions)
{
    // Phase keys are kept as raw bytes, padding included, so they can be matched against the fee
    // fields joined unchanged below. Phase codes are trimmed because they go into the table key.
    std::set<QByteArray> phaseKeys;
    std::set<QString> phaseCodes;
    for (const QByteArray& p : allRecords(demoFile("BPhases.lf"))) {
        phaseKeys.insert(L::fieldBytes(p, L::BPhases::PhaseKey));
        phaseCodes.insert(trimmed(p, L::BPhases::PhaseCode));
    }
    int used = 0;
    // A history fee counts as use when its raw client code, case suffix and group code, joined,
    // equal a phase key byte for byte. A fee of another case, or one padded differently, does not
    // count.
    for (const QByteArray& f : allRecords(demoFile("HFee.lf")))
        used += phaseKeys.count(L::fieldBytes(f, L::Fee::ClientCode) + L::fieldBytes(f, L::Fee::CaseSuffix) +
                                L::fieldBytes(f, L::Fee::GroupCode));
    // More than ten matching history fees are expected across the whole demo set.
    EXPECT_GT(used, 10);

    auto table = openRecordFile(demoFile("YTable.LF"));
    ASSERT_TRUE(table);
    for (const QString& code : phaseCodes) {
        // Code L3, for example, becomes "GFL3  ": G, F for fees, and the code padded to four.
        const QByteArray key = "GF" + code.toLatin1().leftJustified(4, ' ');
        recman::Bytes r;
        EXPECT_EQ(table->getEqual(3, std::string_view(key.constData(), key.size()), r), recman::Ok) << code.toStdString();
    }
}

// A grouping code that exists only for direct costs is not one for fees; one code may
// exist for two transaction types.
TEST(DemoData, GroupingCodesByTransactionType)
{
    auto table = openRecordFile(demoFile("YTable.LF"));
    ASSERT_TRUE(table);
    recman::Bytes r;
    // CF is stored as a grouping code for direct costs only, so GD finds it and GF does not. TR is
    // stored under both GF and GD.
    EXPECT_EQ(table->getEqual(3, "GDCF  ", r), recman::Ok);
    EXPECT_EQ(table->getEqual(3, "GFCF  ", r), recman::KeyNotFound);
    EXPECT_EQ(table->getEqual(3, "GFTR  ", r), recman::Ok);
    EXPECT_EQ(table->getEqual(3, "GDTR  ", r), recman::Ok);
}

// ---------------------------------------------------------------------------------------
// Writing.

class DemoWriting : public qvw::test::QvwTest {};

// The same size and base date give the same records, byte for byte, in every file; a
// later base date moves the dates with it.
TEST_F(DemoWriting, RunsRepeatExactly)
{
    // Apart from the base date, the options are the defaults. Every file in L::masterFiles written
    // to folder a must equal the shared demo file, record by record.
    DemoOptions options;
    options.today = demoToday();
    ASSERT_TRUE(writeDemo(env->mkdir(QStringLiteral("a")), options).ok);
    for (const L::MasterFile& m : L::masterFiles) {
        const QString name = QString::fromLatin1(m.fileName);
        EXPECT_EQ(allRecords(env->file(QStringLiteral("a/") + name)), allRecords(demoFile(m.fileName)))
            << m.fileName;
    }

    // A base date 10 days later must move the first case's opening date by exactly 10 days against
    // the shared demo set.
    options.today = demoToday().addDays(10);
    ASSERT_TRUE(writeDemo(env->mkdir(QStringLiteral("b")), options).ok);
    const QByteArray first = allRecords(env->file(QStringLiteral("b/YCase.LF"))).front();
    const QByteArray base = allRecords(demoFile("YCase.LF")).front();
    EXPECT_EQ(L::fieldDate(base, L::YCase::DateOpened).daysTo(L::fieldDate(first, L::YCase::DateOpened)), 10);
}

// Without replace, an existing file of the set stops the run before anything is written;
// with it, the set is rewritten and an old copy under other letter case goes away.
TEST_F(DemoWriting, ReplacesOnlyWhenAsked)
{
    const QString dir = env->mkdir(QStringLiteral("master"));
    // A lower-case ycase.lf plays the host's existing file. The run must see it as the case file
    // even though the letter case differs.
    QFile old(dir + QStringLiteral("/ycase.lf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the host's own file");
    old.close();

    DemoOptions options;
    DemoResult result = writeDemo(dir, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QLatin1String("ycase.lf"))) << result.message.toStdString();
    // Hidden files are listed too, so no dot-named temporary file escapes the check; the folder
    // must hold only the old file.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ycase.lf")});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the host's own file"));
    old.close();

    options.replace = true;
    result = writeDemo(dir, options);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // With replace, one file per master entry is both reported and present. YCase.LF in its own
    // letter case takes the place of ycase.lf, so the total stays equal to the size of the set.
    EXPECT_EQ(result.files.size(), L::masterFiles.size());
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), static_cast<qsizetype>(L::masterFiles.size()));
    EXPECT_TRUE(files.contains(QStringLiteral("YCase.LF")));
    EXPECT_FALSE(files.contains(QStringLiteral("ycase.lf")));
}

// A file that cannot be written stops the run with a message, and no part of the set
// is left behind (the files are renamed into place only when all are complete).
TEST_F(DemoWriting, FailureLeavesNothingBehind)
{
    const QString dir = env->mkdir(QStringLiteral("master"));
    // A folder where the temporary case file would go makes its creation fail.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/.YCase.LF.qvwhost-new/inner")));
    // {} passes default options.
    const DemoResult result = writeDemo(dir, {});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QLatin1String("YCase.LF"))) << result.message.toStdString();
    // The blocking folder is a directory, so the Files filter leaves it out. Any file left over,
    // hidden ones included, would fail the check.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DemoWriting, RefusesABaseDateOutsideTheFileDates)
{
    DemoOptions options;
    // The run must refuse 1985-06-01, name it in ISO form in its message, and write nothing.
    options.today = QDate(1985, 6, 1);
    const DemoResult result = writeDemo(env->mkdir(QStringLiteral("m")), options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QLatin1String("1985-06-01")));
    EXPECT_TRUE(QDir(env->file(QStringLiteral("m"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
