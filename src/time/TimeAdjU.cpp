// TTimeAdjF; see TimeAdjU.h.
#include "time/TimeAdjU.h"

#include "platform/Prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvw::timeaids {

TTimeAdjF::TTimeAdjF(const QString& label, bool stopChangeAllowed, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimeAdjF"));
    setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(label, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    RadioGroup1 = new QGroupBox(QStringLiteral(" Please choose from the following options "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    const char* captions[4] = {"Change the hours, leaving the start and stop time as they are",
                               "Change the stop time, leaving the hours as they are",
                               "Allow me to make my own changes", "Save this transaction as is"};
    for (int i = 0; i < 4; ++i) {
        Choices[i] = new QRadioButton(QLatin1String(captions[i]), RadioGroup1);
        radios->addWidget(Choices[i]);
    }
    Choices[1]->setEnabled(stopChangeAllowed);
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

TimeAdjustChoice TTimeAdjF::choice() const
{
    for (int i = 0; i < 4; ++i)
        if (Choices[i]->isChecked())
            return static_cast<TimeAdjustChoice>(i);
    return TimeAdjustChoice::ChangeHours;
}

void TTimeAdjF::setChoice(TimeAdjustChoice c)
{
    QRadioButton* r = Choices[static_cast<int>(c)];
    if (r->isEnabled())
        r->setChecked(true);
}

} // namespace qvw::timeaids
