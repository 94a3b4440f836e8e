// The entry links of the main window: the drop-down lists filled from the built lookup
// lists and the employee table, the transaction-type selector and what each type shows,
// the field exits, the billable box, the description tools, the billing code boxes, the
// save and Clear.
#include "EntryLinksFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;
using qvw::entry::test::MasterFiles;

namespace {

using EntryLinksTest = EntryLinksFixture;

// The exact refusal the prompter must record when a type change meets a pending record. The "\r"
// splits it into two lines and the comparison is exact, so a change to its wording or break must
// be made here as well.
const QString kPending =
    QStringLiteral("Cannot change transaction type when a new record\ris pending.  Clear or save the record first.");

} // namespace

// ---- drop-down lists ---------------------------------------------------------------------

TEST_F(EntryLinksTest, EnteringAClientComboListsTheClientsByCodeAndByName)
{
    // The master directory holds three clients (ACME, MID, ZEN), and entering the code field fills
    // its list model. rows() joins each row's cells with '|' so whole rows compare as strings.
    buildLists();
    emit w->ClientCode->entered();
    // Code order. Each row is code, code, the name with the contact appended and the code in "(
    // )", then the city. MID was written with no city, so its last cell is empty here.
    EXPECT_EQ(rows(w->ClientCode),
              (QStringList{QStringLiteral("ACME|ACME|Acme Manufacturing, Inc.  ( ACME )|Denver"),
                           QStringLiteral("MID|MID|Midway Carl  ( MID )|"),
                           QStringLiteral("ZEN|ZEN|Zenith Anna  ( ZEN )|Boston")}));
    // Column 0 is the code, so typing in this field searches codes.
    EXPECT_EQ(w->ClientCode->searchColumn(), 0);

    // By name: the name order, and a blank city shown as two blanks.
    w->ClientName->setText(QStringLiteral("MI"));
    // The text already typed ("MI") becomes the search text when the name field is entered.
    emit w->ClientName->entered();
    const QStringList byName = rows(w->ClientName);
    ASSERT_EQ(byName.size(), 3);
    // The name list has three cells (code, name, city) and is sorted by name, which puts MID
    // second. Unlike the code list, a missing city shows as two blanks.
    EXPECT_EQ(byName[1], QStringLiteral("MID|Midway Carl  ( MID )|  "));
    EXPECT_EQ(w->ClientName->searchColumn(), 1);
    EXPECT_EQ(w->ClientName->SearchText(), QStringLiteral("MI"));
    // "MI" matches the second row in name order, so the current row is 1.
    EXPECT_EQ(w->ClientName->currentRow(), 1);
}

TEST_F(EntryLinksTest, TheCaseListFollowsTheClientCodeAndTheAltIdListNamesTheClient)
{
    // ACME's matters are 1 and 2, so ZEN/7 and GONE/3 must be filtered out of this list.
    buildLists();
    w->ClientCode->setText(QStringLiteral("ACME"));
    emit w->CaseSuffix->entered();
    // With a client chosen, each row has only two cells: suffix and description.
    EXPECT_EQ(rows(w->CaseSuffix), (QStringList{QStringLiteral("1|Patent case"), QStringLiteral("2|Lease review")}));

    // Without a client every case, with its client's name (a missing client says so).
    w->ClientCode->clear();
    // With no client, the rows widen to four cells: suffix, client, client name, description.
    emit w->CaseSuffix->entered();
    // All four matters appear, including GONE/3, whose client is absent from the directory.
    const QStringList all = rows(w->CaseSuffix);
    ASSERT_EQ(all.size(), 4);
    // The orphan's name cell is the not-found text with a single blank inside the parentheses,
    // unlike the "( CODE )" of a found client.
    EXPECT_TRUE(all.contains(QStringLiteral("3|GONE|Client name not found  (GONE)|Orphan matter"))) << all.join(
        QLatin1Char('\n')).toStdString();

    // Only ZEN/7 was written with an alternate id, so this list has one row: alt id, client,
    // suffix, client name, description.
    emit w->AltId->entered();
    EXPECT_EQ(rows(w->AltId), (QStringList{QStringLiteral("Z-EST|ZEN|7|Zenith Anna  ( ZEN )|Estate plan")}));
}

// The extra ACME/3 matter has a description that starts with the narrative code +CLT. This makes
// five matters, three of them ACME's.
TEST_F(EntryLinksTest, EveryEnteringOfTheCaseFieldSharesTheListsRowsAndAChosenRowIsItsCase)
{
    // Entering the case field copied every case of the lists into its drop-down each
    // time (half a second for a large firm); it now shows the lists' rows through one
    // source made for them.
    buildLists([](MasterFiles& files) {
        files.matter({.client = "ACME", .suffix = "3", .description = "+CLT on supply contracts"});
    });
    // No client is set, so all five matters are listed.
    emit w->CaseSuffix->entered();
    // The source pointer is kept so the later entries can check they reuse the same object instead
    // of a new one.
    const LookupRowSource* shared = w->CaseSuffix->listModel()->source();
    ASSERT_NE(shared, nullptr);
    // Five rows: the four matters of buildLists plus ACME/3.
    EXPECT_EQ(w->CaseSuffix->listModel()->rows(), 5);
    w->ClientCode->setText(QStringLiteral("ACME"));
    emit w->CaseSuffix->entered();
    // Setting a client only filters the rows; the source object is the same one.
    EXPECT_EQ(w->CaseSuffix->listModel()->source(), shared) << "the same rows, filtered";
    // The list shows the description as stored; the case label shows it expanded.
    EXPECT_EQ(rows(w->CaseSuffix), (QStringList{QStringLiteral("1|Patent case"), QStringLiteral("2|Lease review"),
                                                QStringLiteral("3|+CLT on supply contracts")}));

    // Row 2 of the client's list is case 3, whatever its row among all the cases.
    w->CaseSuffix->dropDown();
    // Index 2 counts rows of the filtered list (ACME's 1, 2, 3), not rows of the shared source.
    w->CaseSuffix->setCurrentRow(2);
    pressKey(w->CaseSuffix, Qt::Key_Return);
    // Return on the dropped-down list makes the current row the chosen row and puts its suffix
    // into the field.
    ASSERT_EQ(w->CaseSuffix->chosenRow(), 2);
    EXPECT_EQ(w->CaseSuffix->text(), QStringLiteral("3"));
    emit w->CaseSuffix->exited();
    // On exit the +CLT code expands to its description, with the first letter raised to a capital.
    EXPECT_EQ(w->LabelCaseDesc->text(), QStringLiteral("Conference with client on supply contracts"));

    // Without a client a chosen row brings its client along.
    links->ClearAllFields();
    emit w->CaseSuffix->entered();
    EXPECT_EQ(w->CaseSuffix->listModel()->source(), shared);
    w->CaseSuffix->dropDown();
    // Searching "7" finds the ZEN matter. Its index among all cases depends on the sort, so it is
    // read back rather than fixed in the test.
    w->CaseSuffix->setSearchText(QStringLiteral("7"));
    const int zen = w->CaseSuffix->currentRow();
    ASSERT_GE(zen, 0);
    pressKey(w->CaseSuffix, Qt::Key_Return);
    emit w->CaseSuffix->exited();
    // A choice made with no client fills the client code from the chosen row. The case label gets
    // the matter's description.
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ZEN"));
    EXPECT_EQ(w->LabelCaseDesc->text(), QStringLiteral("Estate plan"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

// The screen starts as a fee. The fee list holds L1 and AA but not C1, so a code written for
// another type is left out.
TEST_F(EntryLinksTest, GroupingCodesAreListedForTheCurrentType)
{
    buildLists();
    emit w->GroupCode->entered();
    // Sorted by code, AA before L1. Each row is an empty first cell, the code and the description.
    EXPECT_EQ(rows(w->GroupCode), (QStringList{QStringLiteral("|AA|Any type"), QStringLiteral("|L1|Case assessment")}));
    // Cell 1 (the code) is what the field takes from a chosen row.
    EXPECT_EQ(w->GroupCode->lookupColumn(), 1);

    // One click moves the fee on to direct cost. The cycle order is checked in
    // TheTypeButtonCyclesThroughTheFiveTypesAndBackToFee.
    w->TRTypeSpeedBtn->click(); // direct cost
    emit w->GroupDescription->entered();
    // In the description list the cells swap to description then code, sorted by description. AA
    // appears under this type as well as under fees.
    EXPECT_EQ(rows(w->GroupDescription), (QStringList{QStringLiteral("|Any type|AA"), QStringLiteral("|Copies|C1")}));

    // Trust: only the codes for every type.
    w->TRTypeSpeedBtn->click();
    // Direct cost goes to indirect cost and then to trust credit.
    w->TRTypeSpeedBtn->click(); // trust credit
    emit w->GroupCode->entered();
    // Under trust credit only AA is left, the one code listed for every type.
    EXPECT_EQ(rows(w->GroupCode), QStringList{QStringLiteral("|AA|Any type")});

    // A client without cases: one blank row to open.
    w->ClientCode->setText(QStringLiteral("MID"));
    emit w->CaseSuffix->entered();
    // MID has no matters. One row of two empty cells still gives the list something to open.
    EXPECT_EQ(rows(w->CaseSuffix), QStringList{QStringLiteral("|")});

    // Trust transactions offer no narrative codes.
    emit w->NarrativeCodes->entered();
    // The narrative list under a trust type is a single row of three empty cells.
    EXPECT_EQ(rows(w->NarrativeCodes), QStringList{QStringLiteral("||")});
}

// The only narrative code in the master files is CLT.
TEST_F(EntryLinksTest, ANarrativeBoxEnteredListsTheCodesAndNamesTheFirstInBothBoxes)
{
    buildLists();
    emit w->NarrativeCodes->entered();
    // Each narrative row is two blanks, the code and the description.
    EXPECT_EQ(rows(w->NarrativeCodes), QStringList{QStringLiteral("  |CLT|conference with client")});
    EXPECT_EQ(w->NarrativeCodes->text(), QStringLiteral("CLT"));
    // Entering the box fills both boxes from the first row and drops the list down.
    EXPECT_EQ(w->NarrativeDescs->text(), QStringLiteral("conference with client"));
    EXPECT_TRUE(w->NarrativeCodes->ListVisible());

    // The open list is closed first, so the description box's own entry is what gets checked.
    w->NarrativeCodes->closeUp();
    emit w->NarrativeDescs->entered();
    // The description list swaps the cells: description then code.
    EXPECT_EQ(rows(w->NarrativeDescs), QStringList{QStringLiteral("  |conference with client|CLT")});
    EXPECT_EQ(w->NarrativeDescs->currentRow(), 0);
}

TEST_F(EntryLinksTest, TheEmployeeCombosListEveryEmployeeOfTheEmployeeTable)
{
    // The employee table is opened and handed to the window here. The employee lists come from
    // that table, not from the lookup lists.
    buildListsAndEmployees();
    w->EmpCode->setText(QStringLiteral("J"));
    emit w->EmpCode->entered();
    // Table order (the order the employees were added), not code order.
    EXPECT_EQ(rows(w->EmpCode), (QStringList{QStringLiteral("|JDS|Sterling, John"), QStringLiteral("|ABE|Abel, Mary")}));
    // Column 1 is the code, so the "J" already typed is searched there and lands on row 0.
    EXPECT_EQ(w->EmpCode->searchColumn(), 1);
    EXPECT_EQ(w->EmpCode->currentRow(), 0);

    // By name: department and class, blanks shown as two blanks.
    emit w->EmpName->entered();
    // Four cells per row: code, name, department, class. JDS was written without the last two
    // arguments and shows LT and PA. ABE was written with two empty strings, and each shows as two
    // blanks.
    EXPECT_EQ(rows(w->EmpName),
              (QStringList{QStringLiteral("JDS|Sterling, John|LT|PA"), QStringLiteral("ABE|Abel, Mary|  |  ")}));
    // Cell 1 (the name) is what this field takes from a chosen row.
    EXPECT_EQ(w->EmpName->lookupColumn(), 1);

    emit w->BillEmpName->entered();
    // The billable name list carries only code and name.
    EXPECT_EQ(rows(w->BillEmpName), (QStringList{QStringLiteral("JDS|Sterling, John"), QStringLiteral("ABE|Abel, Mary")}));

    // The billable code's list names the employee the field holds.
    w->BillEmpCode->setText(QStringLiteral("JDS "));
    w->BillEmpName->clear();
    // Entering the billable code looks the code up and fills the billable name, even though the
    // name was cleared just before.
    emit w->BillEmpCode->entered();
    EXPECT_EQ(rows(w->BillEmpCode).size(), 2);
    EXPECT_EQ(w->BillEmpName->text(), QStringLiteral("Sterling, John"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EntryLinksTest, AnEmployeeChosenByNameTakesItsCodeThroughTheCodeRule)
{
    buildListsAndEmployees();
    emit w->EmpName->entered();
    // Choosing a name does not just copy the cell. It sets the code field and runs the code's exit
    // rule, which produces the effects checked below.
    emit w->EmpName->chosenFromList(0, false);
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
    EXPECT_EQ(w->EmpName->text(), QStringLiteral("Sterling, John"));
    // The billable employee follows, and the code is the next record's default.
    EXPECT_EQ(w->BillEmpCode->text(), QStringLiteral("JDS"));
    EXPECT_EQ(w->BillEmpName->text(), QStringLiteral("Sterling, John"));
    // The exit rule stores the code, padded to four characters, as the next record's default
    // employee.
    EXPECT_EQ(ReadSetting(QStringLiteral("DefaultEmpCode")), QStringLiteral("JDS "));
    EXPECT_EQ(links->state().LastLeftControl, entry::EntryControl::EmpCode);

    // The billable name list sets only the billable employee.
    emit w->BillEmpName->entered();
    // Row 1 is ABE. Only the billable pair changes; the main employee keeps JDS.
    emit w->BillEmpName->chosenFromList(1, true);
    EXPECT_EQ(w->BillEmpCode->text(), QStringLiteral("ABE"));
    EXPECT_EQ(w->BillEmpName->text(), QStringLiteral("Abel, Mary"));
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    // A blank row (an empty list's) chooses nobody.
    w->EmpName->listModel()->setColumns(4);
    w->EmpName->listModel()->beginFill();
    w->EmpName->listModel()->addRow(QStringList{QString()});
    w->EmpName->listModel()->endFill();
    emit w->EmpName->chosenFromList(0, false);
    // The blank code is ignored, and JDS stays.
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
}

TEST_F(EntryLinksTest, TheBillableBoxOpensWithTheRateAndItsMarksExcludeEachOther)
{
    buildLists();
    // This applies the fee layout first so the billable box and its button are ready. typeFee then
    // records 1.50 hours at 200.00.
    links->ApplyTransactionType();
    typeFee();
    auto* box = w->findChild<QGroupBox*>(QStringLiteral("billableBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    ASSERT_TRUE(w->OptFieldsBitBtn->isEnabled());
    w->OptFieldsBitBtn->click();
    EXPECT_FALSE(box->isHidden());
    // The box opens with the recorded rate copied into the billable rate.
    EXPECT_EQ(w->BillableRate->text().trimmed(), QStringLiteral("200.00"));

    // No Bill zeroes and locks the billable values; Hold takes them back.
    w->NoBillCheckBox->click();
    // No Bill forces the billable amount to 0.00 and disables the billable hours.
    EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("0.00"));
    EXPECT_FALSE(w->BillableHours->isEnabled());
    // Hold and No Bill exclude each other: checking Hold unchecks No Bill.
    w->HoldCheckBox->click();
    EXPECT_TRUE(w->HoldCheckBox->isChecked());
    EXPECT_FALSE(w->NoBillCheckBox->isChecked());
    EXPECT_TRUE(w->BillableHours->isEnabled());
    // With No Bill gone the amount is recomputed: 1.50 × 200.00 = 300.00.
    EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("300.00"));

    // Written up: the billable amount follows the billable hours; Save closes the box and
    // the label tells.
    w->BillableHours->setText(QStringLiteral("    2.00"));
    emit w->BillableHours->exited();
    // Written up from 1.50 to 2.00 hours: 2.00 × 200.00 = 400.00.
    EXPECT_EQ(w->BillableAmount->text().trimmed(), QStringLiteral("400.00"));
    w->SaveOptFieldsBitBtn->click();
    EXPECT_TRUE(box->isHidden());
    // This flag alone makes the record pending, as ThePendingOrEditedTransactionKeepsItsType
    // shows.
    EXPECT_TRUE(links->state().billableSavedSeparately);
    EXPECT_FALSE(w->LabelWUWD->isHidden());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EntryLinksTest, CancelClosesTheBillableBoxAndTrustTransactionsHaveNone)
{
    buildLists();
    links->ApplyTransactionType();
    auto* box = w->findChild<QGroupBox*>(QStringLiteral("billableBox"));
    ASSERT_NE(box, nullptr);
    // Calling the click handler directly opens the box the same way the button does.
    links->OptFieldsBitBtnClick();
    EXPECT_FALSE(box->isHidden());
    w->ExitOptFieldsBitBtn->click();
    EXPECT_TRUE(box->isHidden());
    // Cancel hides the box without marking the billable values as saved.
    EXPECT_FALSE(links->state().billableSavedSeparately);

    // Passing a type to the handler selects that type directly instead of moving to the next one.
    links->TRTypeSpeedBtnClick(static_cast<int>(entry::TransactionType::TrustCredit));
    links->OptFieldsBitBtnClick();
    // Trust credit has no billable fields, so the same handler leaves the box hidden.
    EXPECT_TRUE(box->isHidden());
}

TEST_F(EntryLinksTest, InsertAndExpandWorkOnTheDescriptionWhichKeepsItsCodes)
{
    buildLists();
    w->Description->setPlainText(QStringLiteral("Met"));
    w->Description->moveCursor(QTextCursor::End);
    w->NarrativeCodes->setText(QStringLiteral("CLT"));
    // The code is inserted at the caret (the end of "Met") with a blank before it.
    links->NarrInsBitBtnClick();
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Met +CLT"));

    links->NarrExpBitBtnClick();
    EXPECT_TRUE(w->Description->isReadOnly());
    // Expanded text replaces +CLT with its description. Only "onference" is matched, so the check
    // holds whether the first letter is capitalised or not.
    EXPECT_TRUE(w->Description->toPlainText().contains(QStringLiteral("onference with client")))
        << w->Description->toPlainText().toStdString();
    // While the text is expanded the button offers Contract, the length label shows "N chars" and
    // inserting is disabled.
    EXPECT_EQ(w->NarrExpBitBtn->text(), QStringLiteral("Contract"));
    EXPECT_FALSE(w->LabelDescLen->isHidden());
    EXPECT_TRUE(w->LabelDescLen->text().endsWith(QStringLiteral(" chars")));
    EXPECT_FALSE(w->NarrInsBitBtn->isEnabled());
    // What the screen holds for a save is the text with its codes.
    links->TRTypeSpeedBtnClick(); // refused: pending, but reads the screen
    // Even while the expansion is on show, the state keeps the text with its codes. That is what a
    // save would write.
    EXPECT_EQ(links->state().Description, QStringLiteral("Met +CLT"));

    // Contract restores the coded text and makes the box writable again.
    links->NarrExpBitBtnClick();
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Met +CLT"));
    EXPECT_FALSE(w->Description->isReadOnly());
    EXPECT_TRUE(w->LabelDescLen->isHidden());

    // Clearing while expanded leaves an empty, writable description.
    links->NarrExpBitBtnClick();
    w->BatchConnected = true;
    // Clear acts only once BatchConnected is set.
    links->ClearBitBtnClick();
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
    EXPECT_FALSE(w->Description->isReadOnly());
    // The caption goes back to "&Expand"; the & marks the keyboard mnemonic.
    EXPECT_EQ(w->NarrExpBitBtn->text(), QStringLiteral("&Expand"));
}

TEST_F(EntryLinksTest, LeavingTheDescriptionChecksItsLengthButAnotherWindowDoesNotLeaveIt)
{
    buildLists();
    // A five-character limit makes "Far too long" overlong.
    w->DescriptionMaxChars = 5;
    w->Description->setPlainText(QStringLiteral("Far too long"));
    QFocusEvent toMessage(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Focus lost to another window (as to a message box) does not count as leaving, so no prompt
    // is shown.
    QApplication::sendEvent(w->Description, &toMessage);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w->Description, &tab);
    // Tabbing away runs the length check and shows exactly one prompt.
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The text stays, the rest past the limit selected.
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Far too long"));
    // The text is kept. Selection starts at 5, so " too long"... the part after "Far t" is what
    // gets selected.
    EXPECT_EQ(w->Description->textCursor().selectionStart(), 5);
}

TEST_F(EntryLinksTest, LeavingANarrativeBoxNamesTheCodeInTheOther)
{
    buildLists();
    w->NarrativeCodes->setText(QStringLiteral("CLT"));
    emit w->NarrativeCodes->exited();
    // A known code on exit fills the description box without a prompt.
    EXPECT_EQ(w->NarrativeDescs->text(), QStringLiteral("conference with client"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    // The Yes answer is queued before the exit so that the prompt it raises takes it.
    prompts.answer(BtnYes);
    w->NarrativeCodes->setText(QStringLiteral("ZZZ"));
    emit w->NarrativeCodes->exited();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Code!  Continue?")});
    // An unknown code leaves the description box empty even when the user continues.
    EXPECT_TRUE(w->NarrativeDescs->text().isEmpty());
}

TEST_F(EntryLinksTest, TheBillingCodeBoxesFollowTheRequirementAndTheType)
{
    buildLists([](MasterFiles& files) {
        // EBA is written with '2' as its requirement.
        files.client("EBA", "Ebill", "Activity", '2'); // activity codes required
    });
    saveParts.billingCodes = &billing;
    // The billing rules are set first, so clearing lays out the billing code boxes.
    links->ClearAllFields();
    // No requirement: a fee offers task and activity, outside the tab order.
    EXPECT_FALSE(w->Task->isHidden());
    EXPECT_FALSE(w->Activity->isHidden());
    EXPECT_TRUE(w->Expense->isHidden());
    // ClickFocus keeps the optional Task box out of the tab order.
    EXPECT_EQ(w->Task->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(w->LabelEBF->isHidden());
    // With no billing rules loaded, the box holds only its single blank entry.
    EXPECT_EQ(w->Task->count(), 1); // "<blank>"

    // Activity required alone: it takes Task's place, and the label says codes are needed.
    const QRect activityHome = w->Activity->geometry();
    w->ClientCode->setText(QStringLiteral("EBA"));
    emit w->ClientCode->exited();
    // The client's exit rule loads the client's requirement into the state.
    EXPECT_EQ(links->state().ebRequirement, 2);
    EXPECT_TRUE(w->Task->isHidden());
    EXPECT_FALSE(w->Activity->isHidden());
    // With Activity required alone, Task hides and Activity takes Task's geometry. It also becomes
    // a tab stop.
    EXPECT_EQ(w->Activity->geometry(), w->Task->geometry());
    EXPECT_EQ(w->Activity->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(w->LabelEBF->isHidden());

    // A direct cost of the same client: no expense code required, and the box hidden.
    // Then a trust transaction has none.
    links->ClearAllFields();
    // The type is changed on the cleared screen; changing it with the record pending would be
    // refused.
    links->TRTypeSpeedBtnClick(static_cast<int>(entry::TransactionType::DirectCost));
    w->ClientCode->setText(QStringLiteral("EBA"));
    emit w->ClientCode->exited();
    // Under requirement 2 a cost shows no expense box.
    EXPECT_TRUE(w->Expense->isHidden());
    EXPECT_TRUE(w->Task->isHidden());
    // Leaving the fee layout puts Activity back in its own place.
    EXPECT_EQ(w->Activity->geometry(), activityHome);
    links->ClearAllFields();
    links->TRTypeSpeedBtnClick(static_cast<int>(entry::TransactionType::TrustCredit));
    // The prompts are printed so a refused change explains the failure.
    ASSERT_EQ(links->type(), entry::TransactionType::TrustCredit) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(w->Expense->isHidden());
    EXPECT_TRUE(w->LabelEBF->isHidden());
    // A trust type drops the requirement to 0.
    EXPECT_EQ(links->state().ebRequirement, 0);
}

TEST_F(EntryLinksTest, WithoutValidationOrListsTheDropDownsAreLeftAlone)
{
    // built is still false, so the lookups getter from SetUp returns null and the entry fills
    // nothing.
    emit w->ClientCode->entered(); // no lists built yet
    EXPECT_EQ(w->ClientCode->listModel()->rows(), 0);
    buildLists();
    // The lists are built, but with validation off the entry still fills nothing.
    w->action(QStringLiteral("Validate1"))->setChecked(false);
    emit w->ClientCode->entered();
    EXPECT_EQ(w->ClientCode->listModel()->rows(), 0);
}

// ---- transaction type --------------------------------------------------------------------

TEST_F(EntryLinksTest, TheTypeButtonCyclesThroughTheFiveTypesAndBackToFee)
{
    // Each row is the expected look after one more click. The loop starts from a fee, so the first
    // click gives direct cost and the last returns to fee.
    struct Row {
        const char* name;
        int tag;
        const char* caption;
        QColor colour;
        bool task, expense, employee, hours;
    } rowsOf[] = {
        {"direct cost", 2, " Direct Cost", QColor(0, 0, 255), false, true, true, false},
        {"indirect cost", 3, "Indirect Cost", QColor(0, 0, 128), false, true, true, false},
        {"trust credit", 4, " Trust Credit", QColor(0, 128, 0), false, false, false, false},
        {"trust debit", 5, " Trust Debit", QColor(0, 0, 0), false, false, false, false},
        {"fee", 1, "       Fee", QColor(128, 0, 0), true, false, true, true},
    };
    ASSERT_TRUE(w->TRTypeSpeedBtn->isEnabled());
    for (const Row& r : rowsOf) {
        SCOPED_TRACE(r.name);
        w->TRTypeSpeedBtn->click();
        // The tag matches the TransactionType value: 1 fee, 2 direct cost, 3 indirect cost, 4
        // trust credit, 5 trust debit.
        EXPECT_EQ(w->TRTypeSpeedBtn->property("tag").toInt(), r.tag);
        // The captions are compared exactly, leading blanks included.
        EXPECT_EQ(w->TRTypeSpeedBtn->text(), QLatin1String(r.caption));
        EXPECT_EQ(frameColour(), r.colour);
        // The Save button's text takes the same colour as the frame.
        EXPECT_EQ(w->SaveBitBtn->palette().color(QPalette::ButtonText), r.colour);
        EXPECT_EQ(!w->Task->isHidden(), r.task);
        // Task, Activity and Time1 show only for a fee. The expense box shows only for the two
        // costs.
        EXPECT_EQ(!w->Activity->isHidden(), r.task);
        EXPECT_EQ(!w->Expense->isHidden(), r.expense);
        // The employee is disabled only for the trust types. Hours and rate are enabled only for a
        // fee.
        EXPECT_EQ(w->EmpCode->isEnabled(), r.employee);
        EXPECT_EQ(w->Hours->isEnabled(), r.hours);
        EXPECT_EQ(w->Rate->isEnabled(), r.hours);
        EXPECT_EQ(!w->Time1->isHidden(), r.task);
        EXPECT_EQ(links->state().type, static_cast<entry::TransactionType>(r.tag));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EntryLinksTest, TheScreenStartsInTheFeeColourAndDisabledCommandsStayGrey)
{
    // The frames were black until the type first changed, the number fields blank, and
    // after a change disabled buttons took the type's colour and looked usable.
    const QColor maroon(128, 0, 0);
    const QColor blue(0, 0, 255);
    // The fee colour is set before any type change.
    EXPECT_EQ(frameColour(), maroon);
    EXPECT_EQ(w->SaveBitBtn->palette().color(QPalette::Active, QPalette::ButtonText), maroon);
    // Number fields start at zero. Hours is eight characters wide; rate and amounts are twelve,
    // right-justified.
    EXPECT_EQ(w->Hours->text(), QStringLiteral("    0.00"));
    EXPECT_EQ(w->Rate->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->Amount->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->BillableAmount->text(), QStringLiteral("        0.00"));

    // These commands are disabled before the type changes, so the colour change has to leave their
    // disabled text alone.
    for (const char* name : {"BackupBitBtn", "SpeedButtonScan", "SBExport", "NotesBitBtn", "ShowBatchBitBtn"})
        w->setCommandEnabled(QLatin1String(name), false);
    w->TRTypeSpeedBtn->click(); // direct cost
    ASSERT_EQ(frameColour(), blue);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             w->BackupBitBtn, w->SpeedButtonScan, w->SBExport, w->NotesBitBtn, w->ShowBatchBitBtn, w->SBTimer}) {
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_FALSE(b->isEnabled());
        // The disabled text colour must stay the application palette's colour for that button, not
        // the type's blue.
        const QColor greyed = QApplication::palette(b).color(QPalette::Disabled, QPalette::ButtonText);
        EXPECT_EQ(b->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
        EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), blue);
    }
    // An enabled button such as Clear takes the type colour in both the active and inactive
    // groups.
    EXPECT_EQ(w->ClearBitBtn->palette().color(QPalette::Active, QPalette::ButtonText), blue);
    EXPECT_EQ(w->ClearBitBtn->palette().color(QPalette::Inactive, QPalette::ButtonText), blue);
}

TEST_F(EntryLinksTest, TheTypeMenusChooseATypeAndTheSubmenuChecksTheCurrentOne)
{
    // A menu action selects its type and checks itself, unchecking Fees1.
    w->action(QStringLiteral("TrustDebits1"))->trigger();
    EXPECT_EQ(w->TRTypeSpeedBtn->text(), QStringLiteral(" Trust Debit"));
    EXPECT_TRUE(w->action(QStringLiteral("TrustDebits1"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("Fees1"))->isChecked());

    // IndirectCost1 and IndirectCosts1 are two distinct actions as the window names them: the
    // first chooses the type, and the submenu's one is checked only when the menu is about to
    // show.
    w->action(QStringLiteral("IndirectCost1"))->trigger();
    EXPECT_EQ(w->TRTypeSpeedBtn->text(), QStringLiteral("Indirect Cost"));
    emit w->menuNamed(QStringLiteral("ChangeTransactionType1"))->aboutToShow();
    // Showing the submenu checks the action for the current type and unchecks the type before it.
    EXPECT_TRUE(w->action(QStringLiteral("IndirectCosts1"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("TrustDebits1"))->isChecked());
}

TEST_F(EntryLinksTest, ThePendingOrEditedTransactionKeepsItsType)
{
    struct Case {
        const char* name;
        std::function<void(TForm1&, entry::EntryState&)> make;
        QString message;
    } cases[] = {
        {"description typed", [](TForm1& m, entry::EntryState&) { m.Description->setPlainText(QStringLiteral("x")); },
         kPending},
        {"hours typed", [](TForm1& m, entry::EntryState&) { m.Hours->setText(QStringLiteral("    1.50")); }, kPending},
        {"amount typed", [](TForm1& m, entry::EntryState&) { m.Amount->setText(QStringLiteral("       12.00")); },
         kPending},
        {"billable saved", [](TForm1&, entry::EntryState& s) { s.billableSavedSeparately = true; }, kPending},
        {"editing", [](TForm1&, entry::EntryState& s) { s.editing = true; },
         QStringLiteral("Cannot change transaction type while\rediting an existing transaction.")},
        {"scanning", [](TForm1&, entry::EntryState& s) { s.editing = s.scanMode = true; },
         QStringLiteral("Cannot change transaction type while\rscanning.")},
    };
    // Clear does nothing until the batch is connected, and each case needs a cleared screen to
    // start from.
    w->BatchConnected = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->ClearBitBtn->click();
        // The state is reset after the Clear so each case adds only its own pending mark.
        links->state() = entry::EntryState{};
        links->state().entryClean = true;
        c.make(*w, links->state());
        // Prompts from the Clear are discarded, leaving only the refusal to compare.
        prompts.clear();
        w->TRTypeSpeedBtn->click();
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        EXPECT_EQ(w->TRTypeSpeedBtn->text(), QStringLiteral("       Fee"));
        // The type stays fee, tag 1, for every case.
        EXPECT_EQ(w->TRTypeSpeedBtn->property("tag").toInt(), 1);
    }
}

// ---- clearing ----------------------------------------------------------------------------

TEST_F(EntryLinksTest, ClearEmptiesTheFieldsAndSetsTheNumbersToZero)
{
    w->EmpCode->setText(QStringLiteral("JDS"));
    w->ClientCode->setText(QStringLiteral("ACME"));
    w->CaseSuffix->setText(QStringLiteral("1"));
    w->GroupCode->setText(QStringLiteral("L1"));
    w->Hours->setText(QStringLiteral("    1.50"));
    w->Description->setPlainText(QStringLiteral("Drafted the brief"));
    w->LabelCaseDesc->setText(QStringLiteral("Patent case"));
    w->HoldCheckBox->setChecked(true);

    // Nothing happens before the batch is connected.
    w->ClearBitBtn->click();
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ACME"));

    w->BatchConnected = true;
    w->ClearBitBtn->click();
    for (QLineEdit* f : {static_cast<QLineEdit*>(w->ClientCode), static_cast<QLineEdit*>(w->CaseSuffix),
                         static_cast<QLineEdit*>(w->GroupCode), static_cast<QLineEdit*>(w->EmpCode)})
        EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
    EXPECT_TRUE(w->LabelCaseDesc->text().isEmpty());
    EXPECT_FALSE(w->HoldCheckBox->isChecked());
    // Numbers go back to the zero text at each field's width.
    EXPECT_EQ(w->Hours->text(), QStringLiteral("    0.00"));
    EXPECT_EQ(w->Amount->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->BillableRate->text(), QStringLiteral("        0.00"));
    // The date returns to the working date set in SetUp, and the day-of-week label is filled.
    EXPECT_EQ(w->DateEdit->currentDate(), QDate(2026, 3, 2));
    EXPECT_FALSE(w->LabelDayOfWeek->text().isEmpty());
    EXPECT_TRUE(links->state().entryClean);
    // After Clear, focus goes to the employee code, where a fee starts.
    EXPECT_EQ(w->focusWidget(), w->EmpCode);

    // A cleared screen may change its type again; a cost starts at the case selection.
    w->TRTypeSpeedBtn->click();
    EXPECT_EQ(w->TRTypeSpeedBtn->property("tag").toInt(), 2);
    // A cost starts from the case selection field, not the employee.
    EXPECT_EQ(w->focusWidget(), w->caseSelectionField());
}

TEST_F(EntryLinksTest, AFeeKeepsTheRememberedEmployeeOnClear)
{
    w->BatchConnected = true;
    // newSet holds the remembered employee. On a fee, Clear puts it back over the typed XX and
    // fills the billable name.
    links->state().newSet.EmpCode = QStringLiteral("JDS");
    links->state().newSet.EmpName = QStringLiteral("Sterling, John");
    w->EmpCode->setText(QStringLiteral("XX"));
    w->ClearBitBtn->click();
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
    EXPECT_EQ(w->BillEmpName->text(), QStringLiteral("Sterling, John"));
}

// ---- field exits -------------------------------------------------------------------------

TEST_F(EntryLinksTest, LeavingTheCodeFieldsRunsTheirRulesAndShowsTheResult)
{
    buildLists();
    w->ClientCode->setText(QStringLiteral("ACME"));
    emit w->ClientCode->exited();
    // A known client's exit fills its name.
    EXPECT_EQ(w->ClientName->text(), QStringLiteral("Acme Manufacturing, Inc."));

    w->CaseSuffix->setText(QStringLiteral("1"));
    emit w->CaseSuffix->exited();
    EXPECT_EQ(w->LabelCaseDesc->text(), QStringLiteral("Patent case"));
    // The case exit records which client was accepted for it, and that this field was the last one
    // left.
    EXPECT_EQ(links->state().acceptedClientCode, QStringLiteral("ACME"));
    EXPECT_EQ(links->state().LastLeftControl, entry::EntryControl::CaseSuffix);

    w->GroupCode->setText(QStringLiteral("L1"));
    emit w->GroupCode->exited();
    EXPECT_EQ(w->GroupDescription->text(), QStringLiteral("Case assessment"));
    // Every code here exists, so no prompt appears.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    // Another client resets the case fields.
    w->ClientCode->setText(QStringLiteral("ZEN"));
    // A different client empties the case suffix and the case label.
    emit w->ClientCode->exited();
    EXPECT_TRUE(w->CaseSuffix->text().isEmpty());
    EXPECT_TRUE(w->LabelCaseDesc->text().isEmpty());
}

TEST_F(EntryLinksTest, AnUnknownClientIsAskedAbout)
{
    buildLists();
    // The No answer is queued before the exit that asks.
    prompts.answer(BtnNo);
    w->ClientCode->setText(QStringLiteral("NOPE"));
    emit w->ClientCode->exited();
    // Exactly one prompt, whose text begins "No such ".
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.texts().front().startsWith(QStringLiteral("No such "))) << prompts.texts().front().toStdString();
}

TEST_F(EntryLinksTest, HoursTimesRateGiveTheAmount)
{
    buildLists();
    w->Hours->setText(QStringLiteral("    1.50"));
    w->Rate->setText(QStringLiteral("      200.00"));
    // Leaving the rate gives 1.50 × 200.00 = 300.00, written at the amount's twelve-character
    // width. The billable amount follows it.
    emit w->Rate->exited();
    EXPECT_EQ(w->Amount->text(), QStringLiteral("      300.00"));
    EXPECT_EQ(w->BillableAmount->text(), QStringLiteral("      300.00"));
}

TEST_F(EntryLinksTest, WithoutValidationTheRulesThatNeedNoFilesStillRun)
{
    // Validation off builds no lookup lists at start-up, and the field exits used to do
    // nothing at all without them: 2.00 hours at 150.00 left the amount at 0.00, the
    // billable employee stayed behind and a new client left the screen clean, so what was
    // typed could be dropped without the question.
    ASSERT_FALSE(w->action(QStringLiteral("Validate1"))->isChecked());
    links->ClearAllFields();
    ASSERT_TRUE(links->state().entryClean);
    typeAndLeave(w->EmpCode, "JDS");
    // The employee exit copies the code to the billable employee even with no lookups.
    EXPECT_EQ(w->BillEmpCode->text(), QStringLiteral("JDS"));
    typeAndLeave(w->ClientCode, "ACME");
    // A new client marks the screen dirty, so discarding it later has to ask.
    EXPECT_FALSE(links->state().entryClean);
    typeAndLeave(w->CaseSuffix, "1");
    typeAndLeave(w->Hours, "    2.00");
    typeAndLeave(w->Rate, "      150.00");
    // 2.00 × 150.00 = 300.00. The billable hours and amount follow the typed ones.
    EXPECT_EQ(w->Amount->text(), QStringLiteral("      300.00"));
    EXPECT_EQ(w->BillableHours->text(), QStringLiteral("    2.00"));
    EXPECT_EQ(w->BillableAmount->text(), QStringLiteral("      300.00"));
    // With no lists the client name is never looked up, so it stays empty.
    EXPECT_TRUE(w->ClientName->text().isEmpty()) << "nothing looked up";
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    prompts.answer(BtnNo);
    // With No answered, confirmDiscardChanges returns false and the record stays.
    EXPECT_FALSE(links->confirmDiscardChanges());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cancel changes to the current record?")});
}

TEST_F(EntryLinksTest, ACaseWithoutARateTakesTheAmountDownWithTheRate)
{
    // Another case whose rate search finds nothing set the rate to 0.00 but left the
    // amount: 1.25 hours x 0.00 showed, and saved, 125.00.
    buildLists();
    typeAndLeave(w->EmpCode, "JDS");
    typeAndLeave(w->ClientCode, "ACME");
    typeAndLeave(w->CaseSuffix, "1");
    typeAndLeave(w->Hours, "    1.25");
    typeAndLeave(w->Rate, "      100.00");
    // 1.25 × 100.00 = 125.00 before the case changes.
    ASSERT_EQ(w->Amount->text(), QStringLiteral("      125.00"));
    typeAndLeave(w->CaseSuffix, "2");
    // Matter 2 finds no rate, so the rate drops to 0.00 and the amount and billable amount drop
    // with it. The hours stay at 1.25.
    EXPECT_EQ(w->Rate->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->Amount->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->BillableAmount->text(), QStringLiteral("        0.00"));
    EXPECT_EQ(w->Hours->text(), QStringLiteral("    1.25"));
    // With no rate found, the rate information button stays hidden.
    EXPECT_TRUE(w->RateInfoBitBtn->isHidden());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

// ---- save --------------------------------------------------------------------------------

TEST_F(EntryLinksTest, ATypedFeeIsSavedIntoTheBatchAndTheScreenReadiedForTheNext)
{
    namespace R = qvw::layout::RemBatch;
    buildLists();
    // openBatch copies the templates, opens both tables with a new record pending and fills the
    // save parts. typeFee then fills a 1.50-hour fee for ACME/1.
    openBatch();
    typeFee();
    w->SaveBitBtn->click();
    ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    // The transaction file holds the saved records. A single record means the save wrote once.
    const std::vector<QByteArray> records = readRecords(trin);
    ASSERT_EQ(records.size(), 1u);
    // Each field is sliced out of the raw record by its layout offset and length.
    auto field = [&](const qvw::layout::Field& f) { return records[0].mid(f.offset(), f.length); };
    // The client code is padded with blanks to seven characters and the employee code to four. The
    // type is the single letter F.
    EXPECT_EQ(field(R::ClientCode), QByteArray("ACME   "));
    EXPECT_EQ(field(R::CaseSuffix).trimmed(), QByteArray("1"));
    EXPECT_EQ(field(R::EmployeeCode), QByteArray("JDS "));
    EXPECT_EQ(field(R::Type), QByteArray("F"));
    // refreshBatchList was called once, through the counter installed by openBatch.
    EXPECT_EQ(batchListRefreshes, 1);

    // Ready for the next fee: the description and the hours go, the case stays.
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
    EXPECT_EQ(w->Hours->text(), QStringLiteral("    0.00"));
    // The client stays for the next fee; the description and hours are emptied.
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ACME"));
    EXPECT_TRUE(links->state().entryClean);
}

TEST_F(EntryLinksTest, WithoutTheBatchPartsSaveDoesNothing)
{
    // No openBatch: the save parts stay empty and BatchConnected stays false.
    w->Description->setPlainText(QStringLiteral("x"));
    w->SaveBitBtn->click();
    EXPECT_TRUE(prompts.shown().empty());
    // The save does nothing: no prompt, and the text is kept.
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("x"));
}

TEST_F(EntryLinksTest, EnterSavesOnlyWithEnterKeySaves)
{
    buildLists();
    openBatch();
    typeFee();
    // OnOffOption can only flip, so the option is turned off by toggling it when it is on.
    settings::OnOffOption& enterSaves = w->option(QStringLiteral("EnterSaves"));
    if (enterSaves.checked())
        enterSaves.toggle();
    // Enter in the rate field with the option off writes nothing and keeps the description.
    pressEnter(w->Rate);
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_FALSE(w->Description->toPlainText().isEmpty());

    enterSaves.toggle();
    ASSERT_TRUE(w->optionOn(QStringLiteral("EnterSaves")));
    pressEnter(w->Rate);
    // With the option on, the same Enter writes one record and readies the screen.
    EXPECT_EQ(readRecords(trin).size(), 1u);
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
}

// ---- moving on by itself and the keyboard commands ---------------------------------------


TEST_F(EntryLinksTest, AFullFieldMovesOnOnlyWithAutoExitAndTheCaretAtTheEnd)
{
    // Each row is a field, a text of exactly its full width, and the widget focus should move to
    // once the field is full.
    struct Row {
        const char* name;
        TComboBoxPlus* field;
        const char* text;
        QWidget* expected;
    };
    // The widths are: employee code 4, client code 7, case suffix 7, group code 2.
    const Row table[] = {
        {"employee code of 4", w->EmpCode, "JDSX", w->DateEdit},
        {"client code of 7", w->ClientCode, "ACMEINC", w->CaseSuffix},
        {"case suffix of 7", w->CaseSuffix, "1234567", w->GroupCode},
        {"group code of 2", w->GroupCode, "L1", w->Hours},
    };
    // GroupCode is made a strong tab stop so it can receive focus as the case suffix's target and
    // as a row itself.
    w->GroupCode->setFocusPolicy(Qt::StrongFocus);
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        TComboBoxPlus* field = r.field;
        QWidget* expected = r.expected;
        const QString text = QLatin1String(r.text);

        setOption(*w, "AutoExit", true);
        field->clear();
        field->setFocus();
        // All but the last character are typed key by key; one short of full, focus stays.
        typeKeys(field, text.left(text.size() - 1));
        EXPECT_EQ(w->focusWidget(), field) << "one short of full";
        // The last key fills the field with the caret at the end, and focus moves on.
        typeKeys(field, text.right(1));
        EXPECT_EQ(w->focusWidget(), expected);

        // Full, but the caret is not at the end.
        field->setText(text.left(text.size() - 1));
        field->setFocus();
        field->setCursorPosition(0);
        typeKeys(field, text.right(1));
        EXPECT_EQ(field->text().size(), text.size());
        EXPECT_EQ(w->focusWidget(), field) << "caret inside";

        // With AutoExit off, even a full field keeps focus.
        setOption(*w, "AutoExit", false);
        field->clear();
        typeKeys(field, text);
        EXPECT_EQ(w->focusWidget(), field) << "Auto Exit off";
    }
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EntryLinksTest, AnEntryChosenFromAListMovesOnWithoutAutoExit)
{
    buildListsAndEmployees();
    setOption(*w, "AutoExit", false);
    w->GroupCode->setFocusPolicy(Qt::StrongFocus);

    w->ClientName->setFocus();
    // Each choice from a list moves focus on even with AutoExit off. A client name goes on to the
    // case suffix.
    emit w->ClientName->chosenFromList(0, false);
    EXPECT_EQ(w->focusWidget(), w->CaseSuffix);

    w->AltId->setFocus();
    // A chosen alt id gives both client and case, so focus goes on to the group code.
    emit w->AltId->chosenFromList(0, true);
    EXPECT_EQ(w->focusWidget(), w->GroupCode);

    // The employee name moves on only by a choice; the code is taken first.
    w->EmpName->setFocus();
    emit w->EmpName->entered();
    // Typing a full name does not move focus; only a choice does.
    typeKeys(w->EmpName, QStringLiteral("Sterling"));
    EXPECT_EQ(w->focusWidget(), w->EmpName);
    emit w->EmpName->chosenFromList(0, false);
    EXPECT_EQ(w->EmpCode->text(), QStringLiteral("JDS"));
    // The choice first sets the code, then moves on to the date.
    EXPECT_EQ(w->focusWidget(), w->DateEdit);

    // Not while the focus is on Clear or View Batch.
    w->ClearBitBtn->setFocus();
    // With focus on Clear, neither choice moves it.
    emit w->CaseSuffix->chosenFromList(0, false);
    emit w->AltId->chosenFromList(0, false);
    EXPECT_EQ(w->focusWidget(), w->ClearBitBtn);
}

TEST_F(EntryLinksTest, TheCaseSuffixMovesToTheFieldAfterTheSkippedOnes)
{
    setOption(*w, "AutoExit", false);
    // Focuses the case suffix, chooses row 0 and returns where focus ends up.
    auto chooseSuffix = [this] {
        w->CaseSuffix->setFocus();
        emit w->CaseSuffix->chosenFromList(0, false);
        return w->focusWidget();
    };
    // The delinquent label is shown beforehand so the test can check that a suffix choice hides
    // it.
    w->LabelDelinquent->show();
    setOption(*w, "SkipGroup", false);
    EXPECT_EQ(chooseSuffix(), w->GroupCode);
    EXPECT_TRUE(w->LabelDelinquent->isHidden());

    setOption(*w, "SkipGroup", true);
    // The skip options stack: group skipped gives hours, hours too gives rate, and rate and amount
    // too gives the description.
    EXPECT_EQ(chooseSuffix(), w->Hours);
    setOption(*w, "SkipHours", true);
    EXPECT_EQ(chooseSuffix(), w->Rate);
    setOption(*w, "SkipRateAmt", true);
    EXPECT_EQ(chooseSuffix(), w->Description);

    // A cost without a fixed charge has its hours disabled.
    w->TRTypeSpeedBtn->click();
    ASSERT_EQ(links->type(), entry::TransactionType::DirectCost);
    // As a direct cost, with the three skip options still on, the choice lands on the amount.
    EXPECT_EQ(chooseSuffix(), w->Amount);
}

TEST_F(EntryLinksTest, TheGroupFieldsMoveToTheBillingCodesWhenTheyAreRequired)
{
    setOption(*w, "AutoExit", false);
    // Chooses row 0 of the group description and returns where focus ends up.
    auto chooseGroup = [this] {
        w->GroupDescription->setFocus();
        emit w->GroupDescription->chosenFromList(0, false);
        return w->focusWidget();
    };
    EXPECT_EQ(chooseGroup(), w->Hours);
    w->Hours->setFocusPolicy(Qt::ClickFocus);
    // With Hours no longer a tab stop, focus goes to the next enabled tab stop, the rate.
    EXPECT_EQ(chooseGroup(), w->Rate) << "the first enabled tab stop";

    links->state().ebRequirement = 1;
    // Requirement 1 sends a fee's group choice to the Task box.
    EXPECT_EQ(chooseGroup(), w->Task);
    // 8 names no codes (the optional boxes are shown): on to the figures. It used to jump
    // to Task.
    ASSERT_FALSE(w->Task->isHidden());
    links->state().ebRequirement = 8;
    // Requirement 8 names no code, so focus goes on to the figures. Hours is still a click-only
    // stop, so that means the rate.
    EXPECT_EQ(chooseGroup(), w->Rate);
    links->state().ebRequirement = 1;
    w->Task->hide();
    // With Task hidden, requirement 1 goes to Activity instead.
    EXPECT_EQ(chooseGroup(), w->Activity);

    w->TRTypeSpeedBtn->click();
    ASSERT_EQ(links->type(), entry::TransactionType::DirectCost);
    links->state().ebRequirement = 1;
    w->Expense->setFocusPolicy(Qt::ClickFocus);
    EXPECT_EQ(chooseGroup(), w->Expense);
    // A cost's required expense box is made a tab stop when focus is sent to it.
    EXPECT_EQ(w->Expense->focusPolicy(), Qt::StrongFocus) << "made a tab stop";
    // An even requirement shows a cost no box: on to the amount.
    links->state().ebRequirement = 2;
    w->Expense->hide();
    // Requirement 2 with the expense box hidden sends the cost to its amount.
    EXPECT_EQ(chooseGroup(), w->Amount);
}

TEST_F(EntryLinksTest, F6OpensTheFocusedListOrSaysThereIsNone)
{
    const QString none = QStringLiteral("No list is available from this location.");
    // Without validation the combos have no list.
    w->ClientCode->setFocus();
    // With no lists, F6 gives an information prompt with OK and Help.
    pressKey(w->ClientCode, Qt::Key_F6);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, none);
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Information);
    EXPECT_EQ(prompts.shown()[0].buttons, MsgButtons(BtnOk | BtnHelp));

    buildLists();
    w->ClientCode->setFocus();
    emit w->ClientCode->entered();
    pressKey(w->ClientCode, Qt::Key_F6);
    // Once the list is filled, F6 drops it down and adds no prompt.
    EXPECT_TRUE(w->ClientCode->ListVisible());
    EXPECT_EQ(prompts.shown().size(), 1u);
    w->ClientCode->closeUp();

    // A field without a list, and a key reaching the window from another control.
    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F6);
    w->ClearBitBtn->setFocus();
    pressKey(w->ClearBitBtn, Qt::Key_F6);
    // F6 in a field with no list, and F6 reaching the window from a button, each add one prompt: 1
    // + 2 = 3.
    EXPECT_EQ(prompts.shown().size(), 3u);

    // With Shift, Ctrl or Alt the key is no command.
    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F6, Qt::ShiftModifier);
    pressKey(w->Hours, Qt::Key_F6, Qt::ControlModifier);
    // F6 with Shift or Ctrl adds no prompt.
    EXPECT_EQ(prompts.shown().size(), 3u);
}

TEST_F(EntryLinksTest, F5OpensTheBillableBoxAndF9SavesIt)
{
    // Trust transactions have no billable fields.
    for (int i = 0; i < 3; ++i)
        w->TRTypeSpeedBtn->click();
    // Three clicks from a fee give trust credit, which has no billable box, so F5 leaves it
    // closed.
    ASSERT_EQ(links->type(), entry::TransactionType::TrustCredit);
    w->Amount->setFocus();
    pressKey(w->Amount, Qt::Key_F5);
    EXPECT_FALSE(links->state().billableBoxShowing);
    w->TRTypeSpeedBtn->click();
    w->TRTypeSpeedBtn->click();
    // Trust credit goes through trust debit and back to fee.
    ASSERT_EQ(links->type(), entry::TransactionType::Fee);

    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F5);
    ASSERT_TRUE(links->state().billableBoxShowing);
    // F5 in a fee opens the box with focus on the billable employee.
    EXPECT_EQ(w->focusWidget(), w->BillEmpCode);
    // F9 in the open box saves the box (Cancel would not mark the values as saved).
    w->BillableHours->setText(QStringLiteral("    2.00"));
    pressKey(w->BillableHours, Qt::Key_F9);
    EXPECT_FALSE(links->state().billableBoxShowing);
    // F9 inside the box saves the box, marking the billable values saved, and closes it.
    EXPECT_TRUE(links->state().billableSavedSeparately);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EntryLinksTest, F9SavesWhateverTheEnterKeyOption)
{
    buildLists();
    openBatch();
    typeFee();
    // The Enter option is turned off so that only F9 can save here.
    setOption(*w, "EnterSaves", false);
    w->Rate->setFocus();
    pressKey(w->Rate, Qt::Key_F9);
    EXPECT_EQ(readRecords(trin).size(), 1u);
    // F9 writes one record and readies the screen.
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
}
