// The save against real batch files made from the templates: the records of the five
// transaction types read back byte for byte, every refusal with its text and focus, the
// repeat guard, the fee confirmation's answers, edited transactions with and without
// changes, the description lines, failures in the middle of the save, the screen after a
// save, the seams of the timer, and the deletion of the edited transaction.
#include "SaveTestSupport.h"

#include "data/DateFmtu.h"
#include "entry/DescriptionLines.h"
#include "entry/EBFRules.h"
#include "entry/FillBatchRecord.h"
#include "entry/TransactionSaver.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

namespace RB = layout::RemBatch;
namespace RD = layout::RemBatchD;

// Support sentence that closes each save-failure warning; the failure tests compare the whole
// warning text, so it is built once here and appended.
const QString kSupport = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// Returns the four little-endian bytes of v, the form of the auto-increment number in the first
// four bytes of both record kinds. For example, 4 gives 04 00 00 00.
QByteArray le32(std::uint32_t v)
{
    // Starts from four zero bytes; each pass stores byte i, taken by shifting v right 8*i bits and
    // masking the low eight.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// A transaction record as the save must write it.
struct Rec {
    // Record number given by the record manager. It starts at 1 in a fresh batch, so the tests set
    // it to the count of transaction records written so far.
    std::uint32_t autoInc = 1;
    QString client = QStringLiteral("SMITH");
    // The case suffix as stored: right-justified to seven characters. The sequence number below is
    // right-justified to eight.
    QString caseSuffix = QStringLiteral("      1");
    // Type and subtype letters. The defaults are those of a fee; the rows of the first test change
    // them for costs and trust entries.
    QString type = QStringLiteral("F");
    QString subType = QStringLiteral(" ");
    // Text forms of the transaction and entry dates as the save stores them for feeScreen() under
    // the working date set in SetUp. The fee row of the first test checks them by comparing the
    // whole record.
    QString transDate = QStringLiteral("460325");
    QString entryDate = QStringLiteral("460302");
    // Blank for an ordinary fee; a no-bill fee stores "N" here.
    QString hndr = QStringLiteral(" ");
    QString group = QStringLiteral("AB");
    QString emp = QStringLiteral("E1");
    QString billEmp = QStringLiteral("E1");
    // Values as plain numbers; bytesOf packs them. The defaults match feeScreen(): two hours and
    // 300.00, billable the same. fees stays 0 unless a running timer hands over its seconds.
    double hours = 2, amount = 300, billHours = 2, billAmount = 300, fees = 0;
    QString sequence = QStringLiteral("       1");
    // Blank, or "F" for a direct cost with a fixed charge.
    QString fixed = QStringLiteral(" ");
    // The binary transaction date, written through btrieveDate into the TransactionDate field.
    QDate date = QDate(2026, 3, 25);
};

// Builds the whole expected transaction record. The buffer starts as RecordLength spaces, so any
// field not set below is blank, as the save leaves it. Next come the auto-increment bytes, the
// text and packed fields, zero packed totals for the five cost and charge fields, the binary date,
// and the fixed "+++++++" of Unassigned2. Each step writes only its own field's bytes, so the
// order of the steps does not matter.
QByteArray bytesOf(const Rec& e)
{
    using namespace layout;
    QByteArray r(RB::RecordLength, ' ');
    r.replace(0, 4, le32(e.autoInc));
    setFieldText(r, RB::ClientCode, e.client);
    setFieldText(r, RB::CaseSuffix, e.caseSuffix);
    setFieldText(r, RB::Type, e.type);
    setFieldText(r, RB::StringTransDate, e.transDate);
    setFieldText(r, RB::SubType, e.subType);
    setFieldText(r, RB::StringEntryDate, e.entryDate);
    setFieldText(r, RB::HNDR, e.hndr);
    setFieldText(r, RB::GroupingCode, e.group);
    setFieldText(r, RB::EmployeeCode, e.emp);
    setFieldPacked(r, RB::ActualHours, e.hours);
    setFieldPacked(r, RB::ActualAmount, e.amount);
    setFieldText(r, RB::BillableEmpCode, e.billEmp);
    setFieldPacked(r, RB::BillableHours, e.billHours);
    setFieldPacked(r, RB::BillableAmount, e.billAmount);
    setFieldPacked(r, RB::Fees, e.fees);
    // These five totals are never set by the save tests, so the expected record always holds
    // packed zeros in them.
    for (const Field* f : {&RB::DirectCosts, &RB::IndirectCosts, &RB::FinanceCharges, &RB::SalesTaxes, &RB::Retainers})
        setFieldPacked(r, *f, 0.0);
    setFieldText(r, RB::SequenceNumber, e.sequence);
    setFieldText(r, RB::FixedBillingRate, e.fixed);
    r.replace(RB::TransactionDate.offset(), 4, btrieveDate(e.date));
    setFieldText(r, RB::Unassigned2, QStringLiteral("+++++++"));
    return r;
}

// Expected description record. descRecord lays out the sequence number, the one-character line
// suffix and the text padded with spaces to 78 characters, the width of a line. The auto-increment
// bytes are then put in front, as for a transaction record.
QByteArray lineOf(std::uint32_t autoInc, const QString& sequence, QChar suffix, const QString& text)
{
    QByteArray r = descRecord(sequence, QString(suffix), text.leftJustified(78, QLatin1Char(' ')));
    r.replace(0, 4, le32(autoInc));
    return r;
}

// Predictable text for long descriptions: the alphabet repeated, beginning start letters in. For
// example, letters(3, 25) gives "zab". A different start gives a text that differs from its first
// character on.
QString letters(int length, int start = 0)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(QLatin1Char('a' + (start + i) % 26));
    return s;
}

// Screen texts of an hours or money value, formatted as the entry fields hold them, so the
// expected screens match what the saver reads.
QString hoursText(double v) { return fieldText(v, kHoursFieldLength); }
QString moneyText(double v) { return fieldText(v, kMoneyFieldLength); }

// Builds a TransactionSaver over the fixture's batch tables. Each hook of the screen is replaced
// by a lambda that counts its calls or records its arguments, so the tests can check which
// follow-up steps a save ran.
class SaveTest : public BatchTablesFixture {
protected:
    // A fixed working date keeps the entry date that every written record carries the same from
    // run to run.
    void SetUp() override
    {
        BatchTablesFixture::SetUp();
        // Rec's default entry date and the date shown after an edit in
        // DateShownGoesIntoTheNextRecord both rest on this value.
        settings.WorkingDate = QDate(2026, 3, 2);
    }
    // The saver is released before the base fixture closes the tables it was built over.
    void TearDown() override
    {
        saver.reset();
        BatchTablesFixture::TearDown();
    }

    // Opens the tables, through the given fault engine when one is passed, begins the pending
    // record, and only then builds the saver. Tests that need other hooks replace them afterwards
    // through saver->hooks().
    void start(recman::Engine* engine = nullptr)
    {
        openBatch(engine);
        SaveHooks h;
        // The repeat guard's beep is counted; SecondClickWithinThreeSecondsOnlyBeeps expects one.
        h.beep = [this] { ++beeps; };
        // Keeps the flag of each batch-list refresh. Tests expect true after a written transaction
        // and false after an unchanged edit.
        h.refreshBatchList = [this](bool keep) { refreshes.push_back(keep); };
        h.updateRecentList = [this](const EntryState&) { ++recentUpdates; };
        // Stands in for clearing the screen: only the description is emptied and the entry marked
        // clean. Any other field the tests see cleared after a save was therefore cleared by the
        // saver itself.
        h.ClearAllFields = [this](EntryState& s) {
            ++clears;
            s.Description.clear();
            s.entryClean = true;
        };
        h.refreshDayPicture = [this] { ++dayPictures; };
        h.timerRunning = [this] { return timerRunning; };
        // Reports the timer's seconds and stops the timer. RunningTimerGivesItsSecondsToFees
        // expects those seconds in the Fees field of the record.
        h.timerSaveBlock = [this](EntryState&, SaveSender) {
            ++timerBlocks;
            timerRunning = false;
            return timerSeconds;
        };
        // Each call of the sequence provider hands out nextSequence and then raises it. A test can
        // therefore tell from nextSequence how many numbers a save consumed: none for a refusal or
        // an edit, one for a new transaction. The tests change options, settings and billing after
        // start() and expect the next save to see the change.
        saver = std::make_unique<TransactionSaver>(dm, options, settings, billing, cases, confirmation,
                                                   [this] { return QString::number(nextSequence++); }, h);
    }

    // Saves and lets the repeat guard's 3 seconds pass.
    SaveOutcome save(EntryState& s, SaveSender sender = SaveSender::SaveButton)
    {
        // The click is passed straight to the saver. The fake clock then moves 3000 ms so the
        // repeat guard, which still holds at 2999 ms, lets the next save of the same test through.
        const SaveOutcome o = saver->SaveBitBtnClick(s, sender);
        fakeClock.advance(3000);
        return o;
    }

    // Takes the first stored transaction into editing as the batch view does.
    EntryState openForEditing(EntryState s)
    {
        // The pending insert is dropped and the table moves to its first record, so the edited
        // transaction is always the first one stored.
        dm.Batch_.cancel();
        dm.Batch_.first();
        s.editing = true;
        s.entryClean = false;
        // The remembered state is the baseline the saver compares against to decide whether an
        // edit changed anything. Callers that set fields to match the stored record call it again
        // before making their changes.
        rememberOpenedTransaction(s);
        return s;
    }

    // Read straight from the files on disk, so a test sees only what was really written. The tests
    // take the last element as the newest record.
    std::vector<QByteArray> transactions() const { return readRecords(trin); }
    std::vector<QByteArray> lines() const { return readRecords(desc); }

public: // the table rows set them up
    // Public so that the setup lambdas of the table rows, which get the fixture by reference, can
    // change them.
    EntryOptions options;
    SaveSettings settings;
    EBFRules billing;
    KnownCases cases;
    ScriptedConfirmation confirmation;
    // Next sequence number the provider hands out; see start().
    int nextSequence = 1;
    std::unique_ptr<TransactionSaver> saver;

    // Read by the timerRunning hook and set back to false by timerSaveBlock. It models a timer
    // that a save stops.
    bool timerRunning = false;
    int timerSeconds = 0;
    int timerBlocks = 0;
    int beeps = 0, recentUpdates = 0, clears = 0, dayPictures = 0;
    // One flag for each batch-list refresh, in call order.
    std::vector<bool> refreshes;
};

// ---------------------------------------------------------------------------------------
// The records of the five types

TEST_F(SaveTest, EveryTypeIsWrittenByteForByte)
{
    // All rows save into the same batch, one after another. Each row turns the fee screen into its
    // own type and the default Rec into the record expected for it, then compares the newest
    // record and line with those expectations.
    start();
    struct Row {
        const char* name;
        std::function<void(EntryState&)> screen;
        std::function<void(Rec&)> record;
    };
    const Row rows[] = {
        {"fee", [](EntryState&) {}, [](Rec&) {}},
        {"direct cost with a fixed charge",
         [](EntryState& s) {
             // A direct cost with a fixed charge: three units at 25.00 under group CP. The record
             // gets subtype D and "F" in the fixed-billing-rate field.
             s.type = TransactionType::DirectCost;
             s.fixedCharge = true;
             s.GroupCode = QStringLiteral("CP");
             s.Hours = s.BillableHours = hoursText(3);
             s.Rate = s.BillableRate = moneyText(25);
             s.Amount = s.BillableAmount = moneyText(75);
         },
         [](Rec& r) {
             r.type = QStringLiteral("C");
             r.subType = QStringLiteral("D");
             r.group = QStringLiteral("CP");
             r.hours = r.billHours = 3;
             r.amount = r.billAmount = 75;
             r.fixed = QStringLiteral("F");
         }},
        {"direct cost with a markup factor",
         [](EntryState& s) {
             // A markup-factor cost: hours and rate are disabled, the billable rate 1.25 stands
             // for the factor, and 100.00 becomes 125.00 billable. The record stores zero hours.
             s.type = TransactionType::DirectCost;
             s.hoursEnabled = s.rateEnabled = false;
             s.GroupCode = QStringLiteral("PH");
             s.Hours = s.Rate = s.BillableHours = QString();
             s.Amount = moneyText(100);
             s.BillableRate = moneyText(1.25);
             s.BillableAmount = moneyText(125);
         },
         [](Rec& r) {
             r.type = QStringLiteral("C");
             r.subType = QStringLiteral("D");
             r.group = QStringLiteral("PH");
             r.hours = r.billHours = 0;
             r.amount = 100;
             r.billAmount = 125;
         }},
        {"indirect cost",
         [](EntryState& s) {
             // An indirect cost has no hours either; the record keeps subtype I.
             s.type = TransactionType::IndirectCost;
             s.hoursEnabled = s.rateEnabled = false;
             s.GroupCode = QStringLiteral("IC");
             s.Hours = s.Rate = s.BillableHours = QString();
             s.Amount = s.BillableAmount = moneyText(40);
         },
         [](Rec& r) {
             r.type = QStringLiteral("C");
             r.subType = QStringLiteral("I");
             r.group = QStringLiteral("IC");
             r.hours = r.billHours = 0;
             r.amount = r.billAmount = 40;
         }},
        {"trust credit",
         [](EntryState& s) {
             // Trust entries carry no employee and no group, so those fields stay blank in the
             // record.
             s.type = TransactionType::TrustCredit;
             s.EmpCode = s.EmpName = s.BillEmpCode = s.BillEmpName = QString();
             s.GroupCode.clear();
             s.Hours = s.Rate = s.BillableHours = s.BillableRate = QString();
             s.Amount = s.BillableAmount = moneyText(500);
         },
         [](Rec& r) {
             r.type = QStringLiteral("T");
             r.subType = QStringLiteral("C");
             r.group = r.emp = r.billEmp = QString();
             r.hours = r.billHours = 0;
             r.amount = r.billAmount = 500;
         }},
        {"trust debit",
         [](EntryState& s) {
             // The debit differs from the credit in its subtype and in the sign of the stored
             // actual amount.
             s.type = TransactionType::TrustDebit;
             s.EmpCode = s.EmpName = s.BillEmpCode = s.BillEmpName = QString();
             s.GroupCode.clear();
             s.Hours = s.Rate = s.BillableHours = s.BillableRate = QString();
             s.Amount = s.BillableAmount = moneyText(50);
         },
         [](Rec& r) {
             r.type = QStringLiteral("T");
             r.subType = QStringLiteral("D");
             r.group = r.emp = r.billEmp = QString();
             r.hours = r.billHours = 0;
             r.amount = -50; // the batch list shows 50.00 again
             r.billAmount = 50;
         }},
    };
    // One record and one line per row, so row n expects auto-increment n and sequence number n in
    // both files.
    std::uint32_t n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++n;
        EntryState s = feeScreen();
        row.screen(s);
        // A short description gives exactly one line, with the first suffix "0".
        s.Description = QStringLiteral("Line of ") + QLatin1String(row.name);
        EXPECT_EQ(save(s).result, SaveResult::Written);
        Rec expected;
        expected.autoInc = n;
        expected.sequence = QString::number(n).rightJustified(8);
        row.record(expected);
        const auto stored = transactions();
        ASSERT_EQ(stored.size(), n);
        EXPECT_EQ(stored.back(), bytesOf(expected));
        const auto storedLines = lines();
        ASSERT_EQ(storedLines.size(), n);
        EXPECT_EQ(storedLines.back(),
                  lineOf(n, expected.sequence, QLatin1Char('0'), QStringLiteral("Line of ") + QLatin1String(row.name)));
    }
    // No row raises a message; on failure the texts of those shown are printed.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // The packed bytes of the trust debit: 50.00 as 00000005000 with the sign D.
    EXPECT_EQ(transactions().back().mid(RB::ActualAmount.offset(), 6), QByteArray("\x00\x00\x00\x05\x00\x0D", 6));
    // The billable amount stays positive, so only its last byte differs from the actual amount
    // above.
    EXPECT_EQ(transactions().back().mid(RB::BillableAmount.offset(), 6), QByteArray("\x00\x00\x00\x05\x00\x0F", 6));
}

// With the provider at 9, "9" is padded on the left to eight characters in both the transaction
// and its line, and the save consumes exactly one number.
TEST_F(SaveTest, NinthTransactionOfAFreshBatchIsNumberedRightJustifiedInEight)
{
    start();
    nextSequence = 9;
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EXPECT_EQ(layout::fieldText(transactions().front(), RB::SequenceNumber), QStringLiteral("       9"));
    EXPECT_EQ(layout::fieldText(lines().front(), RD::SequenceNumber), QStringLiteral("       9"));
    EXPECT_EQ(nextSequence, 10);
}

// ---------------------------------------------------------------------------------------
// Refusals

TEST_F(SaveTest, EachRefusalShowsItsTextFocusesItsFieldAndWritesNothing)
{
    // Answers are fed to the message prompts in order; messages lists every prompt expected, with
    // its kind and text, in the order shown; focus is the control the refusal sends the user to.
    struct Row {
        const char* name;
        std::function<void(SaveTest&, EntryState&)> setup;
        std::vector<MsgButton> answers;
        std::vector<std::pair<MsgKind, QString>> messages;
        EntryControl focus;
    };
    const auto info = MsgKind::Information;
    const Row rows[] = {
        {"task code required",
         [](SaveTest& t, EntryState& s) {
             // The billing rules and the screen carry the same requirement, so the task code check
             // is the one that refuses.
             t.billing.setup(4, TransactionType::Fee, false, false, 400);
             s.ebRequirement = 4;
         },
         {}, {{MsgKind::Error, QStringLiteral("A task code is required.")}}, EntryControl::Task},
        {"activity code required",
         [](SaveTest& t, EntryState& s) {
             t.billing.setup(6, TransactionType::Fee, false, false, 400);
             s.ebRequirement = 6;
             // With a task code present, the next required code, the activity, is the one that
             // refuses.
             s.Task = QStringLiteral("L110");
         },
         {}, {{MsgKind::Error, QStringLiteral("An activity code is required.")}}, EntryControl::Activity},
        {"expense code required",
         [](SaveTest& t, EntryState& s) {
             // Expense codes are asked for a direct cost, so this row switches the type along with
             // the requirement.
             s.type = TransactionType::DirectCost;
             t.billing.setup(3, TransactionType::DirectCost, false, false, 400);
             s.ebRequirement = 3;
         },
         {}, {{MsgKind::Error, QStringLiteral("An expense code is required.")}}, EntryControl::Expense},
        {"fee without employee answered No", [](SaveTest&, EntryState& s) { s.EmpCode.clear(); }, {BtnNo},
         {{MsgKind::Confirmation,
           QStringLiteral("You have omitted the employee for this transaction.  Is this what you intended to do?")}},
         EntryControl::EmpCode},
        {"client missing, client code mode", [](SaveTest&, EntryState& s) { s.ClientCode.clear(); }, {},
         {{info, QStringLiteral(" Client information is required.")}}, EntryControl::ClientCode},
        {"client missing, client name mode",
         [](SaveTest& t, EntryState& s) {
             // In client-name mode the client refusal focuses the client name rather than the
             // code.
             t.options.Mode = EntryMode::ClientNameCaseSuffix;
             s.ClientCode.clear();
         },
         {}, {{info, QStringLiteral(" Client information is required.")}}, EntryControl::ClientName},
        {"case missing, case suffix mode",
         [](SaveTest& t, EntryState& s) {
             t.options.Mode = EntryMode::CaseSuffixOnly;
             s.CaseSuffix.clear();
         },
         {}, {{info, QStringLiteral(" Case information is required.")}}, EntryControl::CaseSuffix},
        {"case missing, alternate identifier mode",
         [](SaveTest& t, EntryState& s) {
             t.options.Mode = EntryMode::AlternateIdentifier;
             s.CaseSuffix.clear();
         },
         {}, {{info, QStringLiteral(" Case information is required.")}}, EntryControl::AltId},
        {"case missing, client code mode", [](SaveTest&, EntryState& s) { s.CaseSuffix.clear(); }, {},
         {{info, QStringLiteral(" Case information is required.")}}, EntryControl::None},
        {"no date", [](SaveTest&, EntryState& s) { s.DateEdit.clear(); }, {},
         {{info, QStringLiteral("A date is required.")}}, EntryControl::DateEdit},
        {"unreadable date", [](SaveTest&, EntryState& s) { s.DateEdit = QStringLiteral("13/45/2026"); }, {},
         {{info, QStringLiteral("A date is required.")}, {info, QStringLiteral("A date is required.")}},
         EntryControl::DateEdit},
        {"grouping code required",
         [](SaveTest& t, EntryState& s) {
             // With this group requirement string and an empty group, the group check refuses.
             t.options.GroupsReq = QStringLiteral("RNN");
             s.GroupCode.clear();
         },
         {}, {{info, QStringLiteral("A valid grouping code is required!")}}, EntryControl::GroupCode},
        {"case not found answered No", [](SaveTest& t, EntryState&) { t.options.Validate = true; }, {BtnNo},
         {{MsgKind::Confirmation, QStringLiteral("Case not found! Save transaction?")}}, EntryControl::ClientCode},
        {"save button without the focus",
         [](SaveTest&, EntryState& s) { s.activeControl = EntryControl::Description; }, {}, {}, EntryControl::None},
    };
    // One saver serves every row. The loop resets options, billing rules, prompts and the pending
    // record, so rows cannot affect each other.
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        options = EntryOptions{};
        billing.setup(0, TransactionType::Fee, false, false, 400);
        prompts.clear();
        // A fresh pending record: a refusal may leave the date stored in it.
        dm.Batch_.cancel();
        dm.Batch_.insert();
        EntryState s = feeScreen();
        row.setup(*this, s);
        for (MsgButton b : row.answers)
            prompts.answer(b);
        // Copy of the screen before the save; a refusal must leave every compared field as it was.
        const EntryState before = s;

        const SaveOutcome out = save(s);
        EXPECT_EQ(out.result, SaveResult::Refused);
        EXPECT_EQ(out.focus, row.focus);
        // The count is checked first so the loop below never indexes past the prompts actually
        // shown.
        ASSERT_EQ(prompts.shown().size(), row.messages.size()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        for (size_t i = 0; i < row.messages.size(); ++i) {
            EXPECT_EQ(prompts.shown()[i].kind, row.messages[i].first) << i;
            EXPECT_EQ(prompts.shown()[i].text, row.messages[i].second) << i;
        }
        // Nothing written, the record still pending, the screen as it was.
        EXPECT_TRUE(transactions().empty());
        EXPECT_TRUE(lines().empty());
        // A refusal keeps the record pending in insert state rather than posting or cancelling it.
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
        EXPECT_TRUE(snapshotOf(s) == snapshotOf(before));
        EXPECT_EQ(s.Description, before.Description);
        // A refused save records no description.
        EXPECT_TRUE(saver->LastDescription().isEmpty());
        // Every scripted answer was used, so each question the row expected was really asked.
        EXPECT_EQ(prompts.pendingAnswers(), 0);
    }
    // No refusal consumed a sequence number.
    EXPECT_EQ(nextSequence, 1);
}

// Both questions answered Yes lead to a written fee. The employee question comes before the case
// question.
TEST_F(SaveTest, QuestionsAnsweredYesGoOn)
{
    start();
    options.Validate = true;
    EntryState s = feeScreen();
    s.EmpCode.clear();
    s.BillEmpCode.clear();
    prompts.answer(BtnYes); // the employee was omitted on purpose
    prompts.answer(BtnYes); // save although the case is not in the validation files
    const SaveOutcome out = save(s);
    EXPECT_EQ(out.result, SaveResult::Written);
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral(
                               "You have omitted the employee for this transaction.  Is this what you intended to do?"),
                           QStringLiteral("Case not found! Save transaction?")}));
    // The lookup is asked once, with the client code and case suffix joined by a slash.
    EXPECT_EQ(cases.asked, QStringList{QStringLiteral("SMITH/1")});
    Rec expected;
    expected.emp = expected.billEmp = QString();
    // The record is the default fee with both employee codes blank.
    EXPECT_EQ(transactions().front(), bytesOf(expected));
    // A fee saved without an employee leaves the focus in the employee code.
    EXPECT_EQ(out.focus, EntryControl::EmpCode);
}

// When the lookup knows the case, validation passes without a question.
TEST_F(SaveTest, KnownCaseIsSavedWithoutAQuestion)
{
    start();
    options.Validate = true;
    cases.known << QStringLiteral("SMITH/1");
    EntryState s = feeScreen();
    EXPECT_EQ(save(s).result, SaveResult::Written);
    EXPECT_TRUE(prompts.shown().empty());
}

// The template batch is filled to the limit before start(), so beginning the pending record
// already warns, and the save is then refused with the same warning.
TEST_F(SaveTest, FullBatchRefusesANewTransaction)
{
    std::vector<QByteArray> records;
    for (int i = 1; i <= MaxBatchTransactions; ++i)
        records.push_back(transactionRecord(i, "F", " ", 1.0));
    insertRecords(trin, records);
    start(); // the new record is begun with the warning of a full batch
    // The warning raised by beginning the record is checked and cleared, so only the save's own
    // warning is counted below.
    ASSERT_EQ(prompts.texts(), QStringList{kBatchFullMessage});
    prompts.clear();

    EntryState s = feeScreen();
    const SaveOutcome out = save(s);
    EXPECT_EQ(out.result, SaveResult::Refused);
    EXPECT_EQ(out.focus, EntryControl::ClientCode);
    ASSERT_EQ(prompts.texts(), QStringList{kBatchFullMessage});
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    // The save's warning has OK and Help buttons, and the batch still holds exactly the limit.
    EXPECT_EQ(prompts.last().buttons, BtnOk | BtnHelp);
    EXPECT_EQ(transactions().size(), size_t(MaxBatchTransactions));
}

// SaveBitBtnClick is called directly here, because the save() helper would move the clock past the
// guard.
TEST_F(SaveTest, SecondClickWithinThreeSecondsOnlyBeeps)
{
    start();
    EntryState s = feeScreen();
    EXPECT_EQ(saver->SaveBitBtnClick(s, SaveSender::SaveButton).result, SaveResult::Written);
    // 1 ms short of the guard: the second click only beeps, asks for the focus of the last control
    // left, and writes nothing.
    fakeClock.advance(2999);
    EntryState again = feeScreen();
    const SaveOutcome guarded = saver->SaveBitBtnClick(again, SaveSender::SaveButton);
    EXPECT_EQ(guarded.result, SaveResult::Repeated);
    EXPECT_TRUE(guarded.focusLastLeft);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(transactions().size(), 1u);
    // Three seconds after the last attempt the save runs again.
    fakeClock.advance(3000);
    EXPECT_EQ(saver->SaveBitBtnClick(again, SaveSender::SaveButton).result, SaveResult::Written);
    EXPECT_EQ(transactions().size(), 2u);
}

// With the batch table closed the click returns NotOpen before anything else: no attempt time is
// recorded and no message is shown.
TEST_F(SaveTest, NothingHappensWhileTheBatchIsClosed)
{
    start();
    dm.Batch_.close();
    EntryState s = feeScreen();
    EXPECT_EQ(saver->SaveBitBtnClick(s, SaveSender::SaveButton).result, SaveResult::NotOpen);
    EXPECT_FALSE(saver->LastSaveAttempt().isValid());
    EXPECT_TRUE(prompts.shown().empty());
}

// ---------------------------------------------------------------------------------------
// The fee confirmation

TEST_F(SaveTest, FeeConfirmationAnswers)
{
    // Each row answers the confirmation once. Billable hours and amount of 1.50 and 225.00 against
    // actual 2.00 and 300.00 make every row show the full form.
    struct Row {
        const char* name;
        FeeConfirmationAnswer answer;
        SaveResult result;
        double billHours, billAmount;
    };
    const Row rows[] = {
        {"1 changes billable to match actual", FeeConfirmationAnswer::ChangeBillable, SaveResult::Written, 2, 300},
        {"2 saves as is", FeeConfirmationAnswer::SaveAsIs, SaveResult::Written, 1.5, 225},
        {"3 returns to the entry", FeeConfirmationAnswer::Return, SaveResult::Returned, 0, 0},
    };
    start();
    // Counts the records actually written; the Returned row adds none, so later rows expect one
    // record fewer.
    std::uint32_t written = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        confirmation.shown.clear();
        confirmation.answers = {row.answer};
        EntryState s = feeScreen();
        s.BillableHours = hoursText(1.5);
        s.BillableAmount = moneyText(225);
        const EntryState before = s;
        EXPECT_EQ(save(s).result, row.result);

        ASSERT_EQ(confirmation.shown.size(), 1u);
        EXPECT_EQ(confirmation.shown[0].kind, FeeConfirmationKind::Full);
        const FeeConfirmationValues& v = confirmation.shown[0].values;
        // The confirmation gets values in hundredths: 2.00 hours gives 200 and 300.00 gives 30000;
        // 1.50 and 225.00 give 150 and 22500.
        EXPECT_EQ(v.actualHours, 200);
        EXPECT_EQ(v.billableHours, 150);
        EXPECT_EQ(v.actualAmount, 30000);
        EXPECT_EQ(v.billableAmount, 22500);
        EXPECT_EQ(v.employee, QStringLiteral("E1"));
        EXPECT_EQ(v.billableEmployee, QStringLiteral("E1"));

        if (row.result == SaveResult::Returned) {
            // Nothing written; the screen and the pending record as they were.
            EXPECT_EQ(transactions().size(), written);
            EXPECT_TRUE(snapshotOf(s) == snapshotOf(before));
            // The filled fields are dropped: a fresh pending record with the date.
            EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
            // The fresh pending record's text and binary date fields are checked separately.
            EXPECT_EQ(tableField(dm.Batch_, RB::StringTransDate).asString(), QStringLiteral("-1"));
            EXPECT_EQ(tableField(dm.Batch_, RB::TransactionDate).asDate(), QDate(2026, 3, 25));
            continue;
        }
        ++written;
        Rec expected;
        expected.autoInc = written;
        expected.sequence = QString::number(written).rightJustified(8);
        // ChangeBillable stores the actual values, 2 and 300, as billable; SaveAsIs keeps the
        // typed 1.5 and 225.
        expected.billHours = row.billHours;
        expected.billAmount = row.billAmount;
        ASSERT_EQ(transactions().size(), written);
        EXPECT_EQ(transactions().back(), bytesOf(expected));
    }
    // Every showing had a scripted answer, so none fell back to Return.
    EXPECT_EQ(confirmation.unscripted, 0);
}

// A no-bill fee with zero billable values but a different billable employee asks about the
// employee alone. ChangeBillable then puts the actual employee back and leaves the billable values
// at zero.
TEST_F(SaveTest, NoBillFeeWithAnotherBillableEmployeeAsksAboutTheEmployeeOnly)
{
    start();
    EntryState s = feeScreen();
    s.NoBill = true;
    s.BillEmpCode = QStringLiteral("E2");
    s.BillableHours = hoursText(0);
    s.BillableRate = s.BillableAmount = moneyText(0);
    confirmation.answers = {FeeConfirmationAnswer::ChangeBillable};
    EXPECT_EQ(save(s).result, SaveResult::Written);
    ASSERT_EQ(confirmation.shown.size(), 1u);
    EXPECT_EQ(confirmation.shown[0].kind, FeeConfirmationKind::EmployeeOnly);
    Rec expected;
    expected.hndr = QStringLiteral("N");
    expected.billEmp = QStringLiteral("E1"); // "&1" changes the employee only
    expected.billHours = expected.billAmount = 0;
    EXPECT_EQ(transactions().front(), bytesOf(expected));
}

// Equal actual and billable values, or a no-bill fee with zero billable hours and amount, skip the
// confirmation. The no-bill fee keeps its billable rate of 150.00.
TEST_F(SaveTest, EqualValuesAndNoBillFeesNeedNoConfirmation)
{
    start();
    EntryState same = feeScreen();
    EXPECT_EQ(save(same).result, SaveResult::Written);
    EntryState noBill = feeScreen();
    noBill.NoBill = true;
    noBill.BillableHours = hoursText(0);
    noBill.BillableAmount = moneyText(0);
    EXPECT_EQ(save(noBill).result, SaveResult::Written);
    EXPECT_TRUE(confirmation.shown.empty());
}

// ---------------------------------------------------------------------------------------
// Edited transactions

TEST_F(SaveTest, UnchangedEditWritesNothingAndKeepsTheLines)
{
    // 100 letters give two lines, 78 and 22 characters. Those two lines must survive every
    // unchanged edit untouched.
    start();
    EntryState s = feeScreen();
    s.Description = letters(100);
    ASSERT_EQ(save(s).result, SaveResult::Written);
    const auto storedRecords = transactions();
    const auto storedLines = lines();
    ASSERT_EQ(storedLines.size(), 2u);

    struct Row {
        const char* name;
        std::function<void(EntryState&)> touch;
    };
    const Row rows[] = {
        {"nothing touched", [](EntryState&) {}},
        // The electronic-billing codes, names and narrative pickers are not compared.
        {"only the task code changed", [](EntryState& e) { e.Task = QStringLiteral("L120"); }},
        {"only the names changed",
         [](EntryState& e) {
             e.EmpName = QStringLiteral("Other");
             e.NarrativeCodes = QStringLiteral("CLT");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        refreshes.clear();
        // The description is set and remembered again so the baseline matches the stored
        // transaction before the row touches anything.
        EntryState edit = openForEditing(feeScreen());
        edit.Description = letters(100);
        rememberOpenedTransaction(edit);
        row.touch(edit);
        // Fields outside the comparison do not make the edit count as changed, so the record and
        // lines stay byte for byte as stored.
        EXPECT_EQ(save(edit).result, SaveResult::Unchanged);
        EXPECT_EQ(transactions(), storedRecords);
        EXPECT_EQ(lines(), storedLines);
        // Back to a new transaction.
        EXPECT_FALSE(edit.editing);
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
        // One refresh per row, with false for an unchanged edit.
        EXPECT_EQ(refreshes, std::vector<bool>{false});
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SaveTest, ChangedEditRewritesTheRecordAndItsLines)
{
    start();
    EntryState s = feeScreen();
    s.Description = letters(100);
    ASSERT_EQ(save(s).result, SaveResult::Written);
    // A second transaction, whose lines must stay untouched.
    EntryState other = feeScreen();
    other.Description = QStringLiteral("Other work");
    ASSERT_EQ(save(other).result, SaveResult::Written);
    const QByteArray otherLine = lines().back();
    refreshes.clear();
    const int clearsBefore = clears;

    // The baseline holds the stored description; hours, amounts and description then change, so
    // the save rewrites the record.
    EntryState edit = openForEditing(feeScreen());
    edit.Description = letters(100);
    rememberOpenedTransaction(edit);
    edit.Hours = edit.BillableHours = hoursText(3);
    edit.Amount = edit.BillableAmount = moneyText(450);
    edit.Description = QStringLiteral("Revised");
    EXPECT_EQ(save(edit).result, SaveResult::Written);

    Rec expected;
    expected.hours = expected.billHours = 3;
    expected.amount = expected.billAmount = 450;
    const auto stored = transactions();
    ASSERT_EQ(stored.size(), 2u);
    // The default Rec has auto-increment 1 and sequence 1, so the record was updated in place
    // rather than added.
    EXPECT_EQ(stored.front(), bytesOf(expected)); // same record number and sequence number
    const auto storedLines = lines();
    ASSERT_EQ(storedLines.size(), 2u);
    EXPECT_EQ(storedLines[0], otherLine);
    // The new line is numbered 4: line records get fresh numbers and do not reuse those removed.
    EXPECT_EQ(storedLines[1], lineOf(4, QStringLiteral("       1"), QLatin1Char('0'), QStringLiteral("Revised")));
    EXPECT_EQ(refreshes, std::vector<bool>{true});
    // Of the three saves in this test only the edit refreshes the day picture, and only the two
    // new transactions update the recent list.
    EXPECT_EQ(dayPictures, 1);
    EXPECT_EQ(clears, clearsBefore + 1);
    EXPECT_EQ(recentUpdates, 2); // new transactions only
    EXPECT_FALSE(edit.editing);
    EXPECT_EQ(nextSequence, 3); // an edited transaction keeps its number
    EXPECT_TRUE(prompts.shown().empty());
}

// declinedTiming makes the saver write an edit with no compared change. The single line is
// rewritten, not added to.
TEST_F(SaveTest, DeclinedTimingWritesAnUnchangedEdit)
{
    start();
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EntryState edit = openForEditing(feeScreen());
    edit.declinedTiming = true;
    EXPECT_EQ(save(edit).result, SaveResult::Written);
    EXPECT_EQ(lines().size(), 1u);
}

// A view-only record opened in scan mode is not written, even with its hours changed.
TEST_F(SaveTest, ReadOnlyScanRecordIsNeverWritten)
{
    start();
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    const auto stored = transactions();
    int enableEditing = 0;
    saver->hooks().EnableEditing = [&](EntryState&) { ++enableEditing; };
    EntryState edit = openForEditing(feeScreen());
    edit.scanMode = true;
    edit.viewOnly = true;
    edit.Hours = edit.BillableHours = hoursText(9);
    EXPECT_EQ(save(edit).result, SaveResult::Unchanged);
    EXPECT_EQ(transactions(), stored);
    // Without "Get next record on save" the record is opened again.
    EXPECT_EQ(enableEditing, 1);
}

// The first save keeps 1.5 and 225 billable. The edit is untouched, but answering ChangeBillable
// changes the values, so the record is written with billable equal to actual.
TEST_F(SaveTest, ChangingTheBillableValuesInTheConfirmationWritesAnUnchangedEdit)
{
    start();
    EntryState s = feeScreen();
    s.BillableHours = hoursText(1.5);
    s.BillableAmount = moneyText(225);
    confirmation.answers = {FeeConfirmationAnswer::SaveAsIs};
    ASSERT_EQ(save(s).result, SaveResult::Written);

    // Opened and saved untouched, but "&1" in the confirmation changes the record.
    EntryState edit = openForEditing(feeScreen());
    edit.BillableHours = hoursText(1.5);
    edit.BillableAmount = moneyText(225);
    rememberOpenedTransaction(edit);
    confirmation.answers = {FeeConfirmationAnswer::ChangeBillable};
    EXPECT_EQ(save(edit).result, SaveResult::Written);
    Rec expected; // billable values now those of the actual ones
    EXPECT_EQ(transactions().front(), bytesOf(expected));
    EXPECT_EQ(lines().size(), 1u);
}

// Each row edits the first record in scan mode and lists the hooks the save must call, in order,
// for its switches and sender.
TEST_F(SaveTest, ScanModeGoesOnAsItsSwitchesSay)
{
    struct Row {
        const char* name;
        bool getNext, modifyDown;
        SaveSender sender;
        std::vector<QString> calls;
    };
    const Row rows[] = {
        {"next record after Save", true, true, SaveSender::SaveButton,
         {QStringLiteral("modify"), QStringLiteral("next")}},
        {"save keys keep Modify down", true, true, SaveSender::MainWindow, {}},
        {"navigator button carried out", true, true, SaveSender::NavigatorButton,
         {QStringLiteral("modify"), QStringLiteral("navigator")}},
        {"leaving scan mode", true, false, SaveSender::Application, {}},
        {"same record opened again", false, true, SaveSender::SaveButton,
         {QStringLiteral("modify"), QStringLiteral("enable")}},
    };
    // The first transaction is saved before the scan hooks are installed, so its save records no
    // calls.
    start();
    EntryState first = feeScreen();
    ASSERT_EQ(save(first).result, SaveResult::Written);
    std::vector<QString> calls;
    SaveHooks& h = saver->hooks();
    h.SBScanEditClick = [&](EntryState&) { calls.push_back(QStringLiteral("modify")); };
    h.nextRecord = [&](EntryState&) { calls.push_back(QStringLiteral("next")); };
    h.navigatorButton = [&](EntryState&) { calls.push_back(QStringLiteral("navigator")); };
    h.EnableEditing = [&](EntryState&) { calls.push_back(QStringLiteral("enable")); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        EntryState edit = openForEditing(feeScreen());
        edit.scanMode = true;
        edit.getNextOnSave = row.getNext;
        edit.modifyDown = row.modifyDown;
        // An amount different from the baseline makes every row a changed edit that is written.
        edit.Amount = edit.BillableAmount = moneyText(310);
        EXPECT_EQ(save(edit, row.sender).result, SaveResult::Written);
        EXPECT_EQ(calls, row.calls);
        // Scan mode begins no new record.
        EXPECT_NE(dm.Batch_.state(), TableState::Insert);
    }
}

// ---------------------------------------------------------------------------------------
// Description lines

TEST_F(SaveTest, DescriptionLinesSuffixesAndCodes)
{
    // Each row saves one transaction and checks only the lines that save added. Line suffixes
    // follow sequenceSuffix from index 0.
    struct Row {
        const char* name;
        QString description;
        int maxLines;
        int requirement; // electronic-billing requirement of the client
        QString task, activity;
        std::vector<QString> expected; // line texts before padding, suffixes from "0"
    };
    // 785 letters: ten full lines of 78 and an eleventh of 5. With a ten-line limit the eleventh
    // is dropped.
    const QString eleven = letters(78 * 10 + 5);
    std::vector<QString> elevenLines;
    for (int i = 0; i < 10; ++i)
        elevenLines.push_back(eleven.mid(78 * i, 78));
    elevenLines.push_back(eleven.mid(780));
    // With the task and activity required, "L110 A101 " takes 10 of the 78 characters, so the
    // first line holds 68 narrative characters and the second the remaining 32. An optional
    // activity alone takes 5, leaving 73.
    const QString narrative = letters(100);
    const Row rows[] = {
        {"100 characters give two lines", narrative, 36, 0, {}, {}, {narrative.left(78), narrative.mid(78)}},
        {"blank description gives no line", QStringLiteral("   \r\n "), 36, 0, {}, {}, {}},
        {"blank remainder gives no further line", narrative.left(78) + QStringLiteral("    "), 36, 0, {}, {},
         {narrative.left(78)}},
        {"the eleventh line is A", eleven, 36, 0, {}, {}, elevenLines},
        {"the older host format stores ten lines", eleven, 10, 0, {}, {},
         std::vector<QString>(elevenLines.begin(), elevenLines.begin() + 10)},
        {"required codes go in front and carry the narrative on", narrative, 36, 6, QStringLiteral("L110"),
         QStringLiteral("A101"), {QStringLiteral("L110 A101 ") + narrative.left(68), narrative.mid(68)}},
        {"optional codes go in when given", narrative, 36, 0, QString(), QStringLiteral("A101"),
         {QStringLiteral("A101 ") + narrative.left(73), narrative.mid(73)}},
        {"codes are stored without a narrative", QString(), 36, 6, QStringLiteral("L110"), QStringLiteral("A101"),
         {QStringLiteral("L110 A101 ")}},
    };
    start();
    // Line records are numbered across every row, so autoInc counts all lines written; sequence
    // counts one per save.
    std::uint32_t autoInc = 0;
    int sequence = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.DescriptionMaxLines = row.maxLines;
        billing.setup(row.requirement, TransactionType::Fee, false, false, 400);
        EntryState s = feeScreen();
        s.ebRequirement = row.requirement;
        s.Task = row.task;
        s.Activity = row.activity;
        s.Description = row.description;
        // Lines already stored, so each row compares only the lines its own save added.
        const size_t before = lines().size();
        ASSERT_EQ(save(s).result, SaveResult::Written);
        ++sequence;
        const auto all = lines();
        ASSERT_EQ(all.size() - before, row.expected.size());
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(all[before + i], lineOf(++autoInc, QString::number(sequence).rightJustified(8),
                                              sequenceSuffix(static_cast<int>(i)), row.expected[i]))
                << i;
        // The saver remembers the description as typed, without the codes put in front of it.
        EXPECT_EQ(saver->LastDescription(), row.description);
    }
}

// ---------------------------------------------------------------------------------------
// Failures in the middle of the save

TEST_F(SaveTest, FailedLineLeavesTheBatchAsItWasAndTheScreenAsTyped)
{
    // The fault engine counts inserts across both files. 200 letters give three lines, inserted
    // before the transaction record, so insert 2 is the second line.
    CountingFaultEngine engine;
    start(&engine);
    engine.failInsertAt = 2; // the second description line
    EntryState s = feeScreen();
    s.Description = letters(200);
    const EntryState typed = s;

    const SaveOutcome out = save(s);
    EXPECT_EQ(out.result, SaveResult::Failed);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    // The warning reports zero segments saved, as the first line was taken back, and names
    // sequence number 1 with the whole description.
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to save this transaction.  0description segments\rsaved.  "
                                                  "Sequence number is:        1.  Description is: \r")
                                       + letters(200) + QStringLiteral(".") + kSupport);
    EXPECT_TRUE(transactions().empty());
    EXPECT_TRUE(lines().empty());
    // The typed transaction stays for another try, in a fresh pending record.
    EXPECT_TRUE(snapshotOf(s) == snapshotOf(typed));
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(tableField(dm.Batch_, RB::TransactionDate).asDate(), QDate(2026, 3, 25));
    // A failed save does not refresh the batch list.
    EXPECT_EQ(refreshes.size(), 0u);

    // The next try writes everything.
    prompts.clear();
    // failInsertAt stays 2, but the insert count is past it, so this try succeeds. It takes the
    // next sequence number because the failed try consumed the first.
    EXPECT_EQ(save(s).result, SaveResult::Written);
    EXPECT_TRUE(prompts.shown().empty());
    ASSERT_EQ(transactions().size(), 1u);
    EXPECT_EQ(layout::fieldText(transactions().front(), RB::SequenceNumber), QStringLiteral("       2"));
    EXPECT_EQ(lines().size(), 3u);
}

// 100 letters give two lines, inserts 1 and 2, so insert 3 is the transaction record itself.
TEST_F(SaveTest, RefusedRecordTakesItsLinesBack)
{
    CountingFaultEngine engine;
    start(&engine);
    engine.failInsertAt = 3; // two lines, then the transaction record
    EntryState s = feeScreen();
    s.Description = letters(100);
    EXPECT_EQ(save(s).result, SaveResult::Failed);
    // The batch table's post error speaks first, then the save.
    ASSERT_EQ(prompts.shown().size(), 2u);
    // The table's own post error comes first; the save's warning follows and still reports zero
    // segments.
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Unable to save record."));
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("Unable to save this transaction.  0description segments\rsaved.  "
                                                      "Sequence number is:        1.  Description is: \r")
                                           + letters(100) + QStringLiteral(".") + kSupport);
    EXPECT_TRUE(transactions().empty());
    EXPECT_TRUE(lines().empty());
}

// The first save uses three inserts: two lines and the record. failInsertAt is set relative to
// that count, so the edit's second new line fails.
TEST_F(SaveTest, FailedEditPutsTheOldLinesBack)
{
    CountingFaultEngine engine;
    start(&engine);
    EntryState s = feeScreen();
    s.Description = letters(100);
    ASSERT_EQ(save(s).result, SaveResult::Written);
    const auto storedRecords = transactions();
    const auto storedLines = lines();
    ASSERT_EQ(storedLines.size(), 2u);

    // letters(150, 3) also gives two lines, but with different text from the stored ones.
    EntryState edit = openForEditing(feeScreen());
    edit.Description = letters(100);
    rememberOpenedTransaction(edit);
    edit.Description = letters(150, 3);
    engine.failInsertAt = engine.inserts + 2; // the second new line
    EXPECT_EQ(save(edit).result, SaveResult::Failed);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Unable to save this transaction.  0description")));
    // The old lines are back with their own record numbers; the record is untouched.
    EXPECT_EQ(lines(), storedLines);
    EXPECT_EQ(transactions(), storedRecords);
    // Still editing, the typed changes kept.
    EXPECT_TRUE(edit.editing);
    EXPECT_EQ(edit.Description, letters(150, 3));
    EXPECT_EQ(dm.Batch_.state(), TableState::Edit);
}

// A provider that returns an empty sequence number makes the save fail before anything is written.
TEST_F(SaveTest, UnknownSequenceNumberWritesNothing)
{
    start();
    nextSequence = 1;
    // The right side, including saver->hooks(), is evaluated before the assignment replaces the
    // old saver.
    saver = std::make_unique<TransactionSaver>(dm, options, settings, billing, cases, confirmation,
                                               [] { return QString(); }, saver->hooks());
    EntryState s = feeScreen();
    EXPECT_EQ(save(s).result, SaveResult::Failed);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Unable to save this transaction.  0description")));
    EXPECT_TRUE(transactions().empty());
    EXPECT_TRUE(lines().empty());
}

// ---------------------------------------------------------------------------------------
// After the save

TEST_F(SaveTest, ScreenAfterANewTransaction)
{
    // For each entry mode: the control focused after the save and whether the client and case
    // fields survive. The saved screen sets many fields the saver must reset.
    struct Row {
        const char* name;
        EntryMode mode;
        EntryControl focus;
        bool clientKept;
        bool caseKept;
    };
    const Row rows[] = {
        {"client code mode", EntryMode::ClientCodeCaseSuffix, EntryControl::ClientCode, true, true},
        {"client name mode", EntryMode::ClientNameCaseSuffix, EntryControl::ClientName, true, true},
        {"case suffix mode", EntryMode::CaseSuffixOnly, EntryControl::CaseSuffix, false, true},
        {"alternate identifier mode", EntryMode::AlternateIdentifier, EntryControl::AltId, false, false},
    };
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        options.Mode = row.mode;
        refreshes.clear();
        EntryState s = feeScreen();
        s.Hold = true;
        s.noBillCase = false;
        // A billable employee other than E1 brings up the confirmation, answered SaveAsIs, so the
        // save goes on.
        s.BillEmpCode = QStringLiteral("E2");
        s.billableSavedSeparately = true;
        s.rateInfoVisible = s.LabelWUWDVisible = true;
        s.NarrativeCodes = QStringLiteral("CLT");
        confirmation.answers = {FeeConfirmationAnswer::SaveAsIs};
        const SaveOutcome out = save(s);
        ASSERT_EQ(out.result, SaveResult::Written);
        EXPECT_EQ(out.focus, row.focus);
        EXPECT_FALSE(out.openBatchView);

        // The ClearAllFields hook here empties only the description; the other resets come from
        // the saver.
        EXPECT_TRUE(s.Description.isEmpty());
        EXPECT_EQ(s.Hours, QStringLiteral("    0.00"));
        EXPECT_EQ(s.Amount, QStringLiteral("        0.00"));
        // The actual rate is kept; the billable rate is cleared with the other billable values.
        EXPECT_EQ(s.Rate, moneyText(150)); // the rate stays
        EXPECT_EQ(s.BillableHours, QStringLiteral("    0.00"));
        EXPECT_EQ(s.BillableRate, QStringLiteral("        0.00"));
        EXPECT_EQ(s.BillableAmount, QStringLiteral("        0.00"));
        EXPECT_FALSE(s.Hold);
        EXPECT_FALSE(s.NoBill);
        // The billable employee falls back to the employee.
        EXPECT_EQ(s.BillEmpCode, QStringLiteral("E1"));
        EXPECT_EQ(s.BillEmpName, QStringLiteral("Jones, Ann"));
        EXPECT_FALSE(s.billableSavedSeparately);
        EXPECT_FALSE(s.rateInfoVisible);
        EXPECT_FALSE(s.LabelWUWDVisible);
        EXPECT_TRUE(s.billableFieldsButtonEnabled);
        EXPECT_TRUE(s.entryClean);
        EXPECT_TRUE(s.NarrativeCodes.isEmpty());
        EXPECT_EQ(s.EmpCode, QStringLiteral("E1"));
        EXPECT_EQ(s.GroupCode, QStringLiteral("AB"));
        // The client survives in the code and name modes, the case in every mode but the alternate
        // identifier.
        EXPECT_EQ(s.ClientCode.isEmpty(), !row.clientKept);
        EXPECT_EQ(s.ClientName.isEmpty(), !row.clientKept);
        EXPECT_EQ(s.CaseSuffix.isEmpty(), !row.caseKept);
        // The remembered values of the new-record set follow the screen.
        EXPECT_EQ(s.newSet.Hours, QStringLiteral("0.00"));
        EXPECT_EQ(s.newSet.BillEmpCode, QStringLiteral("E1"));
        // The next record is pending with the saved transaction's date.
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
        EXPECT_EQ(tableField(dm.Batch_, RB::TransactionDate).asDate(), QDate(2026, 3, 25));
        EXPECT_EQ(refreshes, std::vector<bool>{true});
        EXPECT_EQ(saver->LastDescription(), QStringLiteral("Conference with client."));
    }
    // Four new transactions, one per row, each update the recent list.
    EXPECT_EQ(recentUpdates, 4);
}

// A no-bill case checks No bill on the screen for the next transaction and updates the
// write-up/write-down label once.
TEST_F(SaveTest, NoBillCaseChecksNoBillForTheNextTransaction)
{
    start();
    EntryState s = feeScreen();
    s.noBillCase = true;
    s.NoBill = true;
    s.BillableHours = hoursText(0);
    s.BillableAmount = moneyText(0);
    int labels = 0;
    saver->hooks().updateWriteUpDownLabel = [&](EntryState&) { ++labels; };
    QString labelEmployee;
    // This second assignment replaces the first hook, so labels is counted once per call.
    saver->hooks().updateWriteUpDownLabel = [&](EntryState& e) {
        ++labels;
        labelEmployee = e.BillEmpCode;
    };
    s.BillEmpCode = QStringLiteral("ABE");
    confirmation.answers = {entry::FeeConfirmationAnswer::SaveAsIs};
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EXPECT_TRUE(s.NoBill);
    EXPECT_EQ(labels, 1);
    // The label of the next transaction names its own billable employee, not the one saved.
    EXPECT_EQ(labelEmployee, s.EmpCode);

    // A case that bills gets no label after the save.
    labels = 0;
    EntryState billed = feeScreen();
    billed.BillEmpCode = QStringLiteral("ABE");
    confirmation.answers = {entry::FeeConfirmationAnswer::SaveAsIs};
    // The extra second is on top of the 3000 ms the helper moves, so the repeat guard is well
    // past.
    fakeClock.advance(4000);
    ASSERT_EQ(save(billed).result, SaveResult::Written);
    EXPECT_EQ(labels, 0);
    EXPECT_FALSE(billed.LabelWUWDVisible);
}

// Saving from the pause button asks for the batch view and keeps the saved sequence number. The
// next ordinary save drops the request.
TEST_F(SaveTest, PauseAsksForTheBatchViewWithTheSavedTransaction)
{
    start();
    EntryState s = feeScreen();
    const SaveOutcome out = save(s, SaveSender::PauseButton);
    EXPECT_EQ(out.result, SaveResult::Written);
    EXPECT_TRUE(out.openBatchView);
    EXPECT_TRUE(saver->pauseRequested());
    EXPECT_EQ(saver->pausedSequenceNumber(), QStringLiteral("       1"));
    // The next ordinary save clears the request.
    EntryState next = feeScreen();
    EXPECT_FALSE(save(next).openBatchView);
    EXPECT_FALSE(saver->pauseRequested());
}

// ClearAllFields is replaced so that the cleared screen shows the working date's text. The pending
// record begun after the edit takes that date, not the date of the saved transaction.
TEST_F(SaveTest, DateShownGoesIntoTheNextRecord)
{
    start();
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    // After an edited transaction the cleared screen shows the working date, which the
    // new record takes.
    saver->hooks().ClearAllFields = [](EntryState& e) { e.DateEdit = QStringLiteral("3/2/2026"); };
    EntryState edited = openForEditing(feeScreen());
    edited.Hours = edited.BillableHours = hoursText(4);
    ASSERT_EQ(save(edited).result, SaveResult::Written);
    EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
    EXPECT_EQ(tableField(dm.Batch_, RB::TransactionDate).asDate(), QDate(2026, 3, 2));
}

// ---------------------------------------------------------------------------------------
// The timer's seams

TEST_F(SaveTest, RunningTimerGivesItsSecondsToFees)
{
    // The timer's 95 seconds go into the Fees field; the timer block runs once.
    start();
    timerRunning = true;
    timerSeconds = 95;
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EXPECT_EQ(timerBlocks, 1);
    Rec expected;
    expected.fees = 95;
    EXPECT_EQ(transactions().front(), bytesOf(expected));
}

// The client refusal comes before the timer block, so the timer keeps running and no seconds are
// taken.
TEST_F(SaveTest, RunningTimerKeepsRunningWhenARequiredFieldIsMissing)
{
    start();
    timerRunning = true;
    EntryState s = feeScreen();
    s.ClientCode.clear();
    EXPECT_EQ(save(s).result, SaveResult::Refused);
    EXPECT_EQ(timerBlocks, 0);
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(" Client information is required.")});
}

// The timer is running again for the edit, and its 120 seconds replace the 60 stored by the first
// save.
TEST_F(SaveTest, EditedTimedFeeWithNewSecondsIsWritten)
{
    start();
    timerRunning = true;
    timerSeconds = 60;
    EntryState s = feeScreen();
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EntryState edit = openForEditing(feeScreen());
    timerRunning = true;
    timerSeconds = 120;
    EXPECT_EQ(save(edit).result, SaveResult::Written);
    Rec expected;
    expected.fees = 120;
    EXPECT_EQ(transactions().front(), bytesOf(expected));
}

// A false return from the start and stop checks refuses the fee. The indirect cost, with its times
// hidden, never calls them, so the count stays 1.
TEST_F(SaveTest, StartAndStopChecksCanRefuse)
{
    start();
    int checks = 0;
    saver->hooks().startStopChecks = [&](EntryState&) {
        ++checks;
        return false;
    };
    EntryState s = feeScreen();
    EXPECT_EQ(save(s).result, SaveResult::Refused);
    EXPECT_EQ(checks, 1);
    // Costs have no times to check.
    EntryState cost = feeScreen();
    cost.type = TransactionType::IndirectCost;
    cost.TimesShown = false;
    EXPECT_EQ(save(cost).result, SaveResult::Written);
    EXPECT_EQ(checks, 1);
}

TEST_F(SaveTest, TheCaseExitsRefusalsComeBeforeTheSavesOwnChecks)
{
    // A save started from a case suffix never left runs the case exit's refusals first
    // (F9 from the case suffix used to save a closed or frozen case unasked); a refused
    // case writes nothing and asks nothing further.
    start();
    // Every row's save calls the case-exit hook once and returns the row's exit, so three rows
    // give three checks.
    FieldExit answer;
    int checks = 0;
    saver->hooks().unleftCaseChecks = [&](EntryState&) {
        ++checks;
        return answer;
    };
    // The first row refuses into the client code; the second clears the screen and refuses with
    // the focus on the employee; a default exit lets the save go on.
    const struct {
        const char* name;
        FieldExit exit;
        SaveResult result;
        EntryControl focus;
        int clears;
    } rows[] = {
        {"refused: the first case-selection field", {EntryControl::ClientCode, false}, SaveResult::Refused,
         EntryControl::ClientCode, 0},
        {"ethical wall: the entry cleared, the employee next for a fee", {EntryControl::None, true},
         SaveResult::Refused, EntryControl::EmpCode, 1},
        {"accepted: saved", {}, SaveResult::Written, EntryControl::ClientCode, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        answer = r.exit;
        // clears here is the fixture's counter; r.clears is the row's expectation.
        clears = 0;
        prompts.clear();
        const std::size_t before = transactions().size();
        EntryState s = feeScreen();
        const SaveOutcome o = save(s);
        EXPECT_EQ(o.result, r.result);
        EXPECT_EQ(o.focus, r.focus);
        EXPECT_EQ(clears, r.clears);
        if (r.result == SaveResult::Refused) {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(transactions().size(), before) << "nothing written";
        } else {
            EXPECT_EQ(transactions().size(), before + 1);
        }
    }
    EXPECT_EQ(checks, 3);
}

// Only insert 1, the single description line, fails. The failed save writes no time segment. The
// retry writes one for the new transaction, under number 2, since the failed try consumed 1.
TEST_F(SaveTest, TimeSegmentIsWrittenOnlyForAWrittenFeeWithAStartTime)
{
    CountingFaultEngine engine;
    start(&engine);
    std::vector<std::pair<QString, bool>> segments;
    saver->hooks().writeTimeSegment = [&](EntryState&, const QString& seq, bool isNew) {
        segments.emplace_back(seq, isNew);
    };
    EntryState s = feeScreen();
    s.Time1 = QStringLiteral("9:15a");
    engine.failInsertAt = 1;
    EXPECT_EQ(save(s).result, SaveResult::Failed);
    EXPECT_TRUE(segments.empty());
    engine.failInsertAt = 0;
    EXPECT_EQ(save(s).result, SaveResult::Written);
    EXPECT_EQ(segments, (std::vector<std::pair<QString, bool>>{{QStringLiteral("       2"), true}}));
}

// ---------------------------------------------------------------------------------------
// Deleting the edited transaction

TEST_F(SaveTest, DeleteTransactionRemovesItWithItsLinesOnYes)
{
    // The first transaction has two lines and the second one, so the batch holds three lines.
    start();
    EntryState s = feeScreen();
    s.Description = letters(100);
    ASSERT_EQ(save(s).result, SaveResult::Written);
    EntryState other = feeScreen();
    ASSERT_EQ(save(other).result, SaveResult::Written);

    struct Row {
        const char* name;
        MsgButton answer;
        size_t transactionsLeft;
        size_t linesLeft;
    };
    // No keeps both transactions and all three lines; Yes removes the first transaction with its
    // two lines, leaving one of each.
    const Row rows[] = {{"No keeps it", BtnNo, 2, 3}, {"Yes removes it", BtnYes, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.clear();
        const int clearsBefore = clears;
        EntryState edit = openForEditing(feeScreen());
        // The first record is put into edit state, as when an edited transaction is open on the
        // screen.
        dm.Batch_.edit();
        prompts.answer(row.answer);
        saver->DeleteTransaction1Click(edit);
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Remove this record from the batch?")});
        EXPECT_EQ(prompts.last().buttons, kYesNo);
        EXPECT_EQ(transactions().size(), row.transactionsLeft);
        EXPECT_EQ(lines().size(), row.linesLeft);
        // Whatever the answer, the screen returns to a new transaction with the date shown.
        EXPECT_FALSE(edit.editing);
        EXPECT_EQ(clears, clearsBefore + 1);
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert);
        EXPECT_EQ(tableField(dm.Batch_, RB::TransactionDate).asDate(), QDate(2026, 3, 25));
    }
    // Number 1 was deleted, so transaction 2 is now the first stored.
    EXPECT_EQ(layout::fieldText(transactions().front(), RB::SequenceNumber), QStringLiteral("       2"));
}

// On a transaction that is not being edited the delete asks nothing and does not clear the screen.
TEST_F(SaveTest, DeleteTransactionDoesNothingForANewTransaction)
{
    start();
    EntryState s = feeScreen();
    saver->DeleteTransaction1Click(s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(clears, 0);
}

} // namespace
