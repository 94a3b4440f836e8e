// TMissingValFilesForm: asked when the settings are saved with validation on and the
// chosen master directory holds no validation files. The user re-enters the location,
// copies the files in through the folder browser, or turns validation off for now.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace qvw {

// What the settings dialog does next.
enum class MissingValChoice {
    ReEnter,       // entry 0: back to the master directory field, nothing saved
    FilesCopied,   // entry 1: the files were brought in; the save goes on
    ValidationOff, // entry 2: validation is set to No and the save goes on
};

class TMissingValFilesForm : public QDialog {
    Q_OBJECT
public:
    TMissingValFilesForm(const QString& masterDir, QWidget* parent = nullptr);

    // ReEnter also when the dialog was closed without OK.
    MissingValChoice choice() const { return m_choice; }

    // Controls by object name: "dirLabel", "msgLabel", "choiceGroup" with the radio
    // buttons "reEnterRB", "copyRB", "validationOffRB", and "okButton".

private:
    void choiceClicked();
    void okClicked();

    QLabel* m_dirLabel;
    QLabel* m_msgLabel;
    QGroupBox* m_choiceGroup;
    QRadioButton* m_reEnter;
    QRadioButton* m_copy;
    QRadioButton* m_validationOff;
    QPushButton* m_ok;
    QString m_masterDir;
    MissingValChoice m_choice = MissingValChoice::ReEnter;
};

} // namespace qvw
