/*
 * Links the main window's backup, restore, log and old-file commands once Startup reports the main
 * window ready, keeping any ready callback set earlier. Each command builds a fresh BatchBackup
 * over the current batch tables through backupOf, wired to the progress panel and to the Backup
 * button's tooltip. When there are no tables or the main window is gone, the command does nothing.
 * During an automatic shutdown the exit backup runs with an UnattendedPrompter installed, and the
 * earlier prompter is put back afterwards.
 */
#include "shell/BackupLinks.h"

#include "batch/BatchBackup.h"
#include "batch/BatchListGrid.h"
#include "batch/DeleteOldBatchesU.h"
#include "batch/ExportLogU.h"
#include "batch/RestoreBackupU.h"
#include "data/DataLocations.h"
#include "platform/Prompter.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWMsgU.h"
#include "shell/QVWREMU.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace qvw {

namespace {

// Answers every box with its first button without showing it: the exit backup of the
// automatic shutdown must not wait all night for somebody to press OK.
class UnattendedPrompter final : public Prompter {
public:
    // Every question gets the first of its buttons as the answer, so the backup keeps going
    // without anybody present.
    MsgButton ask(const MessageRequest& request) override { return firstButton(request.buttons); }
};

// Every callback captures QPointers and checks them, because the panel or the main window may
// already be deleted when the backup calls it. The panel is centred on the main window only while
// that window is visible.
BackupPanel panelFor(QPointer<TQVWMsgForm> panel, QPointer<TForm1> main)
{
    BackupPanel p;
    p.showBackingUp = [panel, main] {
        if (!panel)
            return;
        panel->showForBackup();
        if (main && main->isVisible())
            panel->move(main->geometry().center() - panel->rect().center());
        panel->show();
        // repaint paints at once instead of waiting for the event loop, so the panel shows its
        // current text before the work that follows goes on.
        panel->repaint();
    };
    p.backedUp = [panel] {
        if (panel) {
            panel->CheckBoxes[0]->setChecked(true);
            panel->repaint();
        }
    };
    p.hide = [panel] {
        if (panel)
            panel->hide();
    };
    p.showMovingOldBackups = [panel] {
        if (panel) {
            panel->showMovingOldBackups();
            panel->repaint();
        }
    };
    p.restoreTexts = [panel] {
        if (panel)
            panel->restoreBackupTexts();
    };
    p.waitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return p;
}

// Looks only at the main window's direct children. It returns nullptr when no EntryLinks exists,
// and every caller checks for that.
EntryLinks* entryOf(TForm1& main) { return main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly); }

void restoreCommand(TForm1& main, BatchTables& tables, BatchBackup& backup)
{
    EntryLinks* entry = entryOf(main);
    // A restore is refused while another user's batch is on display.
    if (entry && entry->state().viewingOtherBatch) {
        showInformation(QStringLiteral("A backup can only be restored over your own batch.  Please return to your "
                                       "native batch first."));
        return;
    }
    // The user can keep unsaved changes, which cancels the restore.
    if (entry && !entry->confirmDiscardChanges())
        return;
    const QString folder = backup::backupFolderPath(shellState().DataDir);
    TRestoreBackupForm dialog(folder, shellState().WorkstationId, &main);
    if (execModal(dialog) != QDialog::Accepted || !dialog.chosen())
        return;
    const backup::BackupEntry chosen = *dialog.chosen();
    // A Cancelled result leaves everything untouched. Any other result reopens the tables, so the
    // sequence numbering, the screen and the batch list are brought up to date.
    const BatchBackup::RestoreResult result = backup.restoreChosen(folder, chosen);
    if (result == BatchBackup::RestoreResult::Cancelled)
        return;
    // The tables were closed and opened again: the numbering and the list follow the
    // batch that is there now, and nothing half-typed stays over it.
    tables.setUpNextSequenceNumber();
    if (entry)
        entry->ClearAllFields();
    if (main.BatchListGrid)
        main.BatchListGrid->RefreshBatchList();
}

} // namespace

void linkBackups(Startup& startup, std::function<BatchTables*()> tables)
{
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    // The new callback runs the earlier one first, so several link functions can each add to the
    // main-window-ready step.
    startup.setMainWindowReady([earlier, tables, &startup](TForm1& main) {
        if (earlier)
            earlier(main);
        QPointer<TForm1> mainPtr(&main);
        // The panel is looked up by name on every call, and the tables are read anew each time, so
        // each command sees whatever exists at that moment.
        auto backupOf = [tables, mainPtr, &startup]() -> std::unique_ptr<BatchBackup> {
            BatchTables* t = tables();
            if (!t || !mainPtr)
                return nullptr;
            auto b = std::make_unique<BatchBackup>(*t);
            QPointer<TQVWMsgForm> panel = qobject_cast<TQVWMsgForm*>(startup.object(QStringLiteral("TQVWMsgForm")));
            b->setPanel(panelFor(panel, mainPtr));
            b->setHintChanged([mainPtr](const QString& hint) {
                if (mainPtr)
                    mainPtr->BackupBitBtn->setToolTip(hint);
            });
            return b;
        };
        main.connectCommand(QStringLiteral("BackupBitBtn"), [backupOf] {
            if (auto b = backupOf())
                b->BackupBitBtnClick();
        });
        main.connectCommand(QStringLiteral("BatchRecoveryInformation1"),
                            [] { BatchBackup::BatchRecoveryInformation1Click(); });
        main.connectCommand(QStringLiteral("ViewLogFile1"), [mainPtr] {
            if (mainPtr)
                ViewLogFile1Click(shellState().DataDir, shellState().WorkstationId, mainPtr,
                                  [](QDialog& dialog) { return execModal(dialog); });
        });
        main.connectCommand(QStringLiteral("Deleteoldremotefiles1"), [mainPtr] {
            if (!mainPtr)
                return;
            TDeleteOldBatchesForm dialog(shellState().DataDir, shellState().WorkstationId, mainPtr);
            execModal(dialog);
        });
        // backupOf returns null when tables() gives nullptr, so *tables() is reached only while
        // tables exist.
        main.connectCommand(QStringLiteral("RestoreBatch1"), [backupOf, tables, mainPtr] {
            auto b = backupOf();
            if (b && mainPtr)
                restoreCommand(*mainPtr, *tables(), *b);
        });
        main.hooks().runBackup = [backupOf, mainPtr] {
            auto b = backupOf();
            if (!b)
                return;
            if (mainPtr && mainPtr->AutoShutdownInProgress) {
                UnattendedPrompter unattended;
                Prompter* shown = &prompter();
                // The shared prompter is swapped for the length of the exit backup only.
                setPrompter(&unattended);
                b->backupAtExit();
                setPrompter(shown);
                return;
            }
            b->backupAtExit();
        };
    });
}

} // namespace qvw
