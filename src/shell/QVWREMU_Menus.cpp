// The main menu, the pop-up menus and the command registry of the main window. Every item
// and command button is a command: the options kept in menus and this unit's own
// commands are connected here; the others stay disabled until the unit that carries them
// out connects them (connectCommand).
#include "shell/QVWREMU.h"

#include "data/HostLocation.h"
#include "platform/Prompter.h"
#include "shell/Diagnostics.h"
#include "shell/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace qvw {

namespace {

// Decides how buildMenus turns an entry into a widget. Menu makes a submenu and records it in
// m_menus. Separator adds a line that is not a command. Item, Check and Radio each make an action
// registered as a command. Check and Radio actions are checkable and Item actions are not.
enum class Kind {
    Menu,      // a submenu
    Item,      // a command
    Check,     // an on/off item
    Radio,     // one item of a choice
    Separator, // a line
};

// One row of a menu table. The rows are processed in order, and the parent is looked up in m_menus
// when its row is reached. So a submenu's row must come before the rows of its items, and a popup
// must be put in m_menus before its table is added.
struct MenuEntry {
    const char* parent; // the menu it belongs to ("" for the menu bar)
    const char* name;
    const char* caption;
    Kind kind;
    // Copied onto the action as its "tag" property, so 0 when the row gives none. For example,
    // Shutdown10PM1 carries 10 and Shutdown1AM1 carries 1. Menu rows ignore it.
    int tag = 0;
    // Used for both the tooltip and the status tip. The menus show tooltips because buildMenus
    // turns that on for every submenu.
    const char* hint = nullptr;
};

// clang-format off
const MenuEntry kMainMenu[] = {
    {"", "File1", "&File", Kind::Menu},
    {"File1", "I", "&Settings", Kind::Item},
    {"File1", "ViewBatch1", "&View Batch", Kind::Item},
    {"File1", "Print1", "&Print Batch", Kind::Item},
    {"File1", "ExportBatch1", "&Export Batch", Kind::Item},
    {"File1", "ViewLogFile1", "View &Log File", Kind::Item},
    {"File1", "BatchRecoveryInformation1", "B&atch Recovery Information", Kind::Item},
    {"File1", "Deleteoldremotefiles1", "&Delete Old Remote Files...", Kind::Item},
    {"File1", "RestoreBatch1", "Res&tore Batch from Backup...", Kind::Item},
    {"File1", "RestoreMasterValidationFiles1", "&Restore Master Validation Files", Kind::Item},
    {"File1", "N1", "-", Kind::Separator},
    {"File1", "Exit1", "E&xit", Kind::Item},

    {"", "Edit2", "&Edit", Kind::Menu},
    {"Edit2", "SaveTransaction1", "&Save Transaction", Kind::Item},
    {"Edit2", "DeleteTransaction1", "&Delete Transaction", Kind::Item},
    {"Edit2", "ClearFields1", "Clear &Fields", Kind::Item},
    {"Edit2", "ChangeTransactionType1", "&Change Transaction Type", Kind::Menu},
    {"ChangeTransactionType1", "Fees1", "&Fees", Kind::Radio, 1},
    {"ChangeTransactionType1", "DirectCosts1", "&Direct Costs", Kind::Radio, 2},
    {"ChangeTransactionType1", "IndirectCosts1", "&Indirect Costs", Kind::Radio, 3},
    {"ChangeTransactionType1", "TrustCredits1", "Trust &Credits", Kind::Radio, 4},
    {"ChangeTransactionType1", "TrustDebits1", "Trust &Debits", Kind::Radio, 5},
    {"Edit2", "N2", "-", Kind::Separator},
    {"Edit2", "ListNarrativeCodes1", "&List Narrative Codes", Kind::Item},
    {"Edit2", "ExpandNarrativeCodes1", "E&xpand Narrative Codes", Kind::Item},
    {"Edit2", "SpellCheck1", "Spell C&heck", Kind::Item},
    {"Edit2", "SpellCheckBatch1", "Spell Check &Batch", Kind::Item},
    {"Edit2", "N3", "-", Kind::Separator},
    {"Edit2", "ModifyBatchNameandDate1", "Enter/&Modify Batch Name", Kind::Item},
    {"Edit2", "EraseBatch2", "&Erase Batch", Kind::Item},

    {"", "Scanning1", "&Scanning", Kind::Menu},
    {"Scanning1", "ScanMode1", "Scan &Mode     (Alt-M)", Kind::Item},
    {"Scanning1", "NextOnSave1", "&Get next record on save", Kind::Check, 0,
     "Call up the next record in the batch after the current one has been saved"},
    {"Scanning1", "PromptOnSave1", "&Prompt for save on record change", Kind::Check, 0,
     "Save any changes to current record when moving to a new record"},

    {"", "Options1", "&Options", Kind::Menu},
    {"Options1", "Validate1", "&Validate", Kind::Check},
    {"Options1", "SelectCaseBy1", "Select &Case By . . .", Kind::Menu},
    {"SelectCaseBy1", "Select1", "Client &Code/Case Suffix", Kind::Radio, 1},
    {"SelectCaseBy1", "Select2", "Client &Name/Case Suffix", Kind::Radio, 2},
    {"SelectCaseBy1", "Select3", "Case &Suffix only", Kind::Radio, 3},
    {"SelectCaseBy1", "Select4", "&Alternate Identifier", Kind::Radio, 4},
    {"Options1", "RequireGroupingCodes1", "Require &Grouping Codes . . .", Kind::Menu},
    {"RequireGroupingCodes1", "FeesGroups1", "&Fees", Kind::Menu},
    {"FeesGroups1", "FRequiredblanksdisallowed1", "Required (blanks not allowed)", Kind::Radio},
    {"FeesGroups1", "FRequiredifnotblank1", "Required if not blank", Kind::Radio},
    {"FeesGroups1", "FNotrequired1", "Not required", Kind::Radio},
    {"RequireGroupingCodes1", "CostsGroups1", "&Costs", Kind::Menu},
    {"CostsGroups1", "CRequiredblanksdisallowed1", "Required (blanks not allowed)", Kind::Radio},
    {"CostsGroups1", "CRequiredifnotblank1", "Required if not blank", Kind::Radio},
    {"CostsGroups1", "CNotrequired1", "Not required", Kind::Radio},
    {"RequireGroupingCodes1", "TrustGroups1", "&Trust", Kind::Menu},
    {"TrustGroups1", "TRequiredblanksdisallowed1", "Required (blanks not allowed)", Kind::Radio},
    {"TrustGroups1", "TRequiredifnotblank1", "Required if not blank", Kind::Radio},
    {"TrustGroups1", "TNotrequired1", "Not required", Kind::Radio},
    {"Options1", "HideClosedCases1", "&Hide Closed Cases", Kind::Check},
    {"Options1", "RoundingLimit1", "Rounding &Limit :   Nearest . . .", Kind::Menu},
    {"RoundingLimit1", "Quarterhour1", "&Quarter hour", Kind::Radio, 1},
    {"RoundingLimit1", "Tenthhour1", "&Tenth hour", Kind::Radio, 2},
    {"RoundingLimit1", "Twentiethhour1", "T&wentieth hour", Kind::Radio, 3},
    {"RoundingLimit1", "Hundredthhour1", "&Hundredth hour", Kind::Radio, 4},
    {"Options1", "N4", "-", Kind::Separator},
    {"Options1", "AutoSelect1", "A&uto Select", Kind::Check},
    {"Options1", "AutoExit1", "Auto E&xit", Kind::Check},
    {"Options1", "CapAltID", "Capitalize &Alternate ID", Kind::Check},
    {"Options1", "EnableEnterKey1", "&Enter Key Saves Record", Kind::Check},
    {"Options1", "DateWarnings1", "Date &Warnings", Kind::Item},
    {"Options1", "DateFormat1", "Date &Format", Kind::Menu},
    {"DateFormat1", "MonthDayYear1", "&Month/Day/Year", Kind::Radio},
    {"DateFormat1", "DayMonthYear1", "&Day/Month/Year", Kind::Radio},
    {"Options1", "SkipGroup", "S&kip Group", Kind::Check},
    {"Options1", "SkipHoursforFees1", "Sk&ip Hours for Fees", Kind::Check},
    {"Options1", "SkipRateAmt", "Skip Rate a&nd Amount for Fees", Kind::Check},
    {"Options1", "N5", "-", Kind::Separator},
    {"Options1", "InclActDesc1", "Include Activit&y Code Description", Kind::Check},
    {"Options1", "AutoCap1", "Automatically capitalize first letter of description", Kind::Check},
    {"Options1", "AutoLargeDesc1", "Automatically show large description window", Kind::Check},
    {"Options1", "AutoShowAR1", "Automatically show A/&R", Kind::Check},
    {"Options1", "Displayrecentdropdown1", "Automatically display 'recently used' list", Kind::Check},
    {"Options1", "SelectDefaultEmp1", "Select current timekeeper as the default", Kind::Item},
    {"Options1", "StartTimer1", "Start &Timer", Kind::Item},
    {"Options1", "N6", "-", Kind::Separator},
    {"Options1", "DefaultViewBatchFormat1", "&Default View Batch Format", Kind::Menu},
    {"DefaultViewBatchFormat1", "ClientcodeCaseSuffix1", "&Client code - Case Suffix", Kind::Radio, 1},
    {"DefaultViewBatchFormat1", "AlternateIdentifier1", "&Alternate Identifier", Kind::Radio, 2},
    {"DefaultViewBatchFormat1", "ClientName1", "Client &Name", Kind::Radio, 3},
    {"Options1", "BatchExportOptions1", "&Batch Export Options", Kind::Menu},
    {"BatchExportOptions1", "ExportAudit1", "&Print export audit report by default", Kind::Check},
    {"BatchExportOptions1", "AutoPrintBatch1", "&Always print batch upon export", Kind::Check},
    {"BatchExportOptions1", "ExportSpellCheck1", "&Always spell check batch upon export", Kind::Check},
    {"BatchExportOptions1", "ManualExportPath1", "Manually enter export path", Kind::Check},
    {"Options1", "AutoBackUp1", "Automatically back up batch upon exit", Kind::Check},
    {"Options1", "WarnonExit1", "Warn on Exit", Kind::Check},
    {"Options1", "HideNotes1", "Hide N&otes", Kind::Check},
    {"Options1", "SetAutomaticShutdownTime1", "Set Automatic Shutdown Time", Kind::Menu},
    {"SetAutomaticShutdownTime1", "Shutdown10PM1", "10 PM", Kind::Radio, 10},
    {"SetAutomaticShutdownTime1", "Shutdown11PM1", "11 PM", Kind::Radio, 11},
    {"SetAutomaticShutdownTime1", "Shutdown12Midnight1", "12 Midnight", Kind::Radio, 12},
    {"SetAutomaticShutdownTime1", "Shutdown1AM1", "1 AM", Kind::Radio, 1},
    {"SetAutomaticShutdownTime1", "Shutdown2AM1", "2 AM", Kind::Radio, 2},
    {"SetAutomaticShutdownTime1", "Shutdown3AM1", "3 AM", Kind::Radio, 3},
    {"SetAutomaticShutdownTime1", "Shutdown4AM1", "4 AM", Kind::Radio, 4},
    {"SetAutomaticShutdownTime1", "Shutdown5AM1", "5 AM", Kind::Radio, 5},
    {"SetAutomaticShutdownTime1", "Shutdown6AM1", "6 AM", Kind::Radio, 6},
    {"Options1", "Resizescreen1", "Resi&ze screen", Kind::Menu},
    {"Resizescreen1", "Increase101", "&Tall", Kind::Radio, 1},
    {"Resizescreen1", "Increase251", "&Grande", Kind::Radio, 2},
    {"Resizescreen1", "Increase331", "&Venti", Kind::Radio, 3},
    {"Resizescreen1", "Resettodefault1", "&Default", Kind::Radio, 0},
    {"Options1", "HostLocation1", "Specify location of host &program files", Kind::Menu},
    {"HostLocation1", "Browse1", "&Browse", Kind::Item},
    {"HostLocation1", "Entermanually1", "Enter manually", Kind::Item},
    {"Options1", "Spellcheckersettings1", "&Spell checker settings", Kind::Menu},
    {"Spellcheckersettings1", "SpellingOptions1", "&Spelling Options", Kind::Item},
    {"Spellcheckersettings1", "DictionaryOptions1", "&Dictionary Options", Kind::Item},
    {"Spellcheckersettings1", "SpellCheckOnExport1", "&Always spell check batch upon export", Kind::Check},
    {"Options1", "N7", "-", Kind::Separator},
    {"Options1", "SpecifyEmployee1", "Specify employee for appointment reminders", Kind::Item},
    {"Options1", "NumDaysCal1", "Number of days for calendar items display (0-9): 0", Kind::Item},
    {"Options1", "ShowCalendarItems1", "Show calendar items", Kind::Item},

    {"", "Views1", "&Views", Kind::Menu},
    {"Views1", "ClientView1", "Client View", Kind::Item},
    {"Views1", "CaseView1", "Case View", Kind::Item},
    {"Views1", "ConflictsCheck1", "Conflicts Check", Kind::Item},

    {"", "AllUsers1", "A&ll Users", Kind::Menu},
    {"AllUsers1", "Remoteusersentryandmaintenance1", "Remote &users entry and maintenance", Kind::Item},
    {"AllUsers1", "Viewanotherusersbatch1", "&View another user's batch", Kind::Menu},
    {"AllUsers1", "Refreshconcurrentusers1", "&Refresh concurrent users", Kind::Item},
    {"AllUsers1", "Returntomybatch1", "Return to my &batch", Kind::Item},

    {"", "Help1", "&Help", Kind::Menu},
    {"Help1", "HelpTopics1", "&Help Topics", Kind::Item},
    {"Help1", "About1", "&About", Kind::Item},
};

// The pop-up menus of the description and of the transaction type button.
const MenuEntry kPopups[] = {
    {"DescriptionPopup", "Copy1", "&Copy", Kind::Item},
    {"DescriptionPopup", "Paste1", "&Paste", Kind::Item},
    {"DescriptionPopup", "Spellcheck2", "&Spell check", Kind::Item},
    {"DescriptionPopup", "Expandnarrativecodes2", "E&xpand narrative codes", Kind::Item},
    {"DescriptionPopup", "Listnarrativecodes2", "&List narrative codes", Kind::Item},
    {"DescriptionPopup", "Copypreviousdescription1", "Copy pre&vious description", Kind::Item},
    {"TRTypePopup", "Fee1", "Fee", Kind::Item, 1},
    {"TRTypePopup", "DirectCost1", "Direct Cost", Kind::Item, 2},
    {"TRTypePopup", "IndirectCost1", "Indirect Cost", Kind::Item, 3},
    {"TRTypePopup", "TrustCredit1", "Trust Credit", Kind::Item, 4},
    {"TRTypePopup", "TrustDebit1", "Trust Debit", Kind::Item, 5},
};

// The on/off options kept in menus: the setting and its item. "SpellCheckOnExport" has a
// second item under the export options; both carry the one mark.
struct OnOffEntry {
    // Key of the option in m_onOff, also passed to the OnOffOption it builds.
    const char* setting;
    // Object name of the menu action whose check mark holds the option's state.
    const char* item;
    // Optional second action. It mirrors the mark and toggles the same option.
    const char* twin = nullptr;
};
// Each row becomes one OnOffOption in buildOptions. Its item and twin names must match names in
// kMainMenu, because buildOptions fetches them with action() once the menus exist.
const OnOffEntry kOnOffOptions[] = {
    {"AutoSelect", "AutoSelect1"},         {"AutoExit", "AutoExit1"},
    {"CapAltID", "CapAltID"},              {"EnterSaves", "EnableEnterKey1"},
    {"SkipGroup", "SkipGroup"},            {"SkipHours", "SkipHoursforFees1"},
    {"SkipRateAmt", "SkipRateAmt"},        {"AutoCapDesc1", "AutoCap1"},
    {"AutoLargeDesc", "AutoLargeDesc1"},   {"InclActDesc", "InclActDesc1"},
    {"HideClosedCases", "HideClosedCases1"}, {"HideNotes", "HideNotes1"},
    {"WarnOnExit", "WarnonExit1"},         {"AutoShowAR", "AutoShowAR1"},
    {"NextOnSave", "NextOnSave1"},         {"PromptOnSave", "PromptOnSave1"},
    {"ExportAudit", "ExportAudit1"},       {"AutoPrintBatch", "AutoPrintBatch1"},
    {"SpellCheckOnExport", "SpellCheckOnExport1", "ExportSpellCheck1"},
    {"ManualExportPath", "ManualExportPath1"}, {"AutoBackup", "AutoBackUp1"},
    {"DisplayRecent", "Displayrecentdropdown1"},
};

// The choice options kept in menus: the setting, and each item with its value.
struct ChoiceEntry {
    // Key of the option in m_choices.
    const char* setting;
    // Up to four item names. A nullptr ends the list early, as in DefaultDisplay, which has three.
    const char* items[4];
    // Parallel to items: values[i] is the value stored when items[i] is chosen.
    const char* values[4];
};
// Each row becomes one ChoiceOption whose items are the check marks of the named actions. For
// RemFormSize, buildOptions only ties the marks to the option; the clicks on those items are
// connected in connectOwnCommands.
const ChoiceEntry kChoiceOptions[] = {
    {"EntryMode", {"Select1", "Select2", "Select3", "Select4"}, {"1", "2", "3", "4"}},
    {"RndLimit", {"Quarterhour1", "Tenthhour1", "Twentiethhour1", "Hundredthhour1"}, {"1", "2", "3", "4"}},
    {"DefaultDisplay", {"ClientcodeCaseSuffix1", "AlternateIdentifier1", "ClientName1", nullptr}, {"1", "2", "3", nullptr}},
    {"DateFormat", {"MonthDayYear1", "DayMonthYear1", nullptr, nullptr}, {"M", "D", nullptr, nullptr}},
    {"RemFormSize", {"Resettodefault1", "Increase101", "Increase251", "Increase331"}, {"0", "1", "2", "3"}},
};

// The nine grouping requirement items: class and letter.
struct GroupItem {
    // Object name of one of the nine radio actions under Require Grouping Codes.
    const char* item;
    // Which of the three classes (Fees, Costs, Trust) the item sets.
    settings::GroupClass cls;
    // The requirement letter this item stores and shows as checked: 'R', 'Y' or 'N'.
    char requirement;
};
// Three items per class, one per letter. The same table drives both storing a requirement and
// redrawing the nine marks.
const GroupItem kGroupItems[] = {
    {"FRequiredblanksdisallowed1", settings::GroupClass::Fees, 'R'},
    {"FRequiredifnotblank1", settings::GroupClass::Fees, 'Y'},
    {"FNotrequired1", settings::GroupClass::Fees, 'N'},
    {"CRequiredblanksdisallowed1", settings::GroupClass::Costs, 'R'},
    {"CRequiredifnotblank1", settings::GroupClass::Costs, 'Y'},
    {"CNotrequired1", settings::GroupClass::Costs, 'N'},
    {"TRequiredblanksdisallowed1", settings::GroupClass::Trust, 'R'},
    {"TRequiredifnotblank1", settings::GroupClass::Trust, 'Y'},
    {"TNotrequired1", settings::GroupClass::Trust, 'N'},
};
// clang-format on

// Commands the creation enables once the window exists ("the commands that depend on
// nothing else"), and the ones the first activation enables when validation is on;
// disabled until then.
const char* const kEnabledAtCreation[] = {
    "SpeedButtonScan", "ScanMode1",    "SpeedButton6",           "SpellCheckBatch1", "SBExport",     "ExportBatch1",
    "ViewExportedBitBtn", "HostLocation1", "BitBtnTime",          "Viewanotherusersbatch1", "Resizescreen1", "HideNotes1",
    "BatchExportOptions1", "ClientView1",
};
// Unlike kEnabledAtCreation, these are turned on only when validation is on at the first
// activation.
const char* const kEnabledWithValidation[] = {"CaseView1", "RestoreMasterValidationFiles1"};
// Disabled until their own part enables them.
const char* const kDisabledAtDesign[] = {"DeleteTransaction1", "Spellcheckersettings1", "ShowCalendarItems1",
                                         "Returntomybatch1"};

} // namespace

// Builds the main menu, then the two popups, then registers the screen's command buttons. It then
// marks the three lists as not wanted, and finally builds the options and connects this unit's
// commands. The order matters: setCommandEnabled and connectCommand ignore names that are not
// registered yet, so the buttons must be registered before the lists are disabled. buildOptions
// also needs every menu action to exist.
void TForm1::buildMenus()
{
    // The menu bar gets a fixed object name so that other code can find it by name, just as it
    // finds the items.
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Shared by both tables. It reads m_menus, so a parent added by an earlier row or inserted
    // before the call is found.
    const auto addEntries = [this](const MenuEntry* begin, const MenuEntry* end) {
        for (const MenuEntry* e = begin; e != end; ++e) {
            const QString name = QLatin1String(e->name);
            const QString parentName = QLatin1String(e->parent);
            // An empty parent means the menu bar. Any other parent is looked up by name.
            QMenu* parentMenu = parentName.isEmpty() ? nullptr : m_menus.value(parentName);
            switch (e->kind) {
            case Kind::Menu: {
                QMenu* m = parentMenu ? parentMenu->addMenu(QLatin1String(e->caption))
                                      : menuBar()->addMenu(QLatin1String(e->caption));
                m->setObjectName(name);
                // The menu action shares the submenu's name, so action(name) and
                // setCommandEnabled(name) work on whole submenus such as HostLocation1 or
                // Resizescreen1. Disabling one greys out its entry and with it everything beneath.
                m->menuAction()->setObjectName(name);
                m->setToolTipsVisible(true);
                m_menus.insert(name, m);
                // The submenu is registered as a command too. Because it counts as connected from
                // the start, only the wanted flag decides whether it is enabled.
                Command& c = m_commands[name];
                c.action = m->menuAction();
                c.connected = true; // a submenu opens by itself
                break;
            }
            case Kind::Separator:
                // Separators get a name but no command entry, so they cannot be enabled or
                // connected.
                parentMenu->addSeparator()->setObjectName(name);
                break;
            case Kind::Item:
            case Kind::Check:
            case Kind::Radio: {
                QAction* a = parentMenu->addAction(QLatin1String(e->caption));
                a->setObjectName(name);
                // Stored on Item rows too, which is how the transaction type popup items carry 1
                // to 5.
                a->setProperty("tag", e->tag);
                a->setCheckable(e->kind != Kind::Item);
                if (e->hint) {
                    a->setToolTip(QLatin1String(e->hint));
                    a->setStatusTip(QLatin1String(e->hint));
                }
                // registerCommand immediately applies the entry's state. The action stays disabled
                // unless the entry is both wanted and connected.
                registerCommand(name, a);
                break;
            }
            }
        }
    };
    // The main menu goes first; its own rows create all the submenus that later rows name as
    // parents.
    addEntries(std::begin(kMainMenu), std::end(kMainMenu));
    // The two popups exist before this point. They are put in m_menus under the parent names used
    // in kPopups so that addEntries can fill them.
    m_menus.insert(QStringLiteral("DescriptionPopup"), DescriptionPopup);
    m_menus.insert(QStringLiteral("TRTypePopup"), m_typePopup);
    addEntries(std::begin(kPopups), std::end(kPopups));
    // This signal fires only if the widget's context menu policy is CustomContextMenu. The
    // position arrives in widget coordinates and is mapped to the screen for popup().
    connect(Description, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { DescriptionPopup->popup(Description->mapToGlobal(pos)); });
    connect(TRTypeSpeedBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_typePopup->popup(TRTypeSpeedBtn->mapToGlobal(pos)); });

    // The command buttons of the screen.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5, SpeedButton6, SpeedButton4, SpeedButtonRecent,
             SpeedButtonScan, BatchNavigatorFirst, BatchNavigatorPrior, BatchNavigatorNext, BatchNavigatorLast,
             SBScanEdit, SBExport, NotesBitBtn, TRTypeSpeedBtn, SBTimer, PauseBitBtn, RateInfoBitBtn, OptFieldsBitBtn,
             SpeedButtonBigDesc, SBDescFont, NarrExpBitBtn, NarrInsBitBtn, SaveOptFieldsBitBtn, ExitOptFieldsBitBtn,
             BackupBitBtn, ClearBitBtn, HelpBitBtn, SaveBitBtn, ExitBitBtn, ShowBatchBitBtn, BitBtnTime,
             ViewExportedBitBtn})
        registerCommand(b);

    // Setting wanted to false keeps these commands disabled even after another unit connects them.
    // A later setCommandEnabled(name, true) is what turns them on.
    for (const char* n : kEnabledAtCreation)
        setCommandEnabled(QLatin1String(n), false);
    for (const char* n : kEnabledWithValidation)
        setCommandEnabled(QLatin1String(n), false);
    for (const char* n : kDisabledAtDesign)
        setCommandEnabled(QLatin1String(n), false);

    // buildOptions must run after all actions exist and before connectOwnCommands. They connect
    // different names, so neither overrides the other.
    buildOptions();
    connectOwnCommands();
}

// operator[] creates the entry or reuses one with the same name, so an action and a button of the
// same name share one command. registerCommand then enables or disables the action from the
// entry's current flags.
void TForm1::registerCommand(const QString& name, QAction* a)
{
    Command& c = m_commands[name];
    c.action = a;
    applyCommandState(name);
}

// The button is keyed by its object name, set elsewhere. A button whose name matches a menu item
// shares that item's command entry.
void TForm1::registerCommand(QAbstractButton* button)
{
    Command& c = m_commands[button->objectName()];
    c.button = button;
    applyCommandState(button->objectName());
}

// A command is enabled only when it is both wanted and connected. For example, a connected item
// whose wanted flag is false stays disabled until setCommandEnabled(name, true). An unknown name
// does nothing.
void TForm1::applyCommandState(const QString& name)
{
    const auto it = m_commands.find(name);
    if (it == m_commands.end())
        return;
    const bool on = it->second.wanted && it->second.connected;
    if (it->second.action)
        it->second.action->setEnabled(on);
    if (it->second.button)
        it->second.button->setEnabled(on);
}

// Hooks the handler to the action's triggered and the button's clicked signals of the named
// command, then marks it connected and reapplies its state. An unknown name or an empty handler
// changes nothing. Each call adds another Qt connection, so connecting a name twice runs both
// handlers on one click.
void TForm1::connectCommand(const QString& name, std::function<void()> handler)
{
    const auto it = m_commands.find(name);
    if (it == m_commands.end() || !handler)
        return;
    Command& c = it->second;
    // The triggered(bool) argument is dropped; the handler is copied into the lambda.
    if (c.action)
        connect(c.action, &QAction::triggered, this, [handler] { handler(); });
    if (c.button)
        connect(c.button, &QAbstractButton::clicked, this, [handler] { handler(); });
    c.connected = true;
    applyCommandState(name);
}

// Triggers the Print1 action as if it were clicked, so whatever handler was connected to it runs.
// While Print1 is disabled (unconnected or unwanted), this does nothing.
void TForm1::Print1Click()
{
    if (QAction* a = action(QStringLiteral("Print1")); a && a->isEnabled())
        a->trigger();
}

// False both for unknown names and for registered commands that no handler has been connected to
// yet.
bool TForm1::commandConnected(const QString& name) const
{
    const auto it = m_commands.find(name);
    return it != m_commands.end() && it->second.connected;
}

// Records only the wish. The visible state still requires the command to be connected, so enabling
// an unconnected command leaves it disabled until connectCommand runs.
void TForm1::setCommandEnabled(const QString& name, bool on)
{
    const auto it = m_commands.find(name);
    if (it == m_commands.end())
        return;
    it->second.wanted = on;
    applyCommandState(name);
}

// Prefers the registered action. Otherwise it searches the window's children by object name, which
// also finds unregistered actions such as separators. It returns null if neither search finds one.
QAction* TForm1::action(const QString& name) const
{
    const auto it = m_commands.find(name);
    if (it != m_commands.end() && it->second.action)
        return it->second.action;
    return findChild<QAction*>(name);
}

// Returns null for a name that is not a submenu or popup in m_menus.
QMenu* TForm1::menuNamed(const QString& name) const { return m_menus.value(name); }

// Precondition: the setting is one of kOnOffOptions and buildOptions has already run; the assert
// checks this in debug builds.
settings::OnOffOption& TForm1::option(const QString& setting)
{
    auto it = m_onOff.find(setting);
    Q_ASSERT(it != m_onOff.end());
    return *it->second;
}

// The state is read from the option's check mark, that is, from its menu item. An unknown setting
// reads as off.
bool TForm1::optionOn(const QString& setting) const
{
    const auto it = m_onOff.find(setting);
    return it != m_onOff.end() && it->second->checked();
}

// Same precondition as option(): the setting must be a row of kChoiceOptions and buildOptions must
// have run.
settings::ChoiceOption& TForm1::choice(const QString& setting)
{
    auto it = m_choices.find(setting);
    Q_ASSERT(it != m_choices.end());
    return *it->second;
}

// Creates the on/off options and the choice options from the tables, each bound to the check marks
// of its menu items. It then connects the item commands that change them. Choice options are all
// created before any choice item is connected, because those handlers capture pointers taken from
// m_choices.
void TForm1::buildOptions()
{
    for (const OnOffEntry& e : kOnOffOptions) {
        const QString setting = QLatin1String(e.setting);
        // The actions were created by buildMenus, so action() finds them through the command
        // registry.
        QAction* item = action(QLatin1String(e.item));
        QAction* twin = e.twin ? action(QLatin1String(e.twin)) : nullptr;
        // The option reads its state from the first item only. Setting it writes both items, so
        // for SpellCheckOnExport the two marks always agree after a set.
        settings::CheckMark mark{[item] { return item->isChecked(); },
                                 [item, twin](bool on) {
                                     item->setChecked(on);
                                     if (twin)
                                         twin->setChecked(on);
                                 }};
        // Left empty for all other settings, so those options only move their marks.
        std::function<void(bool)> changed;
        if (setting == QLatin1String("EnterSaves"))
            changed = [this](bool on) { SaveBitBtn->setDefault(on); };
        else if (setting == QLatin1String("SkipGroup") || setting == QLatin1String("SkipHours")
                 || setting == QLatin1String("SkipRateAmt"))
            changed = [this](bool) { applySkipTabStops(); };
        // m_onOff owns the option. The raw pointer taken on the next line is what the command
        // captures.
        m_onOff[setting] = std::make_unique<settings::OnOffOption>(setting, mark, changed);
        settings::OnOffOption* opt = m_onOff[setting].get();
        const bool restartNotice = setting == QLatin1String("HideClosedCases");
        // Both the item and its twin get this one command. A click on either toggles the single
        // option, and the mark setter moves both checks.
        const auto command = [opt, restartNotice] {
            const bool before = opt->checked();
            opt->toggle();
            // The restart message appears only for HideClosedCases, and only if the state after
            // toggle() differs from the state before.
            if (restartNotice && opt->checked() != before)
                showMessage(MsgKind::Information,
                            QStringLiteral("The change you have made will not take affect until the program is restarted."));
        };
        connectCommand(QLatin1String(e.item), command);
        if (e.twin)
            connectCommand(QLatin1String(e.twin), command);
    }

    // Each listed item adds its value together with the check mark of its action.
    for (const ChoiceEntry& e : kChoiceOptions) {
        const QString setting = QLatin1String(e.setting);
        auto opt = std::make_unique<settings::ChoiceOption>(setting);
        // The loop stops at four or at the first nullptr. For DateFormat it adds MonthDayYear1 as
        // "M" and DayMonthYear1 as "D", then stops at i = 2.
        for (int i = 0; i < 4 && e.items[i]; ++i)
            opt->addItem(QLatin1String(e.values[i]), settings::checkMarkOf(action(QLatin1String(e.items[i]))));
        m_choices[setting] = std::move(opt);
    }
    // Selecting a case mode also rearranges tab stops. This happens only when choose() reports
    // success for the mode's value; for example, Select3 chooses "3" and then calls
    // applyCaseSelectionTabStops(3).
    for (int mode = 1; mode <= 4; ++mode)
        connectCommand(QStringLiteral("Select%1").arg(mode), [this, mode] {
            if (choice(QStringLiteral("EntryMode")).choose(QString::number(mode)))
                applyCaseSelectionTabStops(mode);
        });
    // These two choices just store the item's value. Clicking Tenthhour1, for example, chooses "2"
    // on RndLimit.
    for (const char* setting : {"RndLimit", "DateFormat"}) {
        for (const ChoiceEntry& e : kChoiceOptions) {
            if (qstrcmp(e.setting, setting) != 0)
                continue;
            for (int i = 0; i < 4 && e.items[i]; ++i) {
                const QString value = QLatin1String(e.values[i]);
                // Created by the loop above, so the pointer is valid here and stays owned by
                // m_choices.
                settings::ChoiceOption* opt = m_choices[QLatin1String(setting)].get();
                connectCommand(QLatin1String(e.items[i]), [opt, value] { opt->choose(value); });
            }
        }
    }

    // DefaultDisplay items go through ClientName1Click with their value ("1" to "3"), not straight
    // to choose(). RemFormSize items are left to connectOwnCommands.
    for (const ChoiceEntry& e : kChoiceOptions) {
        if (qstrcmp(e.setting, "DefaultDisplay") != 0)
            continue;
        for (int i = 0; i < 4 && e.items[i]; ++i) {
            const QString value = QLatin1String(e.values[i]);
            connectCommand(QLatin1String(e.items[i]), [this, value] { ClientName1Click(value); });
        }
    }

    // g is captured by value because the table row outlives nothing here except its copy. After
    // storeGroupRequirement, the marks are redrawn from what it returned or, if it returned
    // nothing, from the last shown value, so the clicked radio reverts.
    for (const GroupItem& g : kGroupItems)
        connectCommand(QLatin1String(g.item), [this, g] {
            // The marks follow only a requirement that was stored; a refusal has said why.
            const auto stored = settings::storeGroupRequirement(g.cls, QLatin1Char(g.requirement));
            showGroupRequirements(stored ? *stored : m_groupsReq);
        });
}

// Reads the stored GroupsReq setting and draws the nine marks from it. It also seeds m_groupsReq,
// the fallback used when a store is refused.
void TForm1::loadGroupRequirements() { showGroupRequirements(ReadSetting(QStringLiteral("GroupsReq"))); }

// Caches the value, then checks each of the nine items whose class's letter in the value matches
// the item's letter and clears the rest. Any value that is not exactly three characters long
// clears all nine.
void TForm1::showGroupRequirements(const QString& value)
{
    m_groupsReq = value;
    for (const GroupItem& g : kGroupItems)
        if (QAction* a = action(QLatin1String(g.item)))
            a->setChecked(value.size() == 3 && settings::groupRequirement(value, g.cls) == QLatin1Char(g.requirement));
}

// Connects the commands this unit carries out itself. Each menu item and its matching button, such
// as Exit1 and ExitBitBtn, share a handler, so both end up connected and enabled together.
void TForm1::connectOwnCommands()
{
    connectCommand(QStringLiteral("Exit1"), [this] { ExitBitBtnClick(); });
    connectCommand(QStringLiteral("ExitBitBtn"), [this] { ExitBitBtnClick(); });
    connectCommand(QStringLiteral("HelpTopics1"), [this] { HelpTopics1Click(); });
    connectCommand(QStringLiteral("HelpBitBtn"), [this] { HelpTopics1Click(); });
    connectCommand(QStringLiteral("About1"), [this] { About1Click(); });
    // These items are also the check marks of the RemFormSize choice built in buildOptions; here
    // only their click handlers are attached.
    connectCommand(QStringLiteral("Increase101"), [this] { Increase101Click(); });
    connectCommand(QStringLiteral("Increase251"), [this] { Increase251Click(); });
    connectCommand(QStringLiteral("Increase331"), [this] { Increase331Click(); });
    connectCommand(QStringLiteral("Resettodefault1"), [this] { Resettodefault1Click(); });
    connectCommand(QStringLiteral("Validate1"), [this] { Validate1Click(); });
    // Copy and paste act on the Description widget, the one whose context menu shows these items.
    connectCommand(QStringLiteral("Copy1"), [this] { Description->copy(); });
    connectCommand(QStringLiteral("Paste1"), [this] { Description->paste(); });
    // Both host location items call SetHostLocation with this window and all diagnostic
    // checkpoints; they differ only in the method passed.
    connectCommand(QStringLiteral("Browse1"),
                   [this] { SetHostLocation(HostLocationMethod::Browse, this, Diagnostics::allCheckpoints()); });
    connectCommand(QStringLiteral("Entermanually1"),
                   [this] { SetHostLocation(HostLocationMethod::EnterManually, this, Diagnostics::allCheckpoints()); });
}

} // namespace qvw
