// TTimeF; see TimeU.h.
#include "time/TimeU.h"

#include "platform/Prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace qvw::timeaids {

// Builds the dialog with both pickers preset from `start` and `stop`. Every child is parented to
// the dialog or to its group box, so Qt deletes them along with the dialog. The object names let
// the widgets be looked up by name.
TTimeF::TTimeF(const QTime& start, const QTime& stop, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimeF"));
    setWindowTitle(QStringLiteral("Enter new start and stop time"));
    auto* layout = new QVBoxLayout(this);
    auto* times = new QGridLayout;
    DateTimePicker1 = new QTimeEdit(start, this);
    DateTimePicker2 = new QTimeEdit(stop, this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    // "h:mm ap" shows 12-hour times with an am/pm marker and no seconds, so 13:05 appears as 1:05
    // with the pm marker.
    for (QTimeEdit* t : {DateTimePicker1, DateTimePicker2})
        t->setDisplayFormat(QStringLiteral("h:mm ap"));
    times->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 0);
    times->addWidget(DateTimePicker1, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Stop"), this), 1, 0);
    times->addWidget(DateTimePicker2, 1, 1);
    layout->addLayout(times);

    RadioGroup1 = new QGroupBox(QStringLiteral("Select one"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    const char* captions[4] = {"Change this segment to the start and stop times entered above",
                               "Delete the current segment AND recalculate hours",
                               "Delete the current segment but DO NOT recalculate hours",
                               "Remove ALL time segments for this transaction without touching hours"};
    // All four buttons sit in one group box, where Qt's auto-exclusive radio buttons allow only
    // one to be checked. Index i is the number choice() returns for that caption.
    for (int i = 0; i < 4; ++i) {
        Choices[i] = new QRadioButton(QLatin1String(captions[i]), RadioGroup1);
        radios->addWidget(Choices[i]);
    }
    // The dialog starts on choice 0, so a plain Save changes the segment to the times entered.
    Choices[0]->setChecked(true);
    layout->addWidget(RadioGroup1);

    auto* buttons = new QHBoxLayout;
    BitBtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    // Save is the default button, so Enter in a picker triggers it and goes through the same order
    // check.
    BitBtnSave->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addStretch();
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    // Save is routed through BitBtnSaveClick rather than straight to accept, so the dialog closes
    // accepted only when the times are in order. Cancel closes it rejected without any check.
    connect(BitBtnSave, &QPushButton::clicked, this, &TTimeF::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TTimeF::choice() const
{
    // Returns the index of the first checked button, 0 to 3 in caption order.
    for (int i = 0; i < 4; ++i)
        if (Choices[i]->isChecked())
            return i;
    // With no button checked, the answer falls back to 0, the change choice.
    return 0;
}

void TTimeF::setChoice(int choice)
{
    // An index outside 0..3 is ignored and leaves the current selection as it is.
    if (choice >= 0 && choice < 4)
        Choices[choice]->setChecked(true);
}

QTime TTimeF::startTime() const { return DateTimePicker1->time(); }
QTime TTimeF::stopTime() const { return DateTimePicker2->time(); }

void TTimeF::BitBtnSaveClick()
{
    // Equal times pass, so 9:00 to 9:00 is accepted. 9:30 to 9:00 shows the error and leaves the
    // dialog open for another try.
    if (startTime() > stopTime()) {
        showError(QStringLiteral("Times out of order."));
        return;
    }
    accept();
}

} // namespace qvw::timeaids
