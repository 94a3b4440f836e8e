// TSpelChkF, the batch spell-check window ("Spell Checking Batch"): the details of the
// transaction being checked on the left, its narrative on the right, "&Done" below. The
// print routine creates it in spell-check mode with the work list, shows it modally and
// afterwards writes back the corrections it left in the list (CorrectionCount entries).
//
// The walk runs once, when the narrative field first gets the focus: each narrative goes
// through the checking dialog (opening at a fifth of the window's width and a quarter of
// its height into it); a cancelled check ends the walk and keeps what was corrected
// before. The window stays on the last transaction until "&Done".
#pragma once

#include "text/SpellWorkList.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;
class QFrame;

namespace qvw::text {

class SpellService;

class TSpelChkF : public QDialog {
    Q_OBJECT
public:
    // `workList` is read by the walk and then holds the corrections; `mainWindow` is hidden
    // while the window is shown and placed by.
    TSpelChkF(QStringList& workList, SpellService& spelling, QWidget* mainWindow);

    int CorrectionCount = 0;
    // The main window's edges, given by the print routine.
    int MainTop = 0;
    int MainLeft = 0;
    // The walk ended by a cancelled check.
    bool walkCancelled() const { return m_cancelled; }

    QFrame* Panel1 = nullptr;
    QLabel* LabelTrType2 = nullptr;
    QLabel* LabelClCa2 = nullptr;
    QLabel* LabelDate2 = nullptr;
    QLabel* LabelGroup2 = nullptr;
    QLabel* LabelEmp2 = nullptr;
    QLabel* LabelHours2 = nullptr;
    QLabel* LabelDollars2 = nullptr;
    QLabel* LabelEmp3 = nullptr;
    QLabel* LabelHours3 = nullptr;
    QLabel* LabelDollars3 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* SaveBitBtn = nullptr;

    void FormShow();
    void RichEdit1Enter();
    void SaveBitBtnClick() { close(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showTransaction(const SpellTransaction& t, int counter);

    QStringList& m_workList;
    SpellService& m_spelling;
    QWidget* m_mainWindow;
    bool m_walked = false;
    bool m_cancelled = false;
};

} // namespace qvw::text
