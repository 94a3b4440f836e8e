// The date dialog of the review's "Change date".
#include "batch/NewDateU.h"

#include "entry/DateSpinRules.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

TNewDateF::TNewDateF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewDateF"));
    setWindowTitle(QStringLiteral("Enter New Transaction Date"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("New date:"), this);
    DateEdit1 = new TQVDateSpinEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setMinimumWidth(110);
    Label1->setBuddy(DateEdit1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(DateEdit1);
    field->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    // OK goes through OKBtnClick rather than straight to accept, so a bad date keeps the dialog
    // open.
    connect(OKBtn, &QPushButton::clicked, this, &TNewDateF::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewDateF::OKBtnClick()
{
    datespin::ExitSettings checks;
    checks.baseYear = DateEdit1->BaseYear();
    // The checks read the typed text against the field's current date when it has one, and against
    // today when it does not.
    const QDate base = DateEdit1->currentDate().isValid() ? DateEdit1->currentDate() : clock().now().date();
    // The check runs on the field's text, so an entry that was edited but never parsed into a date
    // is still examined here.
    const datespin::ExitCheck check = datespin::checkOnExit(DateEdit1->text(), checks, base, clock().now().date());
    // An empty error together with an invalid date means the text produced no date; that case is
    // shown as "A date is required."
    if (!check.error.isEmpty() || !check.date.isValid()) {
        showMessage(MsgKind::Error, check.error.isEmpty() ? QStringLiteral("A date is required.") : check.error,
                    BtnRetry);
        // Focus and selection go back to the field so the user can type over the bad entry
        // straight away.
        DateEdit1->setFocus();
        DateEdit1->selectAll();
        return;
    }
    // Only a date that passed the checks is stored, and Execute returns it.
    m_chosen = check.date;
    accept();
}

std::optional<QDate> TNewDateF::Execute(const QDate& preset, const ModalRunner& runner)
{
    // Cleared so that a date from an earlier showing is not returned after Cancel.
    m_chosen = QDate();
    // An invalid preset falls back to today's date from the program's clock.
    DateEdit1->setDate(preset.isValid() ? preset : clock().now().date());
    DateEdit1->setFocus();
    DateEdit1->selectAll();
    setResult(QDialog::Rejected);
    // Both Accepted and a stored date are needed, so a runner that accepts without going through
    // OKBtnClick gets nothing.
    if (runModal(runner, *this) != QDialog::Accepted || !m_chosen.isValid())
        return std::nullopt;
    return m_chosen;
}

} // namespace qvw
