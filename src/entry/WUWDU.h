// TWUWDF (unit WUWDU), "Quorvel Transaction Confirmation": shown by the save for a fee
// whose billable values differ from the actual ones. It lists the actual and billable
// hours, amounts and employees and offers three answers: "&1" change the billable values
// to the actual ones (result 1), "&2" save as is (result 2), "&3" return to the entry
// (result 0). The result is 0 when the dialog opens, so closing it any other way is a
// return too. In the employee-only form (a No Bill fee whose billable employee differs)
// only the employee rows are shown and "&1" changes the billable employee alone.
//
// TWUWDFPrompt is the save's FeeConfirmationPrompt over this dialog.
#pragma once

#include "entry/FeeConfirmation.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace qvw::entry {

// How a modal dialog is run: the program passes none (the dialog's own modal loop);
// tests pass one that presses the buttons instead. Returns the dialog's result.
using DialogRunner = std::function<int(QDialog&)>;

class TWUWDF : public QDialog {
    Q_OBJECT
public:
    explicit TWUWDF(QWidget* parent = nullptr);

    // Fills the dialog for `values` in the form `kind` (Full or EmployeeOnly).
    void prepare(const FeeConfirmationValues& values, FeeConfirmationKind kind);
    // Prepares, shows the dialog modally and returns the answer.
    FeeConfirmationAnswer Execute(const FeeConfirmationValues& values, FeeConfirmationKind kind,
                                  const DialogRunner& runner = {});

    QLabel* Label1;
    QLabel* LabelAH; // "Actual Hours"
    QLabel* AH;
    QLabel* LabelBH; // "Billable Hours"
    QLabel* BH;
    QLabel* LabelAD; // "Actual Amount"
    QLabel* AD;
    QLabel* LabelBD; // "Billable Amount"
    QLabel* BD;
    QLabel* LabelAE; // "Actual employee"
    QLabel* AE;
    QLabel* LabelBE; // "Billable Employee"
    QLabel* BE;
    QLabel* Label2;
    QPushButton* BitBtnReset;
    QPushButton* BitBtnSaveAsIs;
    QPushButton* BitBtnWUWDExit;
};

class TWUWDFPrompt final : public FeeConfirmationPrompt {
public:
    explicit TWUWDFPrompt(QWidget* parent = nullptr, DialogRunner runner = {})
        : m_parent(parent), m_runner(std::move(runner))
    {
    }
    FeeConfirmationAnswer ask(const FeeConfirmationValues& values, FeeConfirmationKind kind) override;

private:
    QWidget* m_parent;
    DialogRunner m_runner;
};

} // namespace qvw::entry
