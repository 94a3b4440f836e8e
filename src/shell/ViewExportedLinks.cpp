// "Vie&w Exported" on the main window; see ViewExportedLinks.h.
#include "shell/ViewExportedLinks.h"

#include "data/DataLocations.h"
#include "shell/EntryLinks.h"
#include "shell/OtherBatchLinks.h"
#include "shell/QVWREMU.h"
#include "shell/Startup.h"
#include "users/RemoteUsers.h"

#include <QApplication>
#include <QPointer>
#include <QTextEdit>

namespace qvw {

namespace {

// A function-local static holds the test's starter; it stays an empty function until
// setTransStarter replaces it, and the start hook below then falls back to startTrans.
TransStarter& starter()
{
    static TransStarter s;
    return s;
}

// Each click builds fresh hooks; every lambda holds the window through a QPointer, so once the
// window is gone they return defaults or do nothing.
ViewExportedHooks hooksFor(TForm1& main)
{
    QPointer<TForm1> mainPtr(&main);
    ViewExportedHooks h;
    // The shell state is read when the hook runs, not when it is made; without the window,
    // workingDate and description keep their default values.
    h.inputs = [mainPtr] {
        ViewExportedInputs in;
        const ShellState& s = shellState();
        in.hostDir = s.HostDir;
        in.masterDir = s.MasterDir;
        in.workstationId = s.WorkstationId;
        in.viewingOtherBatch = remoteUsers().ViewingOtherBatch;
        if (mainPtr) {
            in.workingDate = mainPtr->WorkingDate;
            in.description = mainPtr->Description->toPlainText();
        }
        return in;
    };
    h.returnToOwnBatch = [mainPtr] {
        if (!mainPtr)
            return false;
        if (auto* users = mainPtr->findChild<OtherBatchLinks*>(QString(), Qt::FindDirectChildrenOnly))
            users->Returntomybatch1Click();
        // Success is judged by ViewingOtherBatch afterwards, so a station already in its own batch
        // counts as returned even when no OtherBatchLinks child exists.
        return !remoteUsers().ViewingOtherBatch;
    };
    h.hidePhaseAndBudget = [mainPtr] {
        if (!mainPtr)
            return;
        // Hiding happens only when the EntryLinks child exists and has been given a
        // hidePhaseAndBudget hook.
        if (auto* entry = mainPtr->findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly))
            if (entry->ruleHooks().hidePhaseAndBudget)
                entry->ruleHooks().hidePhaseAndBudget();
    };
    h.start = [](const QString& program, const QStringList& args, const QString& dir) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const TransStart result = starter() ? starter()(program, args, dir) : startTrans(program, args, dir);
        QApplication::restoreOverrideCursor();
        return result;
    };
    return h;
}

} // namespace

void setTransStarter(TransStarter start) { starter() = std::move(start); }

void linkViewExported(Startup& startup)
{
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    // The earlier main-window callback runs first, so links installed before this one keep
    // working.
    startup.setMainWindowReady([earlier](TForm1& main) {
        if (earlier)
            earlier(main);
        QPointer<TForm1> mainPtr(&main);
        main.connectCommand(QStringLiteral("ViewExportedBitBtn"), [mainPtr] {
            if (mainPtr)
                ViewExportedBitBtnClick(hooksFor(*mainPtr));
        });
    });
}

} // namespace qvw
