// TForm1, the main window of the entry program (unit QVWREMU): the transaction entry
// screen with its controls and main menu, and its lifecycle: what it does when it is
// created, shown, first activated, asked to close and destroyed, the application-wide
// filters and idle handler it installs, the help and about commands and the screen size
// commands.
//
// The window is built in several files: QVWREMU_Layout.cpp (the controls),
// QVWREMU_Menus.cpp (the main menu and the commands), QVWREMU_Create.cpp (creation and
// show), QVWREMU_Activate.cpp (first activation), QVWREMU_Run.cpp (timers, idle,
// filters, help, screen sizes, close and destruction).
//
// Controls keep the names the system gives them, as member names and as object names;
// each entry control carries its tag in the dynamic property "tag". Commands whose
// behaviour lives in other units are present but disabled until that unit connects
// them with connectCommand(); the rest of the lifecycle reaches other units through
// MainWindowHooks.
#pragma once

#include "shell/MainWindowHooks.h"
#include "data/QVWDataModU.h"
#include "shell/MenuOptions.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabBar;
class QTableWidget;
class QTextEdit;
class QTimeEdit;
class QTimer;
class QToolButton;

namespace qvw {

class BatchListGrid;
class MessageFilter;
class RegisteredWindow;
class TComboBoxPlus;
class TQVDBDateSpinEdit;
class TQVNumericSpinEdit;
class TSystemDateForm;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // The program folder (empty: the folder of the running executable).
        QString programDir;
        MainWindowHooks hooks;
    };

    // Builds the window and runs its creation handler (FormCreate).
    explicit TForm1(Options options = Options{}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window of this run, while there is one.
    static TForm1* instance();
    // Logical pixels per inch of the primary screen (the layout differs at 120).
    static int screenDpi();

    MainWindowHooks& hooks() { return m_hooks; }
    // The batch tables' data module, created after the main window.
    void setDataModule(TQVWDataMod* dataModule) { m_dataMod = dataModule; }
    TQVWDataMod* dataModule() const { return m_dataMod; }
    QString programDir() const { return m_programDir; }
    // The handle of the main window's message endpoint (0 when it could not be opened).
    quint64 windowHandle() const;

    // ---- window state other parts use ---------------------------------------------
    int DesignWidth = 0;
    int DesignHeight = 0;
    int ScreenSizeLevel = 0;           // the size applied: 0 default, 1 tall, 2 grande, 3 venti
    std::uint32_t LastActivityTick = 0;
    QDate WorkingDate;                 // the date confirmed in the system date dialog
    QString WorkingDateQV;             // the same as a host file date
    int DescriptionMaxChars = 2808;
    int DescriptionMaxLines = 36;
    QColor HighlightColour;
    bool BatchConnected = false;       // the first activation connected the batch tables
    bool MouseDownOnSave = false;      // the last left press went to the Save button
    bool AutoShutdownInProgress = false; // the program closes itself: no exit question
    QFont PrinterFont;
    QString CalendarTimekeeper;
    int CalendarDays = 0;              // "NumDaysCalDisplay", 0-9
    QString DefaultEmpCode;
    int RecentSortColumn = 0;
    bool WarnOnExitOn() const;
    // The desktop session ends or the program was asked to stop: the window closes as
    // the automatic shutdown closes it, without the exit question, so the tables are
    // closed and the station unregistered on the way out.
    void endSession();

    // ---- controls ------------------------------------------------------------------
    // Tool bar
    QToolButton* SpeedButton1 = nullptr;      // copy previous description
    QToolButton* SpeedButton2 = nullptr;      // list narrative codes
    QToolButton* SpeedButton3 = nullptr;      // expand narrative codes
    QToolButton* SpeedButton5 = nullptr;      // spell check
    QToolButton* SpeedButton6 = nullptr;      // spell check the batch
    QToolButton* SpeedButton4 = nullptr;      // print the batch
    QToolButton* SpeedButtonRecent = nullptr; // recently entered list
    QToolButton* SpeedButtonScan = nullptr;   // "Scan &Mode"
    QWidget* BatchNavigator = nullptr;
    QToolButton* BatchNavigatorFirst = nullptr;
    QToolButton* BatchNavigatorPrior = nullptr;
    QToolButton* BatchNavigatorNext = nullptr;
    QToolButton* BatchNavigatorLast = nullptr;
    QToolButton* SBScanEdit = nullptr;        // "Mo&dify"
    QLabel* Label1 = nullptr;                 // "Record"
    QLabel* Label2 = nullptr;                 // the scan counter
    // Export panel
    QToolButton* SBExport = nullptr;          // "Ex&port Batch"
    QPushButton* NotesBitBtn = nullptr;       // "&Notes"
    QLabel* LabelShutWarnTop = nullptr;
    QLabel* LabelShutWarnBottom = nullptr;
    // Top right corner
    QToolButton* TRTypeSpeedBtn = nullptr;    // the transaction type, tag 1-5
    QToolButton* SBTimer = nullptr;           // "&Timer"
    QLineEdit* EditTime = nullptr;            // the clock
    QPushButton* PauseBitBtn = nullptr;
    // Entry fields
    TComboBoxPlus* EmpCode = nullptr;
    TComboBoxPlus* EmpName = nullptr;
    TQVDBDateSpinEdit* DateEdit = nullptr;
    QLabel* LabelDayOfWeek = nullptr;
    QTimeEdit* Time1 = nullptr;
    QTimeEdit* Time2 = nullptr;
    QListWidget* ListBoxTime = nullptr;
    TComboBoxPlus* ClientCode = nullptr;
    TComboBoxPlus* ClientName = nullptr;
    TComboBoxPlus* CaseSuffix = nullptr;
    TComboBoxPlus* AltId = nullptr;
    QLabel* LabelClientPhone = nullptr;
    QLabel* LabelCaseDesc = nullptr;
    QLabel* LabelDummyReceptor = nullptr;
    QLabel* LabelDelinquent = nullptr;
    TComboBoxPlus* GroupCode = nullptr;
    TComboBoxPlus* GroupDescription = nullptr;
    QComboBox* Task = nullptr;
    QComboBox* Activity = nullptr;
    QComboBox* Expense = nullptr;
    QLabel* LabelEBF = nullptr;
    TQVNumericSpinEdit* Hours = nullptr;
    TQVNumericSpinEdit* Rate = nullptr;
    TQVNumericSpinEdit* Amount = nullptr;
    QToolButton* RateInfoBitBtn = nullptr;
    QPushButton* OptFieldsBitBtn = nullptr;   // "&Billable fields"
    QLabel* LabelWUWD = nullptr;
    QTextEdit* Description = nullptr;
    QMenu* DescriptionPopup = nullptr;
    QToolButton* SpeedButtonBigDesc = nullptr;
    QToolButton* SBDescFont = nullptr;
    QTabBar* TabControl1 = nullptr;
    TComboBoxPlus* NarrativeCodes = nullptr;
    TComboBoxPlus* NarrativeDescs = nullptr;
    QPushButton* NarrExpBitBtn = nullptr;     // "Expan&d"
    QPushButton* NarrInsBitBtn = nullptr;     // "Inse&rt"
    // Billable fields box
    TComboBoxPlus* BillEmpCode = nullptr;
    TComboBoxPlus* BillEmpName = nullptr;
    QCheckBox* HoldCheckBox = nullptr;
    QCheckBox* NoBillCheckBox = nullptr;
    TQVNumericSpinEdit* BillableHours = nullptr;
    TQVNumericSpinEdit* BillableRate = nullptr;
    TQVNumericSpinEdit* BillableAmount = nullptr;
    QPushButton* SaveOptFieldsBitBtn = nullptr; // "Sa&ve"
    QPushButton* ExitOptFieldsBitBtn = nullptr; // "Cancel"
    // Command buttons
    QLabel* LabelDescLen = nullptr;
    QPushButton* BackupBitBtn = nullptr;
    QPushButton* ClearBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* ExitBitBtn = nullptr;
    QLabel* LabelVNum = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Shape1 = nullptr;                 // the frame around the entry fields
    QFrame* Shape2 = nullptr;                 // the right-hand frame
    // Batch area
    QLabel* LabelWSID = nullptr;
    QLabel* WSIDiS = nullptr;
    QLabel* LabelBatchName = nullptr;
    QLabel* LabelBatchNameIs = nullptr;
    QLabel* LabelBatchDateIs = nullptr;
    QLineEdit* EditBatchName = nullptr;
    QLabel* LabelAltWSID = nullptr;
    QLabel* LabelAltWSID2 = nullptr;
    qvw::BatchListGrid* BatchListGrid = nullptr;
    QTableWidget* ARGrid = nullptr;
    QPlainTextEdit* GridMemo = nullptr;
    QPushButton* ShowBatchBitBtn = nullptr;   // "&View Batch"
    QPushButton* BitBtnTime = nullptr;        // "Day Pict&ure"
    QPushButton* ViewExportedBitBtn = nullptr; // "Vie&w Exported"
    QRadioButton* AROn = nullptr;
    QRadioButton* AROff = nullptr;
    // Timers
    QTimer* Timer = nullptr;                  // 10000 ms: shutdown check, timer, presence
    QTimer* MemoTimer = nullptr;              // 5000 ms: hides the batch list's pop-up (the list's own)

    // ---- menu and commands ---------------------------------------------------------
    // A menu item by its name ("Validate1", "Select1", "EnableEnterKey1", ...); nullptr
    // when there is none.
    QAction* action(const QString& name) const;
    // A menu or submenu by its name ("File1", "Edit2", "Options1", ...).
    QMenu* menuNamed(const QString& name) const;
    // Connects the behaviour of a command (a menu item or a button) and enables it when
    // the lifecycle wants it enabled.
    void connectCommand(const QString& name, std::function<void()> handler);
    bool commandConnected(const QString& name) const;
    // Whether the lifecycle wants the command enabled; it is enabled only once connected.
    void setCommandEnabled(const QString& name, bool on);
    // The on/off option stored under `setting` ("WarnOnExit", "AutoSelect", ...).
    settings::OnOffOption& option(const QString& setting);
    bool optionOn(const QString& setting) const;
    // The choice option stored under `setting` ("EntryMode", "RndLimit", ...).
    settings::ChoiceOption& choice(const QString& setting);
    // The "EntryMode" in force: 1 client code and case suffix, 2 client name, 3 case
    // suffix only, 4 alternate identifier.
    int entryMode() const { return m_entryMode; }
    // The case-selection field the mode starts with.
    QWidget* caseSelectionField() const;

    // ---- lifecycle -----------------------------------------------------------------
    // The steps in the order they ran (for tests and the diagnostic trace).
    const QStringList& lifecycleTrace() const { return m_trace; }
    void FormCreate();
    void FormShow();
    // Every activation: the print cancel check, then the start-up while the batch is not
    // connected and the start-up is due.
    void FormActivate();
    // Shows the window for use and runs its first activation (start-up step 10).
    void showForUse();
    // True once the window was shown and its first activation got through.
    bool shownForUse() const { return m_shownForUse; }
    void FormDestroy();

    // Validation off: the lookups become plain fields and what needs them is disabled.
    void applyValidationOffSwitches();
    // Validation was turned off while the program runs (the "&Validate" item or the
    // settings dialog): the shell state, the batch tables' data module and the batch
    // list follow, then the validation-off switches.
    void validationTurnedOff();

    // ---- commands of this unit -----------------------------------------------------
    void ExitBitBtnClick();
    void HelpTopics1Click();
    void About1Click();
    void Increase101Click();   // Tall
    void Increase251Click();   // Grande
    void Increase331Click();   // Venti
    void Resettodefault1Click();
    void Validate1Click();
    // The three "&Default View Batch Format" items ("1", "2" or "3"): checked, the batch
    // list laid out anew, the choice stored.
    void ClientName1Click(const QString& value);
    // "&Print Batch": runs the print command when it is connected and enabled. The batch
    // review window's Print request comes here too.
    void Print1Click();
    void TimerTimer();
    // The idle handler's steps, run whenever the message queue is empty.
    void runIdle();
    // Asks the idle handler to select the text of the hours, rate or amount field once it
    // has the focus.
    void requestSelectAll(QWidget* field) { m_selectAllPending = field; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Layout and menus
    void buildControls();
    void buildToolBar(QWidget* content);
    void buildRightCorner(QWidget* content);
    void buildEntryFields(QWidget* panel);
    void buildBillableBox(QWidget* panel);
    void buildCommandButtons(QWidget* panel);
    void buildBatchArea(QWidget* panel);
    void setDesignTabOrder();
    void buildMenus();
    void buildOptions();
    void registerCommand(const QString& name, QAction* action);
    void registerCommand(QAbstractButton* button);
    void applyCommandState(const QString& name);
    void connectOwnCommands();

    // Creation steps
    void decideHighlightColour();
    void installFilters();
    void arrangeForScreen();
    void setCaptionAndFormats();
    void installRunningHandlers();
    void prepareEntryScreen();
    bool checkCompanionPresent();
    void registerWorkstation();
    void loadMenuOptions();
    void applyStoredScreenSize();
    void moveLayoutForDefaultSize();
    void applyDateFormat();
    void setNumberFormats();
    void sizeWindowToPanels();
    void rememberDesignSize();
    void setPrinterFont();

    // Show steps
    void showBackupHint();
    void loadShowOptions();
    void startAutomaticShutdown();
    void placeDescriptionLength();

    // First activation steps
    void runFirstActivation();
    bool startupReadLocations();
    void startupWorkingDate();
    void startupValidationMenus();
    void startupEntryOptions();
    void startupVersion();
    void startupSaveAndSkipOptions();
    BatchConnection startupConnectBatch();
    void startupFocus();
    bool startupHelpCopy();
    void startupFinish(bool withElectronicBilling);
    void applyCaseSelectionTabStops(int mode);
    void applySkipTabStops();
    void loadGroupRequirements();
    void showGroupRequirements(const QString& value);
    void setWaitCursor(bool on);

    // Screen sizes
    void screenSizeCommand(int level);
    void applyScreenSize(int level, bool withMessages);
    void scaleContent(int numerator, int denominator);
    void captionDefaultItem(const QString& caption);

    void trace(const QString& step) { m_trace << step; }
    void noteActivity(bool leftPress, bool onSave);
    void carryOutRestore();
    void carryOutBringToFront();

    Options m_options;
    MainWindowHooks& m_hooks;
    QString m_programDir;
    QPointer<TQVWDataMod> m_dataMod;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_toolPanel = nullptr;
    QWidget* m_exportPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    QWidget* m_mainPanel = nullptr;
    QGroupBox* m_billableBox = nullptr;
    QMap<QString, QLabel*> m_fieldLabels; // the caption label of each entry field
    QMenu* m_typePopup = nullptr;

    struct Command {
        QPointer<QAction> action;
        QPointer<QAbstractButton> button;
        bool connected = false;
        bool wanted = true;
    };
    std::map<QString, Command> m_commands;
    QMap<QString, QMenu*> m_menus;
    std::map<QString, std::unique_ptr<settings::OnOffOption>> m_onOff;
    std::map<QString, std::unique_ptr<settings::ChoiceOption>> m_choices;
    int m_entryMode = 1;
    QString m_groupsReq;
    int m_checkedScreenSize = 0;

    MessageFilter* m_messageFilter = nullptr;
    std::unique_ptr<RegisteredWindow> m_appWindow;
    std::unique_ptr<RegisteredWindow> m_mainWindowEntry;
    QMetaObject::Connection m_idleConnection;
    QPointer<QWidget> m_selectAllPending;
    bool m_inIdle = false;

    QStringList m_trace;
    bool m_created = false;        // the creation handler ran to its end
    bool m_firstActivationDue = false;
    bool m_inStartup = false;
    bool m_shownForUse = false;
    bool m_destroyed = false;
    bool m_workstationRegistered = false;
    bool m_waitCursor = false;
};

} // namespace qvw
