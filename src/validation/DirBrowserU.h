// TDirBrowserForm, the folder browser: the program's folder chooser (host program folder,
// export folder) and the dialog that brings validation files into an empty master
// directory, from a folder or from a zip archive.
//
// The caller sets the caption, the place on the screen (centred on the desktop unless
// placed), the folder shown first and, for bringing in files, the target directory in
// Label2 and the program folder, then shows it modally. The mode comes from the first 26
// characters of the caption when it is shown:
//   "Select a directory to rece", "Select the folder to which" (export),
//   "Select the folder that con" (host location): choose a folder, with the printer
//     controls and, for the export, the cut-off date and employee ("All" and the batch's
//     employees; both hidden for an export of selected transactions);
//   anything else: restore; the user is asked "Will the validation files need to be
//     unzipped?" and Yes chooses archive mode, No folder mode.
// Drives are the mounted file systems ("C:" local, "N:" network, platform/Drives.h).
//
// Folder OK: in archive mode the folder list gives way to the list of the folder's zip
// files; choosing a folder succeeds (storing the audit printer when the printer list is in
// use and changed), except that an export refuses the root of a drive; in folder mode the six validation files are copied to the target,
// the dialog staying open when they are missing or a copy fails. Archive OK unzips the
// chosen archive into the target (through a work folder, the files replaced through the
// record manager, RestoreSession.h) and closes the dialog. Cancel closes it without
// success. The result: success() and the folder list's current folder, directory().
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvw {

class TQVDateSpinEdit;

class TDirBrowserForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        ChooseFolder, // a folder is the result
        Archive,      // restore from a zip archive
        Folder,       // restore from a folder of host files
    };

    explicit TDirBrowserForm(QWidget* parent = nullptr);
    ~TDirBrowserForm() override;

    // Where the dialog opens (its top left corner); without it, centred on the desktop.
    void placeAt(const QPoint& topLeft);
    // The program folder, where pkunzip lies.
    void setProgramDir(const QString& dir) { m_programDir = dir; }
    // The diagnostic start-up switch "D" is on: the printer set-up says what it does.
    void setDiagnostics(bool on) { m_diagnostics = on; }
    // Shows `dir` in the folder list (its drive in the drive box); a folder that does not
    // exist gives way to its nearest existing parent.
    void setDirectory(const QString& dir);
    // The folder list's current folder.
    QString directory() const;

    bool success() const { return m_success; }
    Mode mode() const { return m_mode; }
    // Chosen by the export's captions.
    bool exportMode() const { return m_exportMode; }
    // The export of selected transactions offers no cut-off date and no employee.
    void setOfferCutoff(bool on) { m_offerCutoff = on; }
    // The export's employee list: "All" first, then `codes`.
    void setEmployees(const QStringList& codes);
    // The chosen employee's code; empty for "All".
    QString employee() const;

    // The mode a caption chooses: ChooseFolder, or nothing for the restore (which asks).
    static std::optional<Mode> modeOfCaption(const QString& caption);

    // ---- controls
    QComboBox* DriveComboBox1 = nullptr;
    QFrame* Shape1 = nullptr;            // the outline around the folder list
    QTreeWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr; // "*.zip", hidden at first
    QPushButton* DirOKBitBtn = nullptr;  // OK for a folder
    QPushButton* ZipOKBitBtn = nullptr;  // OK for an archive file
    QPushButton* CancelBitBtn = nullptr;
    QLabel* ZipFileLabel = nullptr;      // the selected archive
    QLabel* Label2 = nullptr;            // the target directory
    QLabel* ExportDateLabel = nullptr;
    TQVDateSpinEdit* ExportCutDate = nullptr; // "Export all transactions dated on or before"
    QLabel* EmployeeLabel = nullptr;
    QComboBox* EmpCB = nullptr;               // "All" and the batch's employees
    QLabel* PrinterLabel = nullptr;
    QComboBox* AvailPrintersCB = nullptr;     // the printers, then "Print to file"
    QCheckBox* PrintAuditCheckBox = nullptr;

    // ---- handlers
    void FormShow();
    void FormActivate();
    void DriveComboBox1Change();
    void DriveComboBox1Exit();
    void DirOKBitBtnClick();
    void ZipOKBitBtnClick();
    void CancelBitBtnClick();
    void FileListBox1Enter();
    void FileListBox1Exit();
    void PrintAuditCheckBoxClick();
    // Closing the dialog any other way is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillDrives();
    // The folder list rooted at a drive, `dir` (inside it) current.
    void showFolder(const QString& root, const QString& dir);
    void loadChildren(QTreeWidgetItem* item);
    void setUpPrinters();
    void showArchiveList();
    void copyFromFolder();
    // The full name of the archive chosen in the file list ("" when none).
    QString chosenArchive() const;
    void unzipChosenArchive();
    void checkpoint(const QString& text) const;
    void finish(bool success);

    QString m_programDir;
    QString m_storedPrinter;
    QString m_archiveFolder; // the folder whose zip files the file list shows
    QPoint m_topLeft;
    bool m_placed = false;
    bool m_shown = false;
    bool m_diagnostics = false;
    bool m_success = false;
    bool m_exportMode = false;
    bool m_offerCutoff = true;
    Mode m_mode = Mode::ChooseFolder;
    int m_driveIndex = -1; // the drive last shown
};

} // namespace qvw
