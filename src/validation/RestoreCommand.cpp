// The restore command's steps; see RestoreCommand.h.
#include "validation/RestoreCommand.h"

#include "data/DataLocations.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "validation/RestoreSession.h"
#include "validation/RestoreTexts.h"
#include "validation/UnzipRunner.h"

namespace qvw::validation {

namespace {

// The line break the message texts are joined with.
const QString kBr = QStringLiteral("\r");

// Runs a hook that may be unset; an unset hook is skipped.
void call(const std::function<void()>& f)
{
    if (f)
        f();
}

// The hourglass for the life of a step.
class WaitCursor {
public:
    // Turns the hourglass on here and off in the destructor, so leaving the block by any path
    // turns it off. It keeps only a reference to the hook, so the hook must outlive it; here the
    // hook is a member of m_hooks.
    explicit WaitCursor(const std::function<void(bool)>& set) : m_set(set)
    {
        if (m_set)
            m_set(true);
    }
    ~WaitCursor()
    {
        if (m_set)
            m_set(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const std::function<void(bool)>& m_set;
};

// Error message: the unable-to-restore text, the reason on its own line, then the support suffix.
void showFailure(const QString& why)
{
    showMessage(MsgKind::Error, texts::unableToRestore() + kBr + why + supportSuffix());
}

} // namespace

RestoreCommand::RestoreCommand(RestoreHooks hooks) : m_hooks(std::move(hooks)) {}

bool RestoreCommand::rebuildLists()
{
    // The message comes first; only the reopening runs under the hourglass.
    showMessage(MsgKind::Information, QStringLiteral("Please wait while your validation lists are rebuilt."));
    bool ok = true;
    {
        WaitCursor wait(m_hooks.waitCursor);
        // An unset reopen hook counts as success.
        ok = !m_hooks.reopenValidationTables || m_hooks.reopenValidationTables();
    }
    // The caller turns this false into RestoreOutcome::EndProgram.
    if (!ok) {
        call(m_hooks.endProgram);
        return false;
    }
    call(m_hooks.focusEntryScreen);
    return true;
}

RestoreOutcome RestoreCommand::RestoreMasterValidationFiles1Click(const ShellState& state)
{
    // 1. The record on the screen.
    if (m_hooks.confirmDiscardChanges && !m_hooks.confirmDiscardChanges())
        return RestoreOutcome::Cancelled;
    call(m_hooks.clearEntryScreen);

    // 2. The archive.
    const std::optional<QString> chosen = m_hooks.chooseArchive ? m_hooks.chooseArchive() : std::nullopt;
    if (!chosen)
        return RestoreOutcome::Cancelled;
    const QString archive = *chosen;
    // This is a substring test, not a suffix test: "a.zip.bak" passes and "a.zap" is refused.
    if (!archive.toUpper().contains(QLatin1String(".ZIP"))) {
        showMessage(MsgKind::Information, texts::notAZipFile(archive));
        return RestoreOutcome::Refused;
    }

    // 3. Refusals that touch nothing.
    const QString unzipProgram = findExecutable(state.ProgramDir, QStringLiteral("pkunzip.exe"));
    if (unzipProgram.isEmpty()) {
        showMessage(MsgKind::Information, texts::unzipProgramMissing(kBr));
        return RestoreOutcome::Refused;
    }
    const QString master = state.MasterDir;
    // Either transaction file refuses the restore before the lock is taken or a work folder is
    // made.
    if (existsNoCase(master, QStringLiteral("Fee.lf")) || existsNoCase(master, QStringLiteral("Bill.lf"))) {
        showMessage(MsgKind::Warning, texts::transactionFilesPresent(kBr) + supportSuffix());
        return RestoreOutcome::Refused;
    }

    // 4. Unzipped beside the old set, which the lookups go on reading meanwhile.
    RestoreSession session(master);
    // On each return from here on, the session's destructor removes its work folder and releases
    // the lock, including after install.
    switch (session.start()) {
    case RestoreSession::Start::Ready:
        break;
    case RestoreSession::Start::Busy:
        showMessage(MsgKind::Warning, texts::restoreBusy(master, kBr));
        return RestoreOutcome::Refused;
    case RestoreSession::Start::Failed:
        showFailure(texts::workFolderFailure(master, session.failure()));
        return RestoreOutcome::Refused;
    }
    UnzipRun run;
    {
        WaitCursor wait(m_hooks.waitCursor);
        // programEnding lets the wait for pkunzip stop early.
        run = runUnzip(unzipProgram, archive, session.workFolder(), m_hooks.programEnding);
    }
    // A run that never started gets a plain error, without the unable-to-restore text.
    if (!run.started) {
        showMessage(MsgKind::Error, QStringLiteral("Error in calling Pkunzip.exe"));
        return RestoreOutcome::NotRestored;
    }
    if (run.exitCode != 0) {
        showFailure(texts::unzipError(run.exitCode));
        return RestoreOutcome::NotRestored;
    }
    // Nothing is closed yet, so each return up to here leaves the tables open on the old set.
    const SetCheck set = session.checkNewSet();
    if (set.problem != SetCheck::Problem::None) {
        showFailure(texts::setProblem(set));
        return RestoreOutcome::NotRestored;
    }

    // 5. The tables let go of the old set; from here on step 6 always runs.
    call(m_hooks.closeValidationTables);
    InstallResult installed;
    {
        WaitCursor wait(m_hooks.waitCursor);
        // true: the old files get safety copies and a journal, so a failed replace can be undone.
        installed = session.install(set, true);
    }
    RestoreOutcome outcome = RestoreOutcome::Restored;
    switch (installed.outcome) {
    case InstallResult::Outcome::Installed:
        showMessage(MsgKind::Information, texts::restored(kBr));
        break;
    // No file was replaced yet, so the old set stands and the result is NotRestored.
    case InstallResult::Outcome::SafetyCopyFailed:
        showMessage(MsgKind::Warning, texts::safetyCopyFailure());
        outcome = RestoreOutcome::NotRestored;
        break;
    case InstallResult::Outcome::ReplaceFailed:
        showFailure(texts::replaceFailure(installed.fileName, installed.status));
        outcome = RestoreOutcome::RolledBack;
        break;
    // Both the replace failure and the undo warning are shown.
    case InstallResult::Outcome::UndoFailed:
        showFailure(texts::replaceFailure(installed.fileName, installed.status));
        showMessage(MsgKind::Warning, texts::undoFailure());
        outcome = RestoreOutcome::UndoFailed;
        break;
    // A journal from an earlier restore could not be undone, so install touched nothing of this
    // set.
    case InstallResult::Outcome::EarlierNotUndone:
        showMessage(MsgKind::Warning, texts::undoFailure());
        outcome = RestoreOutcome::UndoFailed;
        break;
    }

    // 6. The lists again, whatever happened.
    if (!rebuildLists())
        return RestoreOutcome::EndProgram;
    // The install outcome is returned only when the lists could be reopened.
    return outcome;
}

} // namespace qvw::validation
