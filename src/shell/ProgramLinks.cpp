// The links between the start-up, the main window and the other units of the program.
#include "shell/ProgramLinks.h"

#include "batch/BatchArea.h"
#include "batch/BatchKeys.h"
#include "batch/BatchPrinter.h"
#include "batch/BatchListGrid.h"
#include "batch/BatchNameEditor.h"
#include "batch/BatchNameStore.h"
#include "batch/BatchNameU.h"
#include "batch/BatchTables.h"
#include "batch/DestroyU.h"
#include "batch/EraseU.h"
#include "data/BFilesU2.h"
#include "shell/BackupLinks.h"
#include "shell/ShutdownLinks.h"
#include "data/DataLocations.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/EBFRules.h"
#include "entry/EntryLookups.h"
#include "entry/NarrativeCodes.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/Diagnostics.h"
#include "shell/BatchReviewLinks.h"
#include "shell/BillingCodeLinks.h"
#include "shell/DayPictureLinks.h"
#include "shell/DescriptionLinks.h"
#include "shell/EntryLinks.h"
#include "shell/ExportLinks.h"
#include "shell/ExportRun.h"
#include "shell/NotesLinks.h"
#include "notes/CalRptU.h"
#include "notes/NotesU.h"
#include "shell/OptionDialogLinks.h"
#include "shell/OtherBatchLinks.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWMsgU.h"
#include "shell/QVWREMU.h"
#include "shell/RegStuffU.h"
#include "shell/RestoreLinks.h"
#include "shell/Settings.h"
#include "shell/SettingsCommand.h"
#include "shell/SpellingLinks.h"
#include "shell/WsidNmU.h"
#include "shell/QvwApplication.h"
#include "shell/RecentLinks.h"
#include "shell/Startup.h"
#include "shell/TimerLinks.h"
#include "time/StartStopChecks.h"
#include "shell/ViewLinks.h"
#include "shell/ViewExportedLinks.h"
#include "users/CompanionStarter.h"
#include "users/RemoteUsers.h"
#include "users/WorkstationTracker.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace qvw {

namespace {

// File "&Settings" on the main window.
void settingsCommand(TForm1& main, TRegStuffF& dialog)
{
    MainWindowHooks& h = main.hooks();
    SettingsCommandHooks hooks;
    hooks.confirmDiscardChanges = h.confirmDiscardChanges;
    hooks.applyValidationOff = [&main] { main.validationTurnedOff(); };
    hooks.checkWorkstationIdChange = h.checkWorkstationIdChange;
    hooks.showWorkstationId = [&main](const QString& text) { main.WSIDiS->setText(text); };
    hooks.rebuildOtherUsersBatches = h.rebuildOtherUsersBatches;
    hooks.reopenBatch = h.reopenBatch;
    hooks.startCompanion = h.startCompanion;
    if (runSettingsCommand(dialog, hooks).outcome == SettingsCommandOutcome::EndProgram)
        requestProgramEnd();
}

// The workstation tracking and the companion, owned for the whole run.
struct UsersLink {
    explicit UsersLink(const QString& dir) : programDir(dir), tracker(dir) {}
    QString programDir;
    WorkstationTracker tracker;
    QString registeredId; // the station this program listed in the tracking file
};

void startCompanionNow(const QString& programDir)
{
    // While another station's batch is viewed WorkstationId names that station: the
    // companion always speaks for this one.
    StartCompanion({programDir, ownWorkstationId(shellState().WorkstationId), remoteUsers().OwnUserName});
    // Starting the companion may have taken the focus from the entry program.
    TForm1* main = TForm1::instance();
    if (main && QGuiApplication::applicationState() == Qt::ApplicationActive) {
        main->raise();
        main->activateWindow();
    }
}

WorkstationName lookUpName(const QString& programDir, const QString& id)
{
    WorkstationName result;
    if (!usersFileExists(programDir))
        return result;
    QStringList list;
    try {
        ReadUsersList(list, programDir);
    } catch (const Abort& a) {
        CloseUsersFile();
        result.state = WorkstationName::State::OpenFailed;
        result.error = a.message();
        return result;
    }
    CloseUsersFile();
    result.name = ownUserNameIn(list, id).trimmed();
    result.state = result.name.isEmpty() ? WorkstationName::State::NotFound : WorkstationName::State::Found;
    return result;
}

void linkUsers(Startup& startup)
{
    auto link = std::make_shared<UsersLink>(startup.programDir());
    startup.adopt(link);
    UsersLink* u = link.get();
    u->tracker.setHooks({[u] { startCompanionNow(u->programDir); },
                         [](bool on) {
                             if (on)
                                 QApplication::setOverrideCursor(Qt::WaitCursor);
                             else
                                 QApplication::restoreOverrideCursor();
                         },
                         [] { return programEndRequested(); }});

    MainWindowHooks& h = startup.hooks();
    h.registerWorkstation = [u](const QString& id) {
        // The companion's command line and the tracking file carry this station's user
        // name; a list that cannot be read is reported by the first activation's load.
        if (usersFileExists(u->programDir)) {
            try {
                LoadOwnUser(u->programDir, id);
            } catch (const Abort&) {
            }
        }
        if (TForm1* main = TForm1::instance())
            u->tracker.setWindowHandle(main->windowHandle());
        u->registeredId = id;
        if (u->tracker.RegisterWorkstation(id, remoteUsers().OwnUserName) == WorkstationTracker::Registration::Cancelled)
            requestProgramEnd();
    };
    h.startCompanion = [u] { startCompanionNow(u->programDir); };
    h.closeTrackingFile = [u] { u->tracker.CloseTrackingFile(); };
    h.sendPresence = [u] {
        if (TForm1* main = TForm1::instance())
            u->tracker.SendPresence(main->Timer->interval());
    };
    h.receiveMessage = [u](const WindowMessage& m) { u->tracker.ReceiveCompanionMessage(m); };
    h.unregisterWorkstation = [u] { u->tracker.UnregisterWorkstation(u->registeredId); };
    h.finishUnregistration = [u] { u->tracker.FinishUnregistration(u->registeredId); };
    h.checkWorkstationIdChange = [u](const QString& oldId, const QString& newId) {
        QString id = newId;
        switch (u->tracker.CheckWorkstationIdChange(oldId, id)) {
        case WorkstationTracker::IdChange::Accepted:
            u->registeredId = newId;
            return IdChangeCheck::Accepted;
        case WorkstationTracker::IdChange::Refused:
            return IdChangeCheck::Refused;
        case WorkstationTracker::IdChange::Terminate:
            break;
        }
        return IdChangeCheck::EndProgram;
    };
    h.lookupWorkstationName = [u](const QString& id) { return lookUpName(u->programDir, id); };
    h.addWorkstationName = [u](QWidget* parent, const QString& id) -> std::optional<QString> {
        const std::optional<QString> name = TWsidNmF::askName(id, parent);
        if (!name)
            return std::nullopt;
        try {
            AppendUserName(u->programDir, id, *name);
        } catch (const Abort& e) {
            showError(e.message());
            return std::nullopt;
        }
        return name;
    };
    h.loadRemoteUsers = [u] {
        // No users list is the normal state of a new installation: the system date dialog
        // already says so, so only an existing list is read (and its failures shown).
        if (!usersFileExists(u->programDir))
            return;
        try {
            LoadOwnUser(u->programDir, shellState().WorkstationId);
        } catch (...) {
            reportEscapedError(std::current_exception());
        }
    };
    std::function<void(TForm1&)> ready = [u](TForm1& main) {
        main.connectCommand(QStringLiteral("Refreshconcurrentusers1"), [u] { u->tracker.Refreshconcurrentusers1Click(); });
    };
    startup.setMainWindowReady(ready);
}

// ---- the batch ------------------------------------------------------------------

// The batch pieces of the main window. The area and the name editor are children of the
// data module, so they go before the main window whose widgets they point at; the
// tables outlive both.
struct BatchLink {
    std::unique_ptr<BatchTables> tables;
    QPointer<BatchArea> area;
    QPointer<BatchNameEditor> names;
    QPointer<TBatchNameForm> nameForm;
};

// The Options menu's date order: 'M' month first, 'D' day first.
QChar menuDateOrder()
{
    const QString stored = ReadSetting(QStringLiteral("DateFormat"));
    return stored.startsWith(QLatin1Char('D')) ? QLatin1Char('D') : QLatin1Char('M');
}

QDate today() { return clock().now().date(); }

// After an erase or a rename: the employee code when it takes input, else the first
// case-selection field of the current way.
void focusEntryScreen(TForm1& main)
{
    if (main.EmpCode->isEnabled()) {
        main.EmpCode->setFocus();
        return;
    }
    if (QWidget* field = main.caseSelectionField())
        field->setFocus();
}

BatchConnection connectionOf(ConnectResult result)
{
    switch (result) {
    case ConnectResult::Connected:
        return BatchConnection::Connected;
    case ConnectResult::NotConnected:
        return BatchConnection::Failed;
    case ConnectResult::EndProgram:
        break;
    }
    return BatchConnection::EndProgram;
}

// The list follows the view choice of the Options menu and the validation switch of
// this run.
void applyListOptions(TForm1& main)
{
    main.BatchListGrid->setDisplayFormat(batchlist::displayFormatOf(main.choice(QStringLiteral("DefaultDisplay")).current()));
    main.BatchListGrid->setValidationOn(shellState().ValidationOn);
}

// The settings command changed the workstation ID: the batch of the new ID replaces the
// open one. False when it could not be opened.
bool reopenBatch(BatchLink& b, TForm1& main)
{
    TQVWDataMod& dm = b.tables->dataMod();
    b.tables->CloseBatchTable();
    b.tables->CloseDescTable();
    b.tables->CloseWorkTable();
    b.tables->CloseWorkDescTable();
    // The tables take the standard names of the new ID only when they have none.
    dm.Batch_.setTableName(QString());
    dm.BatchDesc_.setTableName(QString());
    applyListOptions(main);
    const BatchConnection c = connectionOf(b.area->ConnectToBatchTables(main.WorkingDate));
    if (c == BatchConnection::EndProgram)
        requestProgramEnd();
    if (c != BatchConnection::Connected)
        return false;
    b.names->setWorkstationId(shellState().WorkstationId);
    bool hasRecords = false;
    try {
        hasRecords = dm.Batch_.recordCount() > 0;
    } catch (const std::exception& e) {
        showError(failureText(e));
        return false;
    }
    // The labels must not go on naming the batch of the old ID.
    if (hasRecords)
        b.names->ShowStoredBatchIdentity(menuDateOrder());
    else
        b.names->clearLabels();
    return true;
}

TQVWDataMod* makeBatchDataModule(Startup& startup, BatchLink& b, TForm1& main)
{
    auto* dataMod = new TQVWDataMod;
    main.setDataModule(dataMod);

    b.tables = std::make_unique<BatchTables>(*dataMod);
    b.tables->setTerminateHook([] { requestProgramEnd(); });
    b.tables->setDiagnostics(Diagnostics::allCheckpoints());

    b.nameForm = qobject_cast<TBatchNameForm*>(startup.object(QStringLiteral("TBatchNameForm")));
    if (!b.nameForm)
        b.nameForm = new TBatchNameForm(&main);
    auto* eraseForm = new TEraseF(&main);

    b.names = new BatchNameEditor({main.WSIDiS, main.LabelBatchName, main.LabelBatchNameIs, main.LabelBatchDateIs,
                                   main.EditBatchName},
                                  dataMod);
    b.names->setNarrativeCodesField(main.NarrativeCodes);
    b.names->setFocusAfterRename([&main] { focusEntryScreen(main); });

    BatchListGrid& grid = *main.BatchListGrid;
    grid.setNarrativeExpander([](const QString& text) { return entry::ExpandNarrativeCodes(text); });
    // The batch tables read through the data module: the list stops reading with it.
    QObject::connect(dataMod, &QObject::destroyed, &grid, [&grid] { grid.setBatchTables(nullptr); });

    b.area = new BatchArea(*b.tables, grid, *b.names, *b.nameForm, *eraseForm, dataMod);
    b.area->setModalRunner([](QDialog& d) { return execModal(d); });
    BatchAreaHooks hooks;
    hooks.putWorkingDate = [&main](const QDate& date) { main.DateEdit->setDate(date); };
    hooks.focusEntryScreen = [&main] { focusEntryScreen(main); };
    // A half-typed entry must not stay over the emptied batch.
    hooks.clearEntryScreen = [&main] {
        if (auto* entry = main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly))
            entry->ClearAllFields();
    };
    b.area->setHooks(std::move(hooks));

    QPointer<BatchArea> area = b.area;
    QPointer<BatchNameEditor> names = b.names;
    main.connectCommand(QStringLiteral("EraseBatch2"), [area] {
        if (area)
            area->EraseBatch2Click();
    });
    main.connectCommand(QStringLiteral("ModifyBatchNameandDate1"), [names] {
        if (names)
            names->LabelBatchNameIsClick();
    });

    // A host file failure that must end the program also closes the main window.
    setOrderlyShutdownHook([] {
        requestProgramEnd();
        if (TForm1* m = TForm1::instance())
            QMetaObject::invokeMethod(m, &QWidget::close, Qt::QueuedConnection);
    });
    return dataMod;
}

BatchLink* linkBatch(Startup& startup)
{
    auto link = std::make_shared<BatchLink>();
    startup.adopt(link);
    BatchLink* b = link.get();

    startup.setCreator(QStringLiteral("TBatchNameForm"), [](TForm1&) -> QObject* { return new TBatchNameForm; });
    startup.setCreator(QStringLiteral("TDestroyF"), [](TForm1&) -> QObject* { return new TDestroyF; });
    startup.setCreator(QStringLiteral("TQVWDataMod"),
                       [&startup, b](TForm1& main) -> QObject* { return makeBatchDataModule(startup, *b, main); });

    MainWindowHooks& h = startup.hooks();
    h.connectBatchTables = [b] {
        TForm1* main = TForm1::instance();
        if (!main || !b->area)
            return BatchConnection::Failed;
        applyListOptions(*main);
        return connectionOf(b->area->ConnectToBatchTables(main->WorkingDate));
    };
    h.nameBatch = [b] {
        if (b->area)
            b->area->nameBatch(menuDateOrder(), today());
    };
    h.convertBatchDate = [] { batchname::ConvertStoredBatchDates(today()); };
    h.reopenBatch = [b](const QString&) {
        TForm1* main = TForm1::instance();
        return main && b->area && b->names && reopenBatch(*b, *main);
    };
    return b;
}

// ---- the validation tables ---------------------------------------------------------

// The lookup lists, the host file handles, the rate files and the electronic billing
// codes, built at the first activation and kept until the program ends.
struct ValidationLink {
    entry::EntryLookups lookups;
    entry::EBFRules billingCodes;
    bool built = false; // the lookup lists are there to use
};

ValidationLink* linkValidation(Startup& startup)
{
    auto link = std::make_shared<ValidationLink>();
    startup.adopt(link);
    ValidationLink* v = link.get();

    MainWindowHooks& h = startup.hooks();
    h.openValidationTables = [v] {
        ValidationTables result;
        TForm1* main = TForm1::instance();
        TQVWDataMod* dm = main ? main->dataModule() : nullptr;
        if (!dm)
            return result;
        entry::BuildOptions o;
        o.hideClosedCases = main->optionOn(QStringLiteral("HideClosedCases"));
        o.skipCodeAndCaseLists = Diagnostics::diagnosticSwitch() == QLatin1String("X");
        o.checkpoint = [](int number, const QString& text) { Diagnostics::checkpoint(number, text); };
        // The expander must never point at lists that are being rebuilt.
        entry::setNarrativeCodeSource(nullptr);
        v->built = false;
        result.ok = v->lookups.BuildLookupLists(*dm, o);
        if (!result.ok)
            return result;
        v->built = true;
        entry::setNarrativeCodeSource(&v->lookups.lists.NarrativeCodeList);
        if (v->lookups.olderHostFormat())
            result.caseFileKeys = 6;
        return result;
    };
    h.setUpElectronicBilling = [v] { v->billingCodes.EBFSetup(shellState().MasterDir); };
    h.connectEmployeeTable = [] {
        TForm1* main = TForm1::instance();
        TQVWDataMod* dm = main ? main->dataModule() : nullptr;
        if (!dm)
            return;
        try {
            dm->OpenEmpTable();
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
    };
    h.closeRateFiles = [v] {
        entry::setNarrativeCodeSource(nullptr);
        v->built = false;
        std::function<void(const QString&)> note;
        if (Diagnostics::noteRateFileClosing())
            note = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
        v->lookups.close(note);
    };
    return v;
}

// The "A&ll Users" menu: the users list, other users' batches and the way back. The
// submenu is built with the main window when there is a users list.
OtherBatchLinks* linkOtherBatches(TForm1& main, EntryLinks& entry)
{
    auto* users = new OtherBatchLinks(main, entry, main.programDir());
    MainWindowHooks& h = main.hooks();
    h.rebuildOtherUsersBatches = [users] {
        users->RebuildUsersMenu();
        CloseUsersFile();
    };
    h.idleUsersWindowRequest = [users] { users->idleUsersWindowRequest(); };
    if (usersFileExists(main.programDir()))
        h.rebuildOtherUsersBatches();
    return users;
}

// The entry screen's fields, lists and save, once the main window exists: the lists come
// from the validation tables, the numbering and the batch list from the batch.
void linkEntry(Startup& startup, BatchLink* b, ValidationLink* v)
{
    auto cases = std::make_shared<RawHandleLookup>();
    startup.adopt(cases);
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    startup.setMainWindowReady([earlier, b, v, cases](TForm1& main) {
        if (earlier)
            earlier(main);
        EntryLookupsSource lookups = [v]() -> entry::EntryLookups* {
            return v->built ? &v->lookups : nullptr;
        };
        EntrySaveSource saveParts = [b, v, cases]() {
            EntrySaveParts parts;
            if (!b->tables)
                return parts;
            parts.billingCodes = &v->billingCodes;
            parts.cases = cases.get();
            parts.takeNextSequenceNumber = [b] { return b->tables->takeNextSequenceNumber(); };
            parts.refreshBatchList = [](bool) {
                if (TForm1* m = TForm1::instance(); m && m->BatchListGrid)
                    m->BatchListGrid->RefreshBatchList();
            };
            return parts;
        };
        EntryLinks* entry = installEntryLinks(main, lookups, saveParts);
        installDescriptionLinks(main, *entry);
        installBillingCodeLinks(main, *entry);
        installOptionDialogLinks(main, *entry);
        main.hooks().confirmDiscardChanges = [entry] { return entry->confirmDiscardChanges(); };
        OtherBatchLinks* users = linkOtherBatches(main, *entry);
        // The batch review, altering stored transactions and scan mode.
        BatchReviewParts review;
        review.refreshBatchList = [&main] {
            if (main.BatchListGrid)
                main.BatchListGrid->RefreshBatchList();
        };
        review.noteEditingStarted = [b] {
            if (b->tables)
                b->tables->noteEditingStarted();
        };
        review.eraseBatch = [b] {
            if (b->area)
                b->area->EraseBatch2Click();
        };
        review.batchName = [&main] { return main.LabelBatchNameIs->text().trimmed(); };
        review.batchDate = [&main] { return main.LabelBatchDateIs->text().trimmed(); };
        // The review's Print runs the main window's print command.
        review.printBatch = [&main] { main.Print1Click(); };
        review.otherUserDescription = [] { return remoteUsers().ViewedUser; };
        review.returnToOwnBatch = [users] { users->Returntomybatch1Click(); };
        // The transaction timer, with its part in the review and the save; the day picture.
        TimerLinks* timing = installTimerLinks(main, *entry);
        timing->fillReviewParts(review);
        // The start and stop checks of the save take a start the timer put in as the timer's own.
        timeaids::newSegmentStartedSource() = [timing] { return timing->timer().NewSegmentStarted; };
        installDayPicture(review, main, *entry);
        BatchReviewLinks* reviewLinks = installBatchReviewLinks(main, *entry, std::move(review));
        timing->setReviewLinks(reviewLinks);
        connectDayPictureButton(main, *reviewLinks);
        installStartStopChecks(main, *entry);
        // The code lists are loaded after the screen was first laid out: the boxes take them.
        std::function<void()> loadCodes = main.hooks().setUpElectronicBilling;
        main.hooks().setUpElectronicBilling = [loadCodes, entry] {
            if (loadCodes)
                loadCodes();
            entry->showBillingCodeBoxes();
        };
    });
    startup.setCreator(QStringLiteral("TRateInfoForm"), createRateInfoForm);
}

// ---- printing ------------------------------------------------------------------------

// The print command of the main window, its progress panel and the lookups it prints.
void linkPrinting(Startup& startup, BatchLink* b, ValidationLink* v)
{
    startup.setCreator(QStringLiteral("TQVWMsgForm"), [](TForm1&) -> QObject* { return new TQVWMsgForm; });
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    startup.setMainWindowReady([earlier, b, v, &startup](TForm1& main) {
        if (earlier)
            earlier(main);
        auto* printer = new BatchPrinter(&main);
        printer->setModalRunner([](QDialog& d) { return execModal(d); });
        QPointer<TForm1> mainPtr(&main);
        printer->setEnvironment([mainPtr, &startup]() {
            BatchPrinter::Environment env;
            if (!mainPtr || !mainPtr->dataModule())
                return env;
            TQVWDataMod* dm = mainPtr->dataModule();
            env.batch = &dm->Batch_;
            env.desc = &dm->BatchDesc_;
            env.workstationId = shellState().WorkstationId;
            env.dataDir = shellState().DataDir;
            env.workingDate = mainPtr->WorkingDate;
            env.printerFont = mainPtr->PrinterFont;
            env.mainWindow = mainPtr;
            env.panel = qobject_cast<TQVWMsgForm*>(startup.object(QStringLiteral("TQVWMsgForm")));
            return env;
        });

        BatchPrinterHooks h;
        auto entryLinks = [mainPtr]() -> EntryLinks* {
            return mainPtr ? mainPtr->findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        };
        h.viewingOtherBatch = [entryLinks] {
            EntryLinks* e = entryLinks();
            return e && e->state().viewingOtherBatch;
        };
        h.confirmDiscardChanges = [entryLinks] {
            EntryLinks* e = entryLinks();
            return !e || e->confirmDiscardChanges();
        };
        h.clearAllFields = [entryLinks] {
            if (EntryLinks* e = entryLinks())
                e->ClearAllFields();
        };
        h.employeeCodes = [mainPtr] {
            QStringList codes;
            TQVWDataMod* dm = mainPtr ? mainPtr->dataModule() : nullptr;
            if (!dm || !dm->Emp_.active())
                return codes;
            try {
                for (const TableRecord& r : dm->Emp_.readAll())
                    if (const QString code = layout::fieldTrimmed(r.bytes(), layout::YEmpl::EmployeeCode);
                        !code.isEmpty())
                        codes << code;
            } catch (const Abort& failure) {
                showError(failure.message());
            }
            return codes;
        };
        h.clientName = [v](const QString& code) {
            if (!v->built)
                return QString();
            try {
                return v->lookups.files.LookupClientName(code);
            } catch (const Abort&) {
                return QString();
            }
        };
        h.caseDescription = [v](const QString& client, const QString& suffix) {
            if (!v->built || !v->lookups.files.FindCase(false, client, suffix) || !v->lookups.files.ReadCase())
                return QString();
            return layout::fieldText(v->lookups.files.caseRecord(), layout::YCase::DescLine1);
        };
        h.employeeName = [v](const QString& code) {
            if (!v->built)
                return code;
            try {
                if (v->lookups.files.FindEmployee(code))
                    return entry::ValidationFiles::EmployeeDisplayName(v->lookups.files.employeeRecord());
            } catch (const Abort&) {
            }
            return code;
        };
        h.expandNarratives = [](const QString& text) { return entry::ExpandNarrativeCodes(text); };
        h.validationOn = [] { return shellState().ValidationOn; };
        h.batchName = [mainPtr] { return mainPtr ? mainPtr->LabelBatchNameIs->text() : QString(); };
        h.batchDate = [mainPtr] { return mainPtr ? mainPtr->LabelBatchDateIs->text() : QString(); };
        h.newTransactionDate = [mainPtr] {
            if (!mainPtr)
                return QDate();
            const QDate shown = mainPtr->DateEdit->date();
            return shown.isValid() ? shown : mainPtr->WorkingDate;
        };
        h.focusEntryScreen = [mainPtr] {
            if (mainPtr)
                focusEntryScreen(*mainPtr);
        };
        h.upgradeBatchKeys = [b] {
            if (!b->tables)
                return KeyUpgrade::Failed;
            b->tables->CloseBatchTable();
            b->tables->CloseDescTable();
            const KeyUpgrade result = upgradeBatchKeys(b->tables->batchFilePath());
            b->tables->OpenBatchTable();
            b->tables->OpenDescTable();
            return result;
        };
        h.askPdfFileName = [mainPtr] {
            QString name = QFileDialog::getSaveFileName(mainPtr, QStringLiteral("Print the batch to a PDF file"),
                                                        shellState().DataDir, QStringLiteral("PDF files (*.pdf)"));
            if (!name.isEmpty() && !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                name += QStringLiteral(".pdf");
            return name;
        };
        printer->setHooks(std::move(h));

        QPointer<BatchPrinter> printerPtr(printer);
        const auto print = [printerPtr] {
            if (printerPtr)
                printerPtr->Print1Click();
        };
        main.connectCommand(QStringLiteral("Print1"), print);
        main.connectCommand(QStringLiteral("SpeedButton4"), print);
        main.hooks().checkPrintCancel = [printerPtr] { CheckPrintCancel(printerPtr && printerPtr->printing()); };
    });
}

// ---- spelling -------------------------------------------------------------------------

// The spell checker, after the entry screen and the print command it uses.
void linkSpelling(Startup& startup, ValidationLink* v)
{
    std::function<void(TForm1&)> earlier = startup.mainWindowReady();
    startup.setMainWindowReady([earlier, v, &startup](TForm1& main) {
        if (earlier)
            earlier(main);
        SpellingSources sources;
        sources.clientNames = [v] {
            QStringList names;
            if (!v->built)
                return names;
            const entry::ClientNames& list = v->lookups.lists.ClientNameList;
            for (int i = 0; i < list.size(); ++i)
                names << entry::ClientNames::namePart(list.entry(i));
            return names;
        };
        sources.isBillingCode = [v](const QString& code) {
            for (entry::BillingBox box : {entry::BillingBox::Task, entry::BillingBox::Activity, entry::BillingBox::Expense})
                for (const QString& item : v->billingCodes.items(box))
                    if (item.left(4) == code)
                        return true;
            return false;
        };
        installSpellingLinks(main, main.findChild<BatchPrinter*>(QString(), Qt::FindDirectChildrenOnly),
                             startup.programDir(), std::move(sources));
    });
}

// The notes window and the appointments window, made at start-up; once both exist the
// reminders, the notes and the conflicts check are linked to the main window.
void linkNotes(Startup& startup)
{
    startup.setCreator(QStringLiteral("TNotesF"), [](TForm1&) -> QObject* { return new TNotesF; });
    startup.setCreator(QStringLiteral("TCalRptF"), [&startup](TForm1& main) -> QObject* {
        auto* report = new TCalRptF;
        auto* notes = qobject_cast<TNotesF*>(startup.object(QStringLiteral("TNotesF")));
        auto* entry = main.findChild<EntryLinks*>(QString(), Qt::FindDirectChildrenOnly);
        if (notes && entry)
            installNotesLinks(main, *entry, *notes, *report);
        return report;
    });
}

} // namespace

void linkProgramParts(Startup& startup)
{
    linkUsers(startup);
    BatchLink* batch = linkBatch(startup);
    ValidationLink* validation = linkValidation(startup);
    linkEntry(startup, batch, validation);
    linkValidationRestore(startup);
    linkPrinting(startup, batch, validation);
    linkSpelling(startup, validation);
    linkNotes(startup);
    linkRecent(startup);
    linkViews(startup);
    linkBackups(startup, [batch] { return batch->tables.get(); });
    linkAutoShutdown(startup);
    linkViewExported(startup);
    // The export's start and the review's export of selected transactions, running the
    // export itself.
    ProgramExportParts exportParts;
    exportParts.tables = [batch] { return batch->tables.get(); };
    exportParts.nameNewBatch = [batch] {
        if (batch->area)
            batch->area->PromptForBatchName();
    };
    exportParts.focusEntry = [] {
        if (TForm1* main = TForm1::instance())
            focusEntryScreen(*main);
    };
    linkExport(startup, exportParts.tables, programExport(startup, std::move(exportParts)));

    // The settings dialog: made once at start-up, shown by the start-up check and by
    // File "&Settings".
    startup.setCreator(QStringLiteral("TRegStuffF"), [](TForm1& main) -> QObject* {
        auto* dialog = new TRegStuffF;
        dialog->setDiagnostics(Diagnostics::allCheckpoints());
        main.connectCommand(QStringLiteral("I"), [&main, dialog] { settingsCommand(main, *dialog); });
        return dialog;
    });
    startup.hooks().runSettingsDialog = [&startup](int reason) {
        auto* dialog = qobject_cast<TRegStuffF*>(startup.object(QStringLiteral("TRegStuffF")));
        if (!dialog)
            return false;
        const SettingsDialogResult result = runSettingsDialog(*dialog, reason);
        if (result.endProgram)
            requestProgramEnd();
        return result.accepted;
    };
}

} // namespace qvw
