// TBatchNameForm, the dialog that names a new batch: "Enter a name for the new batch:",
// an edit of 33 characters emptied each time the dialog is shown, OK (SaveBB) and Cancel
// (CancelBB). OK stores the name in this workstation's "BatchName" segment and, when
// that worked, today's date in its "BatchDate" segment; the dialog's result is the name
// (empty after Cancel or a refused store) and that date.
#pragma once

#include "batch/ModalRunner.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TBatchNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TBatchNameForm(QWidget* parent = nullptr);

    void setWorkstationId(const QString& wsid) { m_wsid = wsid; }

    // Empties the edit and forgets the last result (done whenever the dialog shows).
    void prepare();
    // Shows the dialog modally; returns the name given ("" when none).
    QString Execute(const ModalRunner& runner = {});

    // The result of the last showing.
    const QString& batchName() const { return m_name; }
    const QDate& batchDate() const { return m_date; }

    void SaveBBClick();
    void CancelBBClick();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* SaveBB;
    QPushButton* CancelBB;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_wsid;
    QString m_name;
    QDate m_date;
};

} // namespace qvw
