// TTAdj2F (unit TAdj2U): asked at the save of a new fee with a start time but neither a
// stop time nor hours. A label, the radio group " Please choose from the following
// options " with the four NoStopChoice choices, and OK; the caption is the program's
// title.
#pragma once

#include "time/StartStopChecks.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qvw::timeaids {

class TTAdj2F : public QDialog {
    Q_OBJECT
public:
    // `insertText`: the first choice ("Insert hours of ...").
    explicit TTAdj2F(const QString& insertText, QWidget* parent = nullptr);

    NoStopChoice choice() const;
    void setChoice(NoStopChoice c);

    QLabel* Label1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* Choices[4] = {};
    QPushButton* BitBtnOK = nullptr;
};

} // namespace qvw::timeaids
