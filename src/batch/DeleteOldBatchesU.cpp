/*
 * A dialog that lists this workstation's old backup entries from one of two folders and deletes
 * the ones the user selects. The constructor builds the widgets and wires both radio buttons to
 * RadioGroup1Click and Delete to DeleteBBClick. On the first show, FormActivate checks that both
 * batch files exist in the data directory. If either is missing, it warns and disables Delete, and
 * that disabled state is the flag RadioGroup1Click reads before listing the data directory. Delete
 * passes the selected item texts and listedFolder() to BatchBackup::deleteOldBackups and then
 * closes the dialog as accepted.
 */
#include "batch/DeleteOldBatchesU.h"

#include "batch/BatchBackup.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qvw {

TDeleteOldBatchesForm::TDeleteOldBatchesForm(const QString& dataDir, const QString& workstationId, QWidget* parent)
    : QDialog(parent), m_dataDir(dataDir), m_wsid(workstationId), m_backupFolder(backup::backupFolderPath(dataDir))
{
    setObjectName(QStringLiteral("DeleteOldBatchesForm"));
    setWindowTitle(QStringLiteral("Delete old backup files"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Select files for deletion"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(m_backupFolder, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Extended selection lets shift and ctrl pick several entries, and DeleteBBClick hands over
    // every selected text in one call.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setMinimumSize(360, 220);
    RadioGroup1 = new QGroupBox(QStringLiteral(" Select backup folder"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    PreVersion = new QRadioButton(QStringLiteral("Pre '71 Remote version"), RadioGroup1);
    BackupFolder = new QRadioButton(QStringLiteral("Quorvel Remote '71 or later"), RadioGroup1);
    // Checked by default so that the first listing, made by FormActivate from the backup folder,
    // matches the radio state.
    BackupFolder->setChecked(true);
    radios->addWidget(PreVersion);
    radios->addWidget(BackupFolder);
    DeleteBB = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBB->setObjectName(QStringLiteral("DeleteBB"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DeleteBB);
    buttons->addWidget(BitBtn2);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(ListBox1);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);

    // Both buttons share one handler, which reads BackupFolder's state rather than which button
    // was clicked.
    connect(PreVersion, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    connect(BackupFolder, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    connect(DeleteBB, &QPushButton::clicked, this, [this] { DeleteBBClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Follows the radio state only; when Delete is disabled the list is empty, so no entries go with
// this folder.
QString TDeleteOldBatchesForm::listedFolder() const { return BackupFolder->isChecked() ? m_backupFolder : m_dataDir; }

void TDeleteOldBatchesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // FormActivate runs on the first show only, so showing the dialog again keeps the current
    // listing and selection.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TDeleteOldBatchesForm::listFolder(const QString& folder)
{
    ListBox1->clear();
    // Entries carry modification times in the system's short date-time format, and these item
    // texts are what DeleteBBClick later passes back for deletion.
    const QString format = QLocale::system().dateTimeFormat(QLocale::ShortFormat);
    ListBox1->addItems(backup::oldFileEntries(folder, m_wsid, format));
}

void TDeleteOldBatchesForm::FormActivate()
{
    ListBox1->clear();
    // Both the transaction and the description file must exist, found regardless of case; one
    // alone still blocks the listing.
    if (!existsNoCase(m_dataDir, QStringLiteral("trin") + m_wsid + QStringLiteral(".rm")) ||
        !existsNoCase(m_dataDir, QStringLiteral("desc") + m_wsid + QStringLiteral(".rm"))) {
        showWarning(QStringLiteral("Your current batch does not appear to exist.  To ensure data integrity, you may not "
                                   "delete any backup files until this problem has been resolved.  Please contact "
                                   "NVX, Inc. for assistance."));
        // The disabled Delete button also acts as the "batch missing" state that RadioGroup1Click
        // checks for the data directory.
        DeleteBB->setEnabled(false);
        return;
    }
    DeleteBB->setEnabled(true);
    listFolder(m_backupFolder);
}

void TDeleteOldBatchesForm::RadioGroup1Click()
{
    if (BackupFolder->isChecked()) {
        Label2->setText(m_backupFolder);
        // Going back to the backup folder repeats the full existence check, so a batch that has
        // since appeared enables Delete again.
        FormActivate();
        return;
    }
    Label2->setText(m_dataDir);
    // The same guard as the backup folder: no listing while the batch is missing.
    if (!DeleteBB->isEnabled()) {
        ListBox1->clear();
        return;
    }
    listFolder(m_dataDir);
}

void TDeleteOldBatchesForm::DeleteBBClick()
{
    QStringList entries;
    for (const QListWidgetItem* item : ListBox1->selectedItems())
        entries << item->text();
    // With nothing selected, an empty list is passed and the dialog still closes as accepted.
    BatchBackup::deleteOldBackups(listedFolder(), entries);
    accept();
}

} // namespace qvw
