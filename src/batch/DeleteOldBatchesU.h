// TDeleteOldBatchesForm (unit DeleteOldBatchesU), "Delete old backup files": lists the
// backups of this workstation in the backup folder, or in the data directory where older
// versions kept them, and deletes the chosen pairs. Nothing is listed, and so nothing can
// be deleted, while the batch itself cannot be found.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace qvw {

class TDeleteOldBatchesForm : public QDialog {
    Q_OBJECT
public:
    // `dataDir` holds the batch; the backup folder is its RMBACKUP.
    TDeleteOldBatchesForm(const QString& dataDir, const QString& workstationId, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* DeleteBB = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* PreVersion = nullptr;   // "Pre '71 Remote version"
    QRadioButton* BackupFolder = nullptr; // "Quorvel Remote '71 or later"

    // The folder listed now.
    QString listedFolder() const;

    void FormActivate();
    void RadioGroup1Click();
    void DeleteBBClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listFolder(const QString& folder);

    QString m_dataDir;
    QString m_wsid;
    QString m_backupFolder;
    bool m_activated = false;
};

} // namespace qvw
