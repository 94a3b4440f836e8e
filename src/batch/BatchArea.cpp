// Connecting, naming and erasing the batch from the main window.
#include "batch/BatchArea.h"

#include "batch/BatchListGrid.h"
#include "batch/BatchNameEditor.h"
#include "batch/BatchNameStore.h"
#include "batch/BatchNameU.h"
#include "batch/EraseU.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"

namespace qvw {

BatchArea::BatchArea(BatchTables& tables, BatchListGrid& grid, BatchNameEditor& names, TBatchNameForm& nameForm,
                     TEraseF& eraseForm, QObject* parent)
    : QObject(parent), m_tables(tables), m_grid(grid), m_names(names), m_nameForm(nameForm), m_eraseForm(eraseForm)
{
    // The grid is given the tables at construction, before any connection runs.
    m_grid.setBatchTables(&m_tables);
}

ConnectResult BatchArea::ConnectToBatchTables(const QDate& workingDate)
{
    ConnectSteps steps;
    // The list set-up is this area's own step of the connection; the working-date and timer steps
    // are passed on from the hooks as they are, even when empty.
    steps.setUpBatchList = [this] { m_grid.SetUpBatchList(true); };
    steps.putWorkingDate = m_hooks.putWorkingDate;
    steps.clearPendingTimer = m_hooks.clearPendingTimer;
    return m_tables.ConnectToBatchTables(steps, workingDate);
}

void BatchArea::nameBatch(QChar menuDateOrder, const QDate& today)
{
    bool empty = false;
    try {
        // A failed count shows the error, and the batch is not named.
        empty = m_tables.dataMod().Batch_.recordCount() == 0;
    } catch (const std::exception& e) {
        showError(failureText(e));
        return;
    }
    if (empty) {
        PromptForBatchName();
        return;
    }
    // A batch with records has its stored dates converted before its stored name and date are
    // shown.
    batchname::ConvertStoredBatchDates(today);
    m_names.setWorkstationId(m_tables.workstationId());
    m_names.ShowStoredBatchIdentity(menuDateOrder);
}

QString BatchArea::PromptForBatchName()
{
    m_names.setWorkstationId(m_tables.workstationId());
    return m_names.PromptForBatchName(m_nameForm, m_runner);
}

void BatchArea::EraseBatch2Click()
{
    TitanTable& batch = m_tables.dataMod().Batch_;
    try {
        // The erase dialog runs through the modal runner; when EraseBatch returns false, nothing
        // below runs.
        const bool erased = m_tables.EraseBatch([this] { return m_eraseForm.Execute(m_runner); });
        if (!erased)
            return;
        // The entry buffer is dropped, not posted: posting it would leave a record
        // marked "-1" in the batch that was just found empty or erased.
        batch.cancel();
        batch.insert();
        if (m_hooks.clearEntryScreen)
            m_hooks.clearEntryScreen();
        // The grid's data rows are cleared in either case. If records remain, the focus goes back
        // to the entry screen; an emptied batch is named anew.
        m_grid.clearDataRows();
        if (batch.recordCount() > 0) {
            if (m_hooks.focusEntryScreen)
                m_hooks.focusEntryScreen();
        } else {
            PromptForBatchName();
        }
    } catch (const std::exception& e) {
        // A failure at any step above ends up in this one message.
        showError(QStringLiteral("Error: Batch Erase - ") + failureText(e));
    }
}

} // namespace qvw
