// The spell checker as the program uses it; see SpellService.h.
#include "text/SpellService.h"

#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "text/SpellCheckDialog.h"
#include "text/SpellOptionsDialog.h"
#include "text/SpellSetup.h"
#include "text/SpellWorkList.h"
#include "text/UserDictionaryDialog.h"

#include <QApplication>
#include <QTextEdit>

namespace qvw::text {

SpellService::SpellService(QObject* parent) : QObject(parent) {}

bool SpellService::setUp(const QString& programDir)
{
    // The program folder is kept so that ensureReady can name it when the stored main path is
    // empty. The stored options are set before open, so the engine starts with them.
    m_programDir = programDir;
    const SpellConfig config = SetUpSpellChecker(programDir);
    m_engine.options = readSpellOptions();
    const bool ok = m_engine.open(config);
    // A user-list error only raises a warning; the result depends on the main lists alone.
    if (ok && !m_engine.userListError().isEmpty())
        showMessage(MsgKind::Warning, m_engine.userListError());
    return ok;
}

bool SpellService::ensureReady() const
{
    if (m_engine.isOpen())
        return true;
    // An empty MainLexPath falls back to the program folder, so the warning always names some
    // folder.
    const QString folder = m_engine.config().mainPath.isEmpty() ? m_programDir : m_engine.config().mainPath;
    showMessage(MsgKind::Warning, missingFilesMessage(folder), kOk);
    return false;
}

SkipRules SpellService::rules(int prefixCodes) const
{
    SkipRules r;
    r.prefixCodes = prefixCodes;
    r.isBillingCode = m_billingCode;
    return r;
}

void SpellService::place(QWidget& dialog) const
{
    if (m_origin)
        dialog.move(*m_origin);
}

int SpellService::checkControl(QWidget* owner, QTextEdit* control, int prefixCodes)
{
    // With no control, or with no word lists (after the warning), no dialog is built and the
    // result is kSpellCancelled.
    if (!control || !ensureReady())
        return kSpellCancelled;
    SpellCheckDialog dialog(m_engine, control, rules(prefixCodes), owner);
    // The lambda holds the stack dialog by reference, so it must not be called after checkControl
    // returns.
    dialog.setOptionsCommand([this, &dialog] { optionsDialog(&dialog); });
    const QString help = ReadSpellingSetting(QStringLiteral("HelpFile"));
    if (m_helpViewer && !help.isEmpty())
        dialog.setHelpCommand([this, help] { m_helpViewer(help); });
    // The hourglass while the text is searched for its first word to ask about.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ask = dialog.start();
    QApplication::restoreOverrideCursor();
    // start() found nothing to ask about, so the dialog is never shown and the check counts as
    // finished.
    if (!ask)
        return 0;
    // Placement and the hook come after start(), so the hook sees the dialog with its first word
    // already loaded.
    place(dialog);
    if (m_checkHook)
        m_checkHook(dialog);
    runModal(m_runner, dialog);
    // Any result other than Accepted, including closing the window, counts as a cancel.
    return dialog.result() == QDialog::Accepted ? 0 : kSpellCancelled;
}

void SpellService::optionsDialog(QWidget* owner)
{
    SpellOptionsDialog dialog(m_engine.options, owner);
    place(dialog);
    // The engine's options change, and are written to the settings, only when the dialog is
    // accepted.
    if (runModal(m_runner, dialog) != QDialog::Accepted)
        return;
    m_engine.options = dialog.options();
    writeSpellOptions(m_engine.options);
}

void SpellService::dictionaryDialog(QWidget* owner)
{
    // Without word lists the dictionary dialog is not opened; the user sees only the warning.
    if (!ensureReady())
        return;
    UserDictionaryDialog dialog(m_engine, m_clientNames, owner);
    place(dialog);
    runModal(m_runner, dialog);
}

} // namespace qvw::text
