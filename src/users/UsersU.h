// TUsersF, "Remote Users Entry and Maintenance": the remote users list in a grid, with
// adding, changing and deleting users. The window only edits its rows (UsersGrid);
// "&Save changes to file" closes it with the changes marked for writing and the caller
// writes them (WriteUsersList) on the file the window's read left open.
#pragma once

#include "batch/ModalRunner.h"
#include "users/UsersGrid.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

namespace qvw {

class TUserAddF;

class TUsersF : public QDialog {
    Q_OBJECT
public:
    TUsersF(const QString& programDir, const QString& ownWorkstationId, QWidget* parent = nullptr);

    // How TUserAddF is shown (tests fill it in and press its buttons).
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }

    // Showing: reads the list into the grid. A failed read shows its message and leaves
    // the window with nothing to add or save; a list whose entry for this workstation
    // has an ethical-wall character is a violation: warned, and the window is to be
    // closed without saving (closeRequested).
    void FormShow();

    const UsersGrid& grid() const { return m_grid; }
    int selectedRow() const { return m_selected; }
    void selectRow(int row);
    // "&Save changes to file" closed the window.
    bool saveRequested() const { return m_save; }
    // The window must close without saving at the main window's next idle moment.
    bool closeRequested() const { return m_closeRequested; }

    void BitBtnAddClick();
    void BitBtnModifyClick();
    void BitBtnDeleteClick();
    void SaveBitBtnClick();
    void ExitBitBtnClick();

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BitBtnModify = nullptr;
    QPushButton* BitBtnDelete = nullptr;
    QPushButton* BitBtnAdd = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* ExitBitBtn = nullptr;
    TUserAddF* UserAddF = nullptr;

private:
    void showRows();
    void nameRowButtons();
    void firstShowing(bool readOk);

    QString m_programDir;
    QString m_ownId;
    UsersGrid m_grid;
    ModalRunner m_runner;
    int m_selected = 0;
    bool m_laidOut = false;
    bool m_save = false;
    bool m_closeRequested = false;
    bool m_filling = false;
};

} // namespace qvw
