// The raw handles' lookups: clients by code (an inactive one too) and their failures,
// cases by client and suffix or by suffix alone (the handle goes back to key 1 for the
// data module), the employee lookup with its failures, the display name and the
// inactive mark, and the status read from the record-file layer's failure texts.
#include "EntryTestSupport.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// Each test starts from the same seeded master files. SetUp seeds the records and then calls
// build, and the lookups under test are reached through v().
class ValidationFilesTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The phone is stored with spaces around it, so ClientsByCode trims the lookup's result
        // before it compares the digits.
        files.client("ACME", "Acme Manufacturing, Inc.", "", '6', "  555-0100  ");
        // The first name part is padded with spaces, yet ClientsByCode expects "Jones Robert":
        // each part is trimmed before the two are joined with one space.
        files.client("JONES", "  Jones ", "Robert", '0');
        // OLDCO is looked up by code in ClientsByCode even though it is not in the name list.
        files.client("OLDCO", "Old Colony Trust", "", '8');
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent"});
        files.matter({.client = "JONES", .suffix = "12", .description = "Accident"});
        files.employee("JDS", "John", "Sterling");
        // The trailing true is what the Employees test reads back as inactive; JDS, seeded without
        // it, reads as active.
        files.employee("HFR", "Harold", "Ruiz", "EP", "PA", true);
        // Runs after every record above is added, so the lookups built here hold all seven
        // records.
        build(files);
    }
    ValidationFiles& v() { return lookups.files; }
    MasterFiles files;
};

TEST_F(ValidationFilesTest, ClientsByCode)
{
    EXPECT_EQ(v().LookupClientName(QStringLiteral("JONES")), QStringLiteral("Jones Robert"));
    EXPECT_EQ(v().LookupClientName(QStringLiteral("ACME")), QStringLiteral("Acme Manufacturing, Inc."));
    EXPECT_EQ(v().LookupClientPhone(QStringLiteral("ACME")).trimmed(), QStringLiteral("555-0100"));
    // Not in the name list, still found by its code.
    EXPECT_EQ(v().LookupClientName(QStringLiteral("OLDCO")), QStringLiteral("Old Colony Trust"));
    // The lookup must throw Abort on a miss. If it returns normally, ADD_FAILURE fails the test,
    // because there is no return value to check.
    try {
        v().LookupClientName(QStringLiteral("NOBODY"));
        ADD_FAILURE() << "no failure";
    } catch (const Abort& a) {
        EXPECT_EQ(a.message(), QStringLiteral("Client not found"));
    }
    // With the client slot closed, the next lookup fails inside the record-file layer. It reports
    // status 3, the same number statusOf gives for the "Filenumber is not valid!" text.
    CloseRecordFile(ValidationFiles::ClientSlot);
    try {
        v().LookupClientName(QStringLiteral("ACME"));
        ADD_FAILURE() << "no failure";
    } catch (const Abort& a) {
        EXPECT_EQ(a.message(), QStringLiteral("Error looking up client record: Status = 3"));
    }
    // Client lookups report failures only by throwing, so neither miss above left a prompt behind.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ValidationFilesTest, CasesByKeyAndBySuffix)
{
    // The first argument decides whether a miss shows a prompt. Compare the false and true calls
    // further down, which give zero and then one prompt.
    ASSERT_TRUE(v().FindCase(true, QStringLiteral("JONES"), QStringLiteral("12")));
    ASSERT_TRUE(v().ReadCase());
    EXPECT_EQ(layout::fieldTrimmed(v().caseRecord(), layout::YCase::DescLine1), QStringLiteral("Accident"));

    // Finding by suffix alone loads caseRecord with no ReadCase call, and the client code comes
    // from that record: JONES, the only client with suffix 12.
    ASSERT_TRUE(v().FindCaseBySuffix(false, QStringLiteral("12")));
    EXPECT_EQ(layout::fieldTrimmed(v().caseRecord(), layout::YCase::ClientCode), QStringLiteral("JONES"));
    // The data module reads the handle along key 1.
    EXPECT_EQ(RecordKey(ValidationFiles::CaseSlot), 1);
    EXPECT_TRUE(prompts.shown().empty());

    // Suffix 1 exists only under ACME, so JONES-1 misses, and with false the miss stays silent.
    EXPECT_FALSE(v().FindCase(false, QStringLiteral("JONES"), QStringLiteral("1")));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(v().FindCase(true, QStringLiteral("JONES"), QStringLiteral("1")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    // FindCase words its prompt "Not Found" while ReadCase below says "not found". Both carry
    // status 4.
    EXPECT_EQ(prompts.last().text, QStringLiteral("Case Not Found. (Status = 4)"));
    // A ReadCase after a failed find also fails and shows its own prompt.
    EXPECT_FALSE(v().ReadCase());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Case not found. (Status = 4)"));
}

TEST_F(ValidationFilesTest, Employees)
{
    ASSERT_TRUE(v().FindEmployee(QStringLiteral("JDS")));
    EXPECT_EQ(ValidationFiles::EmployeeDisplayName(v().employeeRecord()), QStringLiteral("Sterling, John"));
    EXPECT_FALSE(ValidationFiles::employeeInactive(v().employeeRecord()));
    ASSERT_TRUE(v().FindEmployee(QStringLiteral("HFR")));
    EXPECT_TRUE(ValidationFiles::employeeInactive(v().employeeRecord()));
    // Unlike FindCase, an employee miss throws Abort instead of returning false.
    try {
        v().FindEmployee(QStringLiteral("ZZZ"));
        ADD_FAILURE() << "no failure";
    } catch (const Abort& a) {
        EXPECT_EQ(a.message(), QStringLiteral("Employee not found or inactive."));
    }
}

TEST_F(ValidationFilesTest, EmployeeDisplayNames)
{
    struct Case {
        const char* first;
        const char* last;
        const char* display;
    };
    // Traced cases: both parts give "Last, First"; one part alone is returned by itself; two empty
    // parts give two spaces; padding inside the fields is trimmed first.
    const Case cases[] = {{"John", "Sterling", "Sterling, John"}, {"", "Sterling", "Sterling"},
                          {"John", "", "John"},                   {"", "", "  "},
                          {"  Ann ", " Lee ", "Lee, Ann"}};
    for (const Case& c : cases) {
        // The record is all spaces and full length, so only the two name fields differ from blank.
        QByteArray record(layout::YEmpl::file.recordLength, ' ');
        layout::setFieldText(record, layout::YEmpl::FirstName, QLatin1String(c.first));
        layout::setFieldText(record, layout::YEmpl::LastName, QLatin1String(c.last));
        EXPECT_EQ(ValidationFiles::EmployeeDisplayName(record), QLatin1String(c.display)) << c.first << c.last;
    }
}

// No fixture is needed because statusOf only reads the failure text.
TEST(ValidationFilesStatusTest, StatusOfTheLayersFailures)
{
    // A text that carries a number after "status" yields that number, here 2, whatever other lines
    // come around it.
    EXPECT_EQ(ValidationFiles::statusOf(Abort(QStringLiteral(
                  "A record could not be located in the file.\r\rBtrieve status 2.\rI/O error"))),
              2);
    // Texts with no number map to fixed statuses: the lock text gives 84 and the invalid file
    // number text gives 3.
    EXPECT_EQ(ValidationFiles::statusOf(Abort(QStringLiteral("A record lock was encountered."))), 84);
    EXPECT_EQ(ValidationFiles::statusOf(Abort(QStringLiteral("Filenumber is not valid!"))), 3);
}

} // namespace
