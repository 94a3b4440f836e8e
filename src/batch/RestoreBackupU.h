// TRestoreBackupForm (unit RestoreBackupU), "Restore Batch from Backup": the backups of
// this workstation with their dates and transaction counts; the one chosen is returned to
// the caller, which asks, backs up the batch it replaces and restores.
#pragma once

#include "batch/BatchBackup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qvw {

class TRestoreBackupForm : public QDialog {
    Q_OBJECT
public:
    TRestoreBackupForm(const QString& folder, const QString& workstationId, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QTableWidget* BackupGrid = nullptr;
    QPushButton* RestoreBB = nullptr;
    QPushButton* CancelBB = nullptr;

    const QList<backup::BackupEntry>& backups() const { return m_backups; }
    // The backup chosen when the dialog ended with Restore.
    const backup::BackupEntry* chosen() const;

private:
    void selectionChanged();

    QList<backup::BackupEntry> m_backups;
};

} // namespace qvw
