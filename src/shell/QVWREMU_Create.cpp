// The main window's construction, its creation handler (FormCreate) and its show handler
// (FormShow), each step a method of its own, run in the order the lifecycle fixes.
#include "shell/QVWREMU.h"

#include "batch/BatchListGrid.h"
#include "data/DataLocations.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/WindowRegistry.h"
#include "shell/MainWindowRules.h"
#include "shell/MessageFilter.h"
#include "shell/ProgramEnd.h"
#include "shell/QvwApplication.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace qvw {

namespace {

// Builds the main window and runs its creation handler and its show handler. The constructor fixes
// m_programDir, builds the controls and menus, and then runs FormCreate. FormCreate's steps run in
// order: highlight colour, filters, screen arrangement, caption and window registration, running
// handlers, entry screen, companion check and workstation registration, followed by the menu
// options, screen size, date and number formats, window size and printer font. A missing companion
// or a requested program end stops it part way, which leaves m_created false. FormShow runs on
// each show the program itself asks for and loads the options and settings that depend on it.
// g_instance holds the current window for instance(); the destructor resets it only while it still
// points at that window.
TForm1* g_instance = nullptr;


} // namespace

TForm1::TForm1(Options options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)), m_hooks(m_options.hooks)
{
    // It is set first, so it already points here while the controls, menus and FormCreate are
    // being built.
    g_instance = this;
    setObjectName(QStringLiteral("Form1"));
    // An empty programDir option falls back to qvw::programDir(), and either one is stored without
    // a trailing separator.
    m_programDir = withoutTrailingSeparator(m_options.programDir.isEmpty() ? qvw::programDir() : m_options.programDir);
    buildControls();
    buildMenus();
    // FormCreate comes last because its steps use the controls and menus built just before.
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
    // The idle hook and the application-wide event filter are removed, so neither goes on calling
    // into this window.
    if (m_idleConnection)
        disconnect(m_idleConnection);
    if (m_messageFilter)
        qApp->removeEventFilter(m_messageFilter);
    if (g_instance == this)
        g_instance = nullptr;
}

TForm1* TForm1::instance() { return g_instance; }

int TForm1::screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // When there is no primary screen, 96 dpi is assumed.
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

quint64 TForm1::windowHandle() const { return m_mainWindowEntry ? m_mainWindowEntry->handle() : 0; }

bool TForm1::WarnOnExitOn() const { return optionOn(QStringLiteral("WarnOnExit")); }

// ---- creation -------------------------------------------------------------------------

void TForm1::FormCreate()
{
    trace(QStringLiteral("FormCreate"));
    // When there is no primary screen, a depth of 24 bits is assumed.
    decideHighlightColour();
    installFilters();
    arrangeForScreen();
    setCaptionAndFormats();
    installRunningHandlers();
    prepareEntryScreen();
    if (!checkCompanionPresent())
        return; // the program ends; nothing more is set up
    registerWorkstation();
    if (programEndRequested())
        return; // the registration ended the program
    loadMenuOptions();
    applyStoredScreenSize();
    if (ScreenSizeLevel == 0)
        moveLayoutForDefaultSize();
    applyDateFormat();
    setNumberFormats();
    sizeWindowToPanels();
    rememberDesignSize();
    setPrinterFont();
    m_created = true;
}

void TForm1::decideHighlightColour()
{
    trace(QStringLiteral("decideHighlightColour"));
    const QScreen* s = QGuiApplication::primaryScreen();
    HighlightColour = mainwindow::highlightColour(s ? s->depth() : 24);
}

void TForm1::installFilters()
{
    trace(QStringLiteral("installFilters"));
    // Message filter: activity for the automatic shutdown, and presses on Save.
    m_messageFilter = new MessageFilter(this, SaveBitBtn, this);
    // The filter reports activity through onActivity, and noteActivity records it for the
    // automatic shutdown.
    m_messageFilter->onActivity = [this](bool leftPress, bool onSave) { noteActivity(leftPress, onSave); };
    qApp->installEventFilter(m_messageFilter);
    // Exception filter: the application object's (QvwApplication::notify).
    // Hint filter: every hint is shown, also while the window is not the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void TForm1::noteActivity(bool leftPress, bool onSave)
{
    // MouseDownOnSave changes only on a left press, so other activity keeps its last value.
    LastActivityTick = clock().tickCount();
    if (leftPress)
        MouseDownOnSave = onSave;
}

void TForm1::arrangeForScreen()
{
    trace(QStringLiteral("arrangeForScreen"));
    m_exportPanel->raise();
    // These widgets are raised above the siblings that overlap them, so they are drawn on top.
    for (QWidget* w : std::initializer_list<QWidget*>{TabControl1, NarrativeCodes, NarrativeDescs, NarrExpBitBtn, NarrInsBitBtn})
        w->raise();
    // At 120 dpi or more, fonts and positions stay as designed; below that, the figure fields get
    // smaller fonts and the images move 2 pixels right and down.
    if (screenDpi() >= 120)
        return;
    const auto pointSize = [](QWidget* w, int points) {
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
    };
    pointSize(EditTime, 7);
    for (QWidget* w : std::initializer_list<QWidget*>{Hours, Rate, Amount, BillableHours, BillableRate, BillableAmount})
        pointSize(w, 8);
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Shape1, Shape2})
        w->move(w->pos() + QPoint(2, 2));
}

void TForm1::setCaptionAndFormats()
{
    trace(QStringLiteral("setCaptionAndFormats"));
    const QString caption = mainwindow::mainWindowCaption();
    setWindowTitle(caption);
    // The program keeps the date format it started with (its own copy, which the date
    // format option may swap below) rather than following later changes of the system's.
    qputenv("QVW_SHORT_DATE_FORMAT", env::shortDateFormat().toLocal8Bit());

    // The application window and this window, for a second copy to find. A registration
    // that fails leaves this copy unfindable, which costs nothing but the activation.
    m_appWindow = std::make_unique<RegisteredWindow>(QStringLiteral("TApplication"),
                                                     QLatin1String(mainwindow::kApplicationTitle));
    m_mainWindowEntry = std::make_unique<RegisteredWindow>(QStringLiteral("TForm1"), caption, m_appWindow.get());
    for (RegisteredWindow* w : {m_appWindow.get(), m_mainWindowEntry.get()}) {
        connect(w, &RegisteredWindow::restoreRequested, this, &TForm1::carryOutRestore);
        connect(w, &RegisteredWindow::bringToFrontRequested, this, &TForm1::carryOutBringToFront);
    }
    // The main window's default handler: a broadcast reaches both windows, and is
    // handled once, here.
    connect(m_mainWindowEntry.get(), &RegisteredWindow::messageReceived, this, [this](const WindowMessage& m) {
        if (m_hooks.receiveMessage)
            m_hooks.receiveMessage(m);
    });
}

void TForm1::carryOutRestore()
{
    showNormal();
    raise();
    activateWindow();
}

void TForm1::carryOutBringToFront()
{
    // Unlike carryOutRestore, this leaves a maximised window as it is and only restores a
    // minimised one.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TForm1::installRunningHandlers()
{
    trace(QStringLiteral("installRunningHandlers"));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only a change to the active state reaches the hook.
        if (state == Qt::ApplicationActive && m_hooks.applicationActivated)
            m_hooks.applicationActivated();
    });
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        m_idleConnection = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::runIdle);
}

void TForm1::prepareEntryScreen()
{
    trace(QStringLiteral("prepareEntryScreen"));
    Description->clear();
    // Tag 1 is what applySkipTabStops treats as the fee type, so the screen starts in fee entry
    // with the expense field and its label hidden.
    TRTypeSpeedBtn->setProperty("tag", 1);
    TRTypeSpeedBtn->setText(QStringLiteral("       Fee"));
    Expense->hide();
    m_fieldLabels.value(QStringLiteral("Expense"))->hide();
    // The narrative tab's caption labels the two boxes under it.
    TabControl1->setTabText(0, screenDpi() == 120 ? QStringLiteral("&Narr. code    Narr. description   ")
                                                  : QStringLiteral("&Narr. code Narr. description        "));
    // Each tab is four tenths of the control's width plus 6 pixels, with integer division: a width
    // of 300 gives 126 pixels.
    TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(TabControl1->width() / 10 * 4 + 6));
    // The description's font and size buttons sit above its right end.
    const QRect d = Description->geometry();
    // The font button's right edge lines up with the description's right edge, 4 pixels above it,
    // and the size button sits 4 pixels to its left.
    SBDescFont->move(d.right() - SBDescFont->width() + 1, d.top() - SBDescFont->height() - 4);
    SpeedButtonBigDesc->move(SBDescFont->x() - SpeedButtonBigDesc->width() - 4, SBDescFont->y());
}

bool TForm1::checkCompanionPresent()
{
    trace(QStringLiteral("checkCompanionPresent"));
    // When the companion executable is missing, an error is shown and the program end is
    // requested. The false return makes FormCreate stop.
    if (!findExecutable(m_programDir, QStringLiteral("QVWREM2.EXE")).isEmpty())
        return true;
    showMessage(MsgKind::Error,
                QStringLiteral("A required file, QVWREM2.EXE, is missing from your Quorvel Remote program folder.  "
                               "You may download this file from ")
                    + QLatin1String(mainwindow::kVendorWebSite)
                    + QStringLiteral(".\r\rQuorvel Remote cannot run without it."));
    requestProgramEnd();
    return false;
}

void TForm1::registerWorkstation()
{
    trace(QStringLiteral("registerWorkstation"));
    // The current directory becomes the program folder, so relative file names resolve there from
    // here on.
    QDir::setCurrent(m_programDir);
    // The workstation ID as the data locations know it: the INI file's, else the stored
    // one. Read quietly: the first activation reports a registry that cannot be used.
    QString wsid;
    const IniWorkstationId ini = ReadIniWorkstationId();
    if (ini.found) {
        wsid = ini.id;
    } else {
        QString stored;
        if (Registry().readString(mainSettingsKey(), QStringLiteral("WSID"), &stored) == RegStatus::Ok)
            wsid = acceptedWorkstationId(stored.left(2));
    }
    shellState().WorkstationId = wsid;
    try {
        if (m_hooks.registerWorkstation) {
            m_hooks.registerWorkstation(wsid);
            // The flag is set only when a hook exists and returns without throwing.
            m_workstationRegistered = true;
        }
    } catch (...) {
        // A failed registration shows a warning and closes the tracking file, but creation goes
        // on.
        showMessage(MsgKind::Warning,
                    QStringLiteral("The following error was encountered:  \r\r") + escapedErrorMessage(std::current_exception())
                        + QStringLiteral("\r\r")
                        + QStringLiteral("You may may be able to continue to use program, but please contact NVX, Inc.")
                        + supportSuffix());
        if (m_hooks.closeTrackingFile)
            m_hooks.closeTrackingFile();
    }
}

void TForm1::loadMenuOptions()
{
    trace(QStringLiteral("loadMenuOptions"));
    choice(QStringLiteral("DefaultDisplay")).load();
    for (const char* name : {"NextOnSave", "PromptOnSave", "HideClosedCases", "HideNotes", "AutoShowAR", "ExportAudit",
                             "AutoPrintBatch", "SpellCheckOnExport", "WarnOnExit", "AutoBackup"})
        option(QLatin1String(name)).load();
    // "RemFormSize" is the next step's.

    // The commands that depend on nothing else.
    for (const char* name : {"SpeedButtonScan", "ScanMode1", "SpeedButton6", "SpellCheckBatch1", "SBExport", "ExportBatch1",
                             "ViewExportedBitBtn", "HostLocation1", "BitBtnTime", "Viewanotherusersbatch1",
                             "Resizescreen1", "HideNotes1", "BatchExportOptions1", "ClientView1"})
        setCommandEnabled(QLatin1String(name), true);
    SpeedButton6->setToolTip(QStringLiteral("Spell check the entire batch."));
    Time1->setEnabled(true);
    Time2->setEnabled(true);
    HoldCheckBox->setText(QStringLiteral("&Hold"));
    NoBillCheckBox->setText(QStringLiteral("&No Bill"));
}

void TForm1::applyStoredScreenSize()
{
    trace(QStringLiteral("applyStoredScreenSize"));
    const QScreen* s = QGuiApplication::primaryScreen();
    // When there is no primary screen, a width of 1024 is assumed.
    const bool grande = mainwindow::grandeAllowed(s ? s->geometry().width() : 1024, m_content->width());
    setCommandEnabled(QStringLiteral("Increase251"), grande);
    // Level 0 is the default size. A higher level is applied at once and renames the default item,
    // and either level is recorded as the checked choice.
    const int level = mainwindow::startupScreenSize(settings::loadSetting(QStringLiteral("RemFormSize")), grande);
    if (level > 0) {
        applyScreenSize(level, false);
        captionDefaultItem(QStringLiteral("Restore to &default"));
    }
    m_checkedScreenSize = level;
    choice(QStringLiteral("RemFormSize")).check(QString::number(level));
}

void TForm1::moveLayoutForDefaultSize()
{
    trace(QStringLiteral("moveLayoutForDefaultSize"));
    // The three panels move 8 pixels up and left.
    for (QWidget* w : {m_toolPanel, m_rightPanel, m_mainPanel})
        w->move(w->pos() - QPoint(8, 8));
    if (screenDpi() == 120)
        return;
    // The figures' fields take the width of their characters in this screen's font, and
    // each field and its label follow the one before.
    int x = Hours->x();
    // Each field is as wide as MaxNumLength zeros in its font plus 12, and the next field starts 5
    // pixels past its right() edge. For example, 6 digits give the width of "000000" plus 12.
    for (TQVNumericSpinEdit* e : {Hours, Rate, Amount}) {
        const int chars = e->MaxNumLength();
        e->setGeometry(x, e->y(), e->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 12, e->height());
        if (QLabel* l = m_fieldLabels.value(e->objectName()))
            l->move(x, l->y());
        x = e->geometry().right() + 5;
    }
    if (QLabel* unit = m_fieldLabels.value(QStringLiteral("UnitCharge")))
        unit->move(Rate->x(), unit->y());
}

void TForm1::applyDateFormat()
{
    trace(QStringLiteral("applyDateFormat"));
    const QString name = QStringLiteral("DateFormat");
    const QString systemFormat = env::shortDateFormat();
    const bool exists = SettingExists(name);
    const mainwindow::DateFormatDecision d =
        mainwindow::decideDateFormat(exists, exists ? ReadSetting(name) : QString(), systemFormat);
    // The batch date is converted before the new order is stored.
    if (d.convertBatchDateFirst && m_hooks.convertBatchDate)
        m_hooks.convertBatchDate();
    if (d.store)
        WriteSetting(name, *d.store); // a refusal has shown its box; the order holds for this run
    choice(name).check(QString(d.order));
    // This replaces the system format copied in setCaptionAndFormats with the format decided here.
    qputenv("QVW_SHORT_DATE_FORMAT", d.programFormat.toLocal8Bit());
}

void TForm1::setNumberFormats()
{
    trace(QStringLiteral("setNumberFormats"));
    // Decimal point ".", thousands separator ",", "AM" and "PM".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TForm1::sizeWindowToPanels()
{
    trace(QStringLiteral("sizeWindowToPanels"));
    if (m_hooks.applyTransactionType)
        m_hooks.applyTransactionType();
    // The width reaches the timer button's right edge inside the right panel, plus an 8-pixel
    // margin.
    const int width = m_rightPanel->x() + SBTimer->x() + SBTimer->width() + 8;
    // The original added 54 pixels for its caption, menu bar and frame; here the window
    // system adds the caption and frame, and the menu bar lies outside the client area.
    const int height = m_mainPanel->y() + m_mainPanel->height() + 8;
    m_content->resize(width, height);
    // The window is taller than the content by the menu bar's hinted height.
    resize(width, height + menuBar()->sizeHint().height());
}

void TForm1::rememberDesignSize()
{
    trace(QStringLiteral("rememberDesignSize"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DesignWidth = m_content->width();
    DesignHeight = m_content->height();
    if (ScreenSizeLevel == 0)
        BatchListGrid->showDataRows(BatchListGrid->height() >= 68 ? 3 : 2); // 67 or 51 pixels
}

void TForm1::setPrinterFont()
{
    trace(QStringLiteral("setPrinterFont"));
    PrinterFont = QFont(QStringLiteral("Courier New"), 8, QFont::Bold);
    PrinterFont.setStyleHint(QFont::Monospace); // where Courier New is missing
}

// ---- show -----------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows that come from the window system, such as a restore from minimised, skip FormShow;
    // only shows the program itself asks for run it.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow()
{
    trace(QStringLiteral("FormShow"));
    if (m_hooks.initAccountsReceivable)
        m_hooks.initAccountsReceivable();
    showBackupHint();
    loadShowOptions();
    startAutomaticShutdown();
    placeDescriptionLength();
}

void TForm1::showBackupHint()
{
    trace(QStringLiteral("showBackupHint"));
    BackupBitBtn->setToolTip(QStringLiteral("Last Remote backup:  ") + ReadSetting(QStringLiteral("LastBackupDate")));
}

void TForm1::loadShowOptions()
{
    trace(QStringLiteral("loadShowOptions"));
    for (const char* name : {"ManualExportPath", "InclActDesc", "AutoLargeDesc", "DisplayRecent"})
        option(QLatin1String(name)).load();
    RecentSortColumn = mainwindow::recentSortColumn(ReadSetting(QStringLiteral("RecentSort")));
    CalendarTimekeeper = ReadSetting(QStringLiteral("CalendarTimekeeper"));
    CalendarDays = mainwindow::calendarDays(settings::loadSetting(QStringLiteral("NumDaysCalDisplay")));
    action(QStringLiteral("NumDaysCal1"))
        ->setText(QStringLiteral("Number of days for calendar items display (0-9): ") + QString::number(CalendarDays));
    // The calendar items command is enabled only for a day count above 0.
    setCommandEnabled(QStringLiteral("ShowCalendarItems1"), CalendarDays > 0);
    DefaultEmpCode = ReadSetting(QStringLiteral("DefaultEmpCode"));
    option(QStringLiteral("AutoCapDesc1")).load();
    // The pop-up menus of the description and the type button are attached at build.
}

void TForm1::startAutomaticShutdown()
{
    trace(QStringLiteral("startAutomaticShutdown"));
    // The stored time is turned into an hour and handed to the hook, which runs the automatic
    // shutdown.
    const int hour = mainwindow::autoShutdownHour(ReadSetting(QStringLiteral("AutoShutTime")));
    if (m_hooks.setAutoShutdownHour)
        m_hooks.setAutoShutdownHour(hour);
}

void TForm1::placeDescriptionLength()
{
    trace(QStringLiteral("placeDescriptionLength"));
    // The label sits 2 pixels above the backup button, as wide as the clear button.
    LabelDescLen->setGeometry(BackupBitBtn->x(), BackupBitBtn->y() - LabelDescLen->height() - 2, ClearBitBtn->width(),
                              LabelDescLen->height());
    LabelDescLen->clear();
    // The activity tick is reset here, so the automatic shutdown counts from the moment the window
    // was shown.
    LastActivityTick = clock().tickCount();
}

} // namespace qvw
