// TTimeF, "Enter new start and stop time" (unit TimeU): the day picture's change or
// removal of the selected time segment. Two time pickers (format "h:mm a/p") preset from
// the segment, and the four choices of "Select one":
//   0 "Change this segment to the start and stop times entered above"
//   1 "Delete the current segment AND recalculate hours"
//   2 "Delete the current segment but DO NOT recalculate hours"
//   3 "Remove ALL time segments for this transaction without touching hours"
// "&Save" refuses a start after the stop with "Times out of order.".
#pragma once

#include <QDialog>
#include <QTime>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace qvw::timeaids {

class TTimeF : public QDialog {
    Q_OBJECT
public:
    TTimeF(const QTime& start, const QTime& stop, QWidget* parent = nullptr);

    int choice() const;
    void setChoice(int choice);
    QTime startTime() const;
    QTime stopTime() const;

    void BitBtnSaveClick();

    QTimeEdit* DateTimePicker1 = nullptr; // start
    QTimeEdit* DateTimePicker2 = nullptr; // stop
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* Choices[4] = {};
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtnCancel = nullptr;
};

} // namespace qvw::timeaids
