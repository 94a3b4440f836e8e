// TEraseF, the typed-word guard of Erase Batch: the warning text, an edit of 5
// characters emptied each time the dialog is shown, Cancel and OK. Only OK with exactly
// "ERASE" in the edit lets the erase go on; the data module's EraseBatch decides that
// from the confirmation this dialog returns.
#pragma once

#include "batch/BatchTables.h"
#include "batch/ModalRunner.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TEraseF : public QDialog {
    Q_OBJECT
public:
    explicit TEraseF(QWidget* parent = nullptr);

    // Empties the edit (done whenever the dialog shows).
    void prepare();
    // Shows the dialog modally and returns how it was closed and what the edit held.
    EraseConfirmation Execute(const ModalRunner& runner = {});

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace qvw
