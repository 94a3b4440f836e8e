// TWUWDF, the fee confirmation dialog on real widgets: its face, the values it shows,
// the employee-only form, and the answer each button (or closing) gives.
#include "TestSupport.h"

#include "entry/WUWDU.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;

namespace {

// The amounts trace as 200 shown as "2.00 " and 30000 as "300.00 ", so the dialog divides by 100,
// keeps two decimals and adds a space. The empty last value is never shown in these tests.
FeeConfirmationValues fee()
{
    return {200, 150, 30000, 22500, QStringLiteral("E1"), QStringLiteral("E2"), QString()};
}

// TearDown uses this count to catch any dialog a test left visible.
int visibleTopLevels()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

class WUWDTest : public ::testing::Test {
protected:
    // Each test must leave zero visible top-level windows, so a dialog that stays shown fails the
    // test that opened it.
    void TearDown() override { EXPECT_EQ(visibleTopLevels(), 0) << "a window was left open"; }
};

TEST_F(WUWDTest, FaceAndFigures)
{
    TWUWDF d;
    // prepare fills the widgets without running the dialog, so result() is still 0 because no
    // button was pressed.
    d.prepare(fee(), FeeConfirmationKind::Full);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Quorvel Transaction Confirmation"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Your actual values do not equal your billable:"));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("What do you want to do?"));
    const std::pair<QLabel*, const char*> captions[] = {
        {d.LabelAH, "Actual Hours"},  {d.LabelBH, "Billable Hours"},  {d.LabelAD, "Actual Amount"},
        {d.LabelBD, "Billable Amount"}, {d.LabelAE, "Actual employee"}, {d.LabelBE, "Billable Employee"}};
    for (const auto& [label, text] : captions)
        EXPECT_EQ(label->text(), QLatin1String(text));
    EXPECT_EQ(d.AH->text(), QStringLiteral("2.00 "));
    EXPECT_EQ(d.BH->text(), QStringLiteral("1.50 "));
    EXPECT_EQ(d.AD->text(), QStringLiteral("300.00 "));
    EXPECT_EQ(d.BD->text(), QStringLiteral("225.00 "));
    EXPECT_EQ(d.AE->text(), QStringLiteral("E1"));
    EXPECT_EQ(d.BE->text(), QStringLiteral("E2"));
    // The button texts are compared exactly, including their leading spaces and the &1 to &3
    // shortcut marks.
    EXPECT_EQ(d.BitBtnReset->text(), QStringLiteral("  &1  Change Billable to match Actual"));
    EXPECT_EQ(d.BitBtnSaveAsIs->text(), QStringLiteral("           &2  Save as is"));
    EXPECT_EQ(d.BitBtnWUWDExit->text(), QStringLiteral(" &3  Return to transaction entry/alter"));
    EXPECT_EQ(d.result(), 0);
}

TEST_F(WUWDTest, EmployeeOnlyFormHidesTheFiguresAndIsShorter)
{
    TWUWDF full;
    full.prepare(fee(), FeeConfirmationKind::Full);
    TWUWDF employee;
    employee.prepare(fee(), FeeConfirmationKind::EmployeeOnly);
    // The employee-only form hides every hours and amount row and its caption, but keeps the two
    // employee values.
    for (QLabel* l : {employee.LabelAH, employee.AH, employee.LabelBH, employee.BH, employee.LabelAD, employee.AD,
                      employee.LabelBD, employee.BD})
        EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
    EXPECT_FALSE(employee.AE->isHidden());
    EXPECT_FALSE(employee.BE->isHidden());
    EXPECT_EQ(employee.BitBtnReset->text(), QStringLiteral("&1  Change Billable emp to match Actual"));
    // Hiding those rows also shrinks the dialog compared with a full one prepared from the same
    // values.
    EXPECT_LT(employee.height(), full.height());
    // The same dialog prepared again for a full confirmation shows everything again.
    employee.prepare(fee(), FeeConfirmationKind::Full);
    // Preparing again with Full makes the hidden rows visible again and restores the full reset
    // caption.
    EXPECT_FALSE(employee.AH->isHidden());
    EXPECT_EQ(employee.BitBtnReset->text(), QStringLiteral("  &1  Change Billable to match Actual"));
}

TEST_F(WUWDTest, EachButtonGivesItsAnswer)
{
    // Each row pairs one way of ending the dialog with the answer expected. Closing it through
    // reject and pressing nothing both give Return.
    const struct {
        const char* name;
        std::function<void(TWUWDF&)> press;
        FeeConfirmationAnswer answer;
    } rows[] = {
        {"&1", [](TWUWDF& d) { d.BitBtnReset->click(); }, FeeConfirmationAnswer::ChangeBillable},
        {"&2", [](TWUWDF& d) { d.BitBtnSaveAsIs->click(); }, FeeConfirmationAnswer::SaveAsIs},
        {"&3", [](TWUWDF& d) { d.BitBtnWUWDExit->click(); }, FeeConfirmationAnswer::Return},
        {"closed", [](TWUWDF& d) { d.reject(); }, FeeConfirmationAnswer::Return},
        {"left open", [](TWUWDF&) {}, FeeConfirmationAnswer::Return},
    };
    for (const auto& row : rows) {
        // A new dialog for each row keeps one row's result from carrying over into the next.
        TWUWDF d;
        // Execute takes a runner in place of a modal run. The runner receives this very dialog,
        // checked by address, and its returned result() is what Execute turns into the answer.
        const auto answer = d.Execute(fee(), FeeConfirmationKind::Full, [&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &d);
            row.press(d);
            return dialog.result();
        });
        EXPECT_EQ(answer, row.answer) << row.name;
    }
}

TEST_F(WUWDTest, PromptShowsTheDialogForTheSave)
{
    QString shownTitle;
    bool employeeRowsOnly = false;
    // The runner casts the QDialog it gets to TWUWDF, so it assumes the prompt passes its own
    // confirmation dialog.
    TWUWDFPrompt prompt(nullptr, [&](QDialog& dialog) {
        auto& d = static_cast<TWUWDF&>(dialog);
        shownTitle = d.windowTitle();
        employeeRowsOnly = d.AH->isHidden() && !d.AE->isHidden();
        d.BitBtnSaveAsIs->click();
        return d.result();
    });
    // ask prepares the dialog with the given kind, which is why the runner sees only the employee
    // rows, and then returns the answer of the pressed button.
    EXPECT_EQ(prompt.ask(fee(), FeeConfirmationKind::EmployeeOnly), FeeConfirmationAnswer::SaveAsIs);
    EXPECT_EQ(shownTitle, QStringLiteral("Quorvel Transaction Confirmation"));
    EXPECT_TRUE(employeeRowsOnly);
}

} // namespace
