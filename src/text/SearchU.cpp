// The search dialog of the batch review.
#include "text/SearchU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw::text {

// The dialog is modal and stays above other windows while open.
TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Quorvel Remote Description Search"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Enter text to search for"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The search text is limited to 20 characters.
    Edit1->setMaxLength(20);
    Label1->setBuddy(Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Case sensitive search"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    FindBB = new QPushButton(QStringLiteral("Find"), this);
    FindBB->setObjectName(QStringLiteral("FindBB"));
    FindBB->setDefault(true);
    CancelBB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FindBB);
    buttons->addWidget(CancelBB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttons);
    // Find accepts without checking; Execute turns empty text into no request.
    connect(FindBB, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBB, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<TForm3::Request> TForm3::Execute(const DialogRunner& runner)
{
    // Case sensitivity is reset on every run. The previous text is kept but selected, so typing
    // replaces it.
    CheckBox1->setChecked(false);
    Edit1->selectAll();
    Edit1->setFocus();
    setResult(QDialog::Rejected);
    const int result = runner ? runner(*this) : exec();
    // Empty text is treated the same as Cancel.
    if (result != QDialog::Accepted || Edit1->text().isEmpty())
        return std::nullopt;
    return Request{Edit1->text(), CheckBox1->isChecked()};
}

// A function-local static gives one search state for the whole program, built on first call.
SearchState& searchState()
{
    static SearchState state;
    return state;
}

} // namespace qvw::text
