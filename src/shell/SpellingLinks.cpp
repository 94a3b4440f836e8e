// The spell checker's place in the main window; see SpellingLinks.h.
#include "shell/SpellingLinks.h"

#include "batch/BatchPrinter.h"
#include "batch/PrintState.h"
#include "entry/DescriptionEditor.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "shell/DescriptionLinks.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "text/SpelChkU.h"
#include "text/SpellService.h"

#include <QPointer>
#include <QTextEdit>

namespace qvw {

void SpeedButton5Click(TForm1& main, text::SpellService& spelling, bool descriptionExpanded)
{
    // While the narrative codes are expanded the check is refused with a message, and the field
    // and the service are left untouched.
    if (descriptionExpanded) {
        showMessage(MsgKind::Information, QStringLiteral("Please 'unexpand' your description") + QStringLiteral("\r")
                                              + QStringLiteral("before running the spell checker."));
        return;
    }
    QTextEdit* field = main.Description;
    // The field's own horizontal scroll policy is kept so that it can be put back once the check
    // is over, whether the check returns or throws.
    const Qt::ScrollBarPolicy horizontal = field->horizontalScrollBarPolicy();
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The check runs with the scroll bar shown only as needed. The catch restores the saved policy
    // and rethrows, so a failing check leaves the field as the one below leaves it.
    try {
        spelling.checkControl(&main, field);
    } catch (...) {
        field->setHorizontalScrollBarPolicy(horizontal);
        throw;
    }
    field->setHorizontalScrollBarPolicy(horizontal);
}

// Nothing runs when the service reports it is not ready. The print routine reads SpellCheckMode
// from the printer's shared PrintState, so the flag is set only for the length of Print1Click and
// cleared on every exit, a throw included. A later ordinary print therefore never runs in
// spell-check mode.
void SpellCheckBatch1Click(BatchPrinter& printer, text::SpellService& spelling)
{
    if (!spelling.ensureReady())
        return;
    PrintState& state = printer.state();
    state.SpellCheckMode = true;
    try {
        printer.Print1Click();
    } catch (...) {
        state.SpellCheckMode = false;
        throw;
    }
    state.SpellCheckMode = false;
}

text::SpellService* installSpellingLinks(TForm1& main, BatchPrinter* printer, const QString& programDir,
                                         SpellingSources sources)
{
    auto* spelling = new text::SpellService(&main);
    spelling->setModalRunner([](QDialog& d) { return execModal(d); });
    spelling->setClientNames(std::move(sources.clientNames));
    spelling->setBillingCodeTest(std::move(sources.isBillingCode));
    // The viewer is searched for only in the program folder. A missing viewer and a failed start
    // both end in the same error message, each with its own text.
    spelling->setHelpViewer([programDir](const QString& file) {
        const QString viewer = findExecutable(programDir, QStringLiteral("hh"));
        StartResult r;
        if (viewer.isEmpty())
            r.error = QStringLiteral("The help viewer 'hh' is not in the program folder.");
        else
            r = startProgram(viewer, {file});
        if (!r.ok)
            showMessage(MsgKind::Error, QStringLiteral("Unable to open the spelling help:\r\r") + r.error);
    });

    // Each closure below holds QPointers, which turn null when the window or the service is
    // destroyed, so a command arriving after either is gone does nothing.
    QPointer<TForm1> mainPtr(&main);
    QPointer<text::SpellService> service(spelling);
    main.hooks().setUpSpellChecker = [mainPtr, service, programDir] {
        if (!mainPtr || !service)
            return;
        // The settings command is enabled before setUp runs.
        mainPtr->setCommandEnabled(QStringLiteral("Spellcheckersettings1"), true);
        service->setUp(programDir);
    };

    // The description being entered.
    EntryLinks* entry = main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly);
    // When no EntryLinks is a direct child of the window, the description counts as not expanded.
    // The same closure serves the tool button, the Edit menu item and the description's context
    // menu.
    const auto checkDescription = [mainPtr, service, entry] {
        if (!mainPtr || !service)
            return;
        SpeedButton5Click(*mainPtr, *service, entry && entry->description().DescriptionExpanded);
    };
    main.connectCommand(QStringLiteral("SpeedButton5"), checkDescription);
    main.connectCommand(QStringLiteral("SpellCheck1"), checkDescription);
    if (auto* links = main.findChild<DescriptionLinks*>(QString(), Qt::FindDirectChildrenOnly))
        links->setSpellCheck(checkDescription);

    // The batch, through the print routine.
    if (printer) {
        QPointer<BatchPrinter> printerPtr(printer);
        // The print routine passes its work list and its correction count by reference. The window
        // is placed from the main window's position when that window still exists, and the count
        // is written back only after the modal window closes. With the service gone, the count
        // keeps its value.
        printer->hooks().runSpellCheckWindow = [mainPtr, service](QStringList& workList, int& count) {
            if (!service)
                return;
            text::TSpelChkF window(workList, *service, mainPtr);
            if (mainPtr) {
                window.MainTop = mainPtr->y();
                window.MainLeft = mainPtr->x();
            }
            execModal(window);
            count = window.CorrectionCount;
        };
        const auto checkBatch = [printerPtr, service] {
            if (printerPtr && service)
                SpellCheckBatch1Click(*printerPtr, *service);
        };
        main.connectCommand(QStringLiteral("SpellCheckBatch1"), checkBatch);
        main.connectCommand(QStringLiteral("SpeedButton6"), checkBatch);
    }

    // mainPtr may be null here; it is passed on as it is to both dialogs.
    main.connectCommand(QStringLiteral("SpellingOptions1"), [mainPtr, service] {
        if (service)
            service->optionsDialog(mainPtr);
    });
    main.connectCommand(QStringLiteral("DictionaryOptions1"), [mainPtr, service] {
        if (service)
            service->dictionaryDialog(mainPtr);
    });
    return spelling;
}

} // namespace qvw
