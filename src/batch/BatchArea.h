// The main window's batch area: the glue between TForm1 and the batch pieces. It runs
// the batch connection of the first activation with the batch list's set-up as its step
// 5, names the batch afterwards (a new name for an empty batch, the stored name and date
// otherwise), and carries out the Edit menu's "&Erase Batch".
//
// TForm1 keeps the widgets and the data module; BatchArea only holds pointers to them.
#pragma once

#include "batch/BatchTables.h"
#include "batch/ModalRunner.h"

#include <QChar>
#include <QDate>
#include <QObject>
#include <functional>

namespace qvw {

class BatchListGrid;
class BatchNameEditor;
class TBatchNameForm;
class TEraseF;

// The main window's shares of the batch commands (any may be empty).
struct BatchAreaHooks {
    // Steps 8-10 and 11 of the connection (see ConnectSteps).
    std::function<void(const QDate&)> putWorkingDate;
    std::function<void()> clearPendingTimer;
    // After an erase: the entry screen emptied (ClearAllFields).
    std::function<void()> clearEntryScreen;
    // After an erase that left records: the focus back to the entry screen.
    std::function<void()> focusEntryScreen;
};

class BatchArea : public QObject {
    Q_OBJECT
public:
    BatchArea(BatchTables& tables, BatchListGrid& grid, BatchNameEditor& names, TBatchNameForm& nameForm,
              TEraseF& eraseForm, QObject* parent = nullptr);

    void setHooks(BatchAreaHooks hooks) { m_hooks = std::move(hooks); }
    // How the dialogs are shown (the program's modal runner; tests script them).
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }

    // The first activation's batch connection, the list set up at step 5.
    ConnectResult ConnectToBatchTables(const QDate& workingDate);
    // After a successful connection: an empty batch is named anew; otherwise old "/"
    // dates are rewritten and the stored name and date shown (with the date order
    // warning when the menu's order `menuDateOrder` disagrees with the system's).
    void nameBatch(QChar menuDateOrder, const QDate& today);
    // Clears the labels, asks for a new name and shows what was stored.
    QString PromptForBatchName();
    // Edit menu "&Erase Batch".
    void EraseBatch2Click();

private:
    BatchTables& m_tables;
    BatchListGrid& m_grid;
    BatchNameEditor& m_names;
    TBatchNameForm& m_nameForm;
    TEraseF& m_eraseForm;
    BatchAreaHooks m_hooks;
    ModalRunner m_runner;
};

} // namespace qvw
