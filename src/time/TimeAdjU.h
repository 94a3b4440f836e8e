// TTimeAdjF (unit TimeAdjU): how a transaction's hours and its start and stop times are
// brought into agreement. A label, the radio group " Please choose from the following
// options " and OK; the caption is the program's title. Used by the day picture after a
// segment was changed, and by the save's start and stop checks.
#pragma once

#include "time/DayPicture.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qvw::timeaids {

class TTimeAdjF : public QDialog {
    Q_OBJECT
public:
    TTimeAdjF(const QString& label, bool stopChangeAllowed, QWidget* parent = nullptr);

    TimeAdjustChoice choice() const;
    void setChoice(TimeAdjustChoice c);

    QLabel* Label1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* Choices[4] = {};
    QPushButton* BitBtnOK = nullptr;
};

} // namespace qvw::timeaids
