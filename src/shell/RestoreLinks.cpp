// The restore command's links; see RestoreLinks.h.
#include "shell/RestoreLinks.h"

#include "data/DataLocations.h"
#include "data/QVWDatModU.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/EntryTypes.h"
#include "platform/Prompter.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Startup.h"
#include "validation/RestoreArchiveDialog.h"
#include "validation/RestoreCommand.h"
#include "validation/RestoreSession.h"
#include "validation/RestoreTexts.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace qvw {

namespace {

// Holds the archive chooser set through setRestoreArchiveChooser. It is a function-local static,
// so it exists before any caller needs it. While it is empty, chooseArchive falls back to the
// open-file dialog.
std::function<std::optional<QString>()>& archiveChooser()
{
    static std::function<std::optional<QString>()> chooser;
    return chooser;
}

// The tables on the master directory that were open before a restore closed them, to be
// opened again after it.
struct ClosedTables {
    // Only the tables that this restore actually closed, in closing order. reopenTables reopens
    // these and no others, so a table that was already closed before the restore stays closed
    // after it.
    std::vector<TitanTable*> tables;
};

void closeTables(Startup& startup, TForm1& main, ClosedTables& closed)
{
    // Cleared first so that a second restore never reopens tables recorded by an earlier one.
    closed.tables.clear();
    // The lookup lists, their record handles and the rate files.
    if (main.hooks().closeRateFiles)
        main.hooks().closeRateFiles();
    // Gathers tables from the main window's data module, when there is one, and from the "TDM"
    // object that startup finds by name, when it exists.
    std::vector<TitanTable*> tables;
    if (TQVWDataMod* dm = main.dataModule())
        tables.insert(tables.end(), {&dm->Codes_, &dm->Emp_, &dm->CaseDescs_});
    if (auto* views = qobject_cast<TDM*>(startup.object(QStringLiteral("TDM"))))
        tables.insert(tables.end(), {&views->Client, &views->Case, &views->Bill, &views->Codes});
    for (TitanTable* t : tables) {
        if (!t->active())
            continue;
        t->close();
        closed.tables.push_back(t);
    }
}

// Returns false only when the lookup-list hook reports failure. In that case the recorded tables
// are not reopened and electronic billing is not set up. A table that throws while opening gets an
// error box, and the loop goes on to the next table.
bool reopenTables(TForm1& main, const ClosedTables& closed)
{
    MainWindowHooks& h = main.hooks();
    // The lookup lists first: they open the code table and show their own failures.
    if (h.openValidationTables && !h.openValidationTables().ok)
        return false;
    if (h.connectEmployeeTable)
        h.connectEmployeeTable();
    for (TitanTable* t : closed.tables) {
        // Skips tables already opened again, for example by the lookup-list hook.
        if (t->active())
            continue;
        try {
            t->open();
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        }
    }
    if (h.setUpElectronicBilling)
        h.setUpElectronicBilling();
    return true;
}

void restoreCommand(Startup& startup, TForm1& main)
{
    // Shared between the close hook and the reopen hook, so reopen sees exactly what close
    // recorded.
    auto closed = std::make_shared<ClosedTables>();
    // Each hook checks this guarded pointer and does nothing, or returns false, once the main
    // window has been destroyed. `startup` is captured by reference, so it must outlive the
    // command.
    QPointer<TForm1> window(&main);
    validation::RestoreHooks hooks;
    hooks.confirmDiscardChanges = main.hooks().confirmDiscardChanges;
    hooks.clearEntryScreen = [window] {
        if (!window)
            return;
        // Searches only direct children of the window for the entry links.
        if (auto* links = window->findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly))
            links->ClearAllFields();
        // The employee may not be in the new set.
        window->EmpCode->setText(QString());
        window->EmpName->setText(QString());
    };
    hooks.chooseArchive = [window]() -> std::optional<QString> {
        // A chooser set by a test takes precedence over the dialog.
        if (archiveChooser())
            return archiveChooser()();
        return validation::chooseRestoreArchive(window);
    };
    hooks.closeValidationTables = [&startup, window, closed] {
        if (window)
            closeTables(startup, *window, *closed);
    };
    hooks.reopenValidationTables = [window, closed] { return window && reopenTables(*window, *closed); };
    hooks.endProgram = [window] {
        requestProgramEnd();
        // The close is queued, so it runs from the event loop after the restore call returns, not
        // in the middle of it.
        if (window)
            QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
    };
    hooks.focusEntryScreen = [window] {
        if (!window)
            return;
        auto* links = window->findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly);
        // When there are no entry links, or the entry type is a fee, focus goes to EmpCode.
        // Otherwise it goes to the case selection field. Focus is set only if that field exists
        // and is enabled.
        const bool fee = !links || entry::isFee(links->type());
        QWidget* field = fee ? window->EmpCode : window->caseSelectionField();
        if (field && field->isEnabled())
            field->setFocus(Qt::OtherFocusReason);
    };
    // Each "on" pushes one override cursor and each "off" pops one, so the restore command must
    // pair the calls.
    hooks.waitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.programEnding = [] { return programEndRequested(); };
    validation::RestoreCommand(std::move(hooks)).RestoreMasterValidationFiles1Click(shellState());
}

// Before the first activation opens the validation tables: a restore that died in the
// master directory is undone.
void undoInterruptedRestore()
{
    const validation::Recovery r = validation::recoverInterruptedRestore(shellState().MasterDir);
    // NothingToDo and Busy pass silently. Only Undone and UndoFailed show a box.
    switch (r.outcome) {
    case validation::Recovery::Outcome::NothingToDo:
    case validation::Recovery::Outcome::Busy:
        break;
    case validation::Recovery::Outcome::Undone:
        showMessage(MsgKind::Information, QStringLiteral("A restore of validation files did not finish.") + QStringLiteral("\r")
                                              + QStringLiteral("Your previous validation files have been put back."));
        break;
    case validation::Recovery::Outcome::UndoFailed:
        showMessage(MsgKind::Warning, validation::texts::undoFailure());
        break;
    }
}

} // namespace

void setRestoreArchiveChooser(std::function<std::optional<QString>()> chooser)
{
    archiveChooser() = std::move(chooser);
}

void linkValidationRestore(Startup& startup)
{
    MainWindowHooks& h = startup.hooks();
    std::function<ValidationTables()> open = h.openValidationTables;
    // The flag lives in a shared_ptr, so every copy of the wrapping lambda sees the same one. As a
    // result, the undo runs on the first call only, before the wrapped hook opens the tables.
    auto first = std::make_shared<bool>(true);
    h.openValidationTables = [open, first] {
        if (*first) {
            *first = false;
            undoInterruptedRestore();
        }
        // With no earlier hook, a default ValidationTables is returned.
        return open ? open() : ValidationTables{};
    };

    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    // Chains onto the existing main-window callback. The earlier callback runs first, and then the
    // restore command is connected. `startup` and `main` are held by reference.
    startup.setMainWindowReady([earlier, &startup](TForm1& main) {
        if (earlier)
            earlier(main);
        main.connectCommand(QStringLiteral("RestoreMasterValidationFiles1"),
                            [&startup, &main] { restoreCommand(startup, main); });
    });
}

} // namespace qvw
