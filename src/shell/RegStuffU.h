// TRegStuffF: the settings dialog ("Quorvel Remote for Windows"). The workstation ID, the
// local drive, where the programs are, the validation switch and the two directory lists
// are entered here; it opens by itself at start-up when the locations are incomplete or
// wrong, and on demand through File "&Settings" (shell/SettingsCommand.h runs both).
//
// The window only wires its controls to SettingsDialogRules: it copies the controls into
// the rules before each rule and back afterwards, and moves the focus or closes as the
// rule says. The dialog is made once and shown as often as needed; each showing starts
// from the shell state and the registry, so unsaved changes are lost.
#pragma once

#include "shell/AddDataU.h"
#include "shell/SettingsDialogRules.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvw {

// How a showing of the dialog ended.
enum class SettingsDialogOutcome {
    Saved,      // the save ran to its end (ShellState::SettingsAccepted says whether it was accepted)
    Cancelled,  // Cancel (SettingsAccepted false when the user chose Abort)
    EndProgram, // the user chose to end the program (local drive Cancel, "exit QUORVEL remote" Yes)
};

class TRegStuffF : public QDialog {
    Q_OBJECT
public:
    explicit TRegStuffF(QWidget* parent = nullptr, ShellState& state = shellState());

    // Activates the dialog for `reason` and shows it modally (reason 6 saves at once).
    SettingsDialogOutcome showFor(int reason);

    // Activation alone (showFor runs it before showing): fills the controls and says
    // whether the save must run by itself.
    SettingsDialogRules::Activation FormActivate(int reason);
    SettingsDialogOutcome outcome() const { return m_outcome; }
    SettingsDialogRules& rules() { return m_rules; }
    ShellState& state() { return m_state; }

    // The start-up switch "D": diagnostic boxes on activation and save.
    void setDiagnostics(bool on) { m_rules.diagnostics = on; }

    // Add and Edit open TAddDataF through this; tests may put their own answer here.
    std::function<AddDataResult(const AddDataRequest&)> editEntry;

    // Handlers, named after their control and event.
    void WsidEBExit();
    void LocalDrvEBExit();
    void NetonRGClick(int index);
    void ValidateRGClick(int index);
    void DataCBPChange(int row);
    void MasterCBPChange(int row);
    void DataAddBBClick();
    void DataEditBBClick();
    void DataDelBBClick();
    void MastAddBBClick();
    void MastEditBBClick();
    void MastDelBBClick();
    void SaveBBClick();
    void CancelBBClick();

    // Controls, named as the system names them.
    QLineEdit* WsidEB;
    QLineEdit* LocalDrvEB;
    QGroupBox* NetonRG;
    QGroupBox* ValidateRG;
    QGroupBox* DataGB;
    QComboBox* DataCBP;
    QPushButton* DataAddBB;
    QPushButton* DataEditBB;
    QPushButton* DataDelBB;
    QGroupBox* MasterGB;
    QComboBox* MasterCBP;
    QPushButton* MastAddBB;
    QPushButton* MastEditBB;
    QPushButton* MastDelBB;
    QPushButton* SaveBB;
    QPushButton* CancelBB;

    // The chosen item of a radio group (-1: none).
    int netonIndex() const;
    int validateIndex() const;

    // Item data roles of the list rows: column 1 and column 2.
    static constexpr int DescriptionRole = Qt::UserRole;
    static constexpr int PathRole = Qt::UserRole + 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void syncIn();
    void syncOut();
    void fillList(QComboBox* combo, const DirectoryRows& rows);
    void updateEnabling();
    void highlight(QComboBox* combo, bool on);
    void follow(const StepResult& step, SettingsDialogOutcome closing);
    void focusControl(SettingsControl control);
    void markChanged();
    void openEntryDialog(DirectoryList list, bool edit);
    void deleteRow(DirectoryList list);
    void chooseRow(DirectoryList list, int row);
    void finish(SettingsDialogOutcome outcome);

    ShellState& m_state;
    SettingsDialogRules m_rules;
    QButtonGroup* m_neton;
    QButtonGroup* m_validate;
    SettingsDialogOutcome m_outcome = SettingsDialogOutcome::Cancelled;
    bool m_painted = false;                             // set at the first paint
    bool m_inExit = false;                              // a field's exit rule is running
    SettingsControl m_leftForSave = SettingsControl::None; // the field a click on Save left
};

} // namespace qvw
