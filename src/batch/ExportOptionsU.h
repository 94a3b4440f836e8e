// TExportOptionsF: what to do with the previous export that the host has not imported yet.
// Three choices, EXIT preselected; OK with APPEND first asks whether the timekeeper is sure
// (Cancel keeps the dialog open). Closing the window any other way means EXIT.
#pragma once

#include "batch/BatchExport.h"
#include "batch/ModalRunner.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qvw {

class TExportOptionsF : public QDialog {
    Q_OBJECT
public:
    explicit TExportOptionsF(QWidget* parent = nullptr);

    // Shows the dialog modally (EXIT preselected each time) and returns the choice.
    PreviousExportChoice Execute(const ModalRunner& runner = {});
    PreviousExportChoice choice() const { return m_choice; }

    void OKBtnClick();

    QLabel* Label1;
    QGroupBox* RadioGroup1;
    QRadioButton* AppendRB;
    QRadioButton* OverwriteRB;
    QRadioButton* ExitRB;
    QPushButton* OKBtn;

private:
    PreviousExportChoice m_choice = PreviousExportChoice::Exit;
};

// The export's two dialogs, TExportOptionsF and TDestroyF, shown through `runner`.
void useExportDialogs(ExportHooks& hooks, const ModalRunner& runner = {});

} // namespace qvw
