// The batch identity labels and their in-place editor.
#include "batch/BatchNameEditor.h"

#include "batch/BatchNameStore.h"
#include "batch/BatchNameU.h"
#include "platform/Environment.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace qvw {

// A label or editor that was not handed over is skipped. The editor is capped at MaxNameLength
// characters and starts hidden.
BatchNameEditor::BatchNameEditor(const BatchIdentityWidgets& widgets, QObject* parent) : QObject(parent), m_w(widgets)
{
    for (QLabel* l : {m_w.WSIDiS, m_w.LabelBatchName, m_w.LabelBatchNameIs})
        if (l)
            l->installEventFilter(this);
    if (m_w.EditBatchName) {
        m_w.EditBatchName->setMaxLength(batchname::MaxNameLength);
        m_w.EditBatchName->hide();
        m_w.EditBatchName->installEventFilter(this);
    }
}

bool BatchNameEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Acting on a left-button release and returning true keeps the labels from handling the click
    // themselves.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_w.LabelBatchName) {
            LabelBatchNameClick();
            return true;
        }
        if (watched == m_w.LabelBatchNameIs || watched == m_w.WSIDiS) {
            LabelBatchNameIsClick();
            return true;
        }
    }
    if (watched == m_w.EditBatchName) {
        if (event->type() == QEvent::FocusOut) {
            // Switching to another program or opening a menu is no exit from the editor.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to another window or to a menu leaves the editor open. The visibility
            // test stops a commit once the editor has been hidden.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_w.EditBatchName->isVisible())
                EditBatchNameExit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and Enter are consumed, so the line edit does not handle them further.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditBatchNameExit();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void BatchNameEditor::openEditor(bool fill)
{
    if (!m_w.EditBatchName)
        return;
    // The label carries one space before the name and two after; trimming removes them. Without
    // fill, the editor keeps whatever text it last held.
    if (fill && m_w.LabelBatchNameIs)
        m_w.EditBatchName->setText(m_w.LabelBatchNameIs->text().trimmed());
    m_w.EditBatchName->show();
    m_w.EditBatchName->raise();
    m_w.EditBatchName->setFocus(Qt::OtherFocusReason);
}

void BatchNameEditor::LabelBatchNameIsClick()
{
    // While the narrative-code field has the focus, the click only sets the focus on it again and
    // no editor opens.
    if (m_narrativeCodes && QApplication::focusWidget() == m_narrativeCodes) {
        m_narrativeCodes->setFocus(Qt::OtherFocusReason);
        return;
    }
    openEditor(true);
}

void BatchNameEditor::LabelBatchNameClick() { openEditor(false); }

void BatchNameEditor::EditBatchNameExit()
{
    // Hiding the editor and m_focusAfter both move the focus, which sends the editor a FocusOut;
    // m_exiting keeps that from starting a second commit.
    if (m_exiting || !m_w.EditBatchName)
        return;
    m_exiting = true;
    const QString text = m_w.EditBatchName->text();
    // The label shows storedName's form, which is the exact text stored. If the store fails, the
    // label keeps the old name, but the editor is still hidden.
    if (batchname::WriteBatchName(m_wsid, text))
        setNameLabel(batchname::storedName(text));
    else
        showInformation(QStringLiteral("Unable to accept a new batch name at this time.") + supportSuffix());
    m_w.EditBatchName->hide();
    if (m_focusAfter)
        m_focusAfter();
    m_exiting = false;
}

QString BatchNameEditor::PromptForBatchName(TBatchNameForm& form, const ModalRunner& runner)
{
    // Clearing first means a dialog that returns no name leaves both labels blank.
    clearLabels();
    form.setWorkstationId(m_wsid);
    const QString name = form.Execute(runner);
    if (!name.isEmpty()) {
        setNameLabel(name);
        setDateLabel(batchname::dialogDateText(form.batchDate()));
    }
    return name;
}

void BatchNameEditor::ShowStoredBatchIdentity(QChar menuDateOrder)
{
    const QString format = env::shortDateFormat();
    // Only the first letters are compared, in upper case. An empty system format gives a null
    // QChar, so any menu order triggers the warning.
    const QChar systemLetter = format.isEmpty() ? QChar() : format.at(0).toUpper();
    if (menuDateOrder.toUpper() != systemLetter)
        showWarning(QStringLiteral("The date format you have indicated on the Options menu does not agree"
                                   "with the date format you have specified under Windows Regional Settings.")
                    + QStringLiteral("\r\rPlease correct this situation to avoid potential conflicts."));
    setNameLabel(batchname::ReadBatchName(m_wsid));
    setDateLabel(batchname::dateLabelText(batchname::ReadBatchDate(m_wsid), format));
}

void BatchNameEditor::setNameLabel(const QString& name)
{
    // One space before and two after, which openEditor trims off again.
    if (m_w.LabelBatchNameIs)
        m_w.LabelBatchNameIs->setText(QStringLiteral(" ") + name + QStringLiteral("  "));
}

void BatchNameEditor::setDateLabel(const QString& dateText)
{
    if (m_w.LabelBatchDateIs)
        m_w.LabelBatchDateIs->setText(QStringLiteral(" ") + dateText + QStringLiteral("  "));
}

void BatchNameEditor::clearLabels()
{
    if (m_w.LabelBatchNameIs)
        m_w.LabelBatchNameIs->clear();
    if (m_w.LabelBatchDateIs)
        m_w.LabelBatchDateIs->clear();
}

} // namespace qvw
