// The cells of the client and case views: the one-character codes spelled out and the
// values packed into one cell.
#include "ViewsTestSupport.h"

#include "views/ViewCells.h"

#include <gtest/gtest.h>

using namespace qvw::views;
using qvw::views::test::RecordBuilder;
namespace L = qvw::layout;

namespace {

// The cell functions take a QByteArray. Calling this again after changing b gives a record with
// only those fields altered.
QByteArray bytes(RecordBuilder& b) { return QByteArray::fromStdString(b.record()); }

} // namespace

// The byte at position 385 of a client: active or not, and its electronic billing codes.
TEST(ViewCells, ClientActiveAndBillingLetters)
{
    // Each row holds a code byte and the expected active text and billing letters. '3' and 'B'
    // give the same letters, as do '7' and 'F', but the two in each pair differ in the active
    // text. Lower-case 'b' reads like 'B', and a blank reads as active with no letters.
    struct Row {
        char code;
        const char* active;
        const char* letters;
    };
    const Row rows[] = {
        {'0', "Y", ""},   {'1', "Y", "E"},  {'3', "Y", "A E"}, {'7', "Y", "T A E"}, {' ', "Y", ""},
        {'8', "N", ""},   {'B', "N", "A E"}, {'F', "N", "T A E"}, {'b', "N", "A E"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(clientActiveText(QLatin1Char(r.code)), QLatin1String(r.active)) << r.code;
        EXPECT_EQ(clientBillingLetters(QLatin1Char(r.code)), QLatin1String(r.letters)) << r.code;
    }
}

// For the same code, client text puts each part on its own line and case text separates them with
// spaces. '0' reads "No" for a client but "None" for a case, and a blank is empty for a client but
// "None" for a case.
TEST(ViewCells, SalesTaxTexts)
{
    struct Row {
        char code;
        const char* client;
        const char* caseText;
    };
    const Row rows[] = {
        {'0', "No", "None"}, {' ', "", "None"},       {'1', "IC", "IC"},     {'2', "DC", "DC"},
        {'3', "DC\nIC", "DC IC"}, {'4', "F", "F"},   {'5', "F\nIC", "F IC"}, {'6', "F\nDC", "F DC"},
        {'7', "All", "All"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(clientSalesTaxText(QLatin1Char(r.code)), QLatin1String(r.client)) << r.code;
        EXPECT_EQ(caseSalesTaxText(QLatin1Char(r.code)), QLatin1String(r.caseText)) << r.code;
    }
}

// One byte gives both the charge and the letters. Here 'C' gives "Y" with "T", 'N' and 'Y' give
// themselves with no letters, and a blank gives "N" with "None".
TEST(ViewCells, CaseFinanceChargeAndBillingLetters)
{
    struct Row {
        char code;
        const char* charge;
        const char* letters;
    };
    const Row rows[] = {
        {'0', "N", "None"}, {'3', "N", "A E"}, {'7', "N", "T A E"}, {'8', "Y", "None"},
        {'C', "Y", "T"},    {'N', "N", ""},    {'Y', "Y", ""},      {' ', "N", "None"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(caseFinanceChargeText(QLatin1Char(r.code)), QLatin1String(r.charge)) << r.code;
        EXPECT_EQ(caseBillingLetters(QLatin1Char(r.code)), QLatin1String(r.letters)) << r.code;
    }
}

// A letter or sign stands for a set of F 16, DC 8, IC 4, FC 2, ST 1.
TEST(ViewCells, RetainerTransferCodes)
{
    // Letters A to Z count 1 to 26, and the signs go on from there. For example, 'K' is 11 = DC 8
    // + FC 2 + ST 1, 'Z' is 26 = F 16 + DC 8 + FC 2, '!' is 27, '@' is 28, and '%' is 31, which
    // shows as "All". A blank is "None", and '?' gives nothing.
    struct Row {
        char code;
        const char* text;
    };
    const Row rows[] = {
        {'A', "ST"}, {'K', "DC FC ST"}, {'P', "F"}, {'Z', "F DC FC"}, {'!', "F DC FC ST"},
        {'@', "F DC IC"}, {'#', "F DC IC ST"}, {'$', "F DC IC FC"}, {'%', "All"}, {' ', "None"}, {'?', ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(retainerTransferText(QLatin1Char(r.code)), QLatin1String(r.text)) << r.code;
}

TEST(ViewCells, ClientCellsPackTheirValues)
{
    namespace C = L::YClient;
    RecordBuilder b(C::file);
    b.text(C::Code, "JONES");
    b.text(C::LastName, "Jones ");
    b.text(C::FirstName, "Robert");
    b.text(C::SecondNameLine, "Estate of R. Jones");
    b.text(C::AddLine1, "625 Park Avenue");
    b.text(C::AddLine2, "Suite 4");
    b.text(C::City, "Naperville");
    b.text(C::StateZip, "IL 60533");
    b.text(C::Phone1, "(630) 555-2133");
    b.text(C::Type1Code, "IN");
    b.letter(C::Active, 'B');
    b.packed(C::Threshhold, 250);
    const QByteArray r = bytes(b);
    // The second name line goes under the name. The address joins its two lines with three spaces
    // and puts ", " between the city and the state and ZIP.
    EXPECT_EQ(clientLastCommaFirst(r), QStringLiteral("Jones  Robert\nEstate of R. Jones"));
    EXPECT_EQ(clientAddress(r), QStringLiteral("625 Park Avenue   Suite 4\nNaperville, IL 60533"));
    EXPECT_EQ(clientPhones(r), QStringLiteral("(630) 555-2133\n"));
    EXPECT_EQ(clientTypes(r), QStringLiteral("IN\n"));
    EXPECT_EQ(clientActive(r), QStringLiteral("N"));
    // The first part comes from the last name, upper-cased and cut to six letters, not from the
    // Code field. The billing letters for 'B' follow on the next line.
    EXPECT_EQ(clientFirst6LastEbc(r), QStringLiteral("JONES\nA E"));
    EXPECT_EQ(clientThreshold(r), QStringLiteral("250"));

    // No state: the city stands alone; no codes: the name alone.
    b.text(C::StateZip, "");
    b.letter(C::Active, '0');
    b.text(C::LastName, "Fitzgerald");
    const QByteArray plain = bytes(b);
    EXPECT_EQ(clientAddress(plain), QStringLiteral("625 Park Avenue   Suite 4\nNaperville"));
    EXPECT_EQ(clientFirst6LastEbc(plain), QStringLiteral("FITZGE"));
}

TEST(ViewCells, CaseCellsHoldThreeLines)
{
    // Month-first short dates make the dates cell read mm/dd/yy.
    const qvw::test::ScratchEnv env; // month-first short dates
    namespace K = L::YCase;
    RecordBuilder b(K::file);
    b.text(K::DescLine1, "Jones v. Northside Auto Sales");
    b.text(K::AltID, "JNS-1");
    b.text(K::RespAtty1, "JDS");
    b.text(K::RespAtty2, "BCN");
    b.letter(K::FinanceCharge, 'B');
    b.text(K::AltFmt, "LED");
    b.letter(K::SalesTax, '5');
    b.letter(K::RTCode, 'K');
    b.text(K::DeptCode, "LT");
    b.text(K::CCACode, "JDS");
    b.packed(K::Threshhold, 500);
    b.packed(K::FeeBudget, 2500050);
    b.packed(K::CostBudget, 0);
    b.packed(K::RetainerMin, 1500);
    b.date(K::DateOpened, QDate(2024, 2, 11));
    b.date(K::DateLastUpdate, QDate(2026, 2, 27));
    const QByteArray r = bytes(b);
    // The third line is each attorney followed by two spaces, padded to 29 characters.
    EXPECT_EQ(caseAltIdDescLine1(r), QStringLiteral("Jones v. Northside Auto Sales\nJNS-1\n") +
                                         QStringLiteral("JDS  BCN  ").leftJustified(29));
    EXPECT_EQ(caseFinChgAltFmt(r), QStringLiteral("Y\n\nLED"));
    EXPECT_EQ(caseSalesTax(r), QStringLiteral("F IC\nA E\nDC FC ST"));
    EXPECT_EQ(caseDeptCca(r), QStringLiteral("LT\nJDS\n500"));
    // The fee budget of 2500050 reads as 25000.50 with no separators, and the cost budget of 0
    // reads as "0.00". The retainer minimum of 1500 stays a whole number.
    EXPECT_EQ(caseBudget(r), QStringLiteral("25000.50\n0.00\n1500"));
    // Opened, closed (blank), last update.
    EXPECT_EQ(caseDates(r), QStringLiteral("02/11/24\n\n02/27/26"));
}

// Amounts round to two places with comma groups. 999.999 rounds up to 1,000.00 and gains a
// separator, and -0.004 rounds to "0.00" with no minus sign.
TEST(ViewCells, AmountsWithThousandsSeparators)
{
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0.00"},          {5, "5.00"},           {999.999, "1,000.00"},   {1234.5, "1,234.50"},
        {-1234567.891, "-1,234,567.89"}, {-0.004, "0.00"}, {100000, "100,000.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(formatAmount(r.value), QLatin1String(r.text)) << r.value;
}
