// The exits of the code fields over a small validation set: the billable employee
// following the employee, the employee, client and client-name lookups with their
// questions and focus, the case suffix with every case status mark, Case Suffix only
// mode, the alternate identifier (hidden closed cases included), the ethical wall, the
// electronic-billing requirement, grouping codes per type and requirement, and what
// happens without validation.
#include "EntryTestSupport.h"

#include "entry/AmountFields.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

const QString kNoSuchCase = QStringLiteral("No such Case!  Continue?");

class CodeRulesTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        f.employee("JDS", "John", "Sterling", "LT", "PA");
        f.employee("BCN", "Brian", "Novak", "LT", "AS");
        f.employee("HFR", "Harold", "Ruiz", "EP", "PA", true);
        f.client("ACME", "Acme Manufacturing, Inc.", "", '6', "555-0100");
        f.client("JONES", "Jones", "Robert", '0');
        f.client("HARBOR", "Harbor View", "", '0');
        f.client("OLDCO", "Old Colony Trust", "", '8');
        f.matter({.client = "ACME", .suffix = "1", .description = "Acme +PAT", .rateCode = "02", .altId = "ACME-LIT",
                  .dept = "IP"});
        f.matter({.client = "ACME", .suffix = "2", .description = "Acme corporate", .status2 = 'R'});
        f.matter({.client = "ACME", .suffix = "1001", .description = "Old lease", .status1 = 'X',
                  .altId = "ACME-OLD"});
        f.matter({.client = "JONES", .suffix = "1", .description = "Accident", .rateCode = "02", .dept = "LT"});
        f.matter({.client = "JONES", .suffix = "2", .description = "Coverage", .status1 = 'P'});
        f.matter({.client = "JONES", .suffix = "3", .description = "Clinic", .status2 = 'N'});
        f.matter({.client = "JONES", .suffix = "4", .description = "Education", .status2 = 'D'});
        f.matter({.client = "JONES", .suffix = "5", .description = "Acquisition", .status2 = 'F'});
        f.matter({.client = "JONES", .suffix = "6", .description = "Tax", .dept = "TX"});
        f.matter({.client = "HARBOR", .suffix = "77", .description = "Roof", .finance = '4'});
        f.matter({.client = "GHOST", .suffix = "88", .description = "No client"});
        f.matter({.client = "OLDCO", .suffix = "1", .description = "Trust", .finance = '5'});
        f.matter({.client = "OLDCO", .suffix = "2", .description = "Custody", .finance = '8'});
        f.code('G', 'F', "L1", "Case assessment");
        f.code('G', 'D', "CF", "Court filing fees");
        f.code('G', 'X', "GN", "General");
        f.code('N', 'F', "PAT", "patent prosecution");
        f.employeeRate("JDS", "02", 40000);
        f.groupRate("EJDS GL1  ", 'H', 47500);
        f.groupRate("RCF       ", 'F', 1500);
        hooks.caseAccepted = [this](const QString& client, const QString& suffix) {
            accepted << client + QLatin1Char('/') + suffix;
        };
        hooks.expandNarrativeCodes = [](const QString& text) {
            QString out = text;
            return out.replace(QStringLiteral("+PAT"), QStringLiteral("patent prosecution"));
        };
        hooks.electronicBillingSetup = [this](int requirement) { ebSetups << requirement; };
        hooks.hidePhaseAndBudget = [this] { ++phaseHidden; };
    }

    void buildLists(bool hideClosed = false) { build(f, hideClosed); }

    // A new fee for JDS with a client code typed, as the client exit accepted it.
    void newFeeFor(const char* client)
    {
        screen.type = TransactionType::Fee;
        screen.EmpCode = QStringLiteral("JDS");
        screen.BillEmpCode = QStringLiteral("JDS");
        screen.ClientCode = QLatin1String(client);
        screen.rememberAll();
    }

    FieldExit leaveCase(const char* suffix, EntryControl next = EntryControl::GroupCode)
    {
        screen.CaseSuffix = QLatin1String(suffix);
        return codes.CaseSuffixExit(screen, next);
    }

    MasterFiles f;
    QStringList accepted;
    QList<int> ebSetups;
    int phaseHidden = 0;
};

// ---- employees ------------------------------------------------------------------------

TEST_F(CodeRulesTest, BillableEmployeeFollowsUntilItDiffers)
{
    buildLists();
    screen.EmpCode = QStringLiteral("JDS");
    codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit);
    EXPECT_EQ(screen.BillEmpCode, QStringLiteral("JDS"));
    EXPECT_EQ(screen.EmpName, QStringLiteral("Sterling, John"));
    EXPECT_EQ(screen.BillEmpName, QStringLiteral("Sterling, John"));
    EXPECT_TRUE(prompts.shown().empty());

    // The billable employee was changed apart: a new employee leaves it and says so.
    screen.BillEmpCode = QStringLiteral("BCN");
    codes.EmpCodeExit(screen, EntryControl::BillEmpCode, EntryControl::HoldCheckBox);
    screen.EmpCode = QStringLiteral("HFR");
    prompts.answer(BtnOk);
    codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::ExitBitBtn);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.shown().front().text,
              QStringLiteral("Billable employee is BCN.  Use the F5 key\ror the Billable Fields button to change."));
    EXPECT_EQ(screen.BillEmpCode, QStringLiteral("BCN"));
}

TEST_F(CodeRulesTest, UnknownEmployeeIsShownThenAsked)
{
    buildLists();
    screen.EmpCode = QStringLiteral("ZZZ");
    prompts.answer(BtnOk);
    prompts.answer(BtnNo);
    EXPECT_EQ(codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit).focus, EntryControl::EmpCode);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Employee not found or inactive."),
                                            QStringLiteral("No such Employee!  Continue?")}));
    EXPECT_EQ(prompts.shown().back().buttons, BtnYes | BtnNo | BtnHelp);

    prompts.clear();
    prompts.answerAll({BtnOk, BtnYes});
    EXPECT_EQ(codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit).focus, EntryControl::None);
    EXPECT_EQ(screen.EmpCode, QStringLiteral("ZZZ"));
    EXPECT_TRUE(screen.EmpName.isEmpty());
    QString stored;
    Registry().readString(mainSettingsKey(), QStringLiteral("DefaultEmpCode"), &stored);
    EXPECT_EQ(stored, QStringLiteral("ZZZ "));
}

TEST_F(CodeRulesTest, InactiveEmployeeGoesBackUnlessLeavingForExitOrClear)
{
    buildLists();
    screen.EmpCode = QStringLiteral("HFR");
    EXPECT_EQ(codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit).focus, EntryControl::EmpCode);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("This employee is inactive.")}));
    EXPECT_EQ(screen.EmpName, QStringLiteral("Ruiz, Harold"));
    prompts.clear();
    EXPECT_EQ(codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::ClearBitBtn).focus, EntryControl::None);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CodeRulesTest, NewEmployeeRecalculatesTheRateAndBecomesTheDefault)
{
    buildLists();
    newFeeFor("JONES");
    screen.CaseSuffix = QStringLiteral("1");
    screen.Hours = fieldText(1.0, kHoursFieldLength);
    screen.BillableHours = screen.Hours;
    screen.rememberAll();
    screen.EmpCode = QStringLiteral("JDS");
    codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit);
    EXPECT_EQ(screen.Rate, fieldText(400.0, kMoneyFieldLength));
    QString stored;
    Registry().readString(mainSettingsKey(), QStringLiteral("DefaultEmpCode"), &stored);
    EXPECT_EQ(stored, QStringLiteral("JDS "));
}

TEST_F(CodeRulesTest, WithoutValidationOnlyTheBillableRuleRuns)
{
    buildLists();
    options.Validate = false;
    screen.EmpCode = QStringLiteral("ZZZ");
    screen.EmpName = QStringLiteral("kept");
    codes.EmpCodeExit(screen, EntryControl::EmpCode, EntryControl::DateEdit);
    EXPECT_EQ(screen.BillEmpCode, QStringLiteral("ZZZ"));
    EXPECT_EQ(screen.EmpName, QStringLiteral("kept"));
    screen.ClientCode = QStringLiteral("NOBODY");
    codes.ClientCodeExit(screen, EntryControl::CaseSuffix);
    screen.CaseSuffix = QStringLiteral("9");
    codes.CaseSuffixExit(screen, EntryControl::GroupCode);
    screen.AltId = QStringLiteral("NONE");
    codes.AltIdExit(screen, EntryControl::GroupCode);
    screen.GroupCode = QStringLiteral("QQ");
    codes.GroupCodeExit(screen, EntryControl::Hours);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(screen.ClientName.isEmpty());
    EXPECT_EQ(screen.GroupCode, QStringLiteral("QQ"));
}

TEST_F(CodeRulesTest, WithoutValidationANewCaseStillStartsANewTransaction)
{
    // The case suffix's exit used to do nothing at all without validation: the screen
    // stayed clean, so a transaction begun on another case of the same client could be
    // dropped without the question.
    buildLists();
    options.Validate = false;
    screen.ClientCode = QStringLiteral("ACME");
    screen.CaseSuffix = QStringLiteral("1");
    screen.rememberAll();
    screen.entryClean = true;
    screen.Hold = true;
    screen.CaseSuffix = QStringLiteral("2");
    EXPECT_EQ(codes.CaseSuffixExit(screen, EntryControl::GroupCode).focus, EntryControl::None);
    EXPECT_FALSE(screen.entryClean);
    EXPECT_FALSE(screen.Hold);
    EXPECT_EQ(screen.CaseSuffix, QStringLiteral("2"));
    EXPECT_EQ(screen.remembered().CaseSuffix, QStringLiteral("2"));
    EXPECT_TRUE(screen.LabelCaseDesc.isEmpty()) << "nothing looked up";

    // Left again unchanged: nothing is reset.
    screen.entryClean = true;
    screen.Hold = true;
    codes.CaseSuffixExit(screen, EntryControl::GroupCode);
    EXPECT_TRUE(screen.entryClean);
    EXPECT_TRUE(screen.Hold);
    EXPECT_TRUE(prompts.shown().empty());
}

// ---- clients --------------------------------------------------------------------------

TEST_F(CodeRulesTest, ClientCodeLooksTheClientUp)
{
    buildLists();
    screen.ClientCode = QStringLiteral("ACME");
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::CaseSuffix).focus, EntryControl::None);
    EXPECT_EQ(screen.ClientName, QStringLiteral("Acme Manufacturing, Inc."));
    EXPECT_EQ(screen.LabelClientPhone, QStringLiteral("Phone:  555-0100"));
    // ACME's status byte "6" requires electronic bill codes.
    EXPECT_EQ(screen.ebRequirement, 6);
    EXPECT_TRUE(screen.LabelEBFVisible);
    EXPECT_EQ(ebSetups, QList<int>{6});

    screen.ClientCode = QStringLiteral("JONES");
    codes.ClientCodeExit(screen, EntryControl::CaseSuffix);
    EXPECT_EQ(screen.LabelClientPhone, QStringLiteral("Phone:  < none > "));
    EXPECT_EQ(screen.ebRequirement, 0);
    EXPECT_TRUE(prompts.shown().empty());
    // The client changed: the case fields were reset.
    EXPECT_GE(phaseHidden, 2);
}

TEST_F(CodeRulesTest, UnknownClientCodeAsksWithoutSayingNotFound)
{
    buildLists();
    screen.ClientCode = QStringLiteral("NOBODY");
    prompts.answer(BtnNo);
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::CaseSuffix).focus, EntryControl::ClientCode);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("No such Client!  Continue?")}));
    prompts.answer(BtnYes);
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::CaseSuffix).focus, EntryControl::None);
    EXPECT_EQ(screen.ClientCode, QStringLiteral("NOBODY"));
    // Leaving towards Clear asks nothing.
    prompts.clear();
    codes.ClientCodeExit(screen, EntryControl::ClearBitBtn);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CodeRulesTest, BlankClientCodeSendsTheFocusToTheName)
{
    buildLists();
    screen.ClientCode.clear();
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::CaseSuffix).focus, EntryControl::ClientName);
    screen.clientNameCanFocus = false;
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::CaseSuffix).focus, EntryControl::None);
    EXPECT_EQ(codes.ClientCodeExit(screen, EntryControl::GroupCode).focus, EntryControl::None);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CodeRulesTest, ClientNameFindsTheCode)
{
    buildLists();
    screen.ClientName = QStringLiteral("Jones Robert");
    codes.ClientNameExit(screen, EntryControl::CaseSuffix);
    EXPECT_EQ(screen.ClientCode, QStringLiteral("JONES"));
    EXPECT_EQ(screen.LabelClientPhone, QStringLiteral("Phone:  "));
    screen.ClientName = QStringLiteral("Acme Manufacturing, Inc.  ( ACME )");
    codes.ClientNameExit(screen, EntryControl::CaseSuffix);
    EXPECT_EQ(screen.ClientCode, QStringLiteral("ACME"));
    EXPECT_EQ(screen.ebRequirement, 6);
    EXPECT_TRUE(prompts.shown().empty());

    // An inactive client is not in the name list.
    screen.ClientName = QStringLiteral("Old Colony Trust");
    prompts.answer(BtnYes);
    codes.ClientNameExit(screen, EntryControl::CaseSuffix);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("No such Client!  Continue?")}));
    EXPECT_TRUE(screen.ClientName.isEmpty());
    EXPECT_TRUE(screen.ClientCode.isEmpty());
    prompts.answer(BtnNo);
    screen.ClientName = QStringLiteral("Nobody");
    EXPECT_EQ(codes.ClientNameExit(screen, EntryControl::CaseSuffix).focus, EntryControl::ClientName);
}

// ---- cases ----------------------------------------------------------------------------

TEST_F(CodeRulesTest, AcceptedCaseFillsTheScreen)
{
    buildLists();
    newFeeFor("ACME");
    screen.Hours = fieldText(1.5, kHoursFieldLength);
    screen.BillableHours = fieldText(1.5, kHoursFieldLength);
    screen.rememberAll();
    EXPECT_EQ(leaveCase("1").focus, EntryControl::None);
    EXPECT_EQ(screen.LabelCaseDesc, QStringLiteral("Acme patent prosecution"));
    EXPECT_EQ(screen.AltId, QStringLiteral("ACME-LIT"));
    EXPECT_EQ(screen.ebRequirement, 6);
    EXPECT_EQ(accepted, QStringList{QStringLiteral("ACME/1")});
    // The rate followed the case's billing rate code.
    EXPECT_EQ(screen.Rate, fieldText(400.0, kMoneyFieldLength));
    EXPECT_EQ(screen.Amount, fieldText(600.0, kMoneyFieldLength));
    EXPECT_TRUE(prompts.shown().empty());
}

struct StatusCase {
    const char* name;
    const char* client;
    const char* suffix;
    TransactionType type;
    bool editing;
    std::vector<MsgButton> answers;
    std::vector<const char*> messages;
    bool accepted;
    const char* mark;
};

const StatusCase kStatus[] = {
    {"closed_to_fees", "JONES", "2", TransactionType::Fee, false, {BtnOk},
     {"This case is closed to fee and cost entry"}, false, ""},
    {"closed_to_costs", "JONES", "2", TransactionType::IndirectCost, false, {BtnOk},
     {"This case is closed to fee and cost entry"}, false, ""},
    {"closed_to_fees_open_to_trust", "JONES", "2", TransactionType::TrustCredit, false, {}, {}, true, ""},
    {"closed_refused", "ACME", "1001", TransactionType::Fee, false, {BtnNo}, {"This case is closed. Continue?"}, false,
     ""},
    {"closed_accepted", "ACME", "1001", TransactionType::Fee, false, {BtnYes}, {"This case is closed. Continue?"},
     true, ""},
    {"closed_edited_not_asked", "ACME", "1001", TransactionType::Fee, true, {}, {}, true, ""},
    {"receptor_refused", "ACME", "2", TransactionType::Fee, false, {BtnNo},
     {"This is a Receptor Case.  Do you want\rto add a transaction directly to it?\r\r"
      "Select IGNORE to avoid seeing this message for the rest of the current session."},
     false, ""},
    {"receptor_accepted", "ACME", "2", TransactionType::Fee, false, {BtnYes},
     {"This is a Receptor Case.  Do you want\rto add a transaction directly to it?\r\r"
      "Select IGNORE to avoid seeing this message for the rest of the current session."},
     true, "Receptor Case"},
    {"receptor_edited_not_asked", "ACME", "2", TransactionType::Fee, true, {}, {}, true, "Receptor Case"},
    {"dummy", "JONES", "4", TransactionType::Fee, false, {}, {}, true, "Dummy Case"},
    {"frozen_refused", "JONES", "5", TransactionType::Fee, false, {BtnNo},
     {"This case is frozen for all transaction entry.\r\rDo you wish to enter it anyway?"}, false, ""},
    {"frozen_accepted", "JONES", "5", TransactionType::DirectCost, false, {BtnYes},
     {"This case is frozen for all transaction entry.\r\rDo you wish to enter it anyway?"}, true, ""},
    {"frozen_edited_not_asked", "JONES", "5", TransactionType::Fee, true, {}, {}, true, ""},
};

class CaseStatusTest : public CodeRulesTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CaseStatusTest, MarksAreApplied)
{
    const StatusCase& c = GetParam();
    buildLists();
    newFeeFor(c.client);
    screen.type = c.type;
    screen.editing = c.editing;
    screen.rememberAll();
    for (MsgButton b : c.answers)
        prompts.answer(b);
    const FieldExit out = leaveCase(c.suffix);
    QStringList expected;
    for (const char* m : c.messages)
        expected << QLatin1String(m);
    EXPECT_EQ(prompts.texts(), expected);
    EXPECT_EQ(prompts.unexpected(), 0);
    if (c.accepted) {
        EXPECT_EQ(out.focus, EntryControl::None);
        EXPECT_EQ(screen.CaseSuffix, QLatin1String(c.suffix));
        EXPECT_EQ(screen.LabelDummyReceptor, QLatin1String(c.mark));
        EXPECT_FALSE(screen.LabelCaseDesc.isEmpty());
    } else {
        // A refusal clears the case and returns to the first case-selection field.
        EXPECT_EQ(out.focus, EntryControl::ClientCode);
        EXPECT_TRUE(screen.CaseSuffix.isEmpty());
        EXPECT_TRUE(screen.LabelCaseDesc.isEmpty());
        EXPECT_TRUE(accepted.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, CaseStatusTest, ::testing::ValuesIn(kStatus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeRulesTest, ReceptorIgnoreSuppressesTheQuestion)
{
    buildLists();
    newFeeFor("ACME");
    prompts.answer(BtnIgnore);
    EXPECT_EQ(leaveCase("2").focus, EntryControl::None);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().buttons, BtnYes | BtnNo | BtnIgnore);
    EXPECT_TRUE(codes.receptorQuestionSuppressed());
    newFeeFor("ACME");
    EXPECT_EQ(leaveCase("2").focus, EntryControl::None);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(screen.LabelDummyReceptor, QStringLiteral("Receptor Case"));
}

TEST_F(CodeRulesTest, DummyCaseDisablesBillableFieldsForFees)
{
    buildLists();
    newFeeFor("JONES");
    leaveCase("4");
    EXPECT_FALSE(screen.billableFieldsButtonEnabled);
    // Another case resets it.
    leaveCase("1");
    EXPECT_TRUE(screen.billableFieldsButtonEnabled);
    EXPECT_TRUE(screen.LabelDummyReceptor.isEmpty());
}

TEST_F(CodeRulesTest, NoBillCaseChecksNoBill)
{
    buildLists();
    newFeeFor("JONES");
    screen.Hours = fieldText(2.0, kHoursFieldLength);
    screen.BillableHours = screen.Hours;
    screen.BillableAmount = fieldText(300.0, kMoneyFieldLength);
    screen.rememberAll();
    leaveCase("3");
    EXPECT_TRUE(screen.NoBill);
    EXPECT_TRUE(screen.noBillCase);
    EXPECT_EQ(screen.BillableHours, fieldText(0.0, kHoursFieldLength));
    EXPECT_EQ(screen.BillableAmount, fieldText(0.0, kMoneyFieldLength));
    EXPECT_TRUE(screen.LabelWUWDVisible);
    // Another case unchecks it and gives the billable values back.
    leaveCase("1");
    EXPECT_FALSE(screen.NoBill);
    EXPECT_FALSE(screen.noBillCase);
    EXPECT_EQ(screen.BillableHours, fieldText(2.0, kHoursFieldLength));
}

TEST_F(CodeRulesTest, ChosenClosedCaseIsAskedAboutEvenWhenEdited)
{
    buildLists();
    newFeeFor("ACME");
    screen.editing = true;
    screen.rememberAll();
    CaseListEntry entry;
    entry.clientCode = QStringLiteral("ACME");
    entry.caseSuffix = QStringLiteral("1001");
    entry.description = QStringLiteral("Old lease (from the list)");
    entry.status1 = QLatin1Char('X');
    entry.status2 = QLatin1Char(' ');
    screen.CaseSuffix = QStringLiteral("1001");
    prompts.answer(BtnYes);
    EXPECT_EQ(codes.CaseSuffixExit(screen, EntryControl::GroupCode, entry).focus, EntryControl::None);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("This case is closed. Continue?")}));
    EXPECT_EQ(screen.LabelCaseDesc, QStringLiteral("Old lease (from the list)"));
    EXPECT_EQ(screen.AltId, QStringLiteral("ACME-OLD"));
}

TEST_F(CodeRulesTest, UnknownCaseIsAsked)
{
    buildLists();
    newFeeFor("JONES");
    prompts.answer(BtnNo);
    EXPECT_EQ(leaveCase("99").focus, EntryControl::CaseSuffix);
    EXPECT_EQ(prompts.texts(), QStringList{kNoSuchCase});
    prompts.answer(BtnYes);
    EXPECT_EQ(leaveCase("99").focus, EntryControl::None);
    EXPECT_EQ(screen.CaseSuffix, QStringLiteral("99"));
    // Leaving towards Save, Clear or Exit checks nothing.
    prompts.clear();
    leaveCase("98", EntryControl::SaveBitBtn);
    leaveCase("98", EntryControl::ClearBitBtn);
    leaveCase("98", EntryControl::ExitBitBtn);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CodeRulesTest, UnknownCaseTakenAnywayKeepsTheClientsOwnRequirement)
{
    // Yes to "No such Case" used to leave the requirement reset with the case fields, so a
    // client that requires codes itself (ACME, "6") saved without them.
    buildLists();
    const struct {
        const char* client;
        int requirement;
    } rows[] = {{"ACME", 6}, {"OLDCO", 0}}; // OLDCO's "8" leaves it to the case: none here
    for (const auto& r : rows) {
        SCOPED_TRACE(r.client);
        screen.CaseSuffix.clear();
        newFeeFor(r.client);
        ebSetups.clear();
        prompts.answer(BtnYes);
        EXPECT_EQ(leaveCase("99").focus, EntryControl::None);
        EXPECT_EQ(screen.ebRequirement, r.requirement);
        EXPECT_EQ(screen.LabelEBFVisible, r.requirement != 0);
        EXPECT_EQ(ebSetups, QList<int>{r.requirement}) << "the boxes are set up for it";
    }
}

TEST_F(CodeRulesTest, BlankCaseSuffixSendsTheFocusToTheIdentifier)
{
    buildLists();
    newFeeFor("JONES");
    EXPECT_EQ(leaveCase("", EntryControl::GroupCode).focus, EntryControl::AltId);
    EXPECT_EQ(leaveCase("", EntryControl::Hours).focus, EntryControl::None);
    screen.altIdCanFocus = false;
    EXPECT_EQ(leaveCase("", EntryControl::GroupCode).focus, EntryControl::None);
}

TEST_F(CodeRulesTest, CaseSuffixOnlyTakesTheClientFromTheCase)
{
    options.Mode = EntryMode::CaseSuffixOnly;
    buildLists();
    newFeeFor("");
    EXPECT_EQ(leaveCase("77").focus, EntryControl::None);
    EXPECT_EQ(screen.ClientCode, QStringLiteral("HARBOR"));
    EXPECT_EQ(screen.ClientName, QStringLiteral("Harbor View"));
    // The client's "0" leaves the requirement to the case's "4".
    EXPECT_EQ(screen.ebRequirement, 4);
    EXPECT_TRUE(prompts.shown().empty());

    // A case whose client is missing: said, and the focus goes on to the group code.
    newFeeFor("");
    EXPECT_EQ(leaveCase("88").focus, EntryControl::GroupCode);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Client not found"));
    EXPECT_EQ(screen.ClientCode, QStringLiteral("GHOST"));
    EXPECT_TRUE(screen.ClientName.isEmpty());
    options.SkipGroup = true;
    newFeeFor("");
    EXPECT_EQ(leaveCase("88").focus, EntryControl::Hours);

    // A suffix no case has.
    newFeeFor("");
    prompts.clear();
    prompts.answer(BtnNo);
    EXPECT_EQ(leaveCase("55").focus, EntryControl::CaseSuffix);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Case Suffix!  Continue?")});
}

TEST_F(CodeRulesTest, InactiveClientsCaseRequirementComesFromTheCase)
{
    buildLists();
    newFeeFor("OLDCO");
    leaveCase("1");
    EXPECT_EQ(screen.ebRequirement, 5);

    // Determined again from what the screen holds (clicking past the case).
    screen.ebRequirement = 0;
    codes.determineElectronicBilling(screen);
    EXPECT_EQ(screen.ebRequirement, 5);
    screen.ClientCode = QStringLiteral("ACME");
    screen.CaseSuffix.clear();
    codes.determineElectronicBilling(screen);
    EXPECT_EQ(screen.ebRequirement, 6);
}

TEST_F(CodeRulesTest, RequirementEightNamesNoCodes)
{
    // 8 to 15 name the same codes as 0 to 7: a case byte of "8" requires nothing.
    buildLists();
    newFeeFor("OLDCO");
    leaveCase("2");
    EXPECT_EQ(screen.ebRequirement, 8);
    EXPECT_FALSE(screen.ebCodesRequired());
    EXPECT_FALSE(screen.LabelEBFVisible);
    for (int requirement = 0; requirement <= 15; ++requirement) {
        screen.ebRequirement = requirement;
        EXPECT_EQ(screen.ebCodesRequired(), requirement % 8 != 0) << requirement;
    }
}

TEST_F(CodeRulesTest, AlternateIdentifierSelectsTheCase)
{
    options.Mode = EntryMode::AlternateIdentifier;
    buildLists();
    newFeeFor("");
    screen.AltId = QStringLiteral("ACME-LIT");
    EXPECT_EQ(codes.AltIdExit(screen, EntryControl::GroupCode).focus, EntryControl::None);
    EXPECT_EQ(screen.ClientCode, QStringLiteral("ACME"));
    EXPECT_EQ(screen.CaseSuffix, QStringLiteral("1"));
    EXPECT_EQ(screen.ClientName, QStringLiteral("Acme Manufacturing, Inc."));
    EXPECT_EQ(screen.LabelCaseDesc, QStringLiteral("Acme patent prosecution"));
    // Held to the same checks as a case taken by its suffix.
    EXPECT_EQ(screen.ebRequirement, 6);
    EXPECT_EQ(accepted, QStringList{QStringLiteral("ACME/1")});
    EXPECT_EQ(screen.Rate, fieldText(400.0, kMoneyFieldLength));
    EXPECT_TRUE(prompts.shown().empty());

    screen.AltId = QStringLiteral("NO-SUCH");
    prompts.answer(BtnYes);
    codes.AltIdExit(screen, EntryControl::GroupCode);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Alternate Identifier!  Continue?")});
    EXPECT_TRUE(screen.AltId.isEmpty());
    EXPECT_TRUE(screen.ClientCode.isEmpty());
    EXPECT_TRUE(screen.CaseSuffix.isEmpty());
    screen.AltId = QStringLiteral("NO-SUCH");
    prompts.answer(BtnNo);
    EXPECT_EQ(codes.AltIdExit(screen, EntryControl::GroupCode).focus, EntryControl::AltId);
}

TEST_F(CodeRulesTest, HiddenClosedCaseIsTakenByItsIdentifierAfterTheQuestion)
{
    options.Mode = EntryMode::AlternateIdentifier;
    options.HideClosedCases = true;
    buildLists(true);
    // Not offered in the lists ...
    for (int i = 0; i < lookups.lists.CaseListByClient.size(); ++i)
        EXPECT_NE(lookups.lists.CaseListByClient.trimmed(i, CaseByClientRow::CaseSuffix), QStringLiteral("1001"));
    // ... but accepted by its identifier.
    newFeeFor("");
    screen.AltId = QStringLiteral("ACME-OLD");
    prompts.answer(BtnYes);
    EXPECT_EQ(codes.AltIdExit(screen, EntryControl::GroupCode).focus, EntryControl::None);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("This case is closed. Continue?")});
    EXPECT_EQ(screen.CaseSuffix, QStringLiteral("1001"));
    // Refused, the identifier's field gets the focus back.
    newFeeFor("");
    screen.AltId = QStringLiteral("ACME-OLD");
    prompts.answer(BtnNo);
    EXPECT_EQ(codes.AltIdExit(screen, EntryControl::GroupCode).focus, EntryControl::AltId);
    EXPECT_TRUE(screen.AltId.isEmpty());
    EXPECT_TRUE(screen.ClientCode.isEmpty());
}

TEST_F(CodeRulesTest, EthicalWallClearsTheEntry)
{
    buildLists();
    codes.setEthicalWallCode(QLatin1Char('X'));
    newFeeFor("JONES");
    const FieldExit out = leaveCase("6");
    EXPECT_TRUE(out.clearEntry);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ethical wall violation.\r\rSee your administrator."));
    EXPECT_TRUE(accepted.isEmpty());

    // Other departments pass; so does every case without a wall.
    EXPECT_FALSE(leaveCase("1").clearEntry);
    codes.setEthicalWallCode(QLatin1Char(' '));
    EXPECT_FALSE(leaveCase("6").clearEntry);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(CodeRulesTest, EthicalWallAlsoGuardsTheIdentifier)
{
    MasterFiles walled = f;
    walled.matter({.client = "JONES", .suffix = "7", .description = "Tax appeal", .altId = "TX-7", .dept = "TX"});
    build(walled);
    codes.setEthicalWallCode(QLatin1Char('T'));
    newFeeFor("");
    screen.AltId = QStringLiteral("TX-7");
    EXPECT_TRUE(codes.AltIdExit(screen, EntryControl::GroupCode).clearEntry);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ethical wall violation.\r\rSee your administrator.")});
}

// ---- the case exit's refusals at the save --------------------------------------------------

enum class Unleft {
    Accepted,  // the case is taken as the exit takes it
    Refused,   // the case fields cleared, the first case-selection field next
    Cleared,   // the ethical wall: the entry is to be cleared
    Untouched, // nothing checked, nothing changed
};

struct UnleftCase {
    const char* name;
    const char* client;
    const char* suffix;
    bool alreadyLeft; // the suffix is the remembered one: its exit ran
    bool editing;
    bool validate;
    char wall;
    std::vector<MsgButton> answers;
    std::vector<const char*> messages;
    Unleft outcome;
    int requirement; // after an acceptance
};

const UnleftCase kUnleft[] = {
    {"closed_to_fees", "JONES", "2", false, false, true, ' ', {BtnOk},
     {"This case is closed to fee and cost entry"}, Unleft::Refused, 0},
    {"closed_refused", "ACME", "1001", false, false, true, ' ', {BtnNo}, {"This case is closed. Continue?"},
     Unleft::Refused, 0},
    {"frozen_refused", "JONES", "5", false, false, true, ' ', {BtnNo},
     {"This case is frozen for all transaction entry.\r\rDo you wish to enter it anyway?"}, Unleft::Refused, 0},
    {"receptor_accepted", "ACME", "2", false, false, true, ' ', {BtnYes},
     {"This is a Receptor Case.  Do you want\rto add a transaction directly to it?\r\r"
      "Select IGNORE to avoid seeing this message for the rest of the current session."},
     Unleft::Accepted, 6},
    {"ethical_wall", "JONES", "6", false, false, true, 'X', {BtnOk}, {"Ethical wall violation.\r\rSee your administrator."},
     Unleft::Cleared, 0},
    {"case_requirement_found", "HARBOR", "77", false, false, true, ' ', {}, {}, Unleft::Accepted, 4},
    {"closed_edited_not_asked", "ACME", "1001", false, true, true, ' ', {}, {}, Unleft::Accepted, 6},
    {"already_left", "JONES", "2", true, false, true, ' ', {}, {}, Unleft::Untouched, 0},
    {"not_in_the_files", "JONES", "99", false, false, true, ' ', {}, {}, Unleft::Untouched, 0},
    {"without_validation", "JONES", "2", false, false, false, ' ', {}, {}, Unleft::Untouched, 0},
};

class UnleftCaseTest : public CodeRulesTest, public ::testing::WithParamInterface<UnleftCase> {};

TEST_P(UnleftCaseTest, TheSaveRunsTheCaseExitsRefusals)
{
    const UnleftCase& c = GetParam();
    buildLists();
    options.Validate = c.validate;
    codes.setEthicalWallCode(QLatin1Char(c.wall));
    newFeeFor(c.client);
    screen.editing = c.editing;
    screen.rememberAll();
    screen.CaseSuffix = QLatin1String(c.suffix);
    if (c.alreadyLeft)
        screen.rememberAll();
    for (MsgButton b : c.answers)
        prompts.answer(b);

    const FieldExit out = codes.unleftCaseChecks(screen);
    QStringList expected;
    for (const char* m : c.messages)
        expected << QLatin1String(m);
    EXPECT_EQ(prompts.texts(), expected);
    EXPECT_EQ(prompts.unexpected(), 0);
    EXPECT_EQ(out.clearEntry, c.outcome == Unleft::Cleared);
    switch (c.outcome) {
    case Unleft::Accepted:
        EXPECT_EQ(out.focus, EntryControl::None);
        EXPECT_EQ(screen.acceptedCaseSuffix, QLatin1String(c.suffix));
        EXPECT_EQ(screen.remembered().CaseSuffix, QLatin1String(c.suffix));
        EXPECT_FALSE(screen.LabelCaseDesc.isEmpty());
        EXPECT_EQ(screen.ebRequirement, c.requirement);
        break;
    case Unleft::Refused:
        EXPECT_EQ(out.focus, EntryControl::ClientCode);
        EXPECT_TRUE(screen.CaseSuffix.isEmpty());
        break;
    case Unleft::Cleared:
        EXPECT_EQ(out.focus, EntryControl::None);
        break;
    case Unleft::Untouched:
        EXPECT_EQ(out.focus, EntryControl::None);
        EXPECT_EQ(screen.CaseSuffix, QLatin1String(c.suffix));
        EXPECT_TRUE(screen.LabelCaseDesc.isEmpty());
        break;
    }
    // The rate is not searched again at the save.
    EXPECT_EQ(screen.Rate, QStringLiteral("        0.00"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnleftCaseTest, ::testing::ValuesIn(kUnleft),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElectronicBillingRequirementTest, ClientByteThenCaseByte)
{
    struct Case {
        char client;
        char caseByte;
        int requirement;
    };
    const Case cases[] = {
        {'6', '4', 6}, {'0', '4', 4}, {'8', '5', 5}, {'B', '0', 11}, {'0', 'N', 0},
        {'0', 'Y', 0}, {'F', '0', 15}, {'a', '4', 0}, {' ', '4', 0}, {'8', 'C', 12},
    };
    for (const Case& c : cases) {
        QByteArray client(layout::YClient::file.recordLength, ' ');
        QByteArray matter(layout::YCase::file.recordLength, ' ');
        client[layout::YClient::Active.offset()] = c.client;
        matter[layout::YCase::FinanceCharge.offset()] = c.caseByte;
        EXPECT_EQ(CodeRules::electronicBillingRequirement(client, matter), c.requirement) << c.client << c.caseByte;
    }
}

// ---- grouping codes -------------------------------------------------------------------

TEST_F(CodeRulesTest, GroupingCodesPerType)
{
    buildLists();
    struct Case {
        TransactionType type;
        const char* code;
        bool found;
    };
    const Case cases[] = {
        {TransactionType::Fee, "L1", true},          {TransactionType::Fee, "CF", false},
        {TransactionType::DirectCost, "CF", true},   {TransactionType::DirectCost, "L1", false},
        {TransactionType::IndirectCost, "GN", true}, {TransactionType::TrustCredit, "GN", true},
        {TransactionType::Fee, "GN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        screen.type = c.type;
        screen.GroupCode = QLatin1String(c.code);
        prompts.clear();
        prompts.answer(BtnYes);
        codes.GroupCodeExit(screen, EntryControl::Hours);
        EXPECT_EQ(screen.GroupDescription.isEmpty(), !c.found);
        EXPECT_EQ(prompts.shown().size(), c.found ? 0u : 1u);
    }
}

TEST_F(CodeRulesTest, UnknownGroupingCodeByRequirement)
{
    buildLists();
    struct Case {
        const char* groupsReq;
        bool asked;
    };
    const Case cases[] = {{"RNN", true}, {"YNN", false}, {"NNN", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupsReq);
        options.GroupsReq = QLatin1String(c.groupsReq);
        screen.type = TransactionType::Fee;
        screen.GroupCode = QStringLiteral("QQ");
        prompts.clear();
        prompts.answer(BtnNo);
        const FieldExit out = codes.GroupCodeExit(screen, EntryControl::Hours);
        EXPECT_TRUE(screen.GroupDescription.isEmpty());
        if (c.asked) {
            EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Grouping Code!  Continue?")});
            EXPECT_EQ(out.focus, EntryControl::GroupCode);
        } else {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_EQ(out.focus, EntryControl::None);
        }
    }
}

TEST_F(CodeRulesTest, GroupCodeSearchesTheRate)
{
    buildLists();
    newFeeFor("JONES");
    screen.Hours = fieldText(2.0, kHoursFieldLength);
    screen.rememberAll();
    screen.GroupCode = QStringLiteral("L1");
    codes.GroupCodeExit(screen, EntryControl::Hours);
    EXPECT_EQ(screen.GroupDescription, QStringLiteral("Case assessment"));
    EXPECT_EQ(screen.Rate, fieldText(475.0, kMoneyFieldLength));

    // A cost's group searches the cost charge.
    screen.type = TransactionType::DirectCost;
    screen.GroupCode = QStringLiteral("CF");
    screen.Hours = fieldText(3.0, kHoursFieldLength);
    const FieldExit out = codes.GroupCodeExit(screen, EntryControl::Amount);
    EXPECT_EQ(screen.Rate, fieldText(15.0, kMoneyFieldLength));
    EXPECT_EQ(screen.hoursCaption, QStringLiteral("Units"));
    EXPECT_EQ(out.focus, EntryControl::Hours);
}

TEST_F(CodeRulesTest, GroupDescriptionFindsTheCode)
{
    buildLists();
    screen.type = TransactionType::Fee;
    screen.GroupDescription = QStringLiteral("Case assessment");
    codes.GroupDescriptionExit(screen, EntryControl::Hours);
    EXPECT_EQ(screen.GroupCode, QStringLiteral("L1"));
    screen.GroupDescription = QStringLiteral("Court filing fees"); // a direct-cost group
    prompts.answer(BtnNo);
    EXPECT_EQ(codes.GroupDescriptionExit(screen, EntryControl::Hours).focus, EntryControl::GroupDescription);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Group!  Continue?")});
    EXPECT_TRUE(screen.GroupCode.isEmpty());
}

TEST_F(CodeRulesTest, AskNoSuchGivesWayToClear)
{
    buildLists();
    EXPECT_TRUE(codes.AskNoSuch(QStringLiteral("Client"), EntryControl::ClearBitBtn));
    EXPECT_TRUE(prompts.shown().empty());
    prompts.answer(BtnHelp);
    EXPECT_FALSE(codes.AskNoSuch(QStringLiteral("Client"), EntryControl::Other));
}

} // namespace
