// TUsersF; see UsersU.h.
#include "users/UsersU.h"

#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "users/RemoteUsers.h"
#include "users/UserAddU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw {

namespace {

constexpr int kIdColumnWidth = 50;

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TUsersF::TUsersF(const QString& programDir, const QString& ownWorkstationId, QWidget* parent)
    : QDialog(parent), m_programDir(programDir), m_ownId(ownWorkstationId)
{
    setObjectName(QStringLiteral("UsersF"));
    setWindowTitle(QStringLiteral("Remote Users Entry and Maintenance"));
    setModal(true);

    // Five columns, one per UsersGridRow cell; columns 2 and 3 are hidden in firstShowing.
    StringGrid1 = new QTableWidget(1, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells cannot be edited in place; every change goes through TUserAddF and UsersGrid.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();

    BitBtnModify = button(this, QStringLiteral("BitBtnModify"), QStringLiteral("&Modify"));
    BitBtnDelete = button(this, QStringLiteral("BitBtnDelete"), QStringLiteral("&Delete"));
    BitBtnAdd = button(this, QStringLiteral("BitBtnAdd"), QStringLiteral("&Add a new user"));
    SaveBitBtn = button(this, QStringLiteral("SaveBitBtn"), QStringLiteral("&Save changes to file"));
    ExitBitBtn = button(this, QStringLiteral("ExitBitBtn"), QStringLiteral("&Cancel"));
    // Both stay disabled until a read has filled the grid; nameRowButtons decides their state from
    // then on.
    BitBtnModify->setEnabled(false);
    BitBtnDelete->setEnabled(false);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(BitBtnModify);
    rowButtons->addWidget(BitBtnDelete);
    rowButtons->addWidget(BitBtnAdd);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(SaveBitBtn);
    closeButtons->addWidget(ExitBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(rowButtons);
    layout->addLayout(closeButtons);

    // One TUserAddF serves both adding and modifying; prepareAdd and prepareModify reset it for
    // each use.
    UserAddF = new TUserAddF(this);

    connect(BitBtnModify, &QPushButton::clicked, this, &TUsersF::BitBtnModifyClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &TUsersF::BitBtnDeleteClick);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TUsersF::BitBtnAddClick);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TUsersF::SaveBitBtnClick);
    connect(ExitBitBtn, &QPushButton::clicked, this, &TUsersF::ExitBitBtnClick);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // m_filling is set while showRows and selectRow change the table, so their own cell
        // changes are ignored here.
        if (m_filling)
            return;
        // A row without an ID cannot be selected.
        const auto& rows = m_grid.rows();
        if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].empty()) {
            // Moving onto an empty row snaps the selection back to the previous row when that one
            // holds a user.
            if (previous >= 0 && previous < static_cast<int>(rows.size()) && !rows[previous].empty())
                selectRow(previous);
            return;
        }
        m_selected = row;
        nameRowButtons();
    });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Acts only on the tracked selection and only while Modify is enabled, which is false when
        // there are no users.
        if (row == m_selected && BitBtnModify->isEnabled())
            BitBtnModifyClick();
    });

    resize(460, 360);
    // Centres the window on the primary screen when there is one.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TUsersF::FormShow()
{
    // Reset on every showing, so a window shown again starts unsaved and not marked to close.
    m_save = false;
    m_closeRequested = false;
    QStringList list;
    bool readOk = true;
    try {
        ReadUsersList(list, m_programDir);
    } catch (const Abort& a) {
        readOk = false;
        showError(a.message());
    }
    if (readOk)
        m_grid.fill(list);
    else
        m_grid.showUnreadable();
    firstShowing(readOk);
    BitBtnAdd->setEnabled(readOk);
    SaveBitBtn->setEnabled(readOk);
    // Set before showRows so the first row is selected after the grid is rebuilt.
    m_selected = 0;
    showRows();
    // The check runs only after a successful read; FormShow itself keeps the window open and
    // leaves closing to the caller.
    if (readOk && m_grid.ethicalWallViolation(m_ownId)) {
        showWarning(QStringLiteral("Ethical wall violation.\r\rSee your administrator."));
        m_closeRequested = true;
    }
}

void TUsersF::firstShowing(bool readOk)
{
    // The headers, widths and hidden columns are set only on the first showing.
    if (m_laidOut)
        return;
    m_laidOut = true;
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("WSID"), QStringLiteral("Name"), QString(), QString(), QString()});
    StringGrid1->setColumnWidth(0, kIdColumnWidth);
    StringGrid1->setColumnWidth(1, kIdColumnWidth * 4);
    StringGrid1->setColumnWidth(4, kIdColumnWidth / 2);
    StringGrid1->setColumnHidden(2, true);
    StringGrid1->setColumnHidden(3, true);
    // The visible columns plus a margin: 200 + 50 + 25 + 20 = 295.
    StringGrid1->setFixedWidth(kIdColumnWidth * 4 + kIdColumnWidth + kIdColumnWidth / 2 + 20);
    // Overridden right afterwards by nameRowButtons in showRows, which disables both buttons when
    // there are no users.
    BitBtnModify->setEnabled(readOk);
    BitBtnDelete->setEnabled(readOk);
    BitBtnModify->setText(QStringLiteral("Modify User"));
    BitBtnDelete->setText(QStringLiteral("Delete User"));
}

void TUsersF::showRows()
{
    // clearContents, setRowCount and setItem can move the current cell; the flag keeps the
    // currentCellChanged handler out of the rebuild.
    m_filling = true;
    const auto& rows = m_grid.rows();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const UsersGridRow& r = rows[i];
        const QString cells[5] = {r.id, r.name, r.fileId, r.fileName, r.wall};
        for (int c = 0; c < 5; ++c)
            StringGrid1->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    m_filling = false;
    // Returns to the first row when the list has shrunk below the selected index.
    if (m_selected >= static_cast<int>(rows.size()))
        m_selected = 0;
    selectRow(m_selected);
    nameRowButtons();
}

void TUsersF::selectRow(int row)
{
    m_filling = true;
    StringGrid1->setCurrentCell(row, 0);
    StringGrid1->selectRow(row);
    m_filling = false;
    m_selected = row;
}

void TUsersF::nameRowButtons()
{
    if (!m_grid.hasUsers()) {
        BitBtnModify->setEnabled(false);
        BitBtnDelete->setEnabled(false);
        BitBtnModify->setText(QStringLiteral("Modify User"));
        BitBtnDelete->setText(QStringLiteral("Delete User"));
        return;
    }
    // Valid because m_selected points at a user row whenever hasUsers is true: showRows clamps it
    // and the cell handler refuses empty rows.
    const QString id = m_grid.rows()[m_selected].id;
    BitBtnModify->setEnabled(true);
    BitBtnDelete->setEnabled(true);
    BitBtnModify->setText(QStringLiteral("Modify User ") + id);
    BitBtnDelete->setText(QStringLiteral("Delete User ") + id);
}

void TUsersF::BitBtnAddClick()
{
    UserAddF->prepareAdd();
    // A cancelled dialog leaves the grid untouched.
    if (runModal(m_runner, *UserAddF) != QDialog::Accepted)
        return;
    const QString refused = m_grid.add(UserAddF->id(), UserAddF->userName(), UserAddF->wall());
    if (!refused.isEmpty()) {
        showInformation(refused);
        return;
    }
    // Re-sorting moves rows, so the selection goes back to the top rather than following the
    // changed user.
    m_selected = 0;
    showRows();
}

void TUsersF::BitBtnModifyClick()
{
    if (!m_grid.hasUsers())
        return;
    // Copied, since modify rewrites the same row while the dialog's values are being used.
    const UsersGridRow row = m_grid.rows()[m_selected];
    UserAddF->prepareModify(row.id, row.name, row.wall);
    if (runModal(m_runner, *UserAddF) != QDialog::Accepted)
        return;
    // When refused, the row keeps its old values and the table is not redrawn.
    const QString refused = m_grid.modify(m_selected, UserAddF->id(), UserAddF->userName(), UserAddF->wall());
    if (!refused.isEmpty()) {
        showInformation(refused);
        return;
    }
    m_selected = 0;
    showRows();
}

void TUsersF::BitBtnDeleteClick()
{
    if (!m_grid.hasUsers())
        return;
    const QString id = m_grid.rows()[m_selected].id;
    if (!askYesNo(QStringLiteral("Are you sure you want to delete user ") + id + QStringLiteral("?")))
        return;
    m_grid.remove(m_selected);
    m_selected = 0;
    showRows();
}

void TUsersF::SaveBitBtnClick()
{
    // Closing through the window frame also rejects without setting this, so only this button
    // leaves saveRequested true.
    m_save = true;
    accept();
}

void TUsersF::ExitBitBtnClick()
{
    m_save = false;
    reject();
}

} // namespace qvw
