// TNewDateF, the date dialog of the review's "Change date" ("Enter New Transaction
// Date"): the program's date field preset to the row's date, OK and Cancel. OK runs the
// field's checks (a date is required, it must be a date within 1981 to 2079) and keeps
// the dialog open after telling the user what is wrong.
#pragma once

#include "batch/ModalRunner.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace qvw {

class TQVDateSpinEdit;

class TNewDateF : public QDialog {
    Q_OBJECT
public:
    explicit TNewDateF(QWidget* parent = nullptr);

    // The date chosen, none after Cancel.
    std::optional<QDate> Execute(const QDate& preset, const ModalRunner& runner = {});
    // OK: closes with the date when the field's checks pass.
    void OKBtnClick();

    QLabel* Label1;
    TQVDateSpinEdit* DateEdit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QDate m_chosen;
};

} // namespace qvw
