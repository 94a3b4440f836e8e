// The main window's activation and its first activation: the start-up sequence that reads
// the data locations, opens the settings dialog when they are incomplete, opens the
// validation tables, fixes the working date, loads the options kept in menus, connects
// the batch and keeps the local help copy current. It runs while the batch is not yet
// connected; every step is a method of its own.
#include "shell/QVWREMU.h"

#include "data/DataLocations.h"
#include "data/DateFmtu.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "platform/Clock.h"
#include "platform/Drives.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "platform/WindowRegistry.h"
#include "shell/Diagnostics.h"
#include "shell/MainWindowRules.h"
#include "shell/ProgramEnd.h"
#include "shell/QvwApplication.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"
#include "shell/SysDateU.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace qvw {

// Runs the main window's start-up sequence when it is activated, and repeats it until the batch is
// connected. FormActivate turns away re-entry, a finished start-up and a requested program end,
// then hands over to runFirstActivation, which calls the startup* steps in a fixed order: data
// locations, settings, validation tables, clock, working date, options kept in menus, batch
// connection, focus, lists and the help copy. Every return from that sequence goes through its
// stop lambda, which runs startupFinish and clears m_inStartup so a later activation can start
// again. Only startupConnectBatch clears m_firstActivationDue, so later activations repeat the
// steps until the batch connects. The steps share shellState() and the optional callbacks in
// m_hooks, and each callback is skipped when it is not set.
void TForm1::FormActivate()
{
    // The print-cancel check runs on every activation, ahead of the guards, so it still runs after
    // start-up has finished.
    if (m_hooks.checkPrintCancel)
        m_hooks.checkPrintCancel();
    // m_inStartup stops a second run from starting when activation changes during the steps' own
    // modal dialogs, which reach this method again through changeEvent.
    if (!m_firstActivationDue || BatchConnected || m_inStartup || programEndRequested())
        return;
    try {
        runFirstActivation();
    } catch (...) {
        // A failing step ends this start-up run: it is shown, the rest of the steps is
        // skipped, and the program goes on (the next activation tries again while the
        // batch is not connected).
        m_inStartup = false;
        // The wait cursor is cleared here because the steps that would clear it were skipped.
        setWaitCursor(false);
        reportEscapedError(std::current_exception());
    }
}

void TForm1::showForUse()
{
    // Raising the flag before the direct call means the start-up runs now, whatever state earlier
    // activations left.
    m_firstActivationDue = true;
    show();
    raise();
    activateWindow();
    FormActivate(); // the window system's activation may come later; the start-up is due now
    // True only if the window is still visible after the start-up and no program end was requested
    // during it.
    m_shownForUse = isVisible() && !programEndRequested();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Losing activation also sends ActivationChange, so the start-up only runs when this window
    // has become the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Both registered entries mirror the minimised state; either pointer may be null, and a
        // null one is skipped.
        for (RegisteredWindow* w : {m_appWindow.get(), m_mainWindowEntry.get()})
            if (w)
                w->setMinimized(isMinimized());
    }
}

void TForm1::setWaitCursor(bool on)
{
    // The flag keeps the application's override-cursor stack balanced: repeated calls with the
    // same value push or pop nothing, so one restore always matches one set.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm1::runFirstActivation()
{
    m_inStartup = true;
    trace(QStringLiteral("runFirstActivation"));
    raise();
    activateWindow();
    LabelVNum->setText(mainwindow::versionLabel());
    setWaitCursor(true);
    // The INI file's workstation ID is read up front and written into shellState after the
    // locations are read, so when present it replaces whatever ID they supplied.
    const IniWorkstationId ini = ReadIniWorkstationId();

    // Passing true also sets up electronic billing in startupFinish. Clearing m_inStartup
    // afterwards lets a later activation start a new run.
    const auto stop = [this](bool withElectronicBilling) {
        startupFinish(withElectronicBilling);
        m_inStartup = false;
    };

    // Without readable data locations nothing else can run, so the program end is requested at
    // once.
    if (!startupReadLocations()) {
        requestProgramEnd();
        stop(false);
        return;
    }

    trace(QStringLiteral("setUpSpellChecker"));
    if (m_hooks.setUpSpellChecker)
        m_hooks.setUpSpellChecker();

    trace(QStringLiteral("checkSettings"));
    ShellState& state = shellState();
    if (ini.found)
        state.WorkstationId = ini.id;
    // A nonzero reason means the settings are incomplete. That reason goes to the settings dialog,
    // and a missing dialog hook counts as a refusal, which ends the program.
    const int reason = ComputeSettingsReason(state);
    if (reason != 0) {
        // Without usable settings there is nothing to work on.
        const bool accepted = m_hooks.runSettingsDialog && m_hooks.runSettingsDialog(reason);
        if (!accepted || programEndRequested()) {
            requestProgramEnd();
            stop(false);
            return;
        }
    }
    if (m_hooks.locationsSettled)
        m_hooks.locationsSettled();

    if (state.ValidationOn) {
        trace(QStringLiteral("openValidationTables"));
        if (m_hooks.openValidationTables) {
            const ValidationTables tables = m_hooks.openValidationTables();
            // When the tables fail to open, the program end is requested, but stop(true) still
            // sets up electronic billing on the way out.
            if (!tables.ok) {
                requestProgramEnd();
                stop(true);
                return;
            }
            // Only when the tables report six case-file keys are the description limits raised to
            // 780 characters over 10 lines; otherwise they keep their earlier values.
            if (tables.caseFileKeys == 6) {
                DescriptionMaxChars = 780;
                DescriptionMaxLines = 10;
            }
        }
    }

    trace(QStringLiteral("startClock"));
    // The wait cursor goes off before the working-date dialog, which waits for the user.
    setWaitCursor(false);
    // A clock time of 14:05 shows as "2:05 PM".
    EditTime->setText(clock().now().time().toString(QStringLiteral("h:mm AP")));
    // 10001: the companion code knows from this that the system date dialog is open.
    Timer->start(10001);

    // The date dialog itself may request the program end, which is checked straight after it.
    startupWorkingDate();
    if (programEndRequested()) {
        stop(false);
        return;
    }

    trace(QStringLiteral("showWorkstation"));
    // The date box takes the employee code box's height so the two line up.
    DateEdit->resize(DateEdit->width(), EmpCode->height());
    // The ID is padded with one space before it and two after, so "AB" shows as " AB  ".
    WSIDiS->setText(QStringLiteral(" ") + state.WorkstationId + QStringLiteral("  "));

    // These option loads run on every attempt, before the batch connects, so a failed connection
    // reloads them at the next activation.
    startupValidationMenus();
    startupEntryOptions();
    startupVersion();
    startupSaveAndSkipOptions();

    // Only Connected carries on to naming the batch, setting focus and loading the lists.
    switch (startupConnectBatch()) {
    case BatchConnection::EndProgram:
        requestProgramEnd();
        stop(false);
        return;
    case BatchConnection::Failed:
        // Tried again at the next activation.
        stop(false);
        return;
    case BatchConnection::Connected:
        break;
    }

    trace(QStringLiteral("nameBatch"));
    if (m_hooks.nameBatch)
        m_hooks.nameBatch();
    startupFocus();
    trace(QStringLiteral("loadLists"));
    if (m_hooks.loadRecentList)
        m_hooks.loadRecentList();
    if (m_hooks.loadRemoteUsers)
        m_hooks.loadRemoteUsers();
    // Only a help folder that cannot be created stops here, and it skips electronic billing.
    if (!startupHelpCopy()) {
        stop(false);
        return;
    }
    stop(true);
}

bool TForm1::startupReadLocations()
{
    trace(QStringLiteral("startupReadLocations"));
    ShellState& state = shellState();
    // A failed read returns false before the program folder is overridden or the export folder is
    // touched.
    if (!ReadLocationSettings(state))
        return false;
    // A program folder given in the options replaces the stored one. m_programDir already holds
    // it, without a trailing separator, from the constructor.
    if (!m_options.programDir.isEmpty()) {
        state.ProgramDir = m_programDir;
        state.ProgramDrive = driveLetter(m_programDir);
    }
    EnsureExportFolder(state);
    // The original upper-cased the first character, its drive letter. Here a path keeps
    // the spelling it was stored with: a folder "data" is not a folder "Data".
    return true;
}

void TForm1::startupWorkingDate()
{
    trace(QStringLiteral("startupWorkingDate"));
    TSystemDateForm::Links links{m_hooks.lookupWorkstationName, m_hooks.addWorkstationName};
    TSystemDateForm dialog(shellState().WorkstationId, m_programDir, links, this);
    // The dialog is modal, and the working date and its warnings are read only after it closes.
    execModal(dialog);
    WorkingDate = dialog.workingDate();
    if (m_hooks.applyDateWarnings)
        m_hooks.applyDateWarnings(dialog.dateWarnings());
    // The second argument, false, is passed as it stands to DateToQVFileDate.
    WorkingDateQV = DateToQVFileDate(WorkingDate, false);
    // The interval drops from 10001 to 10000 once the dialog has closed, so the companion code no
    // longer sees the dialog-open value.
    Timer->setInterval(10000);

    // QFontInfo reports a positive pixel size; the sign is flipped, so a 13-pixel font reads
    // "-13".
    const auto fontHeight = [](QWidget* w) { return QString::number(-QFontInfo(w->font()).pixelSize()); };
    // The checkpoint's own text is extended with the two boxes' heights and font heights,
    // separated by "\r".
    Diagnostics::checkpoint(14, Diagnostics::checkpointText(14) + QStringLiteral("\rEmp Height=")
                                    + QString::number(EmpCode->height()) + QStringLiteral("\r") + QStringLiteral("Client Height=")
                                    + QString::number(ClientCode->height()) + QStringLiteral("\r")
                                    + QStringLiteral("Emp Font Height=") + fontHeight(EmpCode) + QStringLiteral("\r")
                                    + QStringLiteral("Client Font Height=") + fontHeight(ClientCode));
}

void TForm1::startupValidationMenus()
{
    trace(QStringLiteral("startupValidationMenus"));
    // With validation off, the commands that need the tables are switched off, and the steps below
    // that use the tables are skipped.
    if (!shellState().ValidationOn) {
        applyValidationOffSwitches();
        return;
    }
    action(QStringLiteral("Validate1"))->setChecked(true);
    for (const char* name : {"ClientView1", "CaseView1", "RestoreMasterValidationFiles1", "RequireGroupingCodes1"})
        setCommandEnabled(QLatin1String(name), true);
    loadGroupRequirements();
    // Running the item of the stored way stores it again and sets the tab stops.
    const QString mode = settings::loadSetting(QStringLiteral("EntryMode"));
    settings::ChoiceOption& entryMode = choice(QStringLiteral("EntryMode"));
    entryMode.choose(mode); // a refusal has said so; the stored way still holds
    entryMode.check(mode);
    // A stored value that is not 1 to 4, including an empty one, which toInt turns into 0, falls
    // back to mode 1 there.
    applyCaseSelectionTabStops(mode.toInt());
    if (m_hooks.connectEmployeeTable)
        m_hooks.connectEmployeeTable();
}

void TForm1::applyValidationOffSwitches()
{
    trace(QStringLiteral("applyValidationOffSwitches"));
    setCommandEnabled(QStringLiteral("RequireGroupingCodes1"), false);
    for (TComboBoxPlus* c : {EmpCode, EmpName, ClientCode, ClientName, CaseSuffix, AltId, GroupCode, GroupDescription,
                             NarrativeCodes, NarrativeDescs, BillEmpCode, BillEmpName})
        c->setPlainMode(true);
    // Entry mode is forced to 1, both as the checked menu item and in the tab stops.
    choice(QStringLiteral("EntryMode")).check(QStringLiteral("1"));
    applyCaseSelectionTabStops(1);
    for (const char* name : {"Select2", "Select3", "Select4", "ClientView1", "CaseView1", "SpeedButton2",
                             "ListNarrativeCodes1", "RestoreMasterValidationFiles1"})
        setCommandEnabled(QLatin1String(name), false);
    action(QStringLiteral("Validate1"))->setChecked(false);
}

void TForm1::applyCaseSelectionTabStops(int mode)
{
    // The clamped value is stored in m_entryMode, so caseSelectionField and the tab stops always
    // agree.
    if (mode < 1 || mode > 4)
        mode = 1;
    m_entryMode = mode;
    // Which of the case-selection fields are tab stops in each way of selecting the case.
    const bool clientCode = mode == 1;
    const bool clientName = mode == 2;
    const bool caseSuffix = mode != 4;
    const bool altId = mode == 4;
    // ClickFocus keeps a field usable with the mouse while Tab passes over it.
    const auto tabStop = [](QWidget* w, bool on) { w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); };
    tabStop(ClientCode, clientCode);
    tabStop(ClientName, clientName);
    tabStop(CaseSuffix, caseSuffix);
    tabStop(AltId, altId);
}

QWidget* TForm1::caseSelectionField() const
{
    // Any value other than 2 to 4 gives ClientCode, the same fallback as the clamp in
    // applyCaseSelectionTabStops.
    switch (m_entryMode) {
    case 2:
        return ClientName;
    case 3:
        return CaseSuffix;
    case 4:
        return AltId;
    default:
        return ClientCode;
    }
}

void TForm1::startupEntryOptions()
{
    trace(QStringLiteral("startupEntryOptions"));
    Diagnostics::checkpoint(15);
    for (const char* name : {"AutoSelect", "AutoExit", "CapAltID"})
        option(QLatin1String(name)).load();
    choice(QStringLiteral("RndLimit")).load();
}

void TForm1::startupVersion()
{
    trace(QStringLiteral("startupVersion"));
    const QString version = QLatin1String(mainwindow::kProgramVersion);
    // A write is only attempted when the stored version differs, so a normal start writes nothing.
    if (ReadSetting(QStringLiteral("Ver")) == version)
        return;
    // A failed write only shows an information box; the start-up carries on.
    if (!WriteSetting(QStringLiteral("Ver"), version))
        showMessage(MsgKind::Information, QStringLiteral("Unable to update version number in") + QStringLiteral("\r")
                                              + QStringLiteral("the Registry at this time.") + supportSuffix());
}

void TForm1::startupSaveAndSkipOptions()
{
    trace(QStringLiteral("startupSaveAndSkipOptions"));
    option(QStringLiteral("EnterSaves")).load();
    // Without a stored LastBackup setting, the recovery command is switched off.
    if (!SettingExists(QStringLiteral("LastBackup")))
        setCommandEnabled(QStringLiteral("BatchRecoveryInformation1"), false);
    for (const char* name : {"SkipGroup", "SkipHours", "SkipRateAmt"})
        option(QLatin1String(name)).load();
    // This comes after the skip options are loaded, because it reads them.
    applySkipTabStops();
}

void TForm1::applySkipTabStops()
{
    const auto tabStop = [](QWidget* w, bool on) { w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); };
    tabStop(GroupCode, !optionOn(QStringLiteral("SkipGroup")));
    // The hours, rate and amount options concern fees; the other types keep the fields.
    const bool fee = TRTypeSpeedBtn->property("tag").toInt() == 1;
    tabStop(Hours, !(fee && optionOn(QStringLiteral("SkipHours"))));
    const bool skipRateAmt = fee && optionOn(QStringLiteral("SkipRateAmt"));
    tabStop(Rate, !skipRateAmt);
    tabStop(Amount, !skipRateAmt);
}

BatchConnection TForm1::startupConnectBatch()
{
    trace(QStringLiteral("startupConnectBatch"));
    Diagnostics::checkpoint(16);
    // With no hook set, the batch counts as connected.
    const BatchConnection c = m_hooks.connectBatchTables ? m_hooks.connectBatchTables() : BatchConnection::Connected;
    if (c != BatchConnection::Connected)
        return c;
    Diagnostics::checkpoint(17);
    // Both flags change only on success; clearing m_firstActivationDue ends the repeats at later
    // activations.
    BatchConnected = true;
    m_firstActivationDue = false;
    return c;
}

void TForm1::startupFocus()
{
    trace(QStringLiteral("startupFocus"));
    EmpCode->setFocusPolicy(Qt::StrongFocus);
    DateEdit->setFocusPolicy(Qt::StrongFocus);
    // Focus is set only when the box is enabled, because a disabled widget cannot take focus.
    if (EmpCode->isEnabled())
        EmpCode->setFocus();
}

bool TForm1::startupHelpCopy()
{
    trace(QStringLiteral("startupHelpCopy"));
    const QString folder = env::helpDir();
    mainwindow::HelpCopyFacts f;
    // The folder counts as usable if it already exists or can be created, including any missing
    // parent folders.
    f.folderUsable = QFileInfo(folder).isDir() || QDir().mkpath(folder);
    f.programDrive = driveLetter(m_programDir);
    const QString programFile = findNoCase(m_programDir, QStringLiteral("QVWR.CHM"));
    const QFileInfo programInfo(programFile);
    f.programFileExists = programInfo.isFile();
    f.programFileTime = programInfo.lastModified();
    const QString localFile = findNoCase(folder, QStringLiteral("QVWR.chm"));
    const QFileInfo localInfo(localFile);
    f.localFileExists = localInfo.isFile();
    f.localFileTime = localInfo.lastModified();

    // The facts about both help files (whether each exists and when it was last modified), the
    // usable folder and the program's drive decide the single action taken.
    switch (mainwindow::decideHelpCopy(f)) {
    case mainwindow::HelpCopyAction::None:
        break;
    case mainwindow::HelpCopyAction::Copy:
        // A copy that fails leaves the old one (or none); help then opens the program
        // folder's file.
        mainwindow::replaceFile(programFile, localFile);
        break;
    case mainwindow::HelpCopyAction::MissingInProgramFolder:
        showMessage(MsgKind::Error,
                    QStringLiteral("The Quorvel help file 'QVWR.CHM' could not be found in your program folder. "
                                   "At your convenience, please download it from ")
                        + QLatin1String(mainwindow::kVendorWebSite) + QStringLiteral(".") + supportSuffix());
        break;
    case mainwindow::HelpCopyAction::CannotCreateFolder:
        showMessage(MsgKind::Error, QStringLiteral("Unable to create the folder '") + folder + QStringLiteral("'.") + supportSuffix());
        // Only this case returns false and ends the start-up run; a help file missing from the
        // program folder only shows a message.
        return false;
    }
    return true;
}

void TForm1::startupFinish(bool withElectronicBilling)
{
    trace(QStringLiteral("startupFinish"));
    if (withElectronicBilling && m_hooks.setUpElectronicBilling)
        m_hooks.setUpElectronicBilling();
    setWaitCursor(false);
    if (m_hooks.closeTrackingFile)
        m_hooks.closeTrackingFile();
    // startupFinished is called only when the batch has connected, so a failed run does not report
    // a finished start-up.
    if (BatchConnected && m_hooks.startupFinished)
        m_hooks.startupFinished();
}

} // namespace qvw
