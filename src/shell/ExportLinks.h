// The main window's start of an export: File "&Export Batch" and the button "Ex&port
// Batch" (ExportBatch1Click), and the review window's "&Export selected transaction(s)
// only", whose preparation reduces the batch to the selection before the same start runs.
//
// ExportBatch1Click:
//   1. no batch table, or an empty batch: its message, and the end;
//   2. unsaved changes on the entry screen: "Cancel changes to the current record?";
//   3. the batch list stops following the table and the entry buffer is cancelled;
//   4. the batch's date range and employees (exportstart::findBatchSpan);
//   5. the folder dialog (TDirBrowserForm in export mode, or TManExpF "Export Options"
//      while "Manually enter export path" is on);
//   6. the data, master, program and host folders, and a local folder while the
//      validation folder is on the network, are questioned (Yes cancels);
//   7. the confirmation (OK/Cancel);
//   8. a folder other than the default may become the default ("ExportDir");
//   9. the export itself (the function given at linking);
//  11. a selected-transaction export that did not take place gets its whole batch back;
//      the batch list follows the table again.
// Whatever ends the start before the export runs puts the entry buffer back.
//
// The export itself is a part of its own: without it (an empty function) the commands
// stay disabled and the review offers no export of selected transactions.
#pragma once

#include "batch/ExportRequest.h"
#include "batch/ExportStart.h"

#include <QDate>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace qvw {

class BatchTables;
class Startup;
class TDirBrowserForm;
class TForm1;
class TManExpF;

// Runs the export for a request (the export core, the log entry and the audit report).
using ExportFunction = std::function<ExportResult(const ExportRequest&)>;

// What the folder dialog is opened with.
struct ExportDialogSetup {
    QWidget* parent = nullptr;
    bool selected = false;    // selected transactions: no cut-off date, no employee
    bool manual = false;      // TManExpF instead of the browser
    QString startFolder;      // the folder shown (browser) or preset (typed)
    QDate latest;             // the cut-off date starts here
    QStringList employees;    // the batch's employee codes
    bool audit = false;       // "Print export audit report" starts ticked
    QPoint topLeft;           // the browser's place on the screen
    bool diagnostics = false; // the start-up switch "D"
};

// Shows the folder dialog; nothing when cancelled.
using ExportFolderChooser = std::function<std::optional<exportstart::FolderChoice>(const ExportDialogSetup&)>;

// The browser's caption for a whole batch or for selected transactions.
QString exportBrowserCaption(bool selected);
// Sets up a browser in export mode and reads what was chosen in it.
void prepareExportBrowser(TDirBrowserForm& form, const ExportDialogSetup& setup);
exportstart::FolderChoice exportChoiceOf(const TDirBrowserForm& form);
exportstart::FolderChoice exportChoiceOf(const TManExpF& form);
// The program's chooser: the browser or TManExpF, shown through execModal.
std::optional<exportstart::FolderChoice> chooseExportFolder(const ExportDialogSetup& setup);

// "&Always print batch upon export" and "&Always spell check batch upon export" as the
// main window's menu marks show them (false without a main window).
bool AlwaysPrintBatchOnExport();
bool AlwaysSpellCheckOnExport();

class ExportLinks : public QObject {
    Q_OBJECT
public:
    ExportLinks(TForm1& main, std::function<BatchTables*()> tables, ExportFunction runExport);

    // File "&Export Batch", the button "Ex&port Batch", and the review's request.
    void ExportBatch1Click();
    // The review window's preparation of the selected transactions (their sequence
    // numbers); true when the batch holds only them and the export is to run.
    bool prepareSelectedExport(const QStringList& sequenceNumbers);

    // Tests choose the folder without a dialog.
    void setFolderChooser(ExportFolderChooser chooser) { m_chooser = std::move(chooser); }
    // A selected-transaction export was prepared and has not run yet.
    bool selectedPending() const { return m_selectedPending; }

private:
    // The steps from the date range to the export; true when the export ran.
    bool startExport(bool selected, ExportResult& result);
    // Puts the entry buffer back into insert state with the entry date, focus on the screen.
    void restartEntryBuffer();
    void restoreSelection();
    void refreshBatchList();

    TForm1& m_main;
    std::function<BatchTables*()> m_tables;
    ExportFunction m_runExport;
    ExportFolderChooser m_chooser;
    bool m_selectedPending = false;
};

// Connects the export commands of the main window and the review's export of selected
// transactions, once the main window exists. `runExport` empty: nothing is connected.
void linkExport(Startup& startup, std::function<BatchTables*()> tables, ExportFunction runExport);

} // namespace qvw
