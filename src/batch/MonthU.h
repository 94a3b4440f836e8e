// TMonthF, the month question of the review's Time at a Glance ("Please select month and
// year"): a month and a year, OK and Cancel.
#pragma once

#include "batch/ModalRunner.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace qvw {

class TMonthF : public QDialog {
    Q_OBJECT
public:
    explicit TMonthF(QWidget* parent = nullptr);

    // The first day of the month chosen, none after Cancel; starts at `preset`'s month.
    std::optional<QDate> Execute(const QDate& preset, const ModalRunner& runner = {});

    QComboBox* ComboMonth;
    QSpinBox* SpinYear;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

} // namespace qvw
