// The erase confirmation dialog.
#include "batch/EraseU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

TEraseF::TEraseF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EraseF"));
    setWindowTitle(QStringLiteral("EraseF"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("You are about to erase the ENTIRE batch.  All transactions in this batch will "
                                       "be permanently destroyed. Please confirm that you wish to continue with this "
                                       "operation by typing ERASE in all caps and then selecting OK."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Five is the length of ERASE, so no longer text can be typed into the edit.
    Edit1->setMaxLength(5);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TEraseF::prepare()
{
    // A word typed for an earlier erase must never confirm the next one.
    Edit1->clear();
    // Resetting the result means an Accepted left from an earlier showing cannot carry over if the
    // dialog closes some other way.
    setResult(QDialog::Rejected);
    Edit1->setFocus();
}

void TEraseF::showEvent(QShowEvent* event)
{
    prepare();
    // Preparing before the base show covers a plain show as well as Execute, so the edit is empty
    // each time.
    QDialog::showEvent(event);
}

EraseConfirmation TEraseF::Execute(const ModalRunner& runner)
{
    prepare();
    const int result = runModal(runner, *this);
    // The word is not checked here. OK is reported together with the raw text, and EraseBatch
    // requires both OK and exactly "ERASE". Cancel or closing the window gives ok false.
    return EraseConfirmation{result == QDialog::Accepted, Edit1->text()};
}

} // namespace qvw
