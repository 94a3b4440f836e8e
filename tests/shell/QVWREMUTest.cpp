// The main window TForm1: its controls and menu, the creation steps and what stops them,
// the first activation in its order and its ways of ending, the close question, the
// screen size commands, the date format swap, help, the filters, the timers and the
// destruction.
#include "MainWindowFixture.h"
#include "../data/BatchTableSupport.h"
#include "../platform/PeerProcess.h"

#include "batch/BatchListGrid.h"
#include "data/QVWDataModU.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "platform/Environment.h"
#include "platform/WindowRegistry.h"
#include "shell/Diagnostics.h"
#include "shell/MainWindowRules.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Adds nothing to MainWindowFixture; each test relies on the fixture's workstation set-up, stored
// settings, queued prompt answers, fake clock and makeWindow, and builds its own window so no
// state carries between tests beyond what the fixture resets.
class TForm1Test : public MainWindowFixture {};

// Hooks that note each call in order.
struct Recorder {
    // Names pile up in the order the hooks fire, so a test can compare the whole sequence with one
    // EXPECT_EQ instead of checking each call separately.
    QStringList calls;
    // The returned closure keeps this and the raw name pointer, so the Recorder must outlive every
    // hook made from it and name must be a literal or otherwise outlive the window that holds the
    // hook.
    std::function<void()> note(const char* name)
    {
        return [this, name] { calls << QLatin1String(name); };
    }
};

// Builds a hook set in which every start-up hook records its own name; hooks that must return a
// value give the answers of a smooth start (tables open, batch Connected, dialog not accepted).
// The lambdas capture r by reference, so r must outlive the window.
MainWindowHooks recordingHooks(Recorder& r)
{
    MainWindowHooks h;
    h.setUpSpellChecker = r.note("setUpSpellChecker");
    h.locationsSettled = r.note("locationsSettled");
    h.openValidationTables = [&r] {
        r.calls << QStringLiteral("openValidationTables");
        // A successful open with 4 as the second value; the case-selection test swaps in 6 to
        // reach the shortened description limits, so 4 keeps those limits out of the ordinary
        // start-up tests.
        return ValidationTables{true, 4};
    };
    h.applyDateWarnings = [&r](const mainwindow::DateWarnings&) { r.calls << QStringLiteral("applyDateWarnings"); };
    h.connectEmployeeTable = r.note("connectEmployeeTable");
    h.connectBatchTables = [&r] {
        r.calls << QStringLiteral("connectBatchTables");
        return BatchConnection::Connected;
    };
    h.nameBatch = r.note("nameBatch");
    h.loadRecentList = r.note("loadRecentList");
    h.loadRemoteUsers = r.note("loadRemoteUsers");
    h.setUpElectronicBilling = r.note("setUpElectronicBilling");
    h.closeTrackingFile = r.note("closeTrackingFile");
    // The reason number is recorded with the name, so a first run shows as "runSettingsDialog 1";
    // returning false is a dialog that was not accepted, which the first-run row shows ends the
    // program.
    h.runSettingsDialog = [&r](int reason) {
        r.calls << QStringLiteral("runSettingsDialog %1").arg(reason);
        return false;
    };
    return h;
}

} // namespace

// ---- controls and menu ------------------------------------------------------------

TEST_F(TForm1Test, EveryEntryControlIsNamedTaggedAndInItsDesignTabOrder)
{
    // No stored settings beyond the fixture's defaults, so every control keeps its design state;
    // the window is built but never shown.
    setUpWorkstation();
    auto w = makeWindow();
    struct Row {
        const char* name;
        // Rows with tag 0 or tabOrder -1 skip that check only; the control must still exist, since
        // the ASSERT stops the row before c is used.
        int tag;      // 0: none
        int tabOrder; // -1: not in the main order
    } rows[] = {
        {"EmpCode", 100, 0},         {"EmpName", 101, 1},        {"DateEdit", 102, 2},     {"Time1", 1, 3},
        {"Time2", 2, 4},             {"ClientCode", 103, 5},     {"ClientName", 104, 6},   {"CaseSuffix", 105, 7},
        {"AltId", 106, 8},           {"GroupCode", 107, 9},      {"GroupDescription", 108, 10}, {"Task", 0, 11},
        {"Activity", 0, 12},         {"Expense", 0, 13},         {"Hours", 111, 14},       {"Rate", 112, 15},
        {"Amount", 113, 16},         {"NarrativeCodes", 0, 17},  {"NarrativeDescs", 0, 18}, {"Description", 114, 19},
        {"SaveBitBtn", 0, 20},       {"BillEmpCode", 115, -1},   {"BillEmpName", 116, -1}, {"BillableHours", 117, -1},
        {"BillableRate", 118, -1},   {"BillableAmount", 119, -1},
    };
    // ASSERT_NE rather than EXPECT_NE because the property reads below would dereference a null
    // control.
    for (const auto& r : rows) {
        auto* c = w->findChild<QWidget*>(QLatin1String(r.name));
        ASSERT_NE(c, nullptr) << r.name;
        if (r.tag) {
            EXPECT_EQ(c->property("tag").toInt(), r.tag) << r.name;
        }
        if (r.tabOrder >= 0) {
            EXPECT_EQ(c->property("tabOrder").toInt(), r.tabOrder) << r.name;
        }
    }
    // The focus chain follows the design order (past the combos' own line edits).
    const auto nextControl = [&](QWidget* from) {
        for (QWidget* n = from->nextInFocusChain(); n != from; n = n->nextInFocusChain())
            if (n->property("tabOrder").isValid() && n != from && !from->isAncestorOf(n))
                return n;
        return from;
    };
    // Each pair is two neighbours in the design order of the table above: EmpCode 0 to EmpName 1,
    // DateEdit 2 to Time1 3, Amount 16 to NarrativeCodes 17, Description 19 to SaveBitBtn 20.
    EXPECT_EQ(nextControl(w->EmpCode), w->EmpName);
    EXPECT_EQ(nextControl(w->DateEdit), w->Time1);
    EXPECT_EQ(nextControl(w->Amount), w->NarrativeCodes);
    EXPECT_EQ(nextControl(w->Description), w->SaveBitBtn);

    // Captions of the fields, as the screen labels them.
    for (const char* text : {"Empl. Code", "Employee Name", "Date", " Client Code", "Client Name", "Case Suffix",
                             "Alternate Identifier", "Group Code", "Group Description", "Task", "Activity", "Expense",
                             "Hours", "Rate", "Amount", "Billable Hours", "Billable Rate", "Billable Amount"}) {
        // Exact text equality over every label in the window, so the leading space of " Client
        // Code" is part of what must match.
        bool found = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            found = found || l->text() == QLatin1String(text);
        EXPECT_TRUE(found) << text;
    }
    // These display-only controls are checked for existence only; their contents are filled during
    // the first activation.
    for (const char* name : {"LabelVNum", "WSIDiS", "LabelBatchNameIs", "LabelBatchDateIs", "LabelDayOfWeek", "LabelEBF",
                             "BatchListGrid", "ARGrid", "GridMemo", "TRTypeSpeedBtn", "SBTimer", "EditTime",
                             "ShowBatchBitBtn", "BackupBitBtn", "ExitBitBtn", "HelpBitBtn"})
        EXPECT_NE(w->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The leading spaces are kept exactly; a trimmed caption fails this check.
    EXPECT_EQ(w->TRTypeSpeedBtn->text(), QStringLiteral("       Fee"));
    EXPECT_EQ(w->TRTypeSpeedBtn->property("tag").toInt(), 1);
    // isVisibleTo compares against the window rather than the screen, so this holds even though
    // the window is never shown.
    EXPECT_FALSE(w->Expense->isVisibleTo(w.get()));
    EXPECT_EQ(w->Timer->objectName(), QStringLiteral("Timer"));
    // Ten-second interval; the timer is made at creation but only started by the first activation,
    // which the activation test checks.
    EXPECT_EQ(w->Timer->interval(), 10000);
    EXPECT_FALSE(w->Timer->isActive()) << "the first activation starts it";
    EXPECT_EQ(w->MemoTimer->interval(), 5000);
    EXPECT_EQ(w->MemoTimer->objectName(), QStringLiteral("MemoTimer"));
    ASSERT_NE(w->GridMemo, nullptr);
    // The grid memo only displays text, so it must reject typing.
    EXPECT_TRUE(w->GridMemo->isReadOnly());
    // The caption comes from mainwindow::mainWindowCaption, so a change there changes the expected
    // title too.
    EXPECT_EQ(w->windowTitle(), mainwindow::mainWindowCaption());
    EXPECT_EQ(w->HoldCheckBox->text(), QStringLiteral("&Hold"));
    EXPECT_EQ(w->NoBillCheckBox->text(), QStringLiteral("&No Bill"));
}

// Captions include their & mnemonics and trailing text such as the shortcut note, so they are
// compared character for character.
TEST_F(TForm1Test, TheMenuCarriesTheItemsAndOnlyConnectedCommandsAreEnabled)
{
    setUpWorkstation();
    auto w = makeWindow();
    struct Row {
        const char* name;
        const char* caption;
    } items[] = {
        {"I", "&Settings"},
        {"Exit1", "E&xit"},
        {"Validate1", "&Validate"},
        {"Select1", "Client &Code/Case Suffix"},
        {"Select4", "&Alternate Identifier"},
        {"EnableEnterKey1", "&Enter Key Saves Record"},
        {"AutoSelect1", "A&uto Select"},
        {"WarnonExit1", "Warn on Exit"},
        {"Quarterhour1", "&Quarter hour"},
        {"Increase101", "&Tall"},
        {"Resettodefault1", "&Default"},
        {"HelpTopics1", "&Help Topics"},
        {"About1", "&About"},
        {"ScanMode1", "Scan &Mode     (Alt-M)"},
        {"ModifyBatchNameandDate1", "Enter/&Modify Batch Name"},
        {"Refreshconcurrentusers1", "&Refresh concurrent users"},
        {"NumDaysCal1", "Number of days for calendar items display (0-9): 0"},
    };
    // ASSERT stops the row when the action is missing, since its text is read next.
    for (const auto& r : items) {
        QAction* a = w->action(QLatin1String(r.name));
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), QLatin1String(r.caption)) << r.name;
    }
    // Menus are found by object name through menuNamed; only their existence is checked here.
    for (const char* menu : {"File1", "Edit2", "Scanning1", "Options1", "Views1", "AllUsers1", "Help1"})
        EXPECT_NE(w->menuNamed(QLatin1String(menu)), nullptr) << menu;

    // This unit's commands work; the others wait for the unit that carries them out.
    for (const char* own : {"Exit1", "About1", "HelpTopics1", "Increase101", "WarnonExit1", "Select2", "Browse1"})
        EXPECT_TRUE(w->action(QLatin1String(own))->isEnabled()) << own;
    // Commands handled elsewhere stay disabled until connectCommand attaches a handler.
    for (const char* later : {"Print1", "SaveTransaction1", "ExportBatch1", "Fees1", "Shutdown1AM1", "ClientView1"})
        EXPECT_FALSE(w->action(QLatin1String(later))->isEnabled()) << later;
    // The same holds for the buttons whose work is done elsewhere; only Exit works from the start.
    for (QPushButton* later : {w->SaveBitBtn, w->ClearBitBtn, w->BackupBitBtn, w->ShowBatchBitBtn})
        EXPECT_FALSE(later->isEnabled()) << later->objectName().toStdString();
    EXPECT_TRUE(w->ExitBitBtn->isEnabled());

    // Connecting a command enables it (where the lifecycle wants it) and runs it.
    int printed = 0;
    // Connecting a handler to a disabled command enables it and routes its trigger to the handler.
    w->connectCommand(QStringLiteral("Print1"), [&printed] { ++printed; });
    ASSERT_TRUE(w->action(QStringLiteral("Print1"))->isEnabled());
    w->action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(printed, 1);
    int saved = 0;
    // connectCommand also accepts a button's object name, so SaveBitBtn's click runs the handler.
    w->connectCommand(QStringLiteral("SaveBitBtn"), [&saved] { ++saved; });
    w->SaveBitBtn->click();
    EXPECT_EQ(saved, 1);
    // A command the lifecycle disabled stays disabled once connected.
    w->setCommandEnabled(QStringLiteral("DeleteTransaction1"), false);
    w->connectCommand(QStringLiteral("DeleteTransaction1"), [] {});
    EXPECT_FALSE(w->action(QStringLiteral("DeleteTransaction1"))->isEnabled());
}

TEST_F(TForm1Test, OnOffOptionsStoreThemselvesWhenToggled)
{
    // Both options start stored as "N", so each trigger below turns its option on.
    setUpWorkstation({{"WarnOnExit", "N"}, {"HideClosedCases", "N"}});
    auto w = makeWindow();
    QAction* warn = w->action(QStringLiteral("WarnonExit1"));
    EXPECT_FALSE(warn->isChecked());
    // trigger toggles the checkable item and its handler writes the new state at once, here "Y".
    warn->trigger();
    EXPECT_TRUE(warn->isChecked());
    EXPECT_TRUE(w->WarnOnExitOn());
    EXPECT_EQ(stored(QStringLiteral("WarnOnExit")), QStringLiteral("Y"));

    // Hide Closed Cases says the change waits for a restart.
    w->action(QStringLiteral("HideClosedCases1"))->trigger();
    // Hide Closed Cases is stored immediately but only announced; the last prompt is the restart
    // notice.
    EXPECT_EQ(stored(QStringLiteral("HideClosedCases")), QStringLiteral("Y"));
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("The change you have made will not take affect until the program is restarted."));

    // The two items of the export spell check carry one mark.
    w->action(QStringLiteral("ExportSpellCheck1"))->trigger();
    // Triggering one of the two export spell check items also checks the other, and both share the
    // one stored value.
    EXPECT_TRUE(w->action(QStringLiteral("SpellCheckOnExport1"))->isChecked());
    EXPECT_EQ(stored(QStringLiteral("SpellCheckOnExport")), QStringLiteral("Y"));

    // A grouping requirement replaces its class's letter only.
    w->action(QStringLiteral("CRequiredblanksdisallowed1"))->trigger();
    // "<absent>" is what stored returns for a missing value; the requirement cannot replace its
    // class's letter in a value that is too short, so nothing is written and the item stays
    // unchecked.
    EXPECT_EQ(stored(QStringLiteral("GroupsReq")), QStringLiteral("<absent>")) << "a value too short is not written";
    EXPECT_FALSE(w->action(QStringLiteral("CRequiredblanksdisallowed1"))->isChecked());
}

TEST_F(TForm1Test, TheValidateItemSwitchesValidationOffAtOnceAndOnOnlyByARestart)
{
    // Validation on with entry mode 3, so turning validation off has a case-selection mode to
    // undo.
    setUpWorkstation({{"Validate", "Y"}, {"EntryMode", "3"}});
    auto w = makeWindow();
    QAction* validate = w->action(QStringLiteral("Validate1"));
    // setChecked only marks the item and emits no triggered signal, so the Validate handler does
    // not run here.
    validate->setChecked(true);
    // Puts the entry in the mode that validation off must switch away from, then marks validation
    // on directly in the shared shell state.
    w->action(QStringLiteral("Select3"))->trigger();
    shellState().ValidationOn = true;

    // Off: stored at once, the validation-off switches applied, no question.
    validate->trigger();
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));
    EXPECT_FALSE(validate->isChecked());
    EXPECT_FALSE(shellState().ValidationOn);
    EXPECT_TRUE(w->action(QStringLiteral("Select1"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("Select3"))->isEnabled());
    EXPECT_EQ(w->ClientCode->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(w->CaseSuffix->plainMode());
    EXPECT_TRUE(prompts.shown().empty());

    // On: asked; Cancel keeps it off.
    const QString question = QStringLiteral("Turning validation ON requires that the application\r"
                                            "be restarted.  Select CANCEL to keep validation off\r"
                                            "and continue. Select OK to terminate the application.");
    // prompts.answer queues the button the next box returns, so the question below is answered
    // without a user.
    prompts.answer(BtnCancel);
    validate->trigger();
    // Exactly one box, the restart question with OK and Cancel; Cancel leaves the item unchecked,
    // "N" stored and the program running.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().buttons, kOkCancel);
    EXPECT_FALSE(validate->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));
    EXPECT_FALSE(programEndRequested());
    // OK stores it and ends the program.
    prompts.answer(BtnOk);
    validate->trigger();
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("Y"));
    EXPECT_TRUE(programEndRequested());
}

TEST_F(TForm1Test, AValidationSwitchThatCannotBeStoredChangesNothing)
{
    setUpWorkstation({{"Validate", "Y"}});
    auto w = makeWindow();
    QAction* validate = w->action(QStringLiteral("Validate1"));
    validate->setChecked(true);
    // Deleting the main settings key makes the write of the Validate value fail, which this test
    // relies on.
    RegEdit edit;
    edit.deleteKey(mainSettingsKey());
    ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);

    // The failed write leaves the item checked and applies none of the validation-off switches, so
    // Select2 stays enabled; the message says the switch could not be reset.
    validate->trigger();
    EXPECT_TRUE(validate->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("Select2"))->isEnabled()) << "no validation-off switches";
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to reset the validation switch at this time."
                                                  "\r\rPlease call NVX, Inc. for assistance."));
}

// ---- creation -----------------------------------------------------------------------

TEST_F(TForm1Test, CreationRunsItsStepsInOrder)
{
    setUpWorkstation();
    auto w = makeWindow();
    const QStringList expected = {QStringLiteral("FormCreate"),
                                  QStringLiteral("decideHighlightColour"),
                                  QStringLiteral("installFilters"),
                                  QStringLiteral("arrangeForScreen"),
                                  QStringLiteral("setCaptionAndFormats"),
                                  QStringLiteral("installRunningHandlers"),
                                  QStringLiteral("prepareEntryScreen"),
                                  QStringLiteral("checkCompanionPresent"),
                                  QStringLiteral("registerWorkstation"),
                                  QStringLiteral("loadMenuOptions"),
                                  QStringLiteral("applyStoredScreenSize"),
                                  QStringLiteral("moveLayoutForDefaultSize"),
                                  QStringLiteral("applyDateFormat"),
                                  QStringLiteral("setNumberFormats"),
                                  QStringLiteral("sizeWindowToPanels"),
                                  QStringLiteral("rememberDesignSize"),
                                  QStringLiteral("setPrinterFont")};
    // lifecycleTrace lists the creation steps in the order they ran; the comparison is exact, so
    // adding, removing or reordering a creation step must update this list.
    EXPECT_EQ(w->lifecycleTrace(), expected);
    EXPECT_FALSE(programEndRequested());
    // The design width is the right panel's x plus SBTimer's x and width plus 8 pixels, which the
    // screen size commands later scale.
    EXPECT_EQ(w->DesignWidth, w->findChild<QWidget*>(QStringLiteral("rightPanel"))->x() + w->SBTimer->x()
                                  + w->SBTimer->width() + 8);
    // The batch list is sized to 67 pixels, three rows.
    EXPECT_EQ(w->BatchListGrid->height(), 67) << "three rows of the batch list";
    // Creation makes the program folder the current directory, so relative file names resolve
    // there.
    EXPECT_EQ(QDir::currentPath(), programDir);
    EXPECT_EQ(w->HighlightColour, QColor(0xFF, 0xFF, 0xD9));
    EXPECT_EQ(w->PrinterFont.pointSize(), 8);
    EXPECT_TRUE(w->PrinterFont.bold());
    // An absent RemFormSize is written as "0" during creation, so later size commands always find
    // a stored value.
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("0")) << "written when absent";
}

TEST_F(TForm1Test, AMissingCompanionEndsTheProgramAtCreation)
{
    setUpWorkstation();
    // Without the companion file in the program folder, checkCompanionPresent fails.
    QFile::remove(programDir + QStringLiteral("/qvwrem2"));
    Recorder r;
    MainWindowHooks h = recordingHooks(r);
    // Replaces the fixture's registration with one that records, so the empty call list below
    // proves registerWorkstation never ran.
    h.registerWorkstation = [&r](const QString&) { r.calls << QStringLiteral("registerWorkstation"); };
    auto w = makeWindow(h);
    // The only box is the error about the missing file; the program end is requested and the trace
    // stops at checkCompanionPresent, so no later creation step runs.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "A required file, QVWREM2.EXE, is missing from your Quorvel Remote program folder.  You may download "
                  "this file from www.nvxinc.com.\r\rQuorvel Remote cannot run without it.")});
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(programEndRequested());
    EXPECT_EQ(w->lifecycleTrace().last(), QStringLiteral("checkCompanionPresent"));
    EXPECT_TRUE(r.calls.isEmpty()) << "the workstation is not registered";
}

TEST_F(TForm1Test, ARegistrationFailureWarnsClosesTheTrackingFileAndGoesOn)
{
    setUpWorkstation();
    QString registered;
    int closed = 0;
    MainWindowHooks h;
    // The hook records the id it was given, then throws Abort, which creation catches.
    h.registerWorkstation = [&registered](const QString& id) {
        registered = id;
        throw Abort(QStringLiteral("The file WSUSERS.TRK could not be opened."));
    };
    h.closeTrackingFile = [&closed] { ++closed; };
    auto w = makeWindow(h);
    // "AB" is the workstation id the fixture stores, the same id that names the batch files and
    // the WSIDiS label.
    EXPECT_EQ(registered, QStringLiteral("AB"));
    // The tracking file is closed once after the failure, and the warning quotes the Abort text
    // inside its fixed wrapper.
    EXPECT_EQ(closed, 1);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().front().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.shown().front().text,
              QStringLiteral("The following error was encountered:  \r\rThe file WSUSERS.TRK could not be opened.\r\rYou "
                             "may may be able to continue to use program, but please contact NVX, Inc.\r\rPlease call "
                             "NVX, Inc. for assistance."));
    EXPECT_FALSE(programEndRequested());
    // Creation carries on to its last step, setPrinterFont, and does not ask for the end.
    EXPECT_EQ(w->lifecycleTrace().last(), QStringLiteral("setPrinterFont"));
}

TEST_F(TForm1Test, TheIniWorkstationIdIsRegisteredBeforeTheStoredOne)
{
    setUpWorkstation();
    // A WSID in the Setup section of this INI file takes precedence over the stored id, so Z9
    // rather than AB is registered.
    QFile ini(env->file(QStringLiteral("windows/QVWR.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Setup]\nWSID=Z9\n");
    ini.close();
    QString registered;
    MainWindowHooks h;
    h.registerWorkstation = [&registered](const QString& id) { registered = id; };
    auto w = makeWindow(h);
    EXPECT_EQ(registered, QStringLiteral("Z9"));
}

TEST_F(TForm1Test, AStoredDayFirstOrderSwapsTheProgramsDateFormat)
{
    struct Row {
        const char* name;
        // A null stored value means setUpWorkstation runs without a DateFormat, so the program
        // must choose one itself.
        const char* stored; // nullptr: absent
        const char* system;
        const char* programFormat;
        const char* checkedItem;
        const char* storedAfter;
        bool convertedBatchDate;
    } rows[] = {
        {"D on a month-first system", "D", "M/d/yyyy", "d/M/yyyy", "DayMonthYear1", "D", false},
        {"M on a day-first system", "M", "dd/MM/yyyy", "MM/dd/yyyy", "MonthDayYear1", "M", false},
        {"absent on a day-first system", nullptr, "dd/MM/yyyy", "dd/MM/yyyy", "DayMonthYear1", "D", true},
    };
    for (const auto& r : rows) {
        // The program reads the system short date format from this variable through env; each row
        // sets its own.
        qputenv("QVW_SHORT_DATE_FORMAT", r.system);
        if (r.stored)
            setUpWorkstation({{"DateFormat", r.stored}});
        else
            setUpWorkstation();
        bool converted = false;
        MainWindowHooks h;
        h.convertBatchDate = [&converted] { converted = true; };
        // A stored letter that differs from the system order swaps day and month in the program's
        // format; with nothing stored on a day-first system the format stays, "D" is written and
        // the batch date is converted.
        auto w = makeWindow(h);
        EXPECT_EQ(env::shortDateFormat(), QLatin1String(r.programFormat)) << r.name;
        EXPECT_TRUE(w->action(QLatin1String(r.checkedItem))->isChecked()) << r.name;
        EXPECT_EQ(stored(QStringLiteral("DateFormat")), QLatin1String(r.storedAfter)) << r.name;
        EXPECT_EQ(converted, r.convertedBatchDate) << r.name;
        // The window is destroyed and the settings key deleted so the next row starts from a fresh
        // registry.
        w.reset();
        ASSERT_EQ(Registry().deleteKey(mainSettingsKey()), RegStatus::Ok);
    }
}

// ---- first activation ---------------------------------------------------------------

TEST_F(TForm1Test, FirstActivationRunsTheStartUpInOrder)
{
    setUpWorkstation();
    // The fixture reports this string as the system date; the working date below must match it.
    systemDate = QStringLiteral("2/27/2026");
    Recorder r;
    auto w = makeWindow(recordingHooks(r));
    // showForUse shows the window and runs the first activation.
    w->showForUse();
    EXPECT_TRUE(w->shownForUse());
    // Exact hook order for validation off; openValidationTables and connectEmployeeTable do not
    // appear because validation is not stored as on.
    EXPECT_EQ(r.calls, (QStringList{QStringLiteral("setUpSpellChecker"), QStringLiteral("locationsSettled"),
                                    QStringLiteral("applyDateWarnings"), QStringLiteral("connectBatchTables"),
                                    QStringLiteral("nameBatch"), QStringLiteral("loadRecentList"),
                                    QStringLiteral("loadRemoteUsers"), QStringLiteral("setUpElectronicBilling"),
                                    QStringLiteral("closeTrackingFile")}));
    const QStringList trace = w->lifecycleTrace();
    const QStringList steps = {QStringLiteral("FormShow"),          QStringLiteral("runFirstActivation"),
                               QStringLiteral("startupReadLocations"), QStringLiteral("startupWorkingDate"),
                               QStringLiteral("startupValidationMenus"), QStringLiteral("startupEntryOptions"),
                               QStringLiteral("startupVersion"),    QStringLiteral("startupSaveAndSkipOptions"),
                               QStringLiteral("startupConnectBatch"), QStringLiteral("startupFocus"),
                               QStringLiteral("startupHelpCopy"),   QStringLiteral("startupFinish")};
    // The steps are checked as a subsequence: each search starts after the previous hit, so every
    // step must come later than the one before, while other trace entries may lie between.
    qsizetype at = -1;
    for (const QString& s : steps) {
        const qsizetype i = trace.indexOf(s, at + 1);
        EXPECT_GT(i, at) << s.toStdString();
        at = i;
    }
    EXPECT_EQ(w->WorkingDate, QDate(2026, 2, 27));
    EXPECT_EQ(w->WorkingDateQV, QStringLiteral("460227"));
    EXPECT_TRUE(w->BatchConnected);
    EXPECT_TRUE(w->Timer->isActive());
    EXPECT_EQ(w->Timer->interval(), 10000);
    // The id is shown with one space before and two after.
    EXPECT_EQ(w->WSIDiS->text(), QStringLiteral(" AB  "));
    // The label carries a "v" before the version; the stored Ver value does not.
    EXPECT_EQ(w->LabelVNum->text(), QStringLiteral("v9.27"));
    EXPECT_EQ(stored(QStringLiteral("Ver")), QStringLiteral("9.27"));
    // The date field is matched to the height of the employee code field.
    EXPECT_EQ(w->DateEdit->height(), w->EmpCode->height());
    EXPECT_EQ(w->EmpCode->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w->DateEdit->focusPolicy(), Qt::StrongFocus);
    // Validation off: the switches of validation off.
    EXPECT_FALSE(w->action(QStringLiteral("Validate1"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("Select1"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("Select2"))->isEnabled());
    EXPECT_FALSE(w->menuNamed(QStringLiteral("RequireGroupingCodes1"))->menuAction()->isEnabled());
    EXPECT_TRUE(w->EmpCode->plainMode()) << "lookups are plain text fields";
    // Batch recovery information stays disabled because no LastBackup is stored.
    EXPECT_FALSE(w->action(QStringLiteral("BatchRecoveryInformation1"))->isEnabled()) << "no LastBackup";
    // Start-up restores the cursor it overrode; a leftover override cursor would remain for the
    // whole session.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Activating again runs no second start-up.
    r.calls.clear();
    // A later activation finds the start-up done and calls no start-up hook again.
    w->FormActivate();
    EXPECT_TRUE(r.calls.isEmpty());
    w->hide();
}

TEST_F(TForm1Test, WithValidationOnTheStoredCaseSelectionIsRunAndTheShortCaseFileShortensDescriptions)
{
    setUpWorkstation({{"Validate", "Y"}, {"EntryMode", "3"}});
    // The master folder is needed for the validation tables to open.
    setUpMasterDir();

    Recorder r;
    MainWindowHooks h = recordingHooks(r);
    h.openValidationTables = [&r] {
        r.calls << QStringLiteral("openValidationTables");
        // Returning 6 as the second value makes the window limit descriptions to 780 characters
        // and 10 lines.
        return ValidationTables{true, 6};
    };
    auto w = makeWindow(h);
    w->showForUse();
    EXPECT_TRUE(r.calls.contains(QStringLiteral("openValidationTables")));
    EXPECT_TRUE(r.calls.contains(QStringLiteral("connectEmployeeTable")));
    EXPECT_EQ(w->DescriptionMaxChars, 780);
    EXPECT_EQ(w->DescriptionMaxLines, 10);
    EXPECT_TRUE(w->action(QStringLiteral("Validate1"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("Select3"))->isChecked());
    EXPECT_EQ(w->entryMode(), 3);
    // Entry mode 3 makes CaseSuffix the field reached by Tab, while ClientCode takes focus on
    // click only.
    EXPECT_EQ(w->CaseSuffix->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w->ClientCode->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(w->menuNamed(QStringLiteral("RequireGroupingCodes1"))->menuAction()->isEnabled());
    w->hide();
}

TEST_F(TForm1Test, StartUpEndsWhereItsStepsSaySo)
{
    struct Row {
        const char* name;
        // A first-run row leaves the workstation unset, so the settings dialog runs.
        bool setUp;                                       // a set-up workstation, else a first run
        std::function<void(MainWindowHooks&, Recorder&)> change;
        bool ended;
        QStringList calls;
    } rows[] = {
        {"first run: the settings dialog with reason 1, rejected", false, {}, true,
         {QStringLiteral("setUpSpellChecker"), QStringLiteral("runSettingsDialog 1"), QStringLiteral("closeTrackingFile")}},
        {"validation tables that fail: the last step still runs", true,
         [](MainWindowHooks& h, Recorder& r) {
             h.openValidationTables = [&r] {
                 r.calls << QStringLiteral("openValidationTables");
                 return ValidationTables{false, 0};
             };
         },
         true,
         {QStringLiteral("setUpSpellChecker"), QStringLiteral("locationsSettled"), QStringLiteral("openValidationTables"),
          QStringLiteral("setUpElectronicBilling"), QStringLiteral("closeTrackingFile")}},
        {"a batch connection that ends the program", true,
         [](MainWindowHooks& h, Recorder& r) {
             h.connectBatchTables = [&r] {
                 r.calls << QStringLiteral("connectBatchTables");
                 return BatchConnection::EndProgram;
             };
         },
         true,
         {QStringLiteral("setUpSpellChecker"), QStringLiteral("locationsSettled"), QStringLiteral("openValidationTables"),
          QStringLiteral("applyDateWarnings"), QStringLiteral("connectEmployeeTable"),
          QStringLiteral("connectBatchTables"), QStringLiteral("closeTrackingFile")}},
    };
    // Each row resets the end request, the shell state and the settings key, since the rows share
    // one fixture.
    for (const auto& r : rows) {
        clearProgramEnd();
        shellState() = ShellState{};
        Registry().deleteKey(mainSettingsKey());
        // Set-up rows store validation on, so the validation tables are opened and can fail.
        if (r.setUp) {
            setUpWorkstation({{"Validate", "Y"}});
            setUpMasterDir();
        }
        Recorder rec;
        MainWindowHooks h = recordingHooks(rec);
        if (r.change)
            r.change(h, rec);
        auto w = makeWindow(h);
        w->showForUse();
        // Every row ends the program; closeTrackingFile is the last call in each, and the window
        // is never marked shown for use nor the batch connected.
        EXPECT_EQ(programEndRequested(), r.ended) << r.name;
        EXPECT_FALSE(w->shownForUse()) << r.name;
        EXPECT_EQ(rec.calls, r.calls) << r.name;
        EXPECT_FALSE(w->BatchConnected) << r.name;
        // Each early end must still restore the cursor.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << r.name;
        w->hide();
    }
}

TEST_F(TForm1Test, ABatchThatCouldNotBeConnectedIsTriedAgainAtTheNextActivation)
{
    setUpWorkstation();
    Recorder r;
    MainWindowHooks h = recordingHooks(r);
    int tries = 0;
    // The first try reports Failed and later ones Connected, so the retry is visible in tries.
    h.connectBatchTables = [&tries] { return ++tries == 1 ? BatchConnection::Failed : BatchConnection::Connected; };
    auto w = makeWindow(h);
    w->showForUse();
    // A failed connection neither ends the program nor names the batch.
    EXPECT_FALSE(w->BatchConnected);
    EXPECT_FALSE(programEndRequested());
    EXPECT_FALSE(r.calls.contains(QStringLiteral("nameBatch")));
    // The next activation tries the connection again, succeeds and then names the batch.
    w->FormActivate();
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(w->BatchConnected);
    EXPECT_TRUE(r.calls.contains(QStringLiteral("nameBatch")));
    // The system date dialog is shown once per connection attempt, so two attempts show it twice.
    EXPECT_EQ(dialogsShown, 2) << "the system date dialog again";
    w->hide();
}

TEST_F(TForm1Test, AFailingStartUpStepIsShownAndTheProgramGoesOn)
{
    setUpWorkstation();
    MainWindowHooks h;
    // The Abort text is shown as given, the program keeps running, the window is still marked
    // shown for use and the cursor is restored.
    h.nameBatch = [] { throw Abort(QStringLiteral("Unable to read the batch name.")); };
    auto w = makeWindow(h);
    w->showForUse();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Unable to read the batch name."));
    EXPECT_FALSE(programEndRequested());
    EXPECT_TRUE(w->shownForUse());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w->hide();
}

// ---- help -----------------------------------------------------------------------------

TEST_F(TForm1Test, TheHelpFolderThatCannotBeMadeStopsTheStartUpBeforeTheBillingCodes)
{
    setUpWorkstation();
    // The help folder's parent is a plain file.
    QFile blocker(env->file(QStringLiteral("share/quorvel")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Recorder r;
    auto w = makeWindow(recordingHooks(r));
    w->showForUse();
    // The message names the folder; the start-up stops before setUpElectronicBilling yet still
    // closes the tracking file, and the program goes on.
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Unable to create the folder '") + env::helpDir()
                                          + QStringLiteral("'.\r\rPlease call NVX, Inc. for assistance."));
    EXPECT_FALSE(r.calls.contains(QStringLiteral("setUpElectronicBilling")));
    EXPECT_EQ(r.calls.last(), QStringLiteral("closeTrackingFile"));
    EXPECT_FALSE(programEndRequested()) << "a help folder never stops the program";
    w->hide();
}

TEST_F(TForm1Test, AProgramFolderOnTheLocalDriveKeepsNoHelpCopy)
{
    setUpWorkstation();
    // A help file in the program folder, which the test environment treats as the local drive.
    QFile chm(programDir + QStringLiteral("/QVWR.CHM"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.write("<html></html>");
    chm.close();
    auto w = makeWindow();
    w->showForUse();
    // The help folder is made, but no copy is taken from the local drive.
    EXPECT_TRUE(QFileInfo(env::helpDir()).isDir()) << "the folder is made";
    EXPECT_FALSE(QFileInfo::exists(env::helpDir() + QStringLiteral("/QVWR.chm"))) << "but nothing copied from drive C";
    w->hide();
}

TEST_F(TForm1Test, HelpTopicsStartsTheViewerWithTheLocalCopyFirst)
{
    setUpWorkstation();
    // A viewer that notes the file it was given.
    const QString noted = env->file(QStringLiteral("viewer.txt"));
    QFile hh(programDir + QStringLiteral("/hh"));
    ASSERT_TRUE(hh.open(QIODevice::WriteOnly));
    hh.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(noted).toUtf8());
    hh.close();
    // Execute permission lets the program start the script.
    hh.setPermissions(hh.permissions() | QFileDevice::ExeOwner);
    QFile chm(programDir + QStringLiteral("/QVWR.CHM"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();

    auto w = makeWindow();
    // Before the first activation Help Topics does nothing: no box, and no viewer starts within
    // 300 ms.
    w->HelpTopics1Click();
    EXPECT_TRUE(prompts.shown().empty()) << "nothing happens before the batch is connected";
    EXPECT_FALSE(waitUntil([&] { return QFileInfo::exists(noted); }, 300));

    w->showForUse();
    prompts.clear();
    // With no copy in the help folder, the viewer is given the help file in the program folder.
    w->HelpBitBtn->click();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(noted); }));
    QFile given(noted);
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(given.readAll()), programDir + QStringLiteral("/QVWR.CHM"));
    given.close();
    // Removed so the next wait only succeeds on a fresh call of the viewer.
    QFile::remove(noted);

    // A copy in the help folder is preferred over the program folder's file.
    QDir().mkpath(env::helpDir());
    QFile local(env::helpDir() + QStringLiteral("/QVWR.chm"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    w->action(QStringLiteral("HelpTopics1"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(noted); }));
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(given.readAll()), env::helpDir() + QStringLiteral("/QVWR.chm"));
    EXPECT_TRUE(prompts.shown().empty());

    // Without the viewer the user is told.
    QFile::remove(programDir + QStringLiteral("/hh"));
    w->HelpTopics1Click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    w->hide();
}

TEST_F(TForm1Test, AboutShowsTheVersion)
{
    setUpWorkstation();
    auto w = makeWindow();
    prompts.clear();
    w->action(QStringLiteral("About1"))->trigger();
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The About box is informational and names version 9.27, the same version the activation
    // writes.
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Version 9.27")));
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
}

// ---- close ----------------------------------------------------------------------------

TEST_F(TForm1Test, WarnOnExitAsksBeforeTheWindowCloses)
{
    struct Row {
        const char* name;
        const char* warnOnExit;
        bool shutdown;
        MsgButton answer;
        bool asked;
        bool closed;
    } rows[] = {
        {"Y, answered No", "Y", false, BtnNo, true, false},
        {"Y, answered Yes", "Y", false, BtnYes, true, true},
        {"N", "N", false, BtnNone, false, true},
        {"Y during the automatic shutdown", "Y", true, BtnNone, false, true},
    };
    for (const auto& r : rows) {
        // Each row starts from a fresh settings key with its own WarnOnExit value.
        Registry().deleteKey(mainSettingsKey());
        setUpWorkstation({{"WarnOnExit", r.warnOnExit}});
        int backups = 0;
        MainWindowHooks h;
        h.runBackup = [&backups] { ++backups; };
        auto w = makeWindow(h);
        w->show();
        prompts.clear();
        // An answer is queued only for rows that expect the question, so a box shown unexpectedly
        // gets none.
        if (r.answer != BtnNone)
            prompts.answer(r.answer);
        // A running automatic shutdown skips the question even with WarnOnExit "Y".
        w->AutoShutdownInProgress = r.shutdown;
        w->ExitBitBtnClick();
        // The question text is compared exactly, and must be a Yes/No confirmation when asked.
        EXPECT_EQ(prompts.texts(), r.asked ? QStringList{QStringLiteral("Exit Quorvel Remote?")} : QStringList()) << r.name;
        if (r.asked) {
            EXPECT_EQ(prompts.last().kind, MsgKind::Confirmation) << r.name;
            EXPECT_EQ(prompts.last().buttons, kYesNo) << r.name;
        }
        // The window stays visible only when the answer was No.
        EXPECT_EQ(w->isVisible(), !r.closed) << r.name;
        // AutoBackup is not stored in these rows, so closing never backs up.
        EXPECT_EQ(backups, 0) << r.name << ": no automatic backup without the option";
        w->hide();
    }
}

TEST_F(TForm1Test, ClosingClosesTheBatchTablesAndBacksUpWhenAsked)
{
    // AutoBackup "Y" makes closing run the backup hook.
    setUpWorkstation({{"AutoBackup", "Y"}});
    makeBatchFiles(dataDir);
    int backups = 0;
    MainWindowHooks h;
    h.runBackup = [&backups] { ++backups; };
    auto w = makeWindow(h);
    TQVWDataMod dm;
    // The window works on this data module, so the batch table opened below is the one closing
    // must close.
    w->setDataModule(&dm);
    dm.Batch_.setTableName(TQVWDataMod::batchTableName(dataDir, QStringLiteral("AB")));
    dm.Batch_.open();
    w->show();
    // Closing hides the window, closes the batch table and backs up exactly once.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dm.Batch_.active());
    EXPECT_EQ(backups, 1);
}

// Logging out or a stop signal: the window closes as the automatic shutdown closes it, a
// box waiting for an answer included, so the tables close and the station leaves the list.
TEST_F(TForm1Test, TheEndOfTheSessionClosesWithoutTheQuestion)
{
    // WarnOnExit "Y" would ask on a normal exit; the end of the session must not.
    setUpWorkstation({{"WarnOnExit", "Y"}});
    makeBatchFiles(dataDir);
    QStringList calls;
    MainWindowHooks h;
    h.registerWorkstation = [&calls](const QString&) { calls << QStringLiteral("register"); };
    h.unregisterWorkstation = [&calls] { calls << QStringLiteral("unregister"); };
    auto w = makeWindow(h);
    TQVWDataMod dm;
    w->setDataModule(&dm);
    dm.Batch_.setTableName(TQVWDataMod::batchTableName(dataDir, QStringLiteral("AB")));
    dm.Batch_.open();
    w->show();
    // A modal dialog waiting for an answer, which endSession must close as well.
    QDialog open(w.get());
    open.setModal(true);
    open.show();
    prompts.clear();
    // Closes as the automatic shutdown does: no question, the dialog closed, the window hidden and
    // the batch table closed.
    w->endSession();
    EXPECT_TRUE(prompts.shown().empty()) << "no exit question";
    EXPECT_FALSE(open.isVisible()) << "the waiting dialog was closed";
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dm.Batch_.active());
    // A second end of session and the destruction after it must not unregister again.
    w->endSession(); // the quit that follows finds it closed: nothing runs twice
    w->FormDestroy();
    // One registration and one unregistration in all.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("register"), QStringLiteral("unregister")}));
}

// ---- screen sizes ---------------------------------------------------------------------

TEST_F(TForm1Test, ChoosingTallTwiceHasNothingToDo)
{
    setUpWorkstation();
    auto w = makeWindow();
    // The default width, against which the Tall size is measured.
    const int width = w->DesignWidth;
    prompts.clear();
    // Tall from the default applies at once without a message: level 1 stored as "1", width scaled
    // by 11/10 within 2 pixels (700 becomes 770), the reset item renamed and the fields set in
    // Courier New.
    w->action(QStringLiteral("Increase101"))->trigger();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->ScreenSizeLevel, 1);
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("1"));
    EXPECT_NEAR(w->DesignWidth, width * 11 / 10, 2);
    EXPECT_TRUE(w->action(QStringLiteral("Increase101"))->isChecked());
    EXPECT_EQ(w->action(QStringLiteral("Resettodefault1"))->text(), QStringLiteral("Reset to &default"));
    EXPECT_EQ(w->Hours->font().family(), QStringLiteral("Courier New"));

    w->action(QStringLiteral("Increase101"))->trigger();
    // Choosing the size already applied only says there is nothing to do and keeps the check.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to do!")});
    EXPECT_TRUE(w->action(QStringLiteral("Increase101"))->isChecked());

    // Another size while one is applied: stored for the next start only.
    prompts.clear();
    // With Tall applied, another size is only stored, "3" here; the level stays 1 while the check
    // moves to the new item.
    w->action(QStringLiteral("Increase331"))->trigger();
    const QString restart = QStringLiteral("Please close and re-open Quorvel Remote in order for this change to take affect.");
    EXPECT_EQ(prompts.texts(), QStringList{restart});
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("3"));
    EXPECT_EQ(w->ScreenSizeLevel, 1);
    EXPECT_TRUE(w->action(QStringLiteral("Increase331"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("Increase101"))->isChecked());

    prompts.clear();
    // Going back to the default is also stored for the next start, as "0".
    w->action(QStringLiteral("Resettodefault1"))->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{restart});
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("0"));
}

TEST_F(TForm1Test, AStoredSizeIsAppliedAtCreationWithoutMessages)
{
    // The test screen (800 pixels wide) is too narrow for Grande: a stored "2" counts as Tall.
    setUpWorkstation({{"RemFormSize", "2"}});
    auto w = makeWindow();
    EXPECT_EQ(w->ScreenSizeLevel, 1);
    EXPECT_FALSE(w->action(QStringLiteral("Increase251"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("Increase101"))->isChecked());
    EXPECT_EQ(w->action(QStringLiteral("Resettodefault1"))->text(), QStringLiteral("Restore to &default"));
    EXPECT_FALSE(w->lifecycleTrace().contains(QStringLiteral("moveLayoutForDefaultSize")));
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("2")) << "the stored choice stays";
    for (const QString& t : prompts.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("re-open"))) << t.toStdString();
}

TEST_F(TForm1Test, KeepingTheEditedRecordKeepsTheSize)
{
    setUpWorkstation();
    bool reopened = false;
    MainWindowHooks h;
    // The edited record cannot be released, so the size change is abandoned.
    h.releaseEditedRecord = [] { return false; };
    h.reopenEditedRecord = [&reopened] { reopened = true; };
    auto w = makeWindow(h);
    const int width = w->DesignWidth;
    w->action(QStringLiteral("Increase101"))->trigger();
    // Nothing changes: level 0, the same width, no reopen, the default item checked and "0"
    // stored.
    EXPECT_EQ(w->ScreenSizeLevel, 0);
    EXPECT_EQ(w->DesignWidth, width);
    EXPECT_FALSE(reopened);
    EXPECT_TRUE(w->action(QStringLiteral("Resettodefault1"))->isChecked());
    EXPECT_EQ(stored(QStringLiteral("RemFormSize")), QStringLiteral("0"));
}

// ---- filters, timers, idle ------------------------------------------------------------

TEST_F(TForm1Test, ALeftPressAnywhereIsActivityAndAPressOnSaveIsNoted)
{
    setUpWorkstation();
    auto w = makeWindow();
    w->show();
    // Builds a press with the given button and timestamp and sends it straight to the target, so
    // the filters installed at creation see it.
    const auto press = [](QWidget* target, Qt::MouseButton button, ulong time) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), button, button,
                      Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(target, &e);
    };
    // The fake clock's tick is the value the press stores as the last activity.
    fakeClock.setTick(50000);
    // Save starts disabled, as the menu test shows; it is enabled here for the press on it.
    w->SaveBitBtn->setEnabled(true);
    press(w->SaveBitBtn, Qt::LeftButton, 1);
    // A left press on Save records the tick and notes the press on Save.
    EXPECT_EQ(w->LastActivityTick, 50000u);
    EXPECT_TRUE(w->MouseDownOnSave);

    fakeClock.setTick(60000);
    // A left press elsewhere is activity too and clears the Save note.
    press(w->ClientName, Qt::LeftButton, 2);
    EXPECT_EQ(w->LastActivityTick, 60000u);
    EXPECT_FALSE(w->MouseDownOnSave);

    // A right press on Save is activity only inside the main window's own events.
    fakeClock.setTick(70000);
    // A right press sent to Save changes neither the tick nor the note.
    press(w->SaveBitBtn, Qt::RightButton, 3);
    EXPECT_EQ(w->LastActivityTick, 60000u);
    EXPECT_FALSE(w->MouseDownOnSave);
    w->hide();
}

TEST_F(TForm1Test, TheTimerTickRunsItsSharesInOrderAndStopsForTheShutdown)
{
    setUpWorkstation();
    QStringList ticks;
    MainWindowHooks h;
    TForm1* window = nullptr;
    bool shutDown = false;
    // The hook reads window only when shutDown is set, which happens after window is assigned
    // below.
    h.checkAutoShutdown = [&] {
        ticks << QStringLiteral("shutdown");
        if (shutDown)
            window->AutoShutdownInProgress = true;
    };
    h.timerTick = [&ticks] { ticks << QStringLiteral("timer"); };
    h.sendPresence = [&ticks] { ticks << QStringLiteral("presence"); };
    auto w = makeWindow(h);
    window = w.get();
    // A tick runs the shutdown check, then the timer work, then the presence message.
    w->TimerTimer();
    EXPECT_EQ(ticks, (QStringList{QStringLiteral("shutdown"), QStringLiteral("timer"), QStringLiteral("presence")}));
    ticks.clear();
    shutDown = true;
    // Once the check starts the shutdown, the rest of the tick is skipped.
    w->TimerTimer();
    EXPECT_EQ(ticks, QStringList{QStringLiteral("shutdown")});
}

TEST_F(TForm1Test, TheIdleHandlerCountsTheBatchInTheViewBatchHint)
{
    setUpWorkstation();
    makeBatchFiles(dataDir);
    // Two transaction records in the AB batch file, so the hint must count 2.
    insertRecords(dataDir + QStringLiteral("/TrinAB.rm"),
                  {transactionRecord(1, "F", " ", 10), transactionRecord(2, "C", "D", 5)});
    QStringList idle;
    MainWindowHooks h;
    h.idleBatchViewRequests = [&idle] {
        idle << QStringLiteral("batch view");
        return true;
    };
    h.idleNotesRequest = [&idle] { idle << QStringLiteral("notes"); };
    h.idleUsersWindowRequest = [&idle] { idle << QStringLiteral("users"); };
    auto w = makeWindow(h);
    TQVWDataMod dm;
    w->setDataModule(&dm);
    // With no batch table open the hint stays empty.
    w->runIdle();
    EXPECT_EQ(w->ShowBatchBitBtn->toolTip(), QString()) << "no batch table open";
    dm.Batch_.setTableName(TQVWDataMod::batchTableName(dataDir, QStringLiteral("AB")));
    dm.Batch_.open();
    idle.clear();
    w->runIdle();
    // Order of the idle run: batch view requests, notes, users window; the hint counts the open
    // table's records.
    EXPECT_EQ(idle, (QStringList{QStringLiteral("batch view"), QStringLiteral("notes"), QStringLiteral("users")}));
    EXPECT_EQ(w->ShowBatchBitBtn->toolTip(), QStringLiteral("There are 2 transactions in your batch."));

    // A failed request of the batch view ends the idle run.
    idle.clear();
    // hooks() gives the window's own hook set, so a hook can be replaced after creation.
    w->hooks().idleBatchViewRequests = [&idle] {
        idle << QStringLiteral("batch view");
        return false;
    };
    // A batch view request that reports false ends the idle run before notes and users.
    w->runIdle();
    EXPECT_EQ(idle, QStringList{QStringLiteral("batch view")});
    dm.Batch_.close();
}

TEST_F(TForm1Test, ARestoreRequestFromAnotherCopyRestoresTheWindow)
{
    setUpWorkstation();
    auto w = makeWindow();
    w->showMinimized();
    // The window must be minimized first, or the restore below would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return w->isMinimized(); }, 2000));
    // Finds the program's window from outside by class and title, as another copy would, and asks
    // it to restore.
    const auto owner = WindowRegistry::findWindow(QStringLiteral("TApplication"), QStringLiteral("Quorvel Remote"));
    ASSERT_TRUE(owner.has_value());
    ASSERT_TRUE(WindowRegistry::restore(*owner));
    EXPECT_TRUE(waitUntil([&] { return !w->isMinimized(); }));
    w->hide();
}

// ---- destruction ----------------------------------------------------------------------

TEST_F(TForm1Test, DestructionStopsTheTimerAndFinishesInOrder)
{
    setUpWorkstation();
    // With this argument set, destruction leaves a note on the clipboard; the clipboard is cleared
    // first so the text comes from destruction.
    Diagnostics::setArguments({QStringLiteral("X")});
    QStringList calls;
    MainWindowHooks h;
    h.registerWorkstation = [&calls](const QString&) { calls << QStringLiteral("register"); };
    h.closeRateFiles = [&calls] { calls << QStringLiteral("closeRateFiles"); };
    h.unregisterWorkstation = [&calls] { calls << QStringLiteral("unregister"); };
    h.saveRecentList = [&calls] { calls << QStringLiteral("saveRecentList"); };
    h.finishUnregistration = [&calls] { calls << QStringLiteral("gone"); };
    auto w = makeWindow(h);
    QTimer* timer = w->Timer;
    // Started so the check below shows destruction stops it.
    timer->start();
    QApplication::clipboard()->clear();
    w->FormDestroy();
    EXPECT_FALSE(timer->isActive());
    // Destruction order: rate files closed, the station unregistered, the recent list saved, then
    // the unregistration finished.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("register"), QStringLiteral("closeRateFiles"), QStringLiteral("unregister"),
                                  QStringLiteral("saveRecentList"), QStringLiteral("gone")}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("About to close YEMRT and YGRATE"));
    // Cleared so later tests run without the diagnostic argument.
    Diagnostics::setArguments({});

    // A station that was never listed is not taken off the list.
    calls.clear();
    // With the registration hook cleared, nothing is recorded as registered, and destruction calls
    // neither unregisterWorkstation nor finishUnregistration.
    h.registerWorkstation = {};
    auto unlisted = makeWindow(h);
    unlisted->FormDestroy();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("closeRateFiles"), QStringLiteral("saveRecentList")}));
}
