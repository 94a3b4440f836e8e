// The print command.
#include "batch/BatchPrinter.h"

#include "batch/BatchReport.h"
#include "batch/BatchTables.h"
#include "batch/PrintFile.h"
#include "batch/PrintOptionsU.h"
#include "batch/PrinterReportPage.h"
#include "data/BatchLayouts.h"
#include "data/TitanTable.h"
#include "entry/DescriptionLines.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Clock.h"
#include "platform/PrinterList.h"
#include "platform/Prompter.h"
#include "shell/QVWMsgU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <memory>
#include <optional>

namespace qvw {

namespace {

// Fields of the batch table are looked up by their layout resource name.
QString fieldName(const layout::Field& f) { return QLatin1String(f.resourceName); }

// The Cancel of the progress panel, raised out of the walk.
struct PrintCancelled {};

// Columns of the widest line of each layout (with a page number of up to three digits).
constexpr int NormalColumns = 123;
// WideColumns is used together with landscape orientation whenever ShowClientName is set;
// otherwise NormalColumns is used with portrait.
constexpr int WideColumns = 157;

// The date the search for the earliest transaction date starts from, far in the future.
QDate farFuture() { return QDate(1899, 12, 30).addDays(90000); }

// The earliest "TransactionDate" of the batch; the table comes back to its record.
QDate earliestDate(TitanTable& batch)
{
    // The scan starts from farFuture(), so a batch with no valid TransactionDate returns that date
    // unchanged.
    QDate earliest = farFuture();
    // The entry buffer is cancelled and the table's controls are disabled before every record is
    // read.
    batch.cancel();
    batch.disableControls();
    const TitanTable::Bookmark mark = batch.bookmark();
    try {
        for (const TableRecord& r : batch.readAll()) {
            const QDate d = r.field(fieldName(layout::RemBatch::TransactionDate)).asDate();
            if (d.isValid() && d < earliest)
                earliest = d;
        }
    } catch (...) {
        // A failure still puts the table back on its bookmarked record and re-enables controls
        // before the exception goes on, just as the normal exit below does.
        if (mark.valid)
            batch.gotoBookmark(mark);
        batch.enableControls();
        throw;
    }
    if (mark.valid)
        batch.gotoBookmark(mark);
    batch.enableControls();
    return earliest;
}

} // namespace

// m_state refers to the shared object returned by printState(), so the options chosen persist from
// one print to the next.
BatchPrinter::BatchPrinter(QObject* parent) : QObject(parent), m_state(printState()) {}

QString BatchPrinter::keysMissingMessage()
{
    return QStringLiteral("The batch cannot be printed at this time: another workstation has it open.\r\r"
                          "Please try again once that workstation has closed the batch.");
}

bool BatchPrinter::runDialog(const Environment& env, const ForcedPrint& forced, bool viewing)
{
    TitanTable& batch = *env.batch;
    // The earliest date is found before the dialog is built because it fills both the start date
    // and, for a forced print, the shown range.
    const QDate earliest = earliestDate(batch);

    TPrintOptionsF dialog(m_state, env.mainWindow);
    dialog.StartDate->setDate(earliest);
    if (m_hooks.employeeCodes)
        dialog.setEmployeeCodes(m_hooks.employeeCodes());
    // A forced print shows a caption and, unless only selected transactions are exported, a range
    // from the earliest date to the cutoff or a fixed end text.
    if (forced.on) {
        const QString caption = forced.selectedTransactions
                                    ? QStringLiteral("Printing all selected transactions to be exported")
                                    : QStringLiteral("Printing all transactions to be exported:");
        QString range;
        if (!forced.selectedTransactions)
            range = report::reportDate(earliest) + QStringLiteral("  to  ")
                    + (forced.cutoff.isValid() ? report::reportDate(forced.cutoff) : QStringLiteral("12/31/79"));
        dialog.setForced(caption, range);
    }
    dialog.FormActivate();
    if (m_dialogHook)
        m_dialogHook(dialog);
    runModal(m_runner, dialog);
    // PrintCompleted false after the dialog means the print is abandoned: a viewed batch goes back
    // to its first record, otherwise the table is put back in insert state.
    if (!m_state.PrintCompleted) {
        if (viewing) {
            if (m_hooks.showOtherBatchFirst)
                m_hooks.showOtherBatchFirst();
        } else if (batch.state() != TableState::Insert) {
            batch.insert();
        }
        return false;
    }
    // A forced print overrides any range chosen in the dialog: it starts at the earliest date and
    // ends at the cutoff, or at 2079-12-31 when there is no cutoff.
    if (forced.on) {
        m_state.PrintRangeOn = true;
        m_state.PrintStartDate = earliest;
        m_state.PrintEndDate = forced.cutoff.isValid() ? forced.cutoff : QDate(2079, 12, 31);
    }
    // The print-to-file entry clears PrintToPrinter; the PDF entry keeps it set but selects no
    // device, because Print1Click sets up the PDF output itself. A disabled combo always means
    // printing to a printer.
    if (dialog.AvailPrintersCB->isEnabled()) {
        const QString choice = dialog.AvailPrintersCB->currentText();
        m_toPdf = choice == pdfFileEntry();
        if (choice == printToFileEntry()) {
            m_state.PrintToPrinter = false;
        } else {
            if (!m_toPdf)
                SelectPrinterByName(choice);
            m_state.PrintToPrinter = true;
        }
    } else {
        m_state.PrintToPrinter = true;
    }
    return true;
}

void BatchPrinter::Print1Click(const ForcedPrint& forced)
{
    // The environment is read again at every call; without both the batch and the description
    // table, nothing is done.
    Environment env = m_env ? m_env() : Environment{};
    if (!env.batch || !env.desc)
        return;
    TitanTable& batch = *env.batch;
    // Spell-check mode skips the dialog, the printer and the progress panel, and only collects the
    // spell work list.
    const bool spell = m_state.SpellCheckMode;
    const bool viewing = m_hooks.viewingOtherBatch && m_hooks.viewingOtherBatch();
    m_lastFile.clear();
    m_toPdf = false;
    try {
        // Errors in these preparation steps are reported as "Error: Print Batch" and mark the
        // print incomplete.
        if (batch.recordCount() == 0) {
            showInformation(QStringLiteral("Batch is empty!"));
            return;
        }
        if (!viewing && m_hooks.confirmDiscardChanges && !m_hooks.confirmDiscardChanges())
            return;
        if (!viewing) {
            // The unsaved entry is discarded.
            if (batch.state() == TableState::Edit)
                batch.cancel();
            if (batch.state() != TableState::Insert)
                batch.insert();
            if (m_hooks.clearAllFields)
                m_hooks.clearAllFields();
            batch.cancel();
        }
        // Fewer indexes than KeyCount means the print index is missing. After a successful rebuild
        // the environment is read again to pick up the reopened tables, and their index count is
        // checked once more.
        if (batch.indexCount() < layout::RemBatch::KeyCount) {
            const bool rebuilt = m_hooks.upgradeBatchKeys && m_hooks.upgradeBatchKeys();
            if (rebuilt)
                env = m_env();
            if (!rebuilt || !env.batch || env.batch->indexCount() < layout::RemBatch::KeyCount) {
                showError(keysMissingMessage());
                finish(env, viewing);
                return;
            }
        }
        // A cancelled dialog also drops the employee filter, so it does not carry over to the next
        // print.
        if (!spell && !runDialog(env, forced, viewing)) {
            m_state.PrintEmployeeFilter.clear();
            return;
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("Error: Print Batch - ") + failureText(e));
        m_state.PrintCompleted = false;
        return;
    }

    // The output.
    QString pdfFile;
    // The PDF file name is asked for only after the dialog; an empty name abandons the print the
    // same way a cancel does.
    if (!spell && m_state.PrintToPrinter && m_toPdf) {
        pdfFile = m_hooks.askPdfFileName ? m_hooks.askPdfFileName() : QString();
        if (pdfFile.isEmpty()) {
            m_state.PrintCompleted = false;
            m_state.PrintEmployeeFilter.clear();
            finish(env, viewing);
            return;
        }
    }
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<PrinterReportPage> page;
    if (!spell && m_state.PrintToPrinter) {
        // A QPrinter and page exist only for printer or PDF output; otherwise page stays null and
        // the writer's PrintFileLines are saved as a print file further below.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!pdfFile.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfFile);
            printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        } else if (const QString device = currentPrinterDeviceName(); !device.isEmpty()) {
            printer->setPrinterName(device);
        }
        printer->setDocName(QStringLiteral("Remote batch ") + env.workstationId);
        // Landscape orientation goes with the wide layout and its WideColumns page width.
        printer->setPageOrientation(m_state.ShowClientName ? QPageLayout::Landscape : QPageLayout::Portrait);
        page = std::make_unique<PrinterReportPage>(*printer, env.printerFont,
                                                   m_state.ShowClientName ? WideColumns : NormalColumns);
    }
    ReportWriter writer(page.get());

    BatchReportSources sources;
    TitanTable* desc = env.desc;
    sources.description = [desc](const QByteArray& seq) { return entry::ReadDescription(*desc, seq); };
    sources.expandNarratives = m_hooks.expandNarratives;
    sources.validationOn = m_hooks.validationOn && m_hooks.validationOn();
    sources.clientName = m_hooks.clientName;
    sources.caseDescription = m_hooks.caseDescription;
    sources.employeeName = m_hooks.employeeName;
    TQVWMsgForm* panel = spell ? nullptr : env.panel;
    if (panel) {
        // The callback runs once per counted transaction. processEvents lets the panel's Cancel
        // set PrintCancelRequested, and throwing PrintCancelled unwinds out of report.walk() to
        // the handler below.
        sources.progress = [panel](int count) {
            panel->Labels[1]->setText(QStringLiteral("Transactions Processed: ") + QString::number(count));
            QCoreApplication::processEvents();
            if (PrintCancelRequested)
                throw PrintCancelled{};
        };
    }
    BatchReport report(batch, m_state, writer, sources);
    report.setExportEmployee(forced.employee);
    report.setSelectedExport(forced.on && forced.selectedTransactions);

    bool cancelled = false;
    std::optional<QString> failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag is reset before the walk so that a Cancel left over from an earlier print does not
    // stop this one.
    PrintCancelRequested = false;
    // While the report runs only the panel takes input.
    const bool mainWasEnabled = env.mainWindow && env.mainWindow->isEnabled();
    try {
        if (!spell) {
            // A printer that cannot start raises Abort before the panel is shown or the main
            // window is disabled.
            if (page && !page->begin())
                throw Abort(QStringLiteral("The printer could not start the print job."));
            if (panel) {
                panel->showForPrinting(QStringLiteral("Printing the Remote Batch"), QStringLiteral("Transactions Processed: "));
                panel->placeForPrinting(env.mainWindow);
                panel->show();
                panel->raise();
            }
            if (mainWasEnabled)
                env.mainWindow->setEnabled(false);
            report.begin(report::pageTitle(env.workstationId, m_hooks.batchName ? m_hooks.batchName() : QString(),
                                           m_hooks.batchDate ? m_hooks.batchDate() : QString(), clock().now()));
        }
        // printing() reports true only while the walk runs; the flag is cleared whether the walk
        // ends, is cancelled or fails.
        m_printing = true;
        report.walk();
    } catch (const PrintCancelled&) {
        cancelled = true;
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    m_printing = false;
    // The main window is re-enabled only if it was enabled before, so a window disabled by its
    // caller stays disabled.
    if (mainWasEnabled)
        env.mainWindow->setEnabled(true);

    if (!spell) {
        if (panel)
            panel->Labels[1]->setText(QStringLiteral("                    Sending"));
        // On cancel or failure the printer job is aborted and no output file is recorded, so
        // lastOutputFile() stays empty.
        if (cancelled || failure) {
            if (page)
                page->abort();
            m_state.PrintCompleted = false;
        } else if (page) {
            page->end();
            m_lastFile = pdfFile;
        } else {
            if (panel)
                panel->hide();
            // Without a page the collected lines are written as a print file, and its path becomes
            // lastOutputFile().
            m_lastFile = writePrintFile(env.dataDir, env.workstationId, env.workingDate, writer.PrintFileLines);
        }
    }
    QApplication::restoreOverrideCursor();

    // Corrections are written back even when the spell-check window raised; a write-back failure
    // takes precedence over the window's failure in the single error shown.
    if (spell && !failure) {
        QStringList workList = report.spellWorkList();
        int corrections = 0;
        std::optional<QString> windowFailure;
        try {
            if (m_hooks.runSpellCheckWindow)
                m_hooks.runSpellCheckWindow(workList, corrections);
        } catch (const std::exception& e) {
            windowFailure = failureText(e);
        }
        try {
            for (const QString& rest : writeBackCorrections(*env.desc, workList, corrections))
                showWarning(truncatedCorrectionMessage(rest));
        } catch (const std::exception& e) {
            failure = failureText(e);
        }
        if (windowFailure && !failure)
            failure = windowFailure;
    }

    // finish runs on every path that reaches this point, including cancel and failure, so the
    // table always returns to index 0 and a new entry buffer.
    finish(env, viewing);
    if (panel) {
        panel->restoreDefaults();
        panel->hide();
    }
    // The employee filter applies to one print only.
    m_state.PrintEmployeeFilter.clear();
    if (failure)
        showError(QStringLiteral("Error: Print Batch - ") + *failure);
}

void BatchPrinter::finish(const Environment& env, bool viewing)
{
    TitanTable& batch = *env.batch;
    try {
        if (batch.active()) {
            // The table is put back on index 0 and in insert state, with the date for a new
            // transaction from the hook or, failing that, the working date; errors here are
            // reported and do not stop the focus steps.
            if (batch.indexNumber() != 0)
                batch.setIndexName(QStringLiteral(" 0 - AutoInc"));
            if (batch.state() != TableState::Insert)
                batch.insert();
            const QDate date = m_hooks.newTransactionDate ? m_hooks.newTransactionDate() : env.workingDate;
            if (date.isValid())
                batch.field(fieldName(layout::RemBatch::TransactionDate)).setAsDate(date);
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("Error: Print Batch - ") + failureText(e));
    }
    if (m_hooks.focusEntryScreen)
        m_hooks.focusEntryScreen();
    // When another batch is being viewed, that batch's first record is shown again after the
    // print.
    if (viewing && m_hooks.showOtherBatchFirst)
        m_hooks.showOtherBatchFirst();
}

} // namespace qvw
