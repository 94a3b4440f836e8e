// The main window's start of an export; see ExportLinks.h.
#include "shell/ExportLinks.h"

#include "batch/BatchListGrid.h"
#include "batch/BatchTables.h"
#include "batch/SelectedExport.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Drives.h"
#include "platform/Prompter.h"
#include "shell/BatchReviewLinks.h"
#include "shell/Diagnostics.h"
#include "shell/EntryLinks.h"
#include "shell/ManExpU.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "validation/DirBrowserU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <exception>

namespace qvw {

namespace {

// Looks only at the main window's direct children and returns the first EntryLinks there, or null
// when there is none.
EntryLinks* entryOf(TForm1& main) { return main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly); }

// Read fresh on each call, so a default export folder saved partway through a start is seen by the
// checks that follow.
exportstart::Folders foldersNow()
{
    const ShellState& s = shellState();
    return {s.DataDir, s.MasterDir, s.ProgramDir, s.HostDir, s.ExportDir};
}

// The batch list stops following Batch_ while the start walks it, and follows it again
// on every way out.
class ControlsOff {
public:
    // Non-copyable so that enabling runs once per disabling. The destructor re-enables only if the
    // controls are still off, so anything that already turned them back on is not doubled.
    explicit ControlsOff(TitanTable& table) : m_table(table) { m_table.disableControls(); }
    ~ControlsOff()
    {
        if (m_table.controlsDisabled())
            m_table.enableControls();
    }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    TitanTable& m_table;
};

} // namespace

// ---- the folder dialog ------------------------------------------------------------------

QString exportBrowserCaption(bool selected)
{
    return selected ? QStringLiteral("Select a directory to receive the exported transactions")
                    : QStringLiteral("Select a directory to receive the exported batch");
}

void prepareExportBrowser(TDirBrowserForm& form, const ExportDialogSetup& setup)
{
    form.setWindowTitle(exportBrowserCaption(setup.selected));
    form.placeAt(setup.topLeft);
    form.setProgramDir(shellState().ProgramDir);
    form.setDiagnostics(setup.diagnostics);
    // The cut-off date is offered only for a whole batch; a selection has no cut-off.
    form.setOfferCutoff(!setup.selected);
    form.setEmployees(setup.employees);
    // An invalid latest date leaves the dialog's own date in place.
    if (setup.latest.isValid())
        form.ExportCutDate->setDate(setup.latest);
    form.PrintAuditCheckBox->setChecked(setup.audit);
    form.setDirectory(setup.startFolder);
}

exportstart::FolderChoice exportChoiceOf(const TDirBrowserForm& form)
{
    exportstart::FolderChoice c;
    c.folder = form.directory();
    c.cutoff = form.ExportCutDate->date();
    c.employee = form.employee();
    c.audit = form.PrintAuditCheckBox->isChecked();
    c.auditPrinter = form.AvailPrintersCB->currentText();
    return c;
}

exportstart::FolderChoice exportChoiceOf(const TManExpF& form)
{
    exportstart::FolderChoice c;
    c.folder = form.folder();
    c.cutoff = form.ExportCutDate->date();
    c.employee = form.employee();
    c.audit = form.PrintAuditCheckBox->isChecked();
    c.auditPrinter = form.AvailPrintersCB->currentText();
    return c;
}

std::optional<exportstart::FolderChoice> chooseExportFolder(const ExportDialogSetup& setup)
{
    // The typed-path form reports its outcome through the dialog result, while the browser's exec
    // result is ignored and form.success() decides instead.
    if (setup.manual) {
        TManExpF form(setup.parent);
        form.setUp(shellState().ExportDir, setup.latest, setup.employees, setup.audit, !setup.selected);
        if (execModal(form) != QDialog::Accepted)
            return std::nullopt;
        return exportChoiceOf(form);
    }
    TDirBrowserForm form(setup.parent);
    prepareExportBrowser(form, setup);
    execModal(form);
    if (!form.success())
        return std::nullopt;
    return exportChoiceOf(form);
}

// ---- the option marks ---------------------------------------------------------------------

bool AlwaysPrintBatchOnExport()
{
    const TForm1* main = TForm1::instance();
    // False when no main window exists.
    return main && main->optionOn(QStringLiteral("AutoPrintBatch"));
}

bool AlwaysSpellCheckOnExport()
{
    const TForm1* main = TForm1::instance();
    return main && main->optionOn(QStringLiteral("SpellCheckOnExport"));
}

// ---- the links --------------------------------------------------------------------------

ExportLinks::ExportLinks(TForm1& main, std::function<BatchTables*()> tables, ExportFunction runExport)
    : QObject(&main), m_main(main), m_tables(std::move(tables)), m_runExport(std::move(runExport)),
      m_chooser(chooseExportFolder)
{
}

// A failure in setting up the next sequence number is shown, but the batch list is still
// refreshed.
void ExportLinks::refreshBatchList()
{
    if (BatchTables* t = m_tables ? m_tables() : nullptr) {
        try {
            t->setUpNextSequenceNumber();
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
    }
    if (m_main.BatchListGrid)
        m_main.BatchListGrid->RefreshBatchList();
}

void ExportLinks::restartEntryBuffer()
{
    TQVWDataMod* dm = m_main.dataModule();
    try {
        if (dm && dm->Batch_.active()) {
            // An entry buffer already in insert state is reused instead of starting a second
            // insert.
            if (dm->Batch_.state() != TableState::Insert)
                dm->Batch_.insert();
            // The entry screen's date comes first, then the working date. When both are invalid,
            // no date is set on the buffer.
            QDate date = m_main.DateEdit->date();
            if (!date.isValid())
                date = m_main.WorkingDate;
            if (date.isValid())
                dm->Batch_.field(QStringLiteral("TransactionDate")).setAsDate(date);
        }
    } catch (const std::exception& e) {
        showError(failureText(e));
    }
    // Focus moves even when the insert failed; the employee code is preferred when enabled,
    // otherwise the case selection field.
    if (m_main.EmpCode->isEnabled())
        m_main.EmpCode->setFocus(Qt::OtherFocusReason);
    else if (QWidget* field = m_main.caseSelectionField())
        field->setFocus(Qt::OtherFocusReason);
}

void ExportLinks::restoreSelection()
{
    BatchTables* t = m_tables ? m_tables() : nullptr;
    if (!t)
        return;
    SelectedExport(*t).restoreWholeBatch();
    refreshBatchList();
}

bool ExportLinks::prepareSelectedExport(const QStringList& sequenceNumbers)
{
    BatchTables* t = m_tables ? m_tables() : nullptr;
    // When it refuses, m_selectedPending is left as it was.
    if (!t || !m_runExport || sequenceNumbers.isEmpty())
        return false;
    m_selectedPending = SelectedExport(*t).prepare(sequenceNumbers);
    return m_selectedPending;
}

void ExportLinks::ExportBatch1Click()
{
    if (!m_runExport)
        return;
    const bool selected = m_selectedPending;
    // The flag is consumed before the start, so a later plain export runs on the whole batch even
    // if this one stops early.
    m_selectedPending = false;
    ExportResult result;
    const bool ran = startExport(selected, result);
    // 11. The whole batch comes back when the selection was not exported.
    if (selected && (!ran || result.restoreWholeBatch)) {
        restoreSelection();
        restartEntryBuffer();
    }
}

bool ExportLinks::startExport(bool selected, ExportResult& result)
{
    using namespace exportstart;
    TQVWDataMod* dm = m_main.dataModule();
    // 1.
    if (!dm || !dm->Batch_.active()) {
        showError(badTableText());
        return false;
    }
    TitanTable& batch = dm->Batch_;
    try {
        // Counting records can itself throw; that is reported as a bad table rather than as an
        // empty batch.
        if (batch.recordCount() == 0) {
            showInformation(emptyBatchText());
            return false;
        }
    } catch (const std::exception&) {
        showError(badTableText());
        return false;
    }
    // 2.
    EntryLinks* entry = entryOf(m_main);
    if (entry && !entry->confirmDiscardChanges())
        return false;

    std::optional<ExportRequest> request;
    {
        // 3.
        ControlsOff off(batch);
        try {
            if (batch.state() != TableState::Browse)
                batch.cancel();
        } catch (const std::exception& e) {
            showError(failureText(e));
            return false;
        }
        if (entry)
            entry->ClearAllFields();

        // 4.
        TableBatchWalk walk(batch);
        const SpanResult found = findBatchSpan(walk);
        if (!found.span) {
            showError(found.failure);
            restartEntryBuffer();
            return false;
        }
        const BatchSpan& span = *found.span;

        // 5.
        ExportDialogSetup setup;
        setup.parent = &m_main;
        setup.selected = selected;
        setup.manual = m_main.optionOn(QStringLiteral("ManualExportPath"));
        setup.startFolder = openingExportFolder(foldersNow());
        setup.latest = span.latest;
        setup.employees = span.employees;
        setup.audit = m_main.optionOn(QStringLiteral("ExportAudit"));
        // The browser is placed 56 pixels right of and 130 pixels below the main window's top-left
        // corner.
        setup.topLeft = m_main.frameGeometry().topLeft() + QPoint(56, 130);
        setup.diagnostics = Diagnostics::allCheckpoints();
        std::optional<FolderChoice> choice;
        try {
            if (m_chooser)
                choice = m_chooser(setup);
        } catch (const std::exception&) {
            showError(QStringLiteral("Unable to create folder selection form.") + supportSuffix());
        }
        if (!choice) {
            restartEntryBuffer();
            return false;
        }

        // 6.
        const FolderRefusal refusal = refuseFolder(choice->folder, foldersNow(), driveLetter);
        // A questioned folder asks whether to stop: Yes cancels the start, and No goes on with
        // that folder.
        if (refusal != FolderRefusal::None
            && showMessage(MsgKind::Warning, refusalText(refusal), kYesNo) == BtnYes) {
            restartEntryBuffer();
            return false;
        }

        // 7.
        if (showMessage(MsgKind::Confirmation, confirmationText(*choice, span, selected), kOkCancel) != BtnOk) {
            restartEntryBuffer();
            return false;
        }

        // 8.
        if (!sameFolder(choice->folder, shellState().ExportDir)
            && showMessage(MsgKind::Confirmation, defaultFolderQuestion(choice->folder), kYesNo) == BtnYes) {
            // The new default is kept in memory only when writing the setting succeeded.
            if (WriteSetting(QStringLiteral("ExportDir"), choice->folder))
                shellState().ExportDir = choice->folder;
            else
                showInformation(defaultFolderFailure());
        }
        // Every return above ends the start, so request is always set once this block is left.
        request = makeRequest(*choice, span, selected);
    }

    // 9, 10.
    try {
        result = m_runExport(*request);
    } catch (const std::exception& e) {
        // The export reports its own failures; one that escapes leaves unknown how far it
        // got, so the batch is not put back over what may already have been exported.
        showError(failureText(e));
        result = ExportResult{};
    }
    // True means the export was attempted, even when it threw. ExportBatch1Click then restores the
    // selection only if the result asks for it.
    return true;
}

void linkExport(Startup& startup, std::function<BatchTables*()> tables, ExportFunction runExport)
{
    if (!runExport)
        return;
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    // The callback wraps any earlier main-window callback and runs it first, so several links can
    // be chained.
    startup.setMainWindowReady([earlier, tables, runExport](TForm1& main) {
        if (earlier)
            earlier(main);
        auto* links = new ExportLinks(main, tables, runExport);
        // The links are parented to the main window; the QPointer makes the commands do nothing,
        // and selected exports answer false, once the links object is gone.
        QPointer<ExportLinks> ptr(links);
        const auto start = [ptr] {
            if (ptr)
                ptr->ExportBatch1Click();
        };
        main.connectCommand(QStringLiteral("ExportBatch1"), start);
        main.connectCommand(QStringLiteral("SBExport"), start);
        // The review's export of selected transactions is wired only if the review links already
        // exist when the main window is ready.
        if (auto* review = main.findChild<BatchReviewLinks*>(QString(), Qt::FindDirectChildrenOnly))
            review->setExportParts(start, [ptr](const QStringList& sequences) {
                return ptr && ptr->prepareSelectedExport(sequences);
            });
    });
}

} // namespace qvw
