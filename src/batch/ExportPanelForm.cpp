#include "batch/ExportPanelForm.h"

#include "shell/QVWMsgU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace qvw {

void ExportPanelForm::repaintNow()
{
    // The export runs on the user-interface thread: let the panel paint between stages.
    if (m_form.isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ExportPanelForm::showForExport()
{
    for (int i = 0; i < 4; ++i) {
        m_form.CheckBoxes[i]->setChecked(false);
        m_form.CheckBoxes[i]->show();
        m_form.Labels[i]->show();
    }
    m_form.Labels[0]->setText(QStringLiteral("Making a backup copy of your batch"));
    // The panel's own default speaks of a drive; a cutoff's first pass and an append put
    // their texts here after the panel is shown.
    m_form.Labels[1]->setText(QStringLiteral("Copying the batch to the export folder."));
    m_form.Labels[3]->setText(QStringLiteral("Refreshing batch data files"));
    m_form.ProgressBar1->hide();
    m_form.CancelBtn->hide();
    m_form.placeForPrinting(m_main, 26);
    m_form.show();
    m_form.raise();
    repaintNow();
}

void ExportPanelForm::hide() { m_form.hide(); }

void ExportPanelForm::setStepText(int row, const QString& text)
{
    if (row >= 1 && row <= 4)
        m_form.Labels[row - 1]->setText(text);
    repaintNow();
}

void ExportPanelForm::checkStep(int row)
{
    if (row >= 1 && row <= 4)
        m_form.CheckBoxes[row - 1]->setChecked(true);
    repaintNow();
}

void ExportPanelForm::startProgress(int total)
{
    m_form.ProgressBar1->setRange(0, total > 0 ? total : 1);
    m_form.ProgressBar1->setValue(0);
    m_form.ProgressBar1->show();
    repaintNow();
}

void ExportPanelForm::stepProgress()
{
    m_form.ProgressBar1->setValue(m_form.ProgressBar1->value() + 1);
    // Every fourth record, as the append refreshes the window.
    if (m_form.ProgressBar1->value() % 4 == 0)
        repaintNow();
}

void ExportPanelForm::resetAndHide()
{
    m_form.Labels[1]->setText(QStringLiteral("Copying the batch to the export folder"));
    for (QCheckBox* box : m_form.CheckBoxes)
        box->hide();
    m_form.CancelBtn->show();
    m_form.ProgressBar1->hide();
    m_form.hide();
}

} // namespace qvw
