// TDestroyF, "OVERWRITE WARNING": the typed-word guard the export shows before a batch
// that was exported but not yet imported would be replaced. The caller fills the first
// line with what would be lost; the result is true only when the edit holds exactly
// "DESTROY" as OK is pressed (or Enter hit), and it starts false at every showing.
#pragma once

#include "batch/ModalRunner.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

class TDestroyF : public QDialog {
    Q_OBJECT
public:
    explicit TDestroyF(QWidget* parent = nullptr);

    void setFirstLine(const QString& text);
    // Resets the result and empties the edit (done whenever the dialog shows).
    void prepare();
    // Shows the dialog modally; true when DESTROY was confirmed.
    bool Execute(const ModalRunner& runner = {});
    bool destroyConfirmed() const { return m_confirmed; }

    void OKBtnClick();

    QLabel* FirstLine;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    QPushButton* OKBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_confirmed = false;
};

} // namespace qvw
