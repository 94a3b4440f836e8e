// The export as the program runs it; see ExportRun.h.
#include "shell/ExportRun.h"

#include "batch/BatchExport.h"
#include "batch/BatchListGrid.h"
#include "batch/BatchPrinter.h"
#include "batch/BatchTables.h"
#include "batch/ExportOptionsU.h"
#include "batch/ExportPanelForm.h"
#include "batch/PrintState.h"
#include "batch/PrinterReportPage.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/PrinterList.h"
#include "platform/Prompter.h"
#include "shell/Diagnostics.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWMsgU.h"
#include "shell/QVWREMU.h"
#include "shell/SpellingLinks.h"
#include "shell/Startup.h"
#include "text/SpellService.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <exception>
#include <memory>
#include <optional>

namespace qvw {

namespace {

// The audit report's page is narrower than the batch print's: its lines stop at 88
// characters after a short indent.
constexpr int kAuditColumns = 123;

// Searches only the main window's direct children, so an EntryLinks attached deeper down is not
// found; the result is nullptr when there is none, and the callers check for that.
EntryLinks* entryOf(TForm1& main) { return main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly); }

// Matches the last entry that TManExpF::setUp adds to the printer list. An audit printer with this
// name starts no print job.
QString printToFile() { return QStringLiteral("Print to file"); }

// The audit report on a desktop printer: one job that the export writes into and that is
// sent when the export has finished.
class AuditPrintJob {
public:
    // Starts the job on the printer named `name`; false when the printer refused it.
    bool start(const QString& name, const QFont& printerFont, const QString& workstationId)
    {
        // The printer is selected by name first so that currentPrinterDeviceName can report its
        // device. When the device name comes back empty, the QPrinter keeps the printer it was
        // built with.
        SelectPrinterByName(name);
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (const QString device = currentPrinterDeviceName(); !device.isEmpty())
            m_printer->setPrinterName(device);
        m_printer->setDocName(QStringLiteral("Remote export audit ") + workstationId);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        // The page works on the printer that m_printer owns. m_page is declared after m_printer,
        // so it is destroyed first and never outlives the printer it refers to.
        m_page = std::make_unique<PrinterReportPage>(*m_printer, printerFont, kAuditColumns);
        if (m_page->begin())
            return true;
        // On refusal the page is dropped before the printer, for the same reason. page() then
        // returns nullptr, so the export gets no audit page.
        m_page.reset();
        m_printer.reset();
        return false;
    }
    ReportPage* page() const { return m_page.get(); }
    void end()
    {
        // Does nothing when start was never called, when it failed, or when the page is no longer
        // active, so end() can be called after every export.
        if (m_page && m_page->active())
            m_page->end();
    }

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PrinterReportPage> m_page;
};

// Puts the entry buffer back into insert state with the entry date: the date shown on the
// entry screen, else the working date.
void newEntryBuffer(TForm1& main)
{
    // Returns without a change when there is no data module or Batch_ is not open.
    TQVWDataMod* dm = main.dataModule();
    if (!dm || !dm->Batch_.active())
        return;
    // An insert already in progress is kept, not restarted.
    if (dm->Batch_.state() != TableState::Insert)
        dm->Batch_.insert();
    // The date shown on screen comes first, then WorkingDate. When both are invalid,
    // TransactionDate keeps whatever the insert gave it.
    QDate date = main.DateEdit->date();
    if (!date.isValid())
        date = main.WorkingDate;
    if (date.isValid())
        dm->Batch_.field(QStringLiteral("TransactionDate")).setAsDate(date);
}

ExportHooks hooksFor(TForm1& main, const ProgramExportParts& parts, const ExportRequest& request)
{
    ExportHooks h;
    // Each hook holds a QPointer, so when a hook runs after the main window is destroyed it
    // returns without doing anything.
    QPointer<TForm1> mainPtr(&main);
    BatchPrinter* printer = main.findChild<BatchPrinter*>(QString(), Qt::FindDirectChildrenOnly);
    text::SpellService* spelling = main.findChild<text::SpellService*>(QString(), Qt::FindDirectChildrenOnly);

    // spellCheck stays unset unless the option is on and both the printer and the spell service
    // are direct children of the main window.
    if (AlwaysSpellCheckOnExport() && printer && spelling) {
        QPointer<BatchPrinter> p(printer);
        QPointer<text::SpellService> s(spelling);
        // The spell check is an aid: a failure in it is reported and the export goes on.
        h.spellCheck = [p, s] {
            if (!p || !s)
                return;
            try {
                SpellCheckBatch1Click(*p, *s);
            } catch (const std::exception& e) {
                showError(failureText(e));
            }
        };
    }
    if (AlwaysPrintBatchOnExport() && printer) {
        QPointer<BatchPrinter> p(printer);
        // Only the later date is used, as the forced cutoff; the first date is ignored.
        h.printBatch = [p, request](const QDate&, const QDate& to) {
            if (!p)
                return false;
            ForcedPrint forced;
            forced.on = true;
            forced.selectedTransactions = request.selected;
            forced.cutoff = to;
            forced.employee = request.employee;
            // PrintCompleted is cleared before the print, so the value returned is only what
            // Print1Click sets during this call, and false when it never sets it.
            p->state().PrintCompleted = false;
            try {
                p->Print1Click(forced);
            } catch (const std::exception& e) {
                showError(failureText(e));
                // A print that throws counts as not completed once its error has been shown.
                return false;
            }
            return p->state().PrintCompleted;
        };
    }
    // The order matters: the buffer is first put into insert state with its date, then the screen
    // is cleared, then any state other than browse is cancelled. An exception skips the remaining
    // steps.
    h.prepareEntry = [mainPtr] {
        if (!mainPtr)
            return;
        TQVWDataMod* dm = mainPtr->dataModule();
        try {
            newEntryBuffer(*mainPtr);
            if (EntryLinks* entry = entryOf(*mainPtr))
                entry->ClearAllFields();
            if (dm && dm->Batch_.active() && dm->Batch_.state() != TableState::Browse)
                dm->Batch_.cancel();
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
    };
    // The std::function is copied out of parts, so the lambda does not depend on parts staying
    // alive.
    const auto tables = parts.tables;
    h.refreshMainWindow = [mainPtr, tables] {
        if (!mainPtr)
            return;
        try {
            // The batch list refresh sits outside the try, so it runs even when setting up the
            // numbers or the entry buffer throws.
            if (BatchTables* t = tables ? tables() : nullptr)
                t->setUpNextSequenceNumber();
            newEntryBuffer(*mainPtr);
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
        if (mainPtr->BatchListGrid)
            mainPtr->BatchListGrid->RefreshBatchList();
    };
    h.nameNewBatch = parts.nameNewBatch;
    h.focusEntry = parts.focusEntry;
    // Calls must come in pairs: each true pushes an override cursor, and each false pops one.
    h.waitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    h.recoveryInfoEnabled = [mainPtr](bool enabled) {
        if (mainPtr)
            mainPtr->setCommandEnabled(QStringLiteral("BatchRecoveryInformation1"), enabled);
    };
    useExportDialogs(h, [](QDialog& d) { return execModal(d); });
    return h;
}

} // namespace

ExportFunction programExport(Startup& startup, ProgramExportParts parts)
{
    // startup is captured by reference and must outlive the returned function; parts is copied
    // into it.
    return [&startup, parts](const ExportRequest& request) -> ExportResult {
        TForm1* main = TForm1::instance();
        // Without a main window, a default ExportResult is returned and runExport is not called.
        if (!main)
            return ExportResult{};
        ExportContext ctx;
        ctx.state = &shellState();
        ctx.tables = parts.tables ? parts.tables() : nullptr;
        ctx.workingDate = main->WorkingDate;
        ctx.diagnostics = Diagnostics::exportNotes();
        ctx.batchName = main->LabelBatchNameIs->text();
        ctx.batchDate = main->LabelBatchDateIs->text();
        ctx.hooks = hooksFor(*main, parts, request);

        // The panel lives only for this call. ctx.panel points into it and stays null when no
        // TQVWMsgForm is found under that name.
        std::optional<ExportPanelForm> panel;
        if (auto* form = qobject_cast<TQVWMsgForm*>(startup.object(QStringLiteral("TQVWMsgForm")))) {
            panel.emplace(*form, main);
            ctx.panel = &*panel;
        }

        // "Print to file" (or no printer at all) leaves the page empty: the export saves
        // the report in REMAUDIT.
        AuditPrintJob job;
        // The name is trimmed before the checks, so a blank name behaves like an empty one.
        const QString printerName = request.auditPrinter.trimmed();
        if (request.audit && !printerName.isEmpty() && printerName != printToFile()) {
            if (job.start(printerName, main->PrinterFont, shellState().WorkstationId))
                ctx.auditPage = job.page();
            else
                showError(QStringLiteral("The printer ") + printerName +
                          QStringLiteral(" could not start the export audit report.  The report will be saved "
                                         "in the REMAUDIT folder of the data directory instead."));
        }

        // job.end() runs only after runExport returns, so the whole report goes out as a single
        // job; when no job started it does nothing.
        const ExportResult result = runExport(ctx, request);
        job.end();
        return result;
    };
}

} // namespace qvw
