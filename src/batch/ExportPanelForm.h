// The export's progress on the program's progress panel TQVWMsgForm: placed 26 pixels below
// the main window's top and centred on the first screen, Cancel (BitBtn1) hidden while the
// export runs, the rows' texts as the export sets them.
#pragma once

#include "batch/ExportPanel.h"

class QWidget;

namespace qvw {

class TQVWMsgForm;

class ExportPanelForm final : public ExportPanel {
public:
    // `form` and `main` are not owned; `main` may be null.
    ExportPanelForm(TQVWMsgForm& form, QWidget* main) : m_form(form), m_main(main) {}

    void showForExport() override;
    void hide() override;
    void setStepText(int row, const QString& text) override;
    void checkStep(int row) override;
    void startProgress(int total) override;
    void stepProgress() override;
    void resetAndHide() override;

private:
    void repaintNow();

    TQVWMsgForm& m_form;
    QWidget* m_main;
};

} // namespace qvw
