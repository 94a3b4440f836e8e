// TRateInfoForm, the rate information window: its face, and the six labels it fills from
// the rate rules after an employee-rate hit, a class hit and a fixed-amount group hit over
// real rate files; nothing found leaves them empty.
#include "EntryTestSupport.h"

#include "entry/AmountFields.h"
#include "entry/RateInfoU.h"

#include <QLabel>
#include <QPushButton>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace qvw::entry {
// Readable label texts in failure reports.
static void PrintTo(const RateInfoTexts& t, std::ostream* os)
{
    *os << '[' << t.source.toStdString() << '|' << t.code1.toStdString() << '|' << t.second.toStdString() << '|'
        << t.code2.toStdString() << '|' << t.kind.toStdString() << '|' << t.rate.toStdString() << ']';
}
} // namespace qvw::entry

namespace {

class RateInfoFormTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MasterFiles f;
        f.employee("JDS", "John", "Sterling", "LT", "PA");
        f.employee("MKR", "Maria", "Reyes", "CO", "PA");
        f.employee("BCN", "Brian", "Novak", "LT", "AS");
        f.client("ACME", "Acme");
        f.matter({.client = "ACME", .suffix = "1", .description = "Patent", .rateCode = "02"});
        f.code('G', 'F', "FF", "Flat fee");
        f.employeeRate("JDS", "02", 40000);
        f.groupRate("MPA  R02  ", 'H', 31000);
        f.groupRate("DLT  GFF  ", 'F', 250000);
        build(f);
    }

    // A fee for `employee` on ACME 1 with `group`, 2.00 hours.
    void fee(const char* employee, const char* group)
    {
        screen.type = TransactionType::Fee;
        screen.EmpCode = QLatin1String(employee);
        screen.BillEmpCode = QLatin1String(employee);
        screen.ClientCode = QStringLiteral("ACME");
        screen.CaseSuffix = QStringLiteral("1");
        screen.GroupCode = QLatin1String(group);
        screen.Hours = fieldText(2.0, kHoursFieldLength);
    }

    static RateInfoTexts shown(const TRateInfoForm& form)
    {
        return {form.LabelSource->text(), form.LabelCode1->text(), form.LabelSecond->text(),
                form.LabelCode2->text(),  form.LabelKind->text(),  form.LabelRate->text()};
    }
};

TEST_F(RateInfoFormTest, FaceOfTheWindow)
{
    TRateInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rate Calculation Information"));
    EXPECT_EQ(form.findChildren<QLabel*>().size(), 8);
    EXPECT_EQ(TRateInfoForm::instance(), &form);
    // Before any rate was found the six labels are empty.
    form.showInfo(rates.rateInfo());
    EXPECT_EQ(shown(form), RateInfoTexts{});
}

TEST_F(RateInfoFormTest, LabelsOfTheLastFeeRateFound)
{
    const struct {
        const char* name;
        const char* employee;
        const char* group;
        RateInfoTexts expected;
    } rows[] = {
        // The employee's own rate for the case's rate code: the rate code comes first.
        {"employee rate", "JDS", "",
         {"Case Billing Rate", "02", "Employee", "JDS", "Hourly Amount", "400.00"}},
        // MKR has no employee rate: the class key "M" + "PA" + "R02".
        {"class and rate code", "MKR", "",
         {"Employee Dept", "PA", "Case Billing Rate", "02", "Hourly Amount", "310.00"}},
        // BCN's department LT has a fixed amount for the group FF.
        {"fixed amount for the group", "BCN", "FF",
         {"Employee Class", "LT", "Group", "FF", "Fixed Amount", "2500.00"}},
    };
    TRateInfoForm form;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fee(r.employee, r.group);
        ASSERT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
        form.showInfo(rates.rateInfo());
        EXPECT_EQ(shown(form), r.expected);
        EXPECT_EQ(rateInfoTexts(rates.rateInfo()), r.expected);
    }
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();

    // The window is reused: an empty info clears what it showed.
    form.showInfo(RateInfo{});
    EXPECT_EQ(shown(form), RateInfoTexts{});
}

} // namespace
