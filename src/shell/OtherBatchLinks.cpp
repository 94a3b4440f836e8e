// The "A&ll Users" menu; see OtherBatchLinks.h.
#include "shell/OtherBatchLinks.h"

#include "batch/BatchListGrid.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/BatchReviewLinks.h"
#include "shell/EntryLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/Settings.h"
#include "users/RemoteUsers.h"
#include "users/UsersU.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace qvw {

namespace {

const QString kExitScanMode = QStringLiteral("Please exit scan mode first.");

// The commands that would write a batch, this station's settings or its batch name;
// none of them may act while another station's batch is shown.
const char* const kWritingCommands[] = {
    "SaveBitBtn",         "SaveTransaction1",        "DeleteTransaction1", "SBExport",     "ExportBatch1",
    "EraseBatch2",        "ModifyBatchNameandDate1", "I",                  "DateWarnings1", "TRTypeSpeedBtn",
    "OptFieldsBitBtn",    "SaveOptFieldsBitBtn",     "NarrInsBitBtn",      "NarrExpBitBtn", "SpeedButton3",
    "ExpandNarrativeCodes1", "Expandnarrativecodes2", "Fee1",              "DirectCost1",   "IndirectCost1",
    "TrustCredit1",       "TrustDebit1",             "SBTimer",
};

// Pads the ID with one leading and two trailing spaces, e.g. "07" gives " 07  "; used for WSIDiS
// both when viewing another batch and when leaving it.
QString workstationLabel(const QString& id) { return QStringLiteral(" ") + id + QStringLiteral("  "); }

} // namespace

// Parented to the main window, so the links live and die with it. The submenu is filled lazily:
// each time it is about to show, Viewanotherusersbatch1Click runs.
OtherBatchLinks::OtherBatchLinks(TForm1& main, EntryLinks& entry, const QString& programDir)
    : QObject(&main), m_main(main), m_entry(entry), m_programDir(programDir)
{
    setObjectName(QStringLiteral("OtherBatchLinks"));
    main.connectCommand(QStringLiteral("Remoteusersentryandmaintenance1"), [this] { Remoteusersentryandmaintenance1Click(); });
    main.connectCommand(QStringLiteral("Returntomybatch1"), [this] { Returntomybatch1Click(); });
    main.setCommandEnabled(QStringLiteral("Returntomybatch1"), true);
    if (QMenu* menu = usersMenu())
        connect(menu, &QMenu::aboutToShow, this, &OtherBatchLinks::Viewanotherusersbatch1Click);
}

// A snapshot is held only while another batch is (or was being) viewed; only then are the two
// batch tables closed here.
OtherBatchLinks::~OtherBatchLinks()
{
    // The copy goes with the program; its tables are closed with the data module first.
    if (m_snapshot) {
        if (TQVWDataMod* dm = m_main.dataModule()) {
            dm->Batch_.close();
            dm->BatchDesc_.close();
        }
    }
}

QMenu* OtherBatchLinks::usersMenu() const { return m_main.menuNamed(QStringLiteral("Viewanotherusersbatch1")); }

// ---- the users list ------------------------------------------------------------------------

void OtherBatchLinks::Remoteusersentryandmaintenance1Click()
{
    // Without the users file the user chooses: Cancel returns at once, OK creates an empty file
    // and carries on into the maintenance window.
    if (!usersFileExists(m_programDir)) {
        const MsgButton b = showMessage(
            MsgKind::Error,
            QStringLiteral("The WSUsers file is missing from your program folder and this function cannot be accessed "
                           "without it.\r\rSelect OK to create a new empty file, and then specify user information."
                           "\r\rSelect cancel to return to batch entry."),
            kOkCancel);
        if (b != BtnOk)
            return;
        QString error;
        if (!CreateUsersFile(m_programDir, error)) {
            showError(QStringLiteral("Unable to create the WSUsers file: ") + error + QStringLiteral(".")
                      + supportSuffix());
            return;
        }
    }
    // ownWorkstationId is used because WorkstationId may name a viewed station at this point.
    TUsersF window(m_programDir, ownWorkstationId(shellState().WorkstationId), &m_main);
    window.setModalRunner([](QDialog& d) { return execModal(d); });
    // Held only while the modal loop runs, so idleUsersWindowRequest can reach the window; the
    // QPointer goes null if the window is destroyed.
    m_usersWindow = &window;
    window.FormShow();
    execModal(window);
    m_usersWindow = nullptr;
    // Nothing is written unless a save was asked for and no close was requested; the users file is
    // closed either way.
    if (!window.saveRequested() || window.closeRequested()) {
        CloseUsersFile();
        return;
    }
    try {
        WriteUsersList(window.grid().rowsToWrite());
    } catch (const Abort& a) {
        // The file stays open, as the failed update left it.
        showError(QStringLiteral("Changes have not been written to file because an error occurred:\r\r") + a.message());
        return;
    }
    // The submenu is rebuilt from the list just written before the file is closed.
    RebuildUsersMenu();
    CloseUsersFile();
}

void OtherBatchLinks::idleUsersWindowRequest()
{
    // Rejecting ends the modal loop in Remoteusersentryandmaintenance1Click, which then takes its
    // no-save path.
    if (m_usersWindow && m_usersWindow->closeRequested() && m_usersWindow->isVisible())
        m_usersWindow->reject();
}

void OtherBatchLinks::RebuildUsersMenu()
{
    QMenu* menu = usersMenu();
    QStringList list;
    // Either failure leaves the list empty, so the check below returns before the menu is cleared:
    // the existing items and OwnUserName stay as they were.
    try {
        ReadUsersList(list, m_programDir);
    } catch (const Abort& a) {
        list.clear();
        showError(a.message());
    } catch (const std::exception&) {
        list.clear();
        showError(QStringLiteral("An error occurred while attempting to create a list of current Quorvel Remote users.  "
                                 "Please exit the program and re-enter.  If the error persists, please contact NVX, Inc."));
    }
    if (list.isEmpty() || !menu)
        return;
    const QString ownId = ownWorkstationId(shellState().WorkstationId);
    menu->clear();
    int count = 0;
    // Each action is named "OtherUser" plus the caption's ID.
    for (const QString& caption : otherUsersCaptions(list, ownId)) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QStringLiteral("OtherUser") + captionId(caption));
        // Every fifteenth item starts a new column.
        a->setProperty("columnBreak", count > 0 && count % 15 == 0);
        ++count;
        connect(a, &QAction::triggered, this, [this, caption] {
            // After the menu has closed: the switch may ask questions.
            QTimer::singleShot(0, this, [this, caption] { ViewOtherBatch(caption); });
        });
    }
    remoteUsers().OwnUserName = ownUserNameIn(list, ownId);
}

void OtherBatchLinks::Viewanotherusersbatch1Click()
{
    QMenu* menu = usersMenu();
    // With no users file the menu is hidden and maintenance is opened from the event loop, after
    // the menu has gone.
    if (!usersFileExists(m_programDir)) {
        if (menu)
            menu->hide();
        QTimer::singleShot(0, this, [this] { Remoteusersentryandmaintenance1Click(); });
        return;
    }
    // An already-filled menu is shown as is; otherwise it is built once, and only a still-empty
    // menu leads to the hint.
    if (menu && !menu->actions().isEmpty())
        return;
    RebuildUsersMenu();
    CloseUsersFile();
    if (menu && !menu->actions().isEmpty())
        return;
    if (menu)
        menu->hide();
    showInformation(QStringLiteral("Please select Remote Users Entry and Maintenance and add one or more users to access "
                                   "this function."));
}

// ---- another batch -------------------------------------------------------------------------

void OtherBatchLinks::ViewOtherBatch(const QString& caption)
{
    ShellState& state = shellState();
    const QString id = captionId(caption);
    // Choosing this station's own ID does nothing.
    if (id == state.WorkstationId)
        return;
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !m_main.BatchConnected)
        return;
    // The ID comes from a shared file: only a real workstation ID may name a file.
    if (!workstationIdProblem(id).isEmpty() || !existsNoCase(state.DataDir, QStringLiteral("Trin") + id + QStringLiteral(".rm"))) {
        showInformation(QStringLiteral("Nothing to do!  A batch does not currently exist for workstation ") + id
                        + QStringLiteral("."));
        return;
    }
    // Unsaved changes are settled before the scan mode check; either one stops the switch.
    if (!m_entry.confirmDiscardChanges())
        return;
    if (m_entry.state().scanMode) {
        showInformation(kExitScanMode);
        return;
    }
    try {
        // The copy first: when the batch cannot be read nothing has changed yet.
        auto snapshot = std::make_unique<OtherBatchSnapshot>();
        QString error;
        if (!snapshot->take(state.DataDir, id, error)) {
            showError(error);
            return;
        }

        RemoteUsersState& users = remoteUsers();
        // The fields are cleared before anything else changes.
        m_entry.ClearAllFields();
        // Only the first switch away from the own batch saves the own ID and the date warnings;
        // moving from one other batch to another keeps the values saved then. The day counts are
        // left as they are; only the text and the two switches are turned off.
        if (!users.ViewingOtherBatch) {
            users.OwnWorkstationId = state.WorkstationId;
            TQVDateSpinEdit* date = m_main.DateEdit;
            m_savedWarnings = {date->DaysToWarn(), date->NumDaysPast(), date->PastWarning(), date->NumDaysFuture(),
                               date->FutureWarning()};
            date->setDaysToWarn(QString());
            date->setPastWarning(false);
            date->setFutureWarning(false);
        }

        // Set before the tables are switched, so the viewed ID is in force while the copy is
        // opened.
        state.WorkstationId = id;
        if (!switchTables(snapshot->batchPath() + QStringLiteral(";RES:Rembatch"),
                          snapshot->descPath() + QStringLiteral(";RES:RembatchD"))) {
            // The copy could not be opened: back to this station's own batch.
            m_snapshot = std::move(snapshot);
            users.ViewingOtherBatch = true;
            leaveOtherBatch();
            return;
        }
        m_snapshot = std::move(snapshot); // the previous copy, if any, is closed and goes

        users.ViewingOtherBatch = true;
        users.ViewedUser = caption.trimmed();
        m_entry.state().viewingOtherBatch = true;
        m_main.WSIDiS->setText(workstationLabel(id));
        m_main.LabelAltWSID->setText(QStringLiteral("Workstation ") + id);
        // Shows the caption without its first three characters.
        m_main.LabelAltWSID2->setText(caption.mid(3));
        // Opaque, so that in front they cover the workstation and batch name labels.
        m_main.LabelAltWSID->setAutoFillBackground(true);
        m_main.LabelAltWSID2->setAutoFillBackground(true);
        m_main.LabelAltWSID->show();
        m_main.LabelAltWSID2->show();
        m_main.LabelAltWSID->raise();
        m_main.LabelAltWSID2->raise();
        m_main.LabelBatchName->hide();
        m_main.LabelBatchNameIs->hide();
        m_main.LabelBatchDateIs->hide();
        // The writing commands are disabled before the list is set up for the viewed batch.
        setReadOnlyBrowsing(true);
        m_main.BatchListGrid->SetUpBatchList(true);

        // For a batch of 12 records the first is made current and the label reads "1 of 12"; an
        // empty batch only gets a message.
        const int count = dm->Batch_.recordCount();
        if (count > 0) {
            dm->Batch_.first();
            m_main.Label2->setText(QStringLiteral("1 of ") + QString::number(count));
            if (auto* review = m_main.findChild<BatchReviewLinks*>())
                review->EnableEditing();
        } else {
            showInformation(QStringLiteral("There are no records in the batch for workstation ") + id + QStringLiteral("."));
        }
        // Read-only browsing of the entry fields, as in scan mode.
        m_entry.setReadOnlyBrowsing(true);
    } catch (const Abort& a) {
        // Any failure of the switch is shown and ends it; no return to the own batch is made here.
        showError(a.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// Each of the four tables has a pending edit or insert cancelled, is closed and loses its name,
// with index "0". An empty batchTable stops there and counts as success; otherwise the batch table
// opens on index "0" and the description table on index "1".
bool OtherBatchLinks::switchTables(const QString& batchTable, const QString& descTable)
{
    TQVWDataMod& dm = *m_main.dataModule();
    for (TitanTable* t : {&dm.Batch_, &dm.BatchDesc_, &dm.Batch2_, &dm.BatchDesc2_}) {
        if (t->active() && t->state() != TableState::Browse)
            t->cancel();
        t->close();
        t->setTableName(QString());
        t->setIndexName(QStringLiteral("0"));
    }
    if (batchTable.isEmpty())
        return true;
    // The tables are not read-only: a transaction is loaded into the screen in the edit
    // state, and the copy is this program's own.
    const auto open = [](TitanTable& t, const QString& name, const QString& index) {
        t.setTableName(name);
        t.setIndexName(index);
        t.open();
    };
    try {
        open(dm.Batch_, batchTable, QStringLiteral("0"));
        open(dm.BatchDesc_, descTable, QStringLiteral("1"));
    } catch (const std::exception& e) {
        // Any failure while opening either table is reported with the batch table's name and gives
        // false.
        showError(QStringLiteral("Unable to open the file ") + batchTable + QStringLiteral(".\r\r")
                  + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void OtherBatchLinks::setReadOnlyBrowsing(bool on)
{
    // Turning browsing off gives each recorded object back its enabled state from before, through
    // the command when it is still connected, else on the widget; objects already destroyed are
    // skipped.
    if (!on) {
        for (const auto& [object, wasEnabled] : m_disabled) {
            if (!object)
                continue;
            const QString name = object->objectName();
            if (m_main.commandConnected(name))
                m_main.setCommandEnabled(name, wasEnabled);
            else if (auto* w = qobject_cast<QWidget*>(object.data()))
                w->setEnabled(wasEnabled);
        }
        m_disabled.clear();
        return;
    }
    // A second call while browsing would record the already-disabled states as the originals, so
    // it does nothing.
    if (!m_disabled.empty())
        return; // already browsing another batch
    // Only commands connected on the main window are touched: the action when there is one, else a
    // child widget of that name. Its enabled state is recorded before it is disabled.
    for (const char* name : kWritingCommands) {
        const QString n = QLatin1String(name);
        if (!m_main.commandConnected(n))
            continue;
        QAction* a = m_main.action(n);
        QObject* object = a ? static_cast<QObject*>(a) : m_main.findChild<QWidget*>(n);
        if (!object)
            continue;
        const bool enabled = a ? a->isEnabled() : static_cast<QWidget*>(object)->isEnabled();
        m_disabled.emplace_back(object, enabled);
        m_main.setCommandEnabled(n, false);
    }
}

void OtherBatchLinks::Returntomybatch1Click()
{
    // Does nothing unless another batch is being viewed; scan mode must be left first.
    if (!remoteUsers().ViewingOtherBatch)
        return;
    if (m_entry.state().scanMode) {
        showInformation(kExitScanMode);
        return;
    }
    try {
        leaveOtherBatch();
    } catch (const Abort& a) {
        showError(a.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void OtherBatchLinks::leaveOtherBatch()
{
    ShellState& state = shellState();
    RemoteUsersState& users = remoteUsers();
    // The viewing flags go off first; the own ID is restored only when one was saved, then the
    // saved ID is forgotten.
    users.ViewingOtherBatch = false;
    m_entry.state().viewingOtherBatch = false;
    if (!users.OwnWorkstationId.isEmpty())
        state.WorkstationId = users.OwnWorkstationId;
    users.OwnWorkstationId.clear();
    m_main.WSIDiS->setText(workstationLabel(state.WorkstationId));
    m_main.LabelAltWSID->hide();
    m_main.LabelAltWSID2->hide();
    m_main.LabelBatchName->show();
    m_main.LabelBatchNameIs->show();
    m_main.LabelBatchDateIs->show();
    TQVDateSpinEdit* date = m_main.DateEdit;
    // The own date warnings saved on the first switch go back into the field.
    date->setDaysToWarn(m_savedWarnings.days);
    date->setNumDaysPast(m_savedWarnings.past);
    date->setPastWarning(m_savedWarnings.pastOn);
    date->setNumDaysFuture(m_savedWarnings.future);
    date->setFutureWarning(m_savedWarnings.futureOn);

    // A transaction of the other batch in the screen leaves it first.
    if (m_entry.state().editing)
        m_entry.leaveStoredTransaction();
    // The copy's tables close, this station's own pair opens as at start-up (a new
    // record in the batch table, the working date, the list, the batch name and date).
    switchTables(QString(), QString());
    // The copy is discarded only after its tables have been closed.
    if (m_snapshot) {
        m_snapshot->discard();
        m_snapshot.reset();
    }
    users.ViewedUser.clear();
    setReadOnlyBrowsing(false);
    m_entry.setReadOnlyBrowsing(false);
    // A missing reopenBatch hook counts as not reopened; the fields are cleared and the
    // transaction type applied either way, but focus moves only after a successful reopen.
    const bool reopened = m_main.hooks().reopenBatch && m_main.hooks().reopenBatch(state.WorkstationId);
    m_entry.ClearAllFields();
    m_entry.ApplyTransactionType();
    if (!reopened)
        return;
    if (m_main.EmpCode->isEnabled())
        m_main.EmpCode->setFocus();
}

} // namespace qvw
