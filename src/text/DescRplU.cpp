// The replace dialog of the batch review.
#include "text/DescRplU.h"

#include "platform/Prompter.h"
#include "text/ReplaceRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw::text {

// Builds the dialog with its checks already matching the defaults of ReplaceRequest: whole words
// and prompting on, case sensitivity off.
TDescRplF::TDescRplF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DescRplF"));
    setWindowTitle(QStringLiteral("Remote Batch Description Search and Replace"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Description text to be replaced"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("Replace with"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    CBCaseSensitive = new QCheckBox(QStringLiteral("Case sensitive search"), this);
    CBCaseSensitive->setObjectName(QStringLiteral("CBCaseSensitive"));
    CBWholeWords = new QCheckBox(QStringLiteral("Find whole words only"), this);
    CBWholeWords->setObjectName(QStringLiteral("CBWholeWords"));
    CBWholeWords->setChecked(true);
    CBPrompt = new QCheckBox(QStringLiteral("Prompt before each replacement  (recommended)"), this);
    CBPrompt->setObjectName(QStringLiteral("CBPrompt"));
    CBPrompt->setChecked(true);
    BitBtnDescReplaceSaved = new QPushButton(QStringLiteral("&Proceed with changes"), this);
    BitBtnDescReplaceSaved->setObjectName(QStringLiteral("BitBtnDescReplaceSaved"));
    // As the default button, Enter in either field presses "&Proceed with changes", so that path
    // also goes through the refusal check.
    BitBtnDescReplaceSaved->setDefault(true);
    BitBtnDescReplaceCancel = new QPushButton(QStringLiteral("E&xit without making changes"), this);
    BitBtnDescReplaceCancel->setObjectName(QStringLiteral("BitBtnDescReplaceCancel"));

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnDescReplaceSaved);
    buttons->addWidget(BitBtnDescReplaceCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(CBCaseSensitive);
    layout->addWidget(CBWholeWords);
    layout->addWidget(CBPrompt);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // Proceed goes through BitBtnDescReplaceSavedClick instead of straight to accept, so a refused
    // text never closes the dialog; the exit button rejects with no check.
    connect(BitBtnDescReplaceSaved, &QPushButton::clicked, this, &TDescRplF::BitBtnDescReplaceSavedClick);
    connect(BitBtnDescReplaceCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDescRplF::BitBtnDescReplaceSavedClick()
{
    // The blank test comes first: "   " gets the blank message, and "a+b" gets the "+" message.
    const QString refusal = replaceTextRefusal(Edit1->text());
    if (!refusal.isEmpty()) {
        showError(refusal);
        // The dialog stays open because accept is not reached, and focus returns to the refused
        // field so it can be corrected.
        Edit1->setFocus();
        return;
    }
    accept();
}

std::optional<ReplaceRequest> TDescRplF::Execute(const DialogRunner& runner)
{
    Edit1->setFocus();
    // Starting from Rejected keeps an Accepted result from an earlier run from carrying over.
    setResult(QDialog::Rejected);
    // A runner, when given, drives the dialog in place of the modal exec, and its return value is
    // taken as the dialog's result.
    const int result = runner ? runner(*this) : exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    // The text is passed as typed, with no trimming. The three bools follow ReplaceRequest's
    // member order (prompt, wholeWords, caseSensitive), so reordering them would swap the flags
    // without a compile error.
    return ReplaceRequest{Edit1->text(), Edit2->text(), CBPrompt->isChecked(), CBWholeWords->isChecked(),
                          CBCaseSensitive->isChecked()};
}

} // namespace qvw::text
