// The unsaved-changes rules of the entry screen: which screen values make an edited
// transaction changed (EntryChanged), the question that discards changes
// (ConfirmDiscardChanges), and the focus by the case-selection mode.
#include "SaveTestSupport.h"

#include "entry/EntryState.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

// The times are set before rememberOpenedTransaction takes its snapshot, so the untouched copy
// compares equal and only a row's own edit can make it changed.
EntryState openedFee()
{
    EntryState s = feeScreen();
    s.editing = true;
    s.Time1 = QStringLiteral("9:15a");
    s.Time2 = QStringLiteral("9:45a");
    rememberOpenedTransaction(s);
    return s;
}

// Each row starts from a fresh opened fee, first confirms it is unchanged, then applies one edit
// and expects EntryChanged to report it. The row name labels any failure.
TEST(EntryChanged, EveryComparedValueCounts)
{
    const struct {
        const char* name;
        std::function<void(EntryState&)> change;
    } rows[] = {
        {"employee code", [](EntryState& s) { s.EmpCode = QStringLiteral("E2"); }},
        {"date text", [](EntryState& s) { s.DateEdit = QStringLiteral("03/25/2026"); }},
        {"client code", [](EntryState& s) { s.ClientCode = QStringLiteral("JONES"); }},
        {"case suffix", [](EntryState& s) { s.CaseSuffix = QStringLiteral("2"); }},
        {"alternate identifier", [](EntryState& s) { s.AltId = QStringLiteral("X"); }},
        {"group code", [](EntryState& s) { s.GroupCode = QStringLiteral("CD"); }},
        {"description", [](EntryState& s) { s.Description += QLatin1Char('.'); }},
        {"billable employee", [](EntryState& s) { s.BillEmpCode = QStringLiteral("E2"); }},
        {"hours", [](EntryState& s) { s.Hours = QStringLiteral("    2.10"); }},
        {"rate", [](EntryState& s) { s.Rate = QStringLiteral("      151.00"); }},
        {"amount", [](EntryState& s) { s.Amount = QStringLiteral("      301.00"); }},
        {"billable hours", [](EntryState& s) { s.BillableHours = QStringLiteral("    1.00"); }},
        {"billable rate", [](EntryState& s) { s.BillableRate = QStringLiteral("      100.00"); }},
        {"billable amount", [](EntryState& s) { s.BillableAmount = QStringLiteral("      100.00"); }},
        {"start time", [](EntryState& s) { s.Time1 = QStringLiteral("9:00a"); }},
        {"stop time", [](EntryState& s) { s.Time2.clear(); }},
        {"hold", [](EntryState& s) { s.Hold = true; }},
        {"no bill", [](EntryState& s) { s.NoBill = true; }},
        {"no-bill case", [](EntryState& s) { s.noBillCase = true; }},
        // Compared as text: the same value in another form is a change.
        {"hours reformatted", [](EntryState& s) { s.Hours = QStringLiteral("2.00"); }},
    };
    // A new state per row keeps one row's edit from leaking into the next.
    for (const auto& row : rows) {
        EntryState s = openedFee();
        EXPECT_FALSE(EntryChanged(s)) << row.name;
        row.change(s);
        EXPECT_TRUE(EntryChanged(s)) << row.name;
    }
}

// Names, descriptions, narratives, the transaction type and the task, activity and expense codes
// are not compared, so editing them alone leaves the record unchanged.
TEST(EntryChanged, ValuesThatAreNotComparedDoNotCount)
{
    const struct {
        const char* name;
        std::function<void(EntryState&)> change;
    } rows[] = {
        {"employee name", [](EntryState& s) { s.EmpName = QStringLiteral("Other"); }},
        {"client name", [](EntryState& s) { s.ClientName = QStringLiteral("Other"); }},
        {"group description", [](EntryState& s) { s.GroupDescription = QStringLiteral("Other"); }},
        {"narrative codes", [](EntryState& s) { s.NarrativeCodes = QStringLiteral("CLT"); }},
        {"narrative descriptions", [](EntryState& s) { s.NarrativeDescs = QStringLiteral("Client"); }},
        {"transaction type", [](EntryState& s) { s.type = TransactionType::DirectCost; }},
        {"task code", [](EntryState& s) { s.Task = QStringLiteral("L110"); }},
        {"activity code", [](EntryState& s) { s.Activity = QStringLiteral("A101"); }},
        {"expense code", [](EntryState& s) { s.Expense = QStringLiteral("E101"); }},
    };
    for (const auto& row : rows) {
        EntryState s = openedFee();
        row.change(s);
        EXPECT_FALSE(EntryChanged(s)) << row.name;
    }
}

// There is no snapshot because rememberOpenedTransaction is not called, and an edited transaction
// without one is treated as changed.
TEST(EntryChanged, EditedTransactionWithoutSnapshotCountsAsChanged)
{
    EntryState s = feeScreen();
    s.editing = true;
    EXPECT_TRUE(EntryChanged(s));
}

class ConfirmDiscardTest : public QvwTest {};

// Each row runs once with Yes and once with No. A new transaction always asks, and declinedTiming
// asks even with no value edited. An unchanged edit returns true without any box.
TEST_F(ConfirmDiscardTest, AsksOnlyWhenSomethingIsUnsaved)
{
    const struct {
        const char* name;
        std::function<void(EntryState&)> setup;
        bool asked;
    } rows[] = {
        {"new transaction", [](EntryState& s) { s.editing = false; }, true},
        {"edited, unchanged", [](EntryState&) {}, false},
        {"edited, changed", [](EntryState& s) { s.Hours = QStringLiteral("    3.00"); }, true},
        {"edited, timing declined", [](EntryState& s) { s.declinedTiming = true; }, true},
    };
    for (const auto& row : rows) {
        for (const MsgButton answer : {BtnYes, BtnNo}) {
            prompts.clear();
            EntryState s = openedFee();
            row.setup(s);
            // An answer is queued only for rows expected to ask.
            if (row.asked)
                prompts.answer(answer);
            const bool goOn = ConfirmDiscardChanges(s);
            if (!row.asked) {
                EXPECT_TRUE(goOn) << row.name;
                EXPECT_TRUE(prompts.shown().empty()) << row.name;
                continue;
            }
            // The command goes on only on Yes. The single box is a Confirmation offering Yes, No
            // and Help.
            EXPECT_EQ(goOn, answer == BtnYes) << row.name;
            ASSERT_EQ(prompts.shown().size(), 1u) << row.name;
            EXPECT_EQ(prompts.last().text, QStringLiteral("Cancel changes to the current record?"));
            EXPECT_EQ(prompts.last().kind, MsgKind::Confirmation);
            EXPECT_EQ(prompts.last().buttons, BtnYes | BtnNo | BtnHelp);
        }
    }
}

// A default state lets every mode focus its own field. Clearing clientNameCanFocus or
// altIdCanFocus makes the matching mode return None instead of another control.
TEST(FocusByMode, DisabledFieldsAreNotFocused)
{
    EntryState s;
    EXPECT_EQ(focusByMode(s, EntryMode::ClientCodeCaseSuffix), EntryControl::ClientCode);
    EXPECT_EQ(focusByMode(s, EntryMode::ClientNameCaseSuffix), EntryControl::ClientName);
    EXPECT_EQ(focusByMode(s, EntryMode::CaseSuffixOnly), EntryControl::CaseSuffix);
    EXPECT_EQ(focusByMode(s, EntryMode::AlternateIdentifier), EntryControl::AltId);
    s.clientNameCanFocus = false;
    s.altIdCanFocus = false;
    EXPECT_EQ(focusByMode(s, EntryMode::ClientNameCaseSuffix), EntryControl::None);
    EXPECT_EQ(focusByMode(s, EntryMode::AlternateIdentifier), EntryControl::None);
}

} // namespace
