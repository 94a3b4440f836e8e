// TAddDataF: adds an entry to, or edits one of, the settings dialog's data or master
// directory list: a description of at most 20 characters and a folder, typed or picked
// from a drive box and the folder list it drives. The folder must exist (or be created)
// and must not already be in the list.
#pragma once

#include "shell/SettingsDialogRules.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvw {

struct AddDataRequest {
    DirectoryList list = DirectoryList::Data;
    bool edit = false;   // Edit replaces the selected row, Add appends one
    DirectoryRows rows;  // the list as it stands (for the duplicate check; `selected` is the edited row)
    QString description; // Edit: the selected row's description
    QString startDir;    // where the folder list starts
    QString baseDir;     // what a typed relative path is taken from (the program folder)
};

enum class AddDataOutcome {
    Saved,      // `entry` is the row to add or the replacement of the selected one
    Cancelled,  // nothing changes
    EndProgram, // the user chose to end the program
};

struct AddDataResult {
    AddDataOutcome outcome = AddDataOutcome::Cancelled;
    DirectoryEntry entry;
};

class TAddDataF : public QDialog {
    Q_OBJECT
public:
    explicit TAddDataF(QWidget* parent = nullptr);

    // Sets the caption and the fields for one use.
    void prepare(const AddDataRequest& request);
    const AddDataResult& result() const { return m_result; }

    // Shows the dialog modally for `request`.
    static AddDataResult run(const AddDataRequest& request, QWidget* parent = nullptr);

    // The folder list shows `dir` (its nearest existing folder) and the path takes it.
    void showFolder(const QString& dir);
    const QString& folderShown() const { return m_folder; }

    // Handlers.
    void PathEBExit();
    void SaveBBClick();
    void CancelBBClick();
    void DriveCBChange(int index);
    void DirectoryLBDblClick(QListWidgetItem* item);

    QLabel* DescriptionLbl;
    QLineEdit* DescriptionEB;
    QLabel* PathLbl;
    QLineEdit* PathEB;
    QComboBox* DriveCB;
    QListWidget* DirectoryLB;
    QPushButton* SaveBB;
    QPushButton* CancelBB;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // Runs the path check unless the text was accepted already; false when the save
    // must not go on (the dialog may have been closed).
    bool pathAccepted();
    void finish(AddDataOutcome outcome);
    void fillDrives();

    AddDataRequest m_request;
    AddDataResult m_result;
    QString m_folder;
    QString m_acceptedPath; // the path text the last check accepted
    bool m_inExit = false;
    bool m_finished = false; // Save or Cancel ended this use
};

} // namespace qvw
