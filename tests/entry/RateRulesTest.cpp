// The rate rules over a small set of rate files: the fee rate search order and its
// fallbacks for every key form, fixed charges, the rate information, the question
// before an edited record takes new values, the cost charge search (unit charge, markup
// factor, none), the amount calculations with the too-large rule, the billable values
// following the actual ones until written up or down, the field exits of hours, rate and
// amount, the billable box, Hold and No Bill, and the write-up/down label.
#include "EntryTestSupport.h"

#include "entry/AmountFields.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// Formats a value the way the hours or money field shows it, at the field's length, so every check
// compares whole field texts.
QString hours(double v) { return fieldText(v, kHoursFieldLength); }
QString money(double v) { return fieldText(v, kMoneyFieldLength); }

// Keys are ten characters: a kind letter, a four-character code and, for fees, "G" with a group
// code or "R" with the case's rate code. Fee keys start with E for the employee, D for the
// employee's first code and M for the second (JDS: LT and PA). Direct-cost keys start with R and
// indirect ones with I, followed only by the group code. "EKTO GL1  " holds bytes the rate reader
// rejects.
class RateRulesTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MasterFiles f;
        f.employee("JDS", "John", "Sterling", "LT", "PA");
        f.employee("BCN", "Brian", "Novak", "LT", "AS");
        f.employee("MKR", "Maria", "Reyes", "CO", "PA");
        f.employee("KTO", "Karen", "O'Neill", "WC", "SC");
        f.client("ACME", "Acme");
        f.matter({.client = "ACME", .suffix = "1", .description = "Patent", .rateCode = "02"});
        f.matter({.client = "ACME", .suffix = "2", .description = "General"});
        f.matter({.client = "ACME", .suffix = "3", .description = "Pro bono", .rateCode = "05"});
        f.code('G', 'F', "L1", "Case assessment");
        f.code('G', 'F', "L2", "Pleadings");
        f.code('G', 'F', "FF", "Flat fee");
        f.code('G', 'D', "CF", "Court filing fees");
        f.code('G', 'D', "TR", "Travel expenses");
        f.code('G', 'D', "MK", "Messengers");
        f.code('G', 'I', "PH", "Photocopies");
        f.employeeRate("JDS", "02", 40000);
        f.groupRate("EJDS GL1  ", 'H', 47500);
        f.groupRate("DLT  GL1  ", 'H', 39500);
        f.groupRate("MPA  GL2  ", 'M', 45000);
        f.groupRate("DLT  GFF  ", 'F', 250000);
        f.groupRate("DLT  R05  ", 'H', 30000);
        f.groupRate("MPA  R02  ", 'H', 31000);
        f.groupRate("RCF       ", 'F', 1500);
        f.groupRate("RTR       ", 'H', 125);
        f.groupRate("IPH       ", 'F', 10);
        f.groupRateBytes("EKTO GL1  ", 'H', std::string("\x00\x00\x1A\x50\x0F", 5));
        f.groupRate("DWC  GL1  ", 'H', 9900);
        build(f);
    }

    // A fee for `employee` on ACME `suffix` with `group`, 2.00 hours, as the case exit
    // leaves it.
    void fee(const char* employee, const char* suffix, const char* group)
    {
        screen.type = TransactionType::Fee;
        screen.EmpCode = QLatin1String(employee);
        screen.BillEmpCode = QLatin1String(employee);
        screen.ClientCode = QStringLiteral("ACME");
        screen.CaseSuffix = QLatin1String(suffix);
        screen.GroupCode = QLatin1String(group);
        screen.Hours = hours(2.0);
        screen.BillableHours = hours(2.0);
    }

    // An edited fee of 2.00 hours at 300.00.
    void editedFee(const char* employee, const char* group)
    {
        fee(employee, "1", group);
        screen.editing = true;
        screen.Rate = money(300.0);
        screen.Amount = money(600.0);
        screen.BillableRate = money(300.0);
        screen.BillableAmount = money(600.0);
        // rememberAll records these as the record's values before editing. Later steps compare
        // against them to tell whether hours, rate or amount changed.
        screen.rememberAll();
    }
};

struct SearchCase {
    const char* name;
    const char* employee;
    const char* suffix;
    const char* group;
    double rate;
    const char* source;
    const char* second;
    const char* code1;
    const char* code2;
};

// Rows follow the search order. For JDS with L1 the E key (475.00) wins over the D key (395.00),
// and L2 has only an M key. With no group, or a group with no fee key such as CF, the employee's
// rate for the case's rate code is used (JDS, 02: 400.00). Without that, D then M keys with "R"
// and the rate code are tried: BCN on case 3 gets 300.00, and MKR on case 1 gets 310.00 from MPA
// R02, as DCO has no key.
const SearchCase kSearch[] = {
    {"employee_group_key_wins", "JDS", "1", "L1", 475.0, "Employee", "Group", "JDS", "L1"},
    {"department_group_key", "BCN", "1", "L1", 395.0, "Employee Class", "Group", "LT", "L1"},
    {"class_group_key", "JDS", "1", "L2", 450.0, "Employee Dept", "Group", "PA", "L2"},
    {"employee_rate_without_group", "JDS", "1", "", 400.0, "Case Billing Rate", "Employee", "02", "JDS"},
    {"no_group_hit_falls_back_to_case", "JDS", "1", "CF", 400.0, "Case Billing Rate", "Employee", "02", "JDS"},
    {"department_rate_code_key", "BCN", "3", "", 300.0, "Employee Class", "Case Billing Rate", "LT", "05"},
    {"class_rate_code_key", "MKR", "1", "", 310.0, "Employee Dept", "Case Billing Rate", "PA", "02"},
};

class FeeRateSearchTest : public RateRulesTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FeeRateSearchTest, FindsTheRateInOrder)
{
    const SearchCase& c = GetParam();
    fee(c.employee, c.suffix, c.group);
    EXPECT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_EQ(screen.Rate, money(c.rate));
    EXPECT_EQ(screen.Amount, money(c.rate * 2));
    EXPECT_EQ(screen.BillableAmount, money(c.rate * 2)); // it followed the amount
    EXPECT_FALSE(screen.fixedCharge);
    EXPECT_TRUE(screen.rateInfoVisible);
    const RateInfo& info = rates.rateInfo();
    EXPECT_EQ(info.source, QLatin1String(c.source));
    EXPECT_EQ(info.second, QLatin1String(c.second));
    EXPECT_EQ(info.code1, QLatin1String(c.code1));
    EXPECT_EQ(info.code2, QLatin1String(c.code2));
    EXPECT_EQ(info.kind, QStringLiteral("Hourly Amount"));
    EXPECT_EQ(info.rate, twoDecimals(c.rate));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, FeeRateSearchTest, ::testing::ValuesIn(kSearch),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateRulesTest, NothingFoundGivesZeroAndABlankRateCodeKeepsAnEditedRate)
{
    // The amount goes with the rate: a rate set to 0.00 used to leave the amount of the
    // rate before it, so 2.00 hours x 0.00 showed and saved 246.00.
    const struct {
        const char* name;
        const char* employee;
        const char* suffix;
        bool editing;
        double rate; // afterwards; the amount is 2.00 hours x it
    } rows[] = {
        // BCN has no employee rate for "02", and neither LT nor AS an "R02" key.
        {"nothing found", "BCN", "1", false, 0.0},
        {"nothing found for an edited record", "BCN", "1", true, 0.0},
        // Case 2 has no billing rate code: a new record gets 0.00, an edited one keeps its rate.
        {"no rate code, new record", "JDS", "2", false, 0.0},
        {"no rate code, edited record", "JDS", "2", true, 123.0},
    };
    // Each row starts from 123.00 and 246.00. Finding nothing returns false and sets the rate to
    // 0.00, so the amount becomes 0.00 too. Only the edited record whose case has no rate code
    // keeps 123.00; its amount is recomputed as 2 x 123.00 = 246.00 and it keeps the info button.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fee(r.employee, r.suffix, "");
        screen.editing = r.editing;
        screen.Rate = money(123.0);
        screen.Amount = money(246.0);
        screen.BillableAmount = money(246.0);
        screen.rateInfoVisible = true; // from an earlier rate
        EXPECT_FALSE(rates.DetermineFeeRate(screen, EntryControl::Hours));
        EXPECT_EQ(screen.Rate, money(r.rate));
        EXPECT_EQ(screen.Amount, money(2.0 * r.rate));
        EXPECT_EQ(screen.BillableAmount, money(2.0 * r.rate)) << "it followed the amount";
        // The "info" button goes with the rate it named.
        EXPECT_EQ(screen.rateInfoVisible, r.rate != 0.0);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, OnlyFeesAreSearched)
{
    // A direct cost never reaches the fee search: the call returns false and the rate stays 5.00,
    // although a fee with these codes would find 475.00.
    fee("JDS", "1", "L1");
    screen.type = TransactionType::DirectCost;
    screen.Rate = money(5.0);
    EXPECT_FALSE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_EQ(screen.Rate, money(5.0));
}

TEST_F(RateRulesTest, FixedGroupRateGoesToTheBillableAmount)
{
    // JDS has no E key for FF, so the D key "DLT  GFF  " gives a fixed 2500.00. It goes only into
    // the billable amount; rate and amount stay 300.00 and 600.00, and the write-up/down label
    // shows the billable values.
    fee("JDS", "1", "FF");
    screen.Rate = money(300.0);
    screen.Amount = money(600.0);
    screen.BillableAmount = money(600.0);
    EXPECT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_EQ(screen.BillableAmount, money(2500.0));
    EXPECT_EQ(screen.Rate, money(300.0));
    EXPECT_EQ(screen.Amount, money(600.0));
    EXPECT_TRUE(screen.fixedCharge);
    EXPECT_EQ(rates.rateInfo().kind, QStringLiteral("Fixed Amount"));
    EXPECT_TRUE(screen.LabelWUWDVisible);
    EXPECT_EQ(screen.LabelWUWD, QStringLiteral("Billable Empl: JDS    Hrs  2.00    $  2500.00"));
}

TEST_F(RateRulesTest, UnreadableRateIsShownAndTheNextKeyTried)
{
    // The E key for KTO is unreadable, so one warning with OK and Help appears. The D key "DWC
    // GL1  " is then tried, its 99.00 is used, and the call still returns true.
    fee("KTO", "1", "L1");
    EXPECT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().buttons, BtnOk | BtnHelp);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to map numeric data for rate lookup.\rPlease call NVX,Inc. for assistance."));
    EXPECT_EQ(screen.Rate, money(99.0)); // the department key
}

TEST_F(RateRulesTest, WithoutRateFilesEveryRateIsTyped)
{
    // With the rate files closed every lookup finds nothing, so this runs as the nothing-found
    // case. 250.00 becomes 0.00, and no unreadable-data warning appears.
    lookups.rates.close();
    fee("JDS", "1", "L1");
    screen.Rate = money(250.0);
    EXPECT_FALSE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_EQ(screen.Rate, money(0.0)); // the case's rate code found nothing
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, InfoButtonFollowsTheCalculatedRate)
{
    // The info button stays only while the rate equals the calculated one: 475.00 keeps it and
    // 480.00 hides it. With SkipRateAmt set, a new search leaves it hidden.
    fee("JDS", "1", "L1");
    rates.DetermineFeeRate(screen, EntryControl::Hours);
    ASSERT_TRUE(screen.rateInfoVisible);
    rates.RateChange(screen, money(475.0));
    EXPECT_TRUE(screen.rateInfoVisible);
    rates.RateChange(screen, money(480.0));
    EXPECT_FALSE(screen.rateInfoVisible);

    options.SkipRateAmt = true;
    rates.DetermineFeeRate(screen, EntryControl::Hours);
    EXPECT_FALSE(screen.rateInfoVisible);
}

TEST_F(RateRulesTest, EditedRecordAsksBeforeNewValues)
{
    const QString question = QStringLiteral(
        "A new rate and/or amount has been calculated for this transaction:\r\r"
        "    CURRENT:  2.00 (hours)   x  300.00 (rate) = 600.00 (amount)\r"
        "          NEW:     2.00 (hours)   x  475.00 (rate) = 950.00 (amount)\r\r"
        "Apply the new values?");
    editedFee("JDS", "L1");
    // No keeps 300.00 and 600.00 and makes the search return false. Yes applies 475.00 and 950.00
    // and returns true.
    prompts.answer(BtnNo);
    EXPECT_FALSE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().kind, MsgKind::Confirmation);
    EXPECT_EQ(prompts.last().buttons, BtnYes | BtnNo | BtnHelp);
    EXPECT_EQ(screen.Rate, money(300.0));
    EXPECT_EQ(screen.Amount, money(600.0));

    prompts.answer(BtnYes);
    EXPECT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_EQ(screen.Rate, money(475.0));
    EXPECT_EQ(screen.Amount, money(950.0));

    // The same values again: nothing to ask.
    prompts.clear();
    EXPECT_TRUE(rates.DetermineFeeRate(screen, EntryControl::Hours));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, EditedRecordIsNotAskedWhenNothingIsWorthKeeping)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        EntryControl next;
    };
    // In each case the new 475.00 is applied without a question. The cases are: focus going to the
    // Clear button, a current rate of 0.00, hours and amount both 0.00, and SkipRateAmt set.
    const Case cases[] = {
        {"clear_receives_focus", [] {}, EntryControl::ClearBitBtn},
        {"rate_zero", [this] { screen.Rate = money(0.0); }, EntryControl::Hours},
        {"hours_and_amount_zero",
         [this] {
             screen.Hours = hours(0.0);
             screen.Amount = money(0.0);
         },
         EntryControl::Hours},
        {"rates_skipped", [this] { options.SkipRateAmt = true; }, EntryControl::Hours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SkipRateAmt is reset before each case because the last case sets it. Prompts are cleared
        // after arrange, so only the search's own messages count.
        options.SkipRateAmt = false;
        editedFee("JDS", "L1");
        c.arrange();
        prompts.clear();
        EXPECT_TRUE(rates.DetermineFeeRate(screen, c.next));
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_EQ(screen.Rate, money(475.0));
    }
}

TEST_F(RateRulesTest, DirectCostWithAUnitCharge)
{
    // For a direct cost, the fixed "RCF       " record is a unit charge of 15.00. The hours field
    // becomes Units and both fields are enabled; 3 x 15.00 = 45.00, and the returned focus is
    // Hours rather than the Amount asked for.
    screen.type = TransactionType::DirectCost;
    screen.GroupCode = QStringLiteral("CF");
    screen.Hours = hours(3.0);
    screen.hoursEnabled = false;
    screen.rateEnabled = false;
    const FieldExit out = rates.DetermineCostCharge(screen, EntryControl::Amount);
    EXPECT_TRUE(screen.hoursEnabled);
    EXPECT_TRUE(screen.rateEnabled);
    EXPECT_EQ(screen.hoursCaption, QStringLiteral("Units"));
    EXPECT_EQ(screen.rateCaption, QStringLiteral("Unit Charge"));
    EXPECT_EQ(screen.Rate, money(15.0));
    EXPECT_EQ(screen.Amount, money(45.0));
    EXPECT_TRUE(screen.fixedCharge);
    EXPECT_EQ(out.focus, EntryControl::Hours);
}

TEST_F(RateRulesTest, IndirectCostUsesTheIKey)
{
    // The indirect key "IPH       " gives a unit charge of 0.10, so 250 x 0.10 = 25.00.
    screen.type = TransactionType::IndirectCost;
    screen.GroupCode = QStringLiteral("PH");
    screen.Hours = hours(250.0);
    rates.DetermineCostCharge(screen, EntryControl::Amount);
    EXPECT_EQ(screen.Rate, money(0.10));
    EXPECT_EQ(screen.Amount, money(25.0));
}

TEST_F(RateRulesTest, DirectCostWithAMarkupFactor)
{
    // The hourly "RTR       " record of 125 hundredths is a markup factor of 1.25. Hours and rate
    // are cleared and disabled, the billable amount is 100.00 x 1.25 = 125.00, and focus goes to
    // Amount.
    screen.type = TransactionType::DirectCost;
    screen.GroupCode = QStringLiteral("TR");
    screen.Hours = hours(1.0);
    screen.Amount = money(100.0);
    const FieldExit out = rates.DetermineCostCharge(screen, EntryControl::Hours);
    EXPECT_FALSE(screen.hoursEnabled);
    EXPECT_FALSE(screen.rateEnabled);
    EXPECT_TRUE(screen.Hours.isEmpty());
    EXPECT_TRUE(screen.Rate.isEmpty());
    EXPECT_EQ(screen.BillableRate, money(1.25));
    EXPECT_EQ(screen.BillableAmount, money(125.0));
    EXPECT_EQ(screen.billableRateCaption, QStringLiteral("Markup Factor"));
    EXPECT_FALSE(screen.fixedCharge);
    EXPECT_EQ(out.focus, EntryControl::Amount);

    // A new amount is marked up as it is left.
    screen.Amount = money(200.0);
    // Leaving the amount applies the factor again: 200.00 x 1.25 = 250.00.
    rates.AmountExit(screen);
    EXPECT_EQ(screen.BillableAmount, money(250.0));
}

TEST_F(RateRulesTest, EditedMarkupAsksBeforeANewBillableAmount)
{
    // An edited cost whose factor of 1.10 differs from the found 1.25 is asked about, and No keeps
    // the billable amount at 110.00.
    screen.type = TransactionType::DirectCost;
    screen.editing = true;
    screen.GroupCode = QStringLiteral("TR");
    screen.hoursEnabled = false;
    screen.Amount = money(100.0);
    screen.BillableRate = money(1.10);
    screen.BillableAmount = money(110.0);
    prompts.answer(BtnNo);
    rates.DetermineCostCharge(screen, EntryControl::Amount);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("A new billable amount has been calculated for this transaction:\r\r"
                                                  "    CURRENT:  100.00 (actual amount)   x  1.10 (markup factor) = "
                                                  "110.00 (amount)\r"
                                                  "    PENDING:  100.00 (actual amount)   x  1.25 (markup factor) = "
                                                  "125.00 (amount)\r\r"
                                                  "Apply the change?"));
    EXPECT_EQ(screen.BillableAmount, money(110.0));
}

TEST_F(RateRulesTest, CostWithoutAChargeIsBilledAsItIs)
{
    // MK has no R key, so the cost is billed at a factor of 1.00. The billable amount equals the
    // 40.00 actual amount, the fixed-charge flag is cleared, and no message appears.
    screen.type = TransactionType::DirectCost;
    screen.GroupCode = QStringLiteral("MK");
    screen.Amount = money(40.0);
    screen.fixedCharge = true;
    const FieldExit out = rates.DetermineCostCharge(screen, EntryControl::Rate);
    EXPECT_FALSE(screen.fixedCharge);
    EXPECT_FALSE(screen.hoursEnabled);
    EXPECT_EQ(screen.BillableRate, money(1.0));
    EXPECT_EQ(screen.BillableAmount, money(40.0));
    EXPECT_EQ(out.focus, EntryControl::Amount);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, TooLargeAmountBecomesXXXXX)
{
    // 99999.99 x 99999.99 = 9999998000.0001, shown as 9999998000.00, is too large. The amount
    // becomes "XXXXX" and one message reports the value.
    fee("JDS", "1", "");
    screen.Hours = hours(99999.99);
    screen.Rate = money(99999.99);
    rates.RecalculateAmount(screen, AmountTarget::Amount);
    EXPECT_EQ(screen.Amount, QStringLiteral("XXXXX"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The computed value 9999998000.00 is too large.")));
    // The next calculation reads it as 0.00.
    screen.Hours = hours(1.0);
    screen.Rate = money(10.0);
    rates.RecalculateAmount(screen, AmountTarget::Amount);
    EXPECT_EQ(screen.Amount, money(10.0));
}

TEST_F(RateRulesTest, BillableValuesFollowUntilWrittenDown)
{
    // Each field change is bracketed by two calls: AmountFieldEntered on entry, and AmountEnter
    // with that field and the next on leaving. Hours going from 0.00 to 2.00 carry the billable
    // hours along. 2.00 x 150.00 = 300.00 goes to both amounts while the billable values equal the
    // actual ones.
    fee("JDS", "1", "");
    screen.Hours = hours(0.0);
    screen.BillableHours = hours(0.0);
    screen.rememberAll();
    rates.AmountFieldEntered(screen, EntryControl::Hours);
    screen.Hours = hours(2.0);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    EXPECT_EQ(screen.BillableHours, hours(2.0));
    rates.AmountFieldEntered(screen, EntryControl::Rate);
    screen.Rate = money(150.0);
    rates.AmountEnter(screen, EntryControl::Rate, EntryControl::Amount);
    EXPECT_EQ(screen.Amount, money(300.0));
    EXPECT_EQ(screen.BillableAmount, money(300.0));
    EXPECT_FALSE(screen.LabelWUWDVisible);
    EXPECT_TRUE(prompts.shown().empty());

    // Written down in the billable box.
    ASSERT_TRUE(rates.OptFieldsBitBtnClick(screen));
    // Opening the billable box copies the rate into the billable rate. Writing down to 1.50 hours
    // and 225.00 and saving marks the values as saved separately and shows them in the label.
    EXPECT_EQ(screen.BillableRate, money(150.0));
    screen.BillableHours = hours(1.5);
    screen.BillableAmount = money(225.0);
    rates.SaveOptFieldsBitBtnClick(screen);
    EXPECT_TRUE(screen.billableSavedSeparately);
    EXPECT_FALSE(screen.billableBoxShowing);
    EXPECT_TRUE(screen.LabelWUWDVisible);
    EXPECT_EQ(screen.LabelWUWD, QStringLiteral("Billable Empl: JDS    Hrs  1.50    $  225.00"));

    // Changing the hours now warns and leaves the billable values.
    rates.AmountFieldEntered(screen, EntryControl::Hours);
    // Changing the hours now shows the warning twice and recomputes only the actual amount: 3.00 x
    // 150.00 = 450.00. The billable 1.50 and 225.00 stay.
    screen.Hours = hours(3.0);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    const QString warning = QStringLiteral("This transaction had been written up or down.\r"
                                           "Please click on billable fields to change the billable values.");
    EXPECT_EQ(prompts.texts(), (QStringList{warning, warning}));
    EXPECT_EQ(screen.BillableHours, hours(1.5));
    EXPECT_EQ(screen.BillableAmount, money(225.0));
    EXPECT_EQ(screen.Amount, money(450.0));

    // So does a typed amount, in the amount field's own words.
    prompts.clear();
    rates.AmountFieldEntered(screen, EntryControl::Amount);
    screen.Amount = money(500.0);
    rates.AmountExit(screen);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("This transaction had been written up or down.\r"
                                                           "Please click on billable fields to change the billlable "
                                                           "amount.")}));
    EXPECT_EQ(screen.BillableAmount, money(225.0));
}

TEST_F(RateRulesTest, TypedAmountIsFollowedWhileBillableEqualsIt)
{
    // The billable amount equals the amount when the field is entered, so the typed 350.00 is
    // copied to it without a message.
    fee("JDS", "1", "");
    screen.Amount = money(300.0);
    screen.BillableAmount = money(300.0);
    rates.AmountFieldEntered(screen, EntryControl::Amount);
    screen.Amount = money(350.0);
    rates.AmountExit(screen);
    EXPECT_EQ(screen.BillableAmount, money(350.0));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, BlankHoursOrRateAskForAValue)
{
    // An all-blank hours field or an empty rate is refused: AmountEnter returns that same field as
    // focus, and each refusal asks for a value.
    fee("JDS", "1", "");
    screen.Hours = QStringLiteral("        ");
    EXPECT_EQ(rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate).focus, EntryControl::Hours);
    screen.Hours = hours(1.0);
    screen.Rate.clear();
    EXPECT_EQ(rates.AmountEnter(screen, EntryControl::Rate, EntryControl::Amount).focus, EntryControl::Rate);
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Please enter a value here."), QStringLiteral("Please enter a value here.")}));
}

TEST_F(RateRulesTest, ChangedHoursStopTheTimer)
{
    // Leaving the hours unchanged at 2.00 does not call the stop-timer hook; changing them to 2.25
    // calls it once.
    int stops = 0;
    hooks.stopTimer = [&] { ++stops; };
    fee("JDS", "1", "");
    rates.AmountFieldEntered(screen, EntryControl::Hours);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    EXPECT_EQ(stops, 0);
    rates.AmountFieldEntered(screen, EntryControl::Hours);
    screen.Hours = hours(2.25);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    EXPECT_EQ(stops, 1);
}

TEST_F(RateRulesTest, EditedHoursFromZeroSearchTheRate)
{
    // An edited record was remembered with zero hours, rate and amount. Entering 2.00 hours runs
    // the fee search, which finds 475.00 for JDS and L1 and sets 950.00 without a question.
    fee("JDS", "1", "L1");
    screen.editing = true;
    screen.Hours = hours(0.0);
    screen.BillableHours = hours(0.0);
    screen.Rate = money(0.0);
    screen.Amount = money(0.0);
    screen.rememberAll();
    screen.Hours = hours(2.0);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    EXPECT_EQ(screen.Rate, money(475.0));
    EXPECT_EQ(screen.Amount, money(950.0));

    // Unchanged hours and rate of an edited record leave the amount alone.
    screen.rememberAll();
    screen.Amount = money(900.0);
    rates.AmountEnter(screen, EntryControl::Rate, EntryControl::Amount);
    EXPECT_EQ(screen.Amount, money(900.0));
}

TEST_F(RateRulesTest, HoldAndNoBillExcludeEachOther)
{
    // Ticking No Bill with the billable box open zeroes the three billable values and disables
    // them. It also shows the label and returns BillEmpCode as the next focus.
    fee("JDS", "1", "");
    screen.Rate = money(150.0);
    screen.Amount = money(300.0);
    screen.BillableRate = money(150.0);
    screen.BillableAmount = money(300.0);
    screen.billableBoxShowing = true;

    screen.NoBill = true;
    EXPECT_EQ(rates.NoBillCheckBoxClick(screen), EntryControl::BillEmpCode);
    EXPECT_EQ(screen.BillableHours, hours(0.0));
    EXPECT_EQ(screen.BillableRate, money(0.0));
    EXPECT_EQ(screen.BillableAmount, money(0.0));
    EXPECT_FALSE(screen.billableValuesEnabled);
    EXPECT_TRUE(screen.LabelWUWDVisible);

    // Ticking Hold clears No Bill and enables the billable values again. It refills them from the
    // actual 2.00 hours, 150.00 rate and 300.00 amount.
    screen.Hold = true;
    rates.HoldCheckBoxClick(screen);
    EXPECT_FALSE(screen.NoBill);
    EXPECT_TRUE(screen.billableValuesEnabled);
    EXPECT_EQ(screen.BillableHours, hours(2.0));
    EXPECT_EQ(screen.BillableRate, money(150.0));
    EXPECT_EQ(screen.BillableAmount, money(300.0));
    EXPECT_TRUE(screen.LabelWUWDVisible); // Hold shows the label

    // Ticking No Bill clears Hold in turn. Unticking it with the box closed returns None and hides
    // the label.
    screen.NoBill = true;
    rates.NoBillCheckBoxClick(screen);
    EXPECT_FALSE(screen.Hold);
    screen.billableBoxShowing = false;
    screen.NoBill = false;
    EXPECT_EQ(rates.NoBillCheckBoxClick(screen), EntryControl::None);
    EXPECT_FALSE(screen.LabelWUWDVisible);
}

TEST_F(RateRulesTest, NoBillCaseZeroesTheBillableValues)
{
    fee("JDS", "1", "");
    // "150" is not in field form; after applyNoBillCase the billable rate reads as money(150.0),
    // while billable hours and amount become zero.
    screen.BillableRate = QStringLiteral("150");
    screen.BillableAmount = money(300.0);
    rates.applyNoBillCase(screen);
    EXPECT_TRUE(screen.NoBill);
    EXPECT_TRUE(screen.noBillCase);
    EXPECT_EQ(screen.BillableHours, hours(0.0));
    EXPECT_EQ(screen.BillableAmount, money(0.0));
    EXPECT_EQ(screen.BillableRate, money(150.0));

    // A no-bill case's amount changes do not touch the billable values.
    screen.Rate = money(100.0);
    // With noBillCase set, changing the hours from 2.00 to 3.00 leaves the billable values at zero
    // and shows no warning.
    rates.AmountFieldEntered(screen, EntryControl::Hours);
    screen.Hours = hours(3.0);
    rates.AmountEnter(screen, EntryControl::Hours, EntryControl::Rate);
    EXPECT_EQ(screen.BillableHours, hours(0.0));
    EXPECT_EQ(screen.BillableAmount, money(0.0));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RateRulesTest, BillableBoxOpensForFeesAndCostsOnly)
{
    screen.type = TransactionType::TrustCredit;
    EXPECT_FALSE(rates.OptFieldsBitBtnClick(screen));
    EXPECT_FALSE(screen.billableBoxShowing);

    fee("JDS", "1", "");
    screen.Rate = money(200.0);
    ASSERT_TRUE(rates.OptFieldsBitBtnClick(screen));
    EXPECT_EQ(screen.BillableRate, money(200.0));
    // Saved without a change: not written up or down.
    rates.SaveOptFieldsBitBtnClick(screen);
    EXPECT_FALSE(screen.billableSavedSeparately);
    rates.OptFieldsBitBtnClick(screen);
    screen.BillEmpCode = QStringLiteral("BCN");
    rates.ExitOptFieldsBitBtnClick(screen);
    EXPECT_FALSE(screen.billableBoxShowing);
    EXPECT_FALSE(screen.billableSavedSeparately);
    // A new record of a no-bill case is marked when saved.
    screen.noBillCase = true;
    // For a no-bill case, a save marks the values even without a change.
    rates.OptFieldsBitBtnClick(screen);
    rates.SaveOptFieldsBitBtnClick(screen);
    EXPECT_TRUE(screen.billableSavedSeparately);
}

TEST_F(RateRulesTest, WriteUpDownLabelOfCosts)
{
    screen.type = TransactionType::DirectCost;
    // For a cost with hours enabled, the label says Units. With the employee codes unset the Empl
    // part is left out; once the billing employee BCN differs from JDS, the label names BCN. A
    // trust debit hides the label.
    screen.hoursEnabled = true;
    screen.Hours = hours(3.0);
    screen.Amount = money(45.0);
    screen.BillableHours = hours(3.0);
    screen.BillableAmount = money(40.0);
    rates.updateWriteUpDownLabel(screen);
    EXPECT_TRUE(screen.LabelWUWDVisible);
    EXPECT_EQ(screen.LabelWUWD, QStringLiteral("Billable Units  3.00    $  40.00"));
    screen.EmpCode = QStringLiteral("JDS");
    screen.BillEmpCode = QStringLiteral("BCN");
    rates.updateWriteUpDownLabel(screen);
    EXPECT_EQ(screen.LabelWUWD, QStringLiteral("Billable Empl: BCN    Units  3.00    $  40.00"));
    screen.type = TransactionType::TrustDebit;
    rates.updateWriteUpDownLabel(screen);
    EXPECT_FALSE(screen.LabelWUWDVisible);
}

} // namespace
