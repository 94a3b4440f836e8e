/*
 * Shows the backups that backup::listBackups finds for one folder and workstation in a read-only
 * table with single-row selection, newest first, and lets the user pick one to restore. The
 * constructor fills the table from the list it keeps in m_backups, and each row's first cell
 * carries the entry's number, which chosen() uses to find the entry again. Each selection change
 * enables Restore only for a backup whose transaction count was read and that has a description
 * file. A double-click accepts the dialog only under that same rule.
 */
#include "batch/RestoreBackupU.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw {

TRestoreBackupForm::TRestoreBackupForm(const QString& folder, const QString& workstationId, QWidget* parent)
    : QDialog(parent), m_backups(backup::listBackups(folder, workstationId))
{
    setObjectName(QStringLiteral("RestoreBackupForm"));
    setWindowTitle(QStringLiteral("Restore Batch from Backup"));
    auto* layout = new QVBoxLayout(this);
    // An empty list still opens the dialog: the label says so, the table has no rows, and Restore
    // can never be enabled.
    Label1 = new QLabel(m_backups.isEmpty() ? QStringLiteral("There are no backups of this batch in ") + folder + QStringLiteral(".")
                                            : QStringLiteral("Backups in ") + folder,
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BackupGrid = new QTableWidget(static_cast<int>(m_backups.size()), 3, this);
    BackupGrid->setObjectName(QStringLiteral("BackupGrid"));
    BackupGrid->setHorizontalHeaderLabels({QStringLiteral("Backup"), QStringLiteral("Date and time"),
                                           QStringLiteral("Transactions")});
    BackupGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    BackupGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BackupGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BackupGrid->verticalHeader()->hide();
    BackupGrid->horizontalHeader()->setStretchLastSection(true);
    BackupGrid->setMinimumSize(440, 260);
    const QString format = QLocale::system().dateTimeFormat(QLocale::ShortFormat);
    // Newest first: the backup wanted is usually one of the last.
    for (int row = 0; row < m_backups.size(); ++row) {
        // Row 0 takes the last entry: with three backups, rows 0, 1 and 2 show entries 2, 1 and 0.
        const backup::BackupEntry& e = m_backups[m_backups.size() - 1 - row];
        auto* name = new QTableWidgetItem(QFileInfo(e.financialPath).fileName());
        // The backup's number identifies it rather than the row, so chosen() does not depend on
        // the reversed order.
        name->setData(Qt::UserRole, e.number);
        BackupGrid->setItem(row, 0, name);
        BackupGrid->setItem(row, 1, new QTableWidgetItem(e.modified.toString(format)));
        // A negative count marks a backup whose transactions could not be read.
        QString count = e.transactions < 0 ? QStringLiteral("unreadable") : QString::number(e.transactions);
        if (e.descriptionsPath.isEmpty())
            count += QStringLiteral(" (no description file)");
        auto* countItem = new QTableWidgetItem(count);
        countItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        BackupGrid->setItem(row, 2, countItem);
    }
    BackupGrid->resizeColumnsToContents();
    RestoreBB = new QPushButton(QStringLiteral("&Restore"), this);
    RestoreBB->setObjectName(QStringLiteral("RestoreBB"));
    RestoreBB->setEnabled(false);
    CancelBB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RestoreBB);
    buttons->addWidget(CancelBB);
    layout->addWidget(Label1);
    layout->addWidget(BackupGrid);
    layout->addLayout(buttons);
    connect(BackupGrid, &QTableWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // A double-click follows the same rule as the button and accepts only when Restore is enabled
    // for the current selection.
    connect(BackupGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (RestoreBB->isEnabled())
            accept();
    });
    connect(RestoreBB, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBB, &QPushButton::clicked, this, &QDialog::reject);
}

void TRestoreBackupForm::selectionChanged()
{
    const backup::BackupEntry* e = chosen();
    // A pair that cannot be read whole cannot be restored.
    RestoreBB->setEnabled(e && e->transactions >= 0 && !e->descriptionsPath.isEmpty());
}

const backup::BackupEntry* TRestoreBackupForm::chosen() const
{
    const QList<QTableWidgetItem*> items = BackupGrid->selectedItems();
    if (items.isEmpty())
        return nullptr;
    // Any selected cell leads to its row's first cell, whose stored number is looked up in the
    // list. The pointer returned points into m_backups and lives as long as the dialog. It is null
    // when nothing is selected or no entry has that number.
    const int number = BackupGrid->item(items.first()->row(), 0)->data(Qt::UserRole).toInt();
    for (const backup::BackupEntry& e : m_backups)
        if (e.number == number)
            return &e;
    return nullptr;
}

} // namespace qvw
