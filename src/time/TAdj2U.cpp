// TTAdj2F; see TAdj2U.h.
#include "time/TAdj2U.h"

#include "platform/Prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvw::timeaids {

TTAdj2F::TTAdj2F(const QString& insertText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAdj2F"));
    setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("You have entered a start time for this transaction, but have not entered a stop time or hours."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    RadioGroup1 = new QGroupBox(QStringLiteral(" Please choose from the following options "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    const QString captions[4] = {
        insertText, QStringLiteral("Allow me to make my own changes"),
        QStringLiteral("Save this transaction with zero hours, and omit start and stop times"),
        QStringLiteral("Save this transaction with zero hours and include start and stop times")};
    for (int i = 0; i < 4; ++i) {
        Choices[i] = new QRadioButton(captions[i], RadioGroup1);
        radios->addWidget(Choices[i]);
    }
    Choices[0]->setChecked(true);
    layout->addWidget(RadioGroup1);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

NoStopChoice TTAdj2F::choice() const
{
    for (int i = 0; i < 4; ++i)
        if (Choices[i]->isChecked())
            return static_cast<NoStopChoice>(i);
    return NoStopChoice::InsertHours;
}

void TTAdj2F::setChoice(NoStopChoice c) { Choices[static_cast<int>(c)]->setChecked(true); }

} // namespace qvw::timeaids
