// The fee confirmation dialog; see WUWDU.h.
#include "entry/WUWDU.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw::entry {

namespace {

// The parent owns the label. The object name lets the widget be found by name.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// prepare swaps between these two captions according to the form of the dialog.
const QString kResetCaption = QStringLiteral("  &1  Change Billable to match Actual");
const QString kResetEmployeeCaption = QStringLiteral("&1  Change Billable emp to match Actual");

} // namespace

TWUWDF::TWUWDF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WUWDF"));
    setWindowTitle(QStringLiteral("Quorvel Transaction Confirmation"));
    setModal(true);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Your actual values do not equal your billable:"));
    LabelAH = makeLabel(this, "LabelAH", QStringLiteral("Actual Hours"));
    AH = makeLabel(this, "AH");
    LabelBH = makeLabel(this, "LabelBH", QStringLiteral("Billable Hours"));
    BH = makeLabel(this, "BH");
    LabelAD = makeLabel(this, "LabelAD", QStringLiteral("Actual Amount"));
    AD = makeLabel(this, "AD");
    LabelBD = makeLabel(this, "LabelBD", QStringLiteral("Billable Amount"));
    BD = makeLabel(this, "BD");
    LabelAE = makeLabel(this, "LabelAE", QStringLiteral("Actual employee"));
    AE = makeLabel(this, "AE");
    LabelBE = makeLabel(this, "LabelBE", QStringLiteral("Billable Employee"));
    BE = makeLabel(this, "BE");
    Label2 = makeLabel(this, "Label2", QStringLiteral("What do you want to do?"));
    BitBtnReset = makeButton(this, "BitBtnReset", kResetCaption);
    BitBtnSaveAsIs = makeButton(this, "BitBtnSaveAsIs", QStringLiteral("           &2  Save as is"));
    BitBtnWUWDExit = makeButton(this, "BitBtnWUWDExit", QStringLiteral(" &3  Return to transaction entry/alter"));

    auto* rows = new QGridLayout;
    // Each pair is one grid row, with the caption in column 0 and the right-aligned value in
    // column 1.
    const std::pair<QLabel*, QLabel*> pairs[] = {{LabelAH, AH}, {LabelBH, BH}, {LabelAD, AD},
                                                 {LabelBD, BD}, {LabelAE, AE}, {LabelBE, BE}};
    int row = 0;
    for (const auto& [caption, value] : pairs) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(caption, row, 0);
        rows->addWidget(value, row, 1);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    // A fixed size constraint makes the dialog take its layout's size hint, so hidden rows make it
    // smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addLayout(rows);
    layout->addWidget(Label2);
    layout->addWidget(BitBtnReset);
    layout->addWidget(BitBtnSaveAsIs);
    layout->addWidget(BitBtnWUWDExit);

    // done ends the modal loop with the answer's number as the result, and Execute maps that
    // number back to the answer.
    connect(BitBtnReset, &QPushButton::clicked, this, [this] { done(int(FeeConfirmationAnswer::ChangeBillable)); });
    connect(BitBtnSaveAsIs, &QPushButton::clicked, this, [this] { done(int(FeeConfirmationAnswer::SaveAsIs)); });
    connect(BitBtnWUWDExit, &QPushButton::clicked, this, [this] { done(int(FeeConfirmationAnswer::Return)); });
}

void TWUWDF::prepare(const FeeConfirmationValues& values, FeeConfirmationKind kind)
{
    AH->setText(confirmationNumberText(values.actualHours));
    BH->setText(confirmationNumberText(values.billableHours));
    AD->setText(confirmationNumberText(values.actualAmount));
    BD->setText(confirmationNumberText(values.billableAmount));
    AE->setText(values.employee);
    BE->setText(values.billableEmployee);

    // The employee-only form hides all eight hours and amount labels, captions and values alike;
    // the employee rows always stay visible.
    const bool figures = kind != FeeConfirmationKind::EmployeeOnly;
    for (QLabel* label : {LabelAH, AH, LabelBH, BH, LabelAD, AD, LabelBD, BD})
        label->setVisible(figures);
    BitBtnReset->setText(figures ? kResetCaption : kResetEmployeeCaption);
    // The dialog takes the height its visible rows need, so the employee-only form is
    // shorter.
    layout()->activate();
    adjustSize();
    // Anything but a button is a return to the entry.
    setResult(int(FeeConfirmationAnswer::Return));
}

FeeConfirmationAnswer TWUWDF::Execute(const FeeConfirmationValues& values, FeeConfirmationKind kind,
                                      const DialogRunner& runner)
{
    prepare(values, kind);
    // The focus starts on the return button, whatever form the dialog has.
    BitBtnWUWDExit->setFocus();
    // A given runner replaces the dialog's own modal loop, so the mapping below is the same either
    // way. Any result other than 1 or 2 becomes Return.
    const int result = runner ? runner(*this) : exec();
    switch (result) {
    case int(FeeConfirmationAnswer::ChangeBillable):
        return FeeConfirmationAnswer::ChangeBillable;
    case int(FeeConfirmationAnswer::SaveAsIs):
        return FeeConfirmationAnswer::SaveAsIs;
    default:
        return FeeConfirmationAnswer::Return;
    }
}

FeeConfirmationAnswer TWUWDFPrompt::ask(const FeeConfirmationValues& values, FeeConfirmationKind kind)
{
    // A new dialog is built for each question and destroyed on return, so nothing carries over
    // from one confirmation to the next.
    TWUWDF dialog(m_parent);
    return dialog.Execute(values, kind, m_runner);
}

} // namespace qvw::entry
