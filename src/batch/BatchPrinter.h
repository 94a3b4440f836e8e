// The "&Print Batch" command (Print1Click): the batch printed as its transaction list to
// a printer of the desktop, to a PDF file or to a print file in REMPRINT, and the same
// walk in spell-check mode for the batch spell check.
//
// The command, in order: an empty batch says "Batch is empty!"; pending changes on the
// entry screen are confirmed away and the entry buffer dropped; the batch file must carry
// the print index (an older file is rebuilt, one held open elsewhere is reported); the
// options dialog; the report with the hourglass and the progress panel, whose Cancel stops
// it at the next transaction; the printer job ended, or the file saved; the table back on
// index 0, its record and a new entry buffer; the focus back on the entry screen.
//
// A printer report draws each line in the printer font ("Courier New" 8 bold, else the
// system's fixed-pitch font) at the left margin of the printable area; a line wider
// than that area is narrowed to fit, never cut. The PDF entry asks for a file name with
// the desktop's file dialog and prints exactly what a printer would get.
#pragma once

#include "batch/BatchKeys.h"
#include "batch/ModalRunner.h"
#include "batch/PrintState.h"

#include <QDate>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

namespace qvw {

class TitanTable;
class TPrintOptionsF;
class TQVWMsgForm;

// What the command needs from the main window and the other parts of the program. Every
// function may be empty.
struct BatchPrinterHooks {
    // Another user's batch is being viewed.
    std::function<bool()> viewingOtherBatch;
    // True when the entry screen holds nothing unsaved or the user agreed to drop it.
    std::function<bool()> confirmDiscardChanges;
    // Clears the entry fields (ClearAllFields).
    std::function<void()> clearAllFields;
    // The employee codes for "Only show employee".
    std::function<QStringList()> employeeCodes;
    // Lookups for the wide layout and the fee totals by employee.
    std::function<QString(const QString& clientCode)> clientName;
    std::function<QString(const QString& clientCode, const QString& caseSuffix)> caseDescription;
    std::function<QString(const QString& employeeCode)> employeeName;
    // Expands narrative codes; whether validation is on.
    std::function<QString(const QString& text)> expandNarratives;
    std::function<bool()> validationOn;
    // The batch label: name and date as the main window shows them.
    std::function<QString()> batchName;
    std::function<QString()> batchDate;
    // The date the entry screen gives a new transaction.
    std::function<QDate()> newTransactionDate;
    // After the print: the focus on the entry screen's first field.
    std::function<void()> focusEntryScreen;
    // Viewing another user's batch: back to its first record, "1 of " + count, loaded.
    std::function<void()> showOtherBatchFirst;
    // Brings an older batch file up to the print index (the batch tables are closed,
    // rebuilt and reopened) and says how that went.
    std::function<KeyUpgrade()> upgradeBatchKeys;
    // Asks for the PDF file's name; empty when the user cancelled.
    std::function<QString()> askPdfFileName;
    // The spell-check window: shows the work list, and leaves in it, and in the count,
    // the corrections made (it may raise; what it corrected is written back anyway).
    std::function<void(QStringList& workList, int& correctionCount)> runSpellCheckWindow;
};

// A print forced by the export: all transactions from the earliest date to the cutoff.
struct ForcedPrint {
    bool on = false;
    bool selectedTransactions = false; // the export of selected transactions
    QDate cutoff;                      // the folder dialog's cutoff; none: 12/31/2079
    QString employee;                  // the export's employee restriction
};

class BatchPrinter : public QObject {
    Q_OBJECT
public:
    struct Environment {
        TitanTable* batch = nullptr;
        TitanTable* desc = nullptr;
        QString workstationId;
        QString dataDir;
        QDate workingDate;
        QFont printerFont;
        QWidget* mainWindow = nullptr;  // parent of the dialog, anchor of the panel
        TQVWMsgForm* panel = nullptr;   // the progress panel (none: no panel)
    };

    explicit BatchPrinter(QObject* parent = nullptr);

    void setHooks(BatchPrinterHooks hooks) { m_hooks = std::move(hooks); }
    BatchPrinterHooks& hooks() { return m_hooks; }
    // The environment is read at each print (the batch tables, folders and dates may
    // change during the run).
    void setEnvironment(std::function<Environment()> env) { m_env = std::move(env); }
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }
    // Called with the dialog after it is filled and before it is shown (tests).
    void setDialogHook(std::function<void(TPrintOptionsF&)> hook) { m_dialogHook = std::move(hook); }
    PrintState& state() { return m_state; }

    // The command. What it does depends only on the forced print and SpellCheckMode.
    void Print1Click(const ForcedPrint& forced = ForcedPrint{});

    // A print job is running (the walk has begun and not ended).
    bool printing() const { return m_printing; }
    // The print file or PDF file the last print wrote (empty when none).
    const QString& lastOutputFile() const { return m_lastFile; }

    // The messages shown when the batch file lacks the print index and cannot be
    // rebuilt: another station holds it open, or the rebuild itself failed.
    static QString keysMissingMessage();
    static QString keysRebuildFailedMessage();

private:
    bool runDialog(const Environment& env, const ForcedPrint& forced, bool viewing);
    void finish(const Environment& env, bool viewing);

    PrintState& m_state;
    BatchPrinterHooks m_hooks;
    std::function<Environment()> m_env;
    ModalRunner m_runner;
    std::function<void(TPrintOptionsF&)> m_dialogHook;
    bool m_printing = false;
    bool m_toPdf = false; // the PDF entry was chosen
    QString m_lastFile;
};

} // namespace qvw
