// The search by criteria: a value matches a field from its start whatever the letter
// case, every value given must match, and the scan collects the records the table shows.
#include "ViewsTestSupport.h"

#include "data/TitanTable.h"
#include "views/ViewCriteria.h"
#include "views/ViewSelection.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

int fieldNamed(const std::vector<CriteriaField>& fields, const char* name)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == QLatin1String(name))
            return static_cast<int>(i);
    ADD_FAILURE() << "no field " << name;
    return -1;
}

QByteArray caseRecord(const std::string& client, const std::string& suffix, char salesTax, std::int64_t feeBudget,
                      const std::string& description)
{
    RecordBuilder b(layout::YCase::file);
    b.text(layout::YCase::ClientCode, client);
    b.rightText(layout::YCase::CaseSuffix, suffix);
    b.letter(layout::YCase::SalesTax, salesTax);
    b.packed(layout::YCase::FeeBudget, feeBudget);
    b.text(layout::YCase::DescLine1, description);
    return QByteArray::fromStdString(b.record());
}

} // namespace

TEST(ViewCriteria, ValuesMatchFromTheStartOfTheField)
{
    const std::vector<CriteriaField>& f = caseCriteriaFields();
    const QByteArray jones = caseRecord("JONES", "12", '0', 2500000, "Jones v. Northside Auto Sales");
    struct Row {
        const char* field;
        const char* value;
        bool matches;
    };
    const Row rows[] = {
        {"Client Code", "jon", true},
        {"Client Code", "ONES", false},
        {"Case Suffix", "12", true},             // stored right-justified, matched trimmed
        {"Case Suffix", "2", false},
        {"Description Line 1", "  jones v.", true}, // the value's blanks do not count
        {"Description Line 1", "Northside", false},
        {"Fee Budget $", "25000", true},
        {"Fee Budget $", "2500000", false},
        {"Sales Tax", "No", true},
        {"Sales Tax", "Yes", false},
        {"Alternate ID", "", true},               // an empty value places no condition
    };
    for (const Row& r : rows) {
        const Criteria c{{fieldNamed(f, r.field), QLatin1String(r.value)}};
        EXPECT_EQ(matchesCriteria(f, c, jones), r.matches) << r.field << " = " << r.value;
        EXPECT_EQ(CriteriaMatcher(f, c).matches(jones), r.matches) << r.field << " = " << r.value;
    }
    EXPECT_EQ(caseSalesTaxYesNo(caseRecord("A", "1", '4', 0, "")), QStringLiteral("Yes"));
    EXPECT_EQ(caseSalesTaxYesNo(caseRecord("A", "1", ' ', 0, "")), QStringLiteral("No"));

    // Every value given must match.
    const Criteria both{{fieldNamed(f, "Client Code"), QStringLiteral("JONES")},
                        {fieldNamed(f, "Case Suffix"), QStringLiteral("1")}};
    EXPECT_TRUE(matchesCriteria(f, both, jones));
    EXPECT_TRUE(CriteriaMatcher(f, both).matches(jones));
    const Criteria other{{fieldNamed(f, "Client Code"), QStringLiteral("JONES")},
                         {fieldNamed(f, "Sales Tax"), QStringLiteral("Yes")}};
    EXPECT_FALSE(matchesCriteria(f, other, jones));
    EXPECT_FALSE(CriteriaMatcher(f, other).matches(jones));
    EXPECT_TRUE(criteriaEmpty({{0, QStringLiteral("  ")}}));
    EXPECT_FALSE(criteriaEmpty(both));
}

// The search compares a text field's stored bytes with the value; it must answer as the
// field's text would, for whatever bytes a host file holds.
TEST(ViewCriteria, StoredBytesMatchAsTheirText)
{
    const std::vector<CriteriaField>& f = caseCriteriaFields();
    const layout::Field& desc = layout::YCase::DescLine1;
    const int field = fieldNamed(f, "Description Line 1");
    struct Row {
        QByteArray stored; // the field's bytes (Latin-1), blank-filled
        QString value;
        bool matches;
    };
    const Row rows[] = {
        {"Jones", QStringLiteral("JONES"), true},
        {"\t\xA0 Jones", QStringLiteral("jones"), true},           // leading tab and no-break space trimmed
        {QByteArray("\0Jones", 6), QStringLiteral("Jones"), false}, // a zero byte is no blank
        {"\xC9tude", QStringLiteral("\u00E9TUDE"), true},          // accented letters fold
        {"\xB5-meter", QStringLiteral("\u039C-METER"), true},      // micro sign and capital mu
        {"\xFF", QStringLiteral("\u0178"), true},                  // y with diaeresis, both cases
        {"Stra\xDF" "e", QStringLiteral("STRASSE"), false},         // no expanding folds
        {"Jo nes", QStringLiteral("Jo n"), true},
        {QByteArray(desc.length, 'x'), QString(desc.length + 1, QLatin1Char('x')), false}, // longer than the field
        {QByteArray(desc.length, 'x'), QString(desc.length, QLatin1Char('X')), true},
        {"", QStringLiteral("a"), false},
        {"Jones", QStringLiteral("J\U0001F600"), false},             // beyond Latin-1
    };
    for (const Row& r : rows) {
        QByteArray record = caseRecord("A", "1", ' ', 0, "");
        record.replace(desc.offset(), desc.length, r.stored.leftJustified(desc.length, ' ', true));
        const Criteria c{{field, r.value}};
        EXPECT_EQ(matchesCriteria(f, c, record), r.matches) << r.stored.toHex().constData();
        EXPECT_EQ(CriteriaMatcher(f, c).matches(record), r.matches) << r.stored.toHex().constData();
    }
    // A record too short to hold the field has none to match.
    const QByteArray cut = caseRecord("A", "1", ' ', 0, "Jones").left(desc.offset() + 3);
    const Criteria jones{{field, QStringLiteral("Jon")}};
    EXPECT_FALSE(matchesCriteria(f, jones, cut));
    EXPECT_FALSE(CriteriaMatcher(f, jones).matches(cut));
}

TEST(ViewCriteria, ClientFieldsOfferTheirNames)
{
    QStringList names;
    for (const CriteriaField& f : clientCriteriaFields())
        names << f.name;
    for (const char* n : {"Address Line 1", "Address Line 2", "Alt Billing Format", "Billing Rate Code", "CCA", "City",
                          "Client Code", "Client First Name", "Client Last Name", "Client Type 1", "Client Type 2",
                          "Finance Charge", "Office Code", "Phone 1", "Phone 2", "Second Name Line", "State Zip Country",
                          "Threshhold"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
}

class ViewCriteriaScan : public qvw::test::QvwTest {};

// The scan reads the whole file in its own order, leaves the table on its index and
// collects only what the filter lets through.
TEST_F(ViewCriteriaScan, CollectsTheMatchingRecordsTheTableShows)
{
    HostFiles files;
    files.matter({.client = "JONES", .suffix = "1", .description = "Jones v. Northside"});
    files.matter({.client = "JONES", .suffix = "12", .description = "Jones estate", .status1 = 'X'});
    files.matter({.client = "ACME", .suffix = "1", .description = "Acme patent"});
    files.matter({.client = "JONESX", .suffix = "3", .description = "Jonesx lease"});
    files.write(env->path(), {"YCase.LF"});
    TitanTable table(QStringLiteral("Case"));
    table.setReadOnly(true);
    table.setDatabaseDir(env->path());
    table.setTableName(QStringLiteral("ycase.lf;RES:YCASE"));
    table.setIndexName(QStringLiteral("5"));
    table.open();
    table.setFilter([](const TableRecord& r) { return r.bytes()[layout::YCase::Status1.offset()] != 'X'; });
    table.first();
    ASSERT_EQ(layout::fieldTrimmed(table.current().bytes(), layout::YCase::ClientCode), QStringLiteral("ACME"));
    const QByteArray current = table.current().bytes();

    const std::vector<CriteriaField>& f = caseCriteriaFields();
    ViewSelection selection({1, 3, 4, 5, 6});
    EXPECT_EQ(collectMatches(table, f, {{fieldNamed(f, "Client Code"), QStringLiteral("jones")}}, selection), 2);
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(table.indexName(), QStringLiteral("5"));
    // The table stays on its record (ACME 1) and goes on from there along its index.
    EXPECT_EQ(table.current().bytes(), current);
    table.next();
    ASSERT_FALSE(table.eof());
    EXPECT_EQ(layout::fieldTrimmed(table.current().bytes(), layout::YCase::ClientCode), QStringLiteral("JONES"));
    // Ordered along index 5 (left-justified suffix, then client): JONES 1, JONESX 3.
    TableRecord first;
    ASSERT_TRUE(table.readRecordNumber(selection.hitAt(5, 0).number, first));
    EXPECT_EQ(layout::fieldTrimmed(first.bytes(), layout::YCase::ClientCode), QStringLiteral("JONES"));
    TableRecord second;
    ASSERT_TRUE(table.readRecordNumber(selection.hitAt(5, 1).number, second));
    EXPECT_EQ(layout::fieldTrimmed(second.bytes(), layout::YCase::ClientCode), QStringLiteral("JONESX"));
    table.close();
}
