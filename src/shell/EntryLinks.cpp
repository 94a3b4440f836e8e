// The links between the main window's entry controls and the entry rules: the
// connections, the field exits, the billable box, the description tools, the save and
// moving on by itself. The drop-down lists are in EntryLists.cpp, the transaction types
// and clearing in EntryTypeLinks.cpp, the focus flow and keys in EntryFocus.cpp.
#include "shell/EntryLinks.h"

#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "entry/AmountFields.h"
#include "entry/CaseListRows.h"
#include "entry/CodeRules.h"
#include "entry/DescriptionEditor.h"
#include "entry/EBFRules.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/EntryLookups.h"
#include "entry/LookupListModel.h"
#include "entry/NarrativeCodes.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/RateRules.h"
#include "entry/ValidationFiles.h"
#include "entry/WUWDU.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "shell/MenuOptions.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "shell/TimePickers.h"
#include "shell/EntryLinksSupport.h"
#include "shell/Settings.h"
#include "users/RemoteUsers.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLatin1StringView>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace qvw {

using entry::EntryControl;
using entry::EntryLookups;
using entry::LookupLists;
using entry::TransactionType;
using entrylinks::isTabStop;
using entrylinks::setTabStop;

namespace {

// Names of the type commands; the item at index tag − 1 switches to the type with that tag (1 to
// 5), which are the same tags type() reads back from the speed button.
const char* const kTypeMenuItems[] = {"Fee1", "DirectCost1", "IndirectCost1", "TrustCredit1", "TrustDebit1"};
// The checkable type items, in the same order as kTypeMenuItems; the constructor keeps exactly the
// one matching the chosen or current tag checked.
const char* const kEditTypeItems[] = {"Fees1", "DirectCosts1", "IndirectCosts1", "TrustCredits1", "TrustDebits1"};

} // namespace

// The links are parented to the main window, so they are destroyed with it. The lookups and
// save-parts sources are callables queried again at each use (ensureRules, description,
// ensureSaver), so lists or parts rebuilt after construction are picked up without reconnecting
// anything.
EntryLinks::EntryLinks(TForm1& main, EntryLookupsSource lookups, EntrySaveSource saveParts)
    : QObject(&main), m_main(main), m_lookups(std::move(lookups)), m_saveParts(std::move(saveParts)),
      m_confirmation(std::make_unique<entry::TWUWDFPrompt>(&main, [](QDialog& d) { return execModal(d); }))
{
    // Entering and leaving the fields, the keys and the pending requests come first: every
    // enter handler starts with EnterField.
    connectFocus();
    // A name chosen from the list puts its code in the code field and runs the code field's exit
    // rule. It is connected before the comboChanged connections at the end of the constructor, and
    // Qt calls slots in connection order.
    for (TComboBoxPlus* c : {main.EmpName, main.BillEmpName})
        connect(c, &TComboBoxPlus::chosenFromList, this, [this, c](int row, bool) { employeeNameChosen(c, row); });
    // The weekday label follows every change of the date.
    connect(main.DateEdit, &QLineEdit::textChanged, this,
            [this] { m_main.LabelDayOfWeek->setText(m_main.DateEdit->dayOfWeekText()); });

    // The speed button passes tag 0 to the shared handler; the menu items below pass their own tag
    // from 1 to 5.
    main.connectCommand(QStringLiteral("TRTypeSpeedBtn"), [this] { TRTypeSpeedBtnClick(0); });
    // Tags 1 to 5 index both name tables at tag − 1 and must stay in step with the 1 to 5 range
    // that type() accepts.
    for (int tag = 1; tag <= 5; ++tag) {
        main.connectCommand(QLatin1String(kTypeMenuItems[tag - 1]), [this, tag] { TRTypeSpeedBtnClick(tag); });
        // Fees1Click: the chosen item checked, the others not, then as the button.
        main.connectCommand(QLatin1String(kEditTypeItems[tag - 1]), [this, tag] {
            // Checks only the chosen item. For tag 3, items 1, 2, 4 and 5 are unchecked and item 3
            // is checked; an item the window has no action for is skipped.
            for (int i = 1; i <= 5; ++i)
                if (QAction* a = m_main.action(QLatin1String(kEditTypeItems[i - 1])))
                    a->setChecked(i == tag);
            TRTypeSpeedBtnClick(tag);
        });
    }
    // ChangeTransactionType1Click: opening the submenu checks the current type.
    if (QMenu* menu = main.menuNamed(QStringLiteral("ChangeTransactionType1")))
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // The current type as its integer tag, compared with the same 1 to 5 numbering the
            // items use, so the submenu opens with the matching item checked.
            const int current = static_cast<int>(type());
            for (int i = 1; i <= 5; ++i)
                if (QAction* a = m_main.action(QLatin1String(kEditTypeItems[i - 1])))
                    a->setChecked(i == current);
        });
    // The screen starts in the colour of its type (fee), as every type change leaves it.
    colourScreen(typeAppearance(type()).colour);
    // The menu's Clear Fields reaches the same handler as the button, passing false where the
    // button relies on the default argument.
    main.connectCommand(QStringLiteral("ClearBitBtn"), [this] { ClearBitBtnClick(); });
    main.connectCommand(QStringLiteral("ClearFields1"), [this] { ClearBitBtnClick(false); });
    // Lets the window ask for the current transaction type to be applied to the screen through
    // this object.
    main.hooks().applyTransactionType = [this] { ApplyTransactionType(); };
    // The code rules found the client's or case's electronic-billing requirement.
    m_ruleHooks.electronicBillingSetup = [this](int) { showBillingCodeBoxes(); };
    // Codes chosen for one client or case are not carried to the next one.
    m_ruleHooks.caseFieldsReset = [this] {
        // Index −1 and empty edit text make currentText() read empty, so the next readScreen does
        // not bring the old codes back into the state; the tooltip is cleared with them.
        for (QComboBox* box : {m_main.Task, m_main.Activity, m_main.Expense}) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            box->setToolTip(QString());
        }
        // The state's copies are cleared as well, so a showScreen before the next readScreen shows
        // no stale code either.
        m_state.Task.clear();
        m_state.Activity.clear();
        m_state.Expense.clear();
    };
    // The rules stop a running timer through the same hook as a key typed into Hours.
    m_ruleHooks.stopTimer = [this] {
        // stopRunningTimer is an optional callable; when it is empty there is no timer to stop and
        // nothing happens.
        if (stopRunningTimer)
            stopRunningTimer();
    };
    // The case description label shows its narrative codes expanded.
    m_ruleHooks.expandNarrativeCodes = [this](const QString& text) {
        // Until the rules have lookups, the text comes back as given, unexpanded.
        return m_rulesLookups ? entry::ExpandNarrativeCodes(text, m_rulesLookups->lists.NarrativeCodeList) : text;
    };
    // The narrative lists: the code list nearly as wide as the description, the
    // description list wider than its box, seven rows.
    main.NarrativeCodes->setDropDownRows(7);
    // The widths are computed from the widgets' sizes at construction; a later resize of the
    // description does not change them here.
    main.NarrativeCodes->setListWidth(entry::narrativeCodeListWidth(main.Description->width()));
    main.NarrativeDescs->setListWidth(
        entry::narrativeDescListWidth(main.NarrativeCodes->width(), main.NarrInsBitBtn->width()));

    // Field exits: the code rules for the lookup fields, the amount rules for the numbers.
    for (EntryLineEdit* f : std::initializer_list<EntryLineEdit*>{
             main.EmpCode, main.BillEmpCode, main.ClientCode, main.ClientName, main.CaseSuffix, main.AltId,
             main.GroupCode, main.GroupDescription, main.Hours, main.Rate, main.Amount})
        connect(f, &EntryLineEdit::exited, this, [this, f] { fieldExit(controlOf(f)); });
    // The billable box and its marks.
    main.connectCommand(QStringLiteral("OptFieldsBitBtn"), [this] {
        // commandFromButton runs the click at once when the mouse pressed the button or the button
        // already has the focus; otherwise, as with an accelerator, it goes through requestThrough
        // so the field is left first.
        commandFromButton(m_main.OptFieldsBitBtn, PendingRequest::BillableFields, [this] { OptFieldsBitBtnClick(); });
    });
    main.connectCommand(QStringLiteral("SaveOptFieldsBitBtn"), [this] {
        // The BillableSave request, when carried out later, also ends in closeBillableBox(true),
        // so both routes give the same result.
        commandFromButton(m_main.SaveOptFieldsBitBtn, PendingRequest::BillableSave, [this] { closeBillableBox(true); });
    });
    // Unlike its neighbours, not routed through commandFromButton: it runs immediately wherever
    // the focus is.
    main.connectCommand(QStringLiteral("ExitOptFieldsBitBtn"), [this] { closeBillableBox(false); });
    // The hold and no-bill marks both go to markClicked, which lets the rate rules decide the next
    // focus.
    connect(main.HoldCheckBox, &QCheckBox::clicked, this, [this] { markClicked(m_main.HoldCheckBox); });
    connect(main.NoBillCheckBox, &QCheckBox::clicked, this, [this] { markClicked(m_main.NoBillCheckBox); });
    // Leaving billable hours or rate recomputes the billable values through the same rule that
    // entering the billable amount runs.
    for (EntryLineEdit* f : std::initializer_list<EntryLineEdit*>{main.BillableHours, main.BillableRate})
        connect(f, &EntryLineEdit::exited, this, [this] { billableValueLeft(); });
    // The box starts as the state says; showScreen keeps it in step from then on.
    if (auto* box = main.findChild<QGroupBox*>(QStringLiteral("billableBox")))
        box->setVisible(m_state.billableBoxShowing);
    // The description tools.
    main.connectCommand(QStringLiteral("NarrInsBitBtn"), [this] { NarrInsBitBtnClick(); });
    // Both the expand button and the speed button run the same expand handler.
    main.connectCommand(QStringLiteral("NarrExpBitBtn"), [this] { NarrExpBitBtnClick(); });
    // Same handler as NarrExpBitBtn.
    main.connectCommand(QStringLiteral("SpeedButton3"), [this] { NarrExpBitBtnClick(); });
    // Leaving either narrative box checks its text against the narrative lists and may fill the
    // other box.
    for (TComboBoxPlus* c : {main.NarrativeCodes, main.NarrativeDescs})
        connect(c, &EntryLineEdit::exited, this, [this, c] { narrativeBoxLeft(c); });
    // A rate or amount typed over the calculated one hides the "info" button.
    for (EntryLineEdit* f : std::initializer_list<EntryLineEdit*>{main.Rate, main.Amount})
        connect(f, &QLineEdit::textEdited, this, [this, f] {
            // The rate rules may not exist before the first edit, so they are built first.
            ensureRules();
            // textEdited fires only for user edits, not for setText, so a value the rules place on
            // the screen does not count as typed over.
            m_rates->RateChange(m_state, f->text());
            // The rule decides whether the info button stays; its visibility is taken straight
            // from the state it set.
            m_main.RateInfoBitBtn->setVisible(m_state.rateInfoVisible);
        });
    // Save stays disabled until the parts it writes through are linked.
    if (m_saveParts) {
        // The button's accelerator and click both pass SaveSender::SaveButton, while the menu
        // command below passes MainWindow.
        main.connectCommand(QStringLiteral("SaveBitBtn"), [this] {
            commandFromButton(m_main.SaveBitBtn, PendingRequest::Save,
                              [this] { SaveBitBtnClick(entry::SaveSender::SaveButton); });
        });
        // File "&Save Transaction": Save takes the focus first (the field is left and its
        // exit rules run), then the save runs from there.
        main.connectCommand(QStringLiteral("SaveTransaction1"), [this] {
            // A disabled Save makes the menu command do nothing; otherwise Save takes the focus
            // and the request is carried out when the button is entered.
            if (m_main.SaveBitBtn->isEnabled())
                requestThrough(PendingRequest::Save, m_main.SaveBitBtn, entry::SaveSender::MainWindow);
        });
        // Delete is connected only when save parts exist, since it needs the saver too.
        main.connectCommand(QStringLiteral("DeleteTransaction1"), [this] { DeleteTransaction1Click(); });
    }
    // Moving on by itself: a full field (with "Auto Exit") or an entry chosen from the
    // list. Connected after the employee name's own choice, which takes the code first.
    for (TComboBoxPlus* c : {main.EmpCode, main.EmpName, main.ClientCode, main.ClientName, main.CaseSuffix,
                             main.AltId, main.GroupCode, main.GroupDescription}) {
        // textEdited is emitted only for the user's typing, so text placed by showScreen never
        // moves the focus on; comboChanged with chosen false moves on only when the field is full.
        connect(c, &QLineEdit::textEdited, this, [this, c] { comboChanged(c, false); });
        // A list choice moves on whether or not the field is full.
        connect(c, &TComboBoxPlus::chosenFromList, this, [this, c] { comboChanged(c, true); });
    }
}

// Defined in this file, where the types held by the unique_ptr members are complete through the
// includes above.
EntryLinks::~EntryLinks() = default;

// ---- moving on by itself -------------------------------------------------------------------

bool EntryLinks::AutoExitReached(const QLineEdit* field) const
{
    // With "Auto Exit" off a field never counts as full, so only a list choice moves on.
    if (!m_main.optionOn(QStringLiteral("AutoExit")))
        return false;
    // Full means at least maxLength characters with the caret at the end. With maxLength 6,
    // "ABC123" and the caret at 6 is full; the same text with the caret at 3 is not, so editing
    // the middle of a full field stays put.
    const int length = int(field->text().size());
    return length >= field->maxLength() && field->cursorPosition() == length;
}

// Where a lookup field's typed change or list choice sends the focus; nullptr keeps it where it
// is.
QWidget* EntryLinks::moveOnTarget(TComboBoxPlus* combo, bool chosen)
{
    TForm1& w = m_main;
    const bool full = AutoExitReached(combo);
    const QWidget* active = w.focusWidget();
    // While the batch or Clear button holds the focus, the case, alt-id and group fields never
    // move the focus on.
    const bool commandActive = active == w.ShowBatchBitBtn || active == w.ClearBitBtn;
    const bool fee = entry::isFee(type());
    // The employee code goes on to the date, and only when the date is enabled.
    if (combo == w.EmpCode)
        return (chosen || full) && w.DateEdit->isEnabled() ? w.DateEdit : nullptr;
    // The name moves on only on a list choice; a full name stays.
    if (combo == w.EmpName)
        return chosen ? w.DateEdit : nullptr;
    // Both client fields lead to the case suffix when chosen or full.
    if (combo == w.ClientCode || combo == w.ClientName)
        return chosen || full ? w.CaseSuffix : nullptr;
    // The case suffix follows the same order as DispatchFocus's field after the groups, with the
    // group code first when it is a tab stop.
    if (combo == w.CaseSuffix) {
        if (!(chosen || full) || commandActive)
            return nullptr;
        // Example: group code not a tab stop, hours enabled, a fee with SkipHours on and
        // SkipRateAmt off gives Rate.
        if (isTabStop(w.GroupCode))
            return w.GroupCode;
        if (!w.Hours->isEnabled())
            return w.Amount;
        if (fee && w.optionOn(QStringLiteral("SkipHours")))
            return w.optionOn(QStringLiteral("SkipRateAmt")) ? static_cast<QWidget*>(w.Description) : w.Rate;
        return w.Hours;
    }
    // The alt id moves on only on a list choice, never on a full field.
    if (combo == w.AltId)
        return chosen && !commandActive ? w.GroupCode : nullptr;
    // The group fields.
    if (!(chosen || full) || commandActive || active == w.Expense)
        return nullptr;
    // Only a requirement that names codes leads into the boxes (8 names none), and only
    // into a box it shows: a cost whose requirement names no expense code has none (the box
    // is hidden), and the field moves on to the amounts.
    if (m_state.ebCodesRequired()) {
        // A fee goes to Task when it is shown, else to Activity, provided at least one of the two
        // is shown.
        if (fee && !(w.Task->isHidden() && w.Activity->isHidden()))
            return !w.Task->isHidden() ? static_cast<QWidget*>(w.Task) : w.Activity;
        // The expense box becomes a tab stop when a cost leads into it, so Tab reaches it from
        // here on.
        if (entry::isCost(type()) && !w.Expense->isHidden()) {
            setTabStop(w.Expense, true);
            return w.Expense;
        }
    }
    // Otherwise the first of hours, rate and amount that is both enabled and a tab stop; if none
    // is, the description.
    for (QWidget* f : std::initializer_list<QWidget*>{w.Hours, w.Rate, w.Amount})
        if (f->isEnabled() && isTabStop(f))
            return f;
    return w.Description;
}

// Runs for each typed change and list choice of the lookup fields and catches the rules'
// exceptions, so a failing move on only shows a message.
void EntryLinks::comboChanged(TComboBoxPlus* combo, bool chosen)
{
    TForm1& w = m_main;
    try {
        // Any change to the case suffix hides the delinquent label, whether or not the focus moves
        // on.
        if (combo == w.CaseSuffix)
            w.LabelDelinquent->hide();
        QWidget* target = moveOnTarget(combo, chosen);
        // A target that is disabled or hidden is ignored, leaving the focus in the field.
        if (target && target->isEnabled() && !target->isHidden())
            target->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
        // The handler's own failure; the screen stays as it was.
        const char* name = combo == w.EmpCode                                  ? "Error in EmpCodeChange"
                           : combo == w.EmpName                                ? "Error in Emp Name Change"
                           : combo == w.ClientCode || combo == w.ClientName    ? "Error in cl code change"
                           : combo == w.CaseSuffix                             ? "Error in casfx change"
                           : combo == w.AltId                                  ? "Error in alt id change"
                                                                               : "Error in groupcodechange";
        // The text is plain ASCII, so QLatin1String reads it as it stands.
        showMessage(MsgKind::Plain, QLatin1String(name));
    }
}

// ---- billable box --------------------------------------------------------------------------

void EntryLinks::OptFieldsBitBtnClick()
{
    // ensureRules first, since m_rates may not exist yet.
    ensureRules();
    readScreen();
    // When the rule refuses to open the box, the screen is not redrawn and the focus stays where
    // it is.
    if (!m_rates->OptFieldsBitBtnClick(m_state))
        return;
    showScreen();
    // The billable employee code takes the focus only when enabled.
    if (m_main.BillEmpCode->isEnabled())
        m_main.BillEmpCode->setFocus(Qt::OtherFocusReason);
}

// save true commits the billable values through the rules, false leaves them; both redraw the
// screen from the resulting state.
void EntryLinks::closeBillableBox(bool save)
{
    ensureRules();
    readScreen();
    if (save)
        m_rates->SaveOptFieldsBitBtnClick(m_state);
    else
        m_rates->ExitOptFieldsBitBtnClick(m_state);
    showScreen();
}

void EntryLinks::markClicked(QCheckBox* mark)
{
    ensureRules();
    readScreen();
    // The rule returns the control to focus next; None leaves the focus where it is.
    const EntryControl focus = mark == m_main.HoldCheckBox ? m_rates->HoldCheckBoxClick(m_state)
                                                           : m_rates->NoBillCheckBoxClick(m_state);
    showScreen();
    // The target must be enabled to take the focus.
    if (QWidget* target = focus == EntryControl::None ? nullptr : widgetOf(focus); target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

// Also runs when the billable amount is entered, so the billable values are recalculated on the
// way in as well as on leaving hours or rate.
void EntryLinks::billableValueLeft()
{
    ensureRules();
    readScreen();
    m_rates->BillableAmountEnter(m_state);
    showScreen();
}

// ---- description ---------------------------------------------------------------------------

bool EntryLinks::validating() const
{
    // The Validate menu item's check mark; a window with no such action counts as not validating.
    const QAction* validate = m_main.action(QStringLiteral("Validate1"));
    return validate && validate->isChecked();
}

// The editor is built on first use; its unknown-code question reads the focused control when it is
// asked, not when the editor is built.
entry::DescriptionEditor& EntryLinks::description()
{
    if (!m_description)
        m_description = std::make_unique<entry::DescriptionEditor>([this](const QString& what) {
            ensureRules();
            return m_codes->AskNoSuch(what, controlOf(QApplication::focusWidget()));
        });
    // The narrative codes of the lists in use; the lists are rebuilt when validation
    // files are restored.
    const EntryLookups* lookups = m_lookups ? m_lookups() : nullptr;
    // A null lookups pointer resets the editor's list on every call; otherwise the list changes
    // only when the lookups object itself is different.
    if (lookups != m_descriptionLookups || !lookups) {
        m_description->setNarrativeCodeList(lookups ? &lookups->lists.NarrativeCodeList : nullptr);
        m_descriptionLookups = lookups;
    }
    // The limits are read again on every call, so a change to the window's maximum characters or
    // lines reaches the next edit.
    m_description->setLimits({m_main.DescriptionMaxChars, m_main.DescriptionMaxLines});
    return *m_description;
}

// A snapshot of the description's text, caret and selection, which the editor changes in place and
// showDescription puts back.
entry::DescriptionField EntryLinks::descriptionField() const
{
    const QTextEdit* edit = m_main.Description;
    const QTextCursor cursor = edit->textCursor();
    entry::DescriptionField f;
    f.text = edit->toPlainText();
    f.caret = cursor.position();
    f.selectionStart = cursor.selectionStart();
    // With no selection, start and end are equal, so the length is 0 and showDescription places
    // only the caret.
    f.selectionLength = cursor.selectionEnd() - cursor.selectionStart();
    f.readOnly = edit->isReadOnly();
    return f;
}

void EntryLinks::showDescription(const entry::DescriptionField& f, const entry::DescriptionOutcome& outcome)
{
    TForm1& w = m_main;
    const entry::DescriptionEditor& d = *m_description;
    QTextEdit* edit = w.Description;
    // The text is replaced only when different, so an unchanged description keeps its undo
    // history.
    if (edit->toPlainText() != f.text)
        edit->setPlainText(f.text);
    QTextCursor cursor = edit->textCursor();
    const int end = int(f.text.size());
    // Positions are clamped to the text: for a 10-character text, selectionStart 8 and length 5
    // become anchor 8 and position 10.
    if (f.selectionLength > 0) {
        cursor.setPosition(std::clamp(f.selectionStart, 0, end));
        cursor.setPosition(std::clamp(f.selectionStart + f.selectionLength, 0, end), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(std::clamp(f.caret, 0, end));
    }
    edit->setTextCursor(cursor);
    // The editor's result may make the description read-only or writable again.
    edit->setReadOnly(f.readOnly);
    // The caption, the insert button's state and the length label all come from the editor after
    // its last operation.
    w.NarrExpBitBtn->setText(d.expandCaption);
    w.setCommandEnabled(QStringLiteral("NarrInsBitBtn"), d.insertEnabled);
    w.LabelDescLen->setText(d.labelDescLen);
    w.LabelDescLen->setVisible(d.labelDescLenVisible);
    if (outcome.beep)
        QApplication::beep();
    // A tooltip is set only when the outcome carries a hint; otherwise any earlier one stays.
    if (outcome.hint)
        edit->setToolTip(*outcome.hint);
    // Emitted after the field and labels are updated and before any focus move.
    emit descriptionShown();
    QWidget* target = nullptr;
    switch (outcome.focus) {
    case entry::DescriptionFocus::Description:
        target = edit;
        break;
    case entry::DescriptionFocus::CodeBox:
        target = w.NarrativeCodes;
        break;
    case entry::DescriptionFocus::DescBox:
        target = w.NarrativeDescs;
        break;
    case entry::DescriptionFocus::Unchanged:
        break;
    }
    // A disabled target, or Unchanged, leaves the focus where it is.
    if (target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void EntryLinks::NarrInsBitBtnClick()
{
    entry::DescriptionEditor& d = description();
    entry::DescriptionField f = descriptionField();
    // The code box's text is inserted into the snapshot, which the editor changes and
    // showDescription then writes back.
    const entry::DescriptionOutcome outcome = d.insertCode(f, m_main.NarrativeCodes->text());
    showDescription(f, outcome);
}

void EntryLinks::NarrExpBitBtnClick()
{
    entry::DescriptionEditor& d = description();
    entry::DescriptionField f = descriptionField();
    // Expansion depends on validation and on view-only browsing, both passed to the editor at the
    // time of the click.
    const entry::DescriptionOutcome outcome =
        d.expand(f, entry::DescriptionEditor::ExpandSource::Button, validating(), m_state.viewOnly);
    showDescription(f, outcome);
}

void EntryLinks::descriptionLeft()
{
    entry::DescriptionEditor& d = description();
    entry::DescriptionField f = descriptionField();
    const QWidget* receiving = QApplication::focusWidget();
    // Leaving towards either expand button is told to the editor, so leaving does not act on what
    // is about to be expanded.
    const bool towardsExpand = receiving == m_main.NarrExpBitBtn || receiving == m_main.SpeedButton3;
    const entry::DescriptionOutcome outcome = d.leave(f, towardsExpand, m_state.viewOnly);
    showDescription(f, outcome);
}

void EntryLinks::narrativeBoxLeft(TComboBoxPlus* box)
{
    entry::DescriptionEditor& d = description();
    const QWidget* receiving = QApplication::focusWidget();
    // Clear and Exit need no check, nor does a click on Save (the save checks itself).
    const bool skip = receiving == m_main.ClearBitBtn || receiving == m_main.ExitBitBtn ||
                      (receiving == m_main.SaveBitBtn &&
                       (m_main.MouseDownOnSave || (QGuiApplication::mouseButtons() & Qt::LeftButton)));
    const bool codeBox = box == m_main.NarrativeCodes;
    // The same rule pair handles both boxes; each gets the transaction type, the box's text and
    // the skip decision.
    const entry::NarrativeBoxExit out = codeBox ? d.leaveCodeBox(type(), box->text(), validating(), skip)
                                                : d.leaveDescBox(type(), box->text(), validating(), skip);
    // The rule may fill the other box: a code left in the code box can set the description box,
    // and the reverse.
    if (out.otherBoxText)
        (codeBox ? m_main.NarrativeDescs : m_main.NarrativeCodes)->setText(*out.otherBoxText);
    // The rule sending the focus back to the box being left means it keeps the focus.
    const bool back = (codeBox && out.focus == entry::DescriptionFocus::CodeBox) ||
                      (!codeBox && out.focus == entry::DescriptionFocus::DescBox);
    // keepFocus holds the field rather than moving to another control.
    if (back)
        box->keepFocus();
    else if (out.focus != entry::DescriptionFocus::Unchanged) {
        // Any other target goes through showDescription with an outcome whose only set member is
        // the focus.
        entry::DescriptionOutcome move;
        move.focus = out.focus;
        showDescription(descriptionField(), move);
    }
}

// Does nothing unless an expansion is being shown.
void EntryLinks::leaveExpandedDescription(const QString& text)
{
    if (!m_description || !m_description->DescriptionExpanded)
        return;
    entry::DescriptionField f;
    f.text = text;
    // The caret goes to the end of the stored text.
    f.caret = int(text.size());
    m_description->loadStored(f);
    // The stored text becomes the contracted form, so readScreen and showScreen agree on it
    // afterwards.
    m_description->ContractedDescription = text;
    // Shown with a default outcome: no focus change is asked for.
    showDescription(f, {});
}

// ---- save ----------------------------------------------------------------------------------

bool EntryLinks::ensureSaver()
{
    // Any of the data module, billing codes, cases or sequence-number callback being absent means
    // no saver, and the callers stop.
    TQVWDataMod* dm = m_main.dataModule();
    const EntrySaveParts parts = m_saveParts ? m_saveParts() : EntrySaveParts{};
    if (!dm || !parts.billingCodes || !parts.cases || !parts.takeNextSequenceNumber)
        return false;
    // The saver is rebuilt when there is none or when the billing-code or case objects differ by
    // address from those it was built over.
    if (!m_saver || parts.billingCodes != m_saverCodes || parts.cases != m_saverCases) {
        // The later parts' hooks first; the screen's own ones on top.
        entry::SaveHooks hooks = m_laterSaveHooks;
        // The batch list refresher is looked up from the save parts at each call, not captured
        // now.
        hooks.refreshBatchList = [this](bool keepPosition) {
            if (const EntrySaveParts now = m_saveParts(); now.refreshBatchList)
                now.refreshBatchList(keepPosition);
        };
        // The saver's clearing goes through this object's ClearAllFields, which clears the screen
        // as well as the state.
        hooks.ClearAllFields = [this](entry::EntryState&) { ClearAllFields(); };
        // Checks for a case the user never left are made by the code rules, built first if needed.
        hooks.unleftCaseChecks = [this](entry::EntryState& s) {
            ensureRules();
            return m_codes->unleftCaseChecks(s);
        };
        // The screen is remembered first, then any later part's own hook runs.
        hooks.saveAllFields = [this](entry::EntryState& s) {
            s.rememberScreen();
            if (m_laterSaveHooks.saveAllFields)
                m_laterSaveHooks.saveAllFields(s);
        };
        hooks.updateWriteUpDownLabel = [this](entry::EntryState& s) {
            // Before the rules are built there is no label to update.
            if (m_rates)
                m_rates->updateWriteUpDownLabel(s);
        };
        hooks.electronicBillingSetup = [this](entry::EntryState&) { showBillingCodeBoxes(); };
        hooks.beep = [] { QApplication::beep(); };
        // Each busy true pushes the wait cursor and each false pops one, so calls must come in
        // pairs.
        hooks.setBusyCursor = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        // The options and save settings given here are refreshed by SaveBitBtnClick before each
        // save.
        m_saver = std::make_unique<entry::TransactionSaver>(*dm, m_options, m_saveSettings, *parts.billingCodes,
                                                            *parts.cases, *m_confirmation,
                                                            parts.takeNextSequenceNumber, std::move(hooks));
        // The addresses are kept so the next ensureSaver can tell whether the parts were rebuilt.
        m_saverCodes = parts.billingCodes;
        m_saverCases = parts.cases;
    }
    return true;
}

void EntryLinks::setLaterSaveHooks(entry::SaveHooks hooks)
{
    m_laterSaveHooks = std::move(hooks);
    // Later hooks take effect only through a rebuilt saver.
    m_saver.reset(); // built again with them at the next save
}

void EntryLinks::DeleteTransaction1Click()
{
    // Without a saver the command does nothing.
    if (!ensureSaver())
        return;
    readScreen();
    m_saver->DeleteTransaction1Click(m_state);
    showScreen();
    // After a delete the entry starts again from the first field.
    focusStart();
}

entry::SaveResult EntryLinks::SaveBitBtnClick(entry::SaveSender sender)
{
    // NotOpen is returned when the saver cannot be built; nothing on the screen changes.
    if (!ensureSaver())
        return entry::SaveResult::NotOpen;
    readOptions();
    // The working date and line limit are copied at each save, so a change made since the saver
    // was built still applies.
    m_saveSettings.WorkingDate = m_main.WorkingDate;
    m_saveSettings.DescriptionMaxLines = m_main.DescriptionMaxLines;
    readScreen();
    entry::EntryState& s = m_state;
    // The screen's active control: the button's own command runs only once the button has
    // the focus (its accelerator goes through its entry), so the field was left first.
    s.activeControl = controlOf(m_main.focusWidget());
    const entry::SaveOutcome outcome = m_saver->SaveBitBtnClick(s, sender);
    // Any other result marks a save attempt, which fieldEntered consumes when the next field is
    // entered.
    if (outcome.result != entry::SaveResult::NotOpen)
        m_afterSaveAttempt = true;
    showScreen();
    // With focusLastLeft the focus returns through DispatchFocus with FocusMove::Same. Example:
    // with LastLeftControl None the control is null, its tag reads 0, and the default case sends
    // the focus to the case selection field.
    if (outcome.focusLastLeft) {
        DispatchFocus(s.LastLeftControl == EntryControl::None ? nullptr : widgetOf(s.LastLeftControl),
                      FocusMove::Same);
        return outcome.result;
    }
    // Otherwise the saver's chosen control takes the focus if it exists and is enabled; None
    // leaves the focus alone.
    if (QWidget* w = outcome.focus == EntryControl::None ? nullptr : widgetOf(outcome.focus); w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
    return outcome.result;
}

// Reads the screen first, so callers get the state as shown; after changing it they call showState
// to write it back.
entry::EntryState& EntryLinks::readState()
{
    readScreen();
    return m_state;
}

void EntryLinks::showState() { showScreen(); }

// The rules are built even with no lists, so the pointer is not null after ensureRules.
entry::RateRules* EntryLinks::rateRules()
{
    ensureRules();
    return m_rates.get();
}

// Empty unless a saver exists and a pause was asked for.
QString EntryLinks::pausedSequenceNumber() const
{
    return m_saver && m_saver->pauseRequested() ? m_saver->pausedSequenceNumber() : QString();
}

bool EntryLinks::confirmDiscardChanges()
{
    readScreen();
    // A clean entry needs no question; otherwise the user is asked whether to discard.
    return m_state.entryClean || entry::ConfirmDiscardChanges(m_state);
}

QString EntryLinks::lastDescription() const
{
    // Empty until a saver has been built.
    return m_saver ? m_saver->LastDescription() : QString();
}

TransactionType EntryLinks::type() const
{
    // The speed button's tag holds the type; any tag outside 1 to 5, 0 for example, gives Fee.
    const int tag = m_main.TRTypeSpeedBtn->property("tag").toInt();
    return tag >= 1 && tag <= 5 ? static_cast<TransactionType>(tag) : TransactionType::Fee;
}

// ---- field exits ---------------------------------------------------------------------------

EntryControl EntryLinks::controlOf(const QWidget* w) const
{
    // Null maps to None; a listed widget to its control; the window itself to MainWindow; any
    // other widget to Other.
    if (!w)
        return EntryControl::None;
    const TForm1& m = m_main;
    // A linear search over the 30 listed pairs on every call.
    const std::pair<const QWidget*, EntryControl> map[] = {
        {m.EmpCode, EntryControl::EmpCode},
        {m.EmpName, EntryControl::EmpName},
        {m.DateEdit, EntryControl::DateEdit},
        {m.ClientCode, EntryControl::ClientCode},
        {m.ClientName, EntryControl::ClientName},
        {m.CaseSuffix, EntryControl::CaseSuffix},
        {m.AltId, EntryControl::AltId},
        {m.GroupCode, EntryControl::GroupCode},
        {m.GroupDescription, EntryControl::GroupDescription},
        {m.Task, EntryControl::Task},
        {m.Activity, EntryControl::Activity},
        {m.Expense, EntryControl::Expense},
        {m.Hours, EntryControl::Hours},
        {m.Rate, EntryControl::Rate},
        {m.Amount, EntryControl::Amount},
        {m.Description, EntryControl::Description},
        {m.SaveBitBtn, EntryControl::SaveBitBtn},
        {m.ClearBitBtn, EntryControl::ClearBitBtn},
        {m.ExitBitBtn, EntryControl::ExitBitBtn},
        {m.HelpBitBtn, EntryControl::HelpBitBtn},
        {m.ShowBatchBitBtn, EntryControl::ShowBatchBitBtn},
        {m.OptFieldsBitBtn, EntryControl::OptFieldsBitBtn},
        {m.BillEmpCode, EntryControl::BillEmpCode},
        {m.BillEmpName, EntryControl::BillEmpName},
        {m.HoldCheckBox, EntryControl::HoldCheckBox},
        {m.NoBillCheckBox, EntryControl::NoBillCheckBox},
        {m.BillableHours, EntryControl::BillableHours},
        {m.BillableRate, EntryControl::BillableRate},
        {m.BillableAmount, EntryControl::BillableAmount},
        {m.SaveOptFieldsBitBtn, EntryControl::SaveOptFieldsBitBtn},
    };
    for (const auto& [widget, control] : map)
        if (widget == w)
            return control;
    // Other covers every widget not in the list, such as the batch list and labels.
    return w == &m ? EntryControl::MainWindow : EntryControl::Other;
}

QWidget* EntryLinks::widgetOf(EntryControl c) const
{
    // The window is not among its own children, so it is answered first.
    if (c == EntryControl::MainWindow)
        return &m_main;
    // Searches all descendants, calling controlOf on each, and returns the first whose control
    // matches.
    for (QWidget* w : m_main.findChildren<QWidget*>())
        if (controlOf(w) == c)
            return w;
    // None never matches a non-null widget, so it always gives nullptr.
    return nullptr;
}

void EntryLinks::readOptions()
{
    TForm1& w = m_main;
    entry::EntryOptions& o = m_options;
    QAction* validate = w.action(QStringLiteral("Validate1"));
    o.Validate = validate && validate->isChecked();
    // The mode number is converted to text and parsed by the entry rules' own setting reader.
    o.Mode = entry::entryModeFromSetting(QString::number(w.entryMode()));
    const QString groupsReq = ReadSetting(QStringLiteral("GroupsReq"));
    // The setting is used only when it has exactly three characters; "YN" or an empty value gives
    // "NNN".
    o.GroupsReq = groupsReq.size() == 3 ? groupsReq : QStringLiteral("NNN");
    o.SkipGroup = w.optionOn(QStringLiteral("SkipGroup"));
    o.SkipHours = w.optionOn(QStringLiteral("SkipHours"));
    o.SkipRateAmt = w.optionOn(QStringLiteral("SkipRateAmt"));
    o.HideClosedCases = w.optionOn(QStringLiteral("HideClosedCases"));
    // The rounding limit as its menu shows it; the arrow keys move the hours by one of its
    // steps (in ten-thousandths).
    if (const QString& limit = w.choice(QStringLiteral("RndLimit")).current(); !limit.isEmpty())
        o.RndLimit = limit;
    // Hundredths times 100 gives ten-thousandths: an increment of 25 hundredths becomes 2500.
    w.Hours->setSmallIncrement(std::int64_t(settings::roundingIncrementHundredths(o.RndLimit)) * 100);
}

bool EntryLinks::ensureRules()
{
    // The lookups are asked for at each call, so lists rebuilt when validation files are restored
    // are used from the next rule on.
    EntryLookups* lookups = m_lookups ? m_lookups() : nullptr;
    const bool built = lookups != nullptr;
    // Without built lists the rules still reset and clear the screen; they find nothing.
    // Validation off builds none at start-up.
    if (!lookups) {
        // One empty set of lists is kept and reused, so its address stays the same and the rules
        // are not rebuilt on every call.
        if (!m_noLists)
            m_noLists = std::make_unique<EntryLookups>();
        lookups = m_noLists.get();
    }
    if (lookups != m_rulesLookups) {
        // CodeRules is built over *m_rates, so the old code rules are released before the rate
        // rules they use are replaced.
        m_codes.reset();
        m_rates = std::make_unique<entry::RateRules>(*lookups, m_options, m_ruleHooks);
        m_codes = std::make_unique<entry::CodeRules>(*lookups, *m_rates, m_options, m_ruleHooks);
        m_rulesLookups = lookups;
    }
    // Options are read again on every call, so menu changes reach the rules at once.
    readOptions();
    // This workstation's ethical-wall character, read from the users list at start-up.
    const QString wall = remoteUsers().OwnEthicalWall.trimmed();
    // The first character of the wall, or a null QChar when it is blank.
    m_codes->setEthicalWallCode(wall.isEmpty() ? QChar() : wall.front());
    // False only when validating without built lists; callers then skip the rule that needs them.
    return built || !m_options.Validate;
}

void EntryLinks::fieldExit(EntryControl field)
{
    // The control holding the focus at the time of the exit is passed as the next control; no move
    // target is given.
    runFieldExit(field, controlOf(QApplication::focusWidget()), nullptr);
}

void EntryLinks::employeeNameChosen(TComboBoxPlus* nameField, int row)
{
    // Column 0 of the chosen row holds the employee code; a blank code does nothing.
    const QStringList cells = nameField->listModel()->rowCells(row);
    const QString code = cells.value(0).trimmed();
    if (code.isEmpty())
        return;
    // The chosen employee's code goes into the code field, whose rule then runs as if
    // the user had left it for the field after the name.
    const bool billable = nameField == m_main.BillEmpName;
    (billable ? m_main.BillEmpCode : m_main.EmpCode)->setText(code);
    // For a billable name, the first enabled of billable hours, rate and amount, else the billable
    // box's save button; for the main employee, the date.
    QWidget* target = m_main.SaveOptFieldsBitBtn;
    if (billable) {
        for (QWidget* f : std::initializer_list<QWidget*>{m_main.BillableHours, m_main.BillableRate,
                                                          m_main.BillableAmount})
            if (f->isEnabled()) {
                target = f;
                break;
            }
    } else {
        target = m_main.DateEdit;
    }
    // The target is passed both as the next control for the rule and as the place to move when the
    // rule agrees.
    runFieldExit(billable ? EntryControl::BillEmpCode : EntryControl::EmpCode, controlOf(target), target);
}

void EntryLinks::runFieldExit(EntryControl field, EntryControl next, QWidget* moveTo)
{
    // When validating without lists no rule runs, the state is not read and the focus stays.
    if (!ensureRules())
        return;
    readScreen();
    entry::EntryState& s = m_state;
    entry::FieldExit result;
    switch (field) {
    case EntryControl::EmpCode:
    case EntryControl::BillEmpCode:
        result = m_codes->EmpCodeExit(s, field, next);
        // The rule stored the employee as the default one a new record starts with.
        if (field == EntryControl::EmpCode && validating())
            m_main.DefaultEmpCode = ReadSetting(QStringLiteral("DefaultEmpCode"));
        break;
    case EntryControl::ClientCode:
        result = m_codes->ClientCodeExit(s, next);
        break;
    case EntryControl::ClientName:
        result = m_codes->ClientNameExit(s, next);
        break;
    case EntryControl::CaseSuffix: {
        std::optional<entry::CaseListEntry> chosen;
        // The drop-down's row stands for a row of the case rows it was shown from.
        const LookupListModel* list = m_main.CaseSuffix->listModel();
        // chosenRow is a drop-down row; sourceRow maps it to a row of the model it was shown from.
        const int row = list->sourceRow(m_main.CaseSuffix->chosenRow());
        // The entry is used only when the list was shown from the current case rows, those rows
        // were built over the lists the rules use, and the row is in range; otherwise the rule
        // gets no chosen entry.
        if (row >= 0 && m_caseRows && list->source() == m_caseRows.get() &&
            &m_caseRows->lists() == &m_rulesLookups->lists && row < m_caseRows->rows())
            chosen = m_caseRows->entry(row);
        result = m_codes->CaseSuffixExit(s, next, chosen);
        break;
    }
    case EntryControl::AltId:
        // The alt-id rule is given the list row currently chosen.
        result = m_codes->AltIdExit(s, next, m_main.AltId->currentRow());
        break;
    case EntryControl::GroupCode:
        result = m_codes->GroupCodeExit(s, next);
        break;
    case EntryControl::GroupDescription:
        result = m_codes->GroupDescriptionExit(s, next);
        break;
    case EntryControl::Hours:
    case EntryControl::Rate:
        // Hours and rate run the amount calculation, told which field was left and where the focus
        // goes.
        result = m_rates->AmountEnter(s, field, next);
        break;
    case EntryControl::Amount:
        // Leaving the amount has no focus result; result keeps its default.
        m_rates->AmountExit(s);
        break;
    // Any other control has no exit rule here; nothing is read or shown.
    default:
        return;
    }
    // Recorded only after a rule ran, so billingRequirementPastClient and the Enter handling see
    // the field just left.
    s.LastLeftControl = field;
    // A requirement reset with the case fields and not found again (a case not in the
    // files taken anyway) leaves the boxes optional again.
    if (s.ebRequirement == 0) {
        const EntrySaveParts parts = saveParts();
        if (parts.billingCodes && parts.billingCodes->codesRequired())
            showBillingCodeBoxes();
    }
    showScreen();
    // A rule that clears the entry also sends the focus to the start.
    if (result.clearEntry) {
        ClearAllFields();
        focusStart();
        return;
    }
    // The rule agreeing with the move: a given target takes the focus if enabled; with none, the
    // focus goes where it was already going.
    if (result.focus == EntryControl::None || result.focus == next) {
        if (moveTo && moveTo->isEnabled())
            moveTo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The rule keeping the focus on the field holds it there when the user left it; with a move
    // target the next step sends the focus to the field instead, as when a chosen name's code is
    // refused and EmpCode takes the focus.
    if (result.focus == field && !moveTo) {
        if (auto* edit = qobject_cast<EntryLineEdit*>(widgetOf(field)))
            edit->keepFocus();
        return;
    }
    // Any other control the rule names takes the focus if enabled.
    if (QWidget* target = widgetOf(result.focus); target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void EntryLinks::showScreen()
{
    TForm1& w = m_main;
    const entry::EntryState& s = m_state;
    // A dummy case takes "&Billable fields" away from a fee; otherwise the type decides.
    if (!s.viewingOtherBatch && !entry::isTrust(type()))
        w.setCommandEnabled(QStringLiteral("OptFieldsBitBtn"), s.billableFieldsButtonEnabled && !s.viewOnly);
    // Only fields whose text differs are written, so unchanged fields keep their caret and
    // selection.
    auto put = [](QLineEdit* f, const QString& text) {
        if (f->text() != text)
            f->setText(text);
    };
    put(w.EmpCode, s.EmpCode);
    put(w.EmpName, s.EmpName);
    put(w.BillEmpCode, s.BillEmpCode);
    put(w.BillEmpName, s.BillEmpName);
    put(w.ClientCode, s.ClientCode);
    put(w.ClientName, s.ClientName);
    put(w.CaseSuffix, s.CaseSuffix);
    put(w.AltId, s.AltId);
    put(w.GroupCode, s.GroupCode);
    put(w.GroupDescription, s.GroupDescription);
    put(w.Hours, s.Hours);
    put(w.Rate, s.Rate);
    put(w.Amount, s.Amount);
    put(w.BillableHours, s.BillableHours);
    put(w.BillableRate, s.BillableRate);
    put(w.BillableAmount, s.BillableAmount);
    put(w.NarrativeCodes, s.NarrativeCodes);
    put(w.NarrativeDescs, s.NarrativeDescs);
    // While an expansion is shown, the state holds the contracted text, so it is compared with
    // that rather than with the field.
    if (m_description && m_description->DescriptionExpanded) {
        // A rule that changed the description ends the expansion shown.
        if (s.Description != m_description->ContractedDescription)
            leaveExpandedDescription(s.Description);
    } else if (w.Description->toPlainText() != s.Description) {
        w.Description->setPlainText(s.Description);
    }
    w.HoldCheckBox->setChecked(s.Hold);
    w.NoBillCheckBox->setChecked(s.NoBill);
    // The read-only browsing of scan mode keeps every field disabled.
    w.Hours->setEnabled(s.hoursEnabled && !s.viewOnly);
    w.Rate->setEnabled(s.rateEnabled && !s.viewOnly);
    for (QWidget* f : std::initializer_list<QWidget*>{w.BillableHours, w.BillableRate, w.BillableAmount})
        f->setEnabled(s.billableValuesEnabled && !s.viewOnly);
    if (auto* label = w.findChild<QLabel*>(QStringLiteral("LabelHours")))
        label->setText(s.hoursCaption);
    // A fixed-charge cost shows "Unit Charge" in place of "Rate"; a markup cost's
    // billable rate is its factor.
    if (entry::isCost(type())) {
        // The rate caption must be exactly "Unit Charge" to swap the labels; any other caption
        // shows the rate label.
        const bool unitCharge = s.rateCaption == QLatin1String("Unit Charge");
        if (auto* label = w.findChild<QLabel*>(QStringLiteral("LabelUnitCharge")))
            label->setVisible(unitCharge);
        if (auto* label = w.findChild<QLabel*>(QStringLiteral("LabelRate")))
            label->setVisible(!unitCharge);
    }
    // Labels found by name are skipped when the window has none.
    if (auto* label = w.findChild<QLabel*>(QStringLiteral("LabelBillableRate")))
        label->setText(s.billableRateCaption);
    w.RateInfoBitBtn->setVisible(s.rateInfoVisible);
    w.LabelClientPhone->setText(s.LabelClientPhone);
    w.LabelCaseDesc->setText(s.LabelCaseDesc);
    w.LabelDummyReceptor->setText(s.LabelDummyReceptor);
    w.LabelEBF->setVisible(s.LabelEBFVisible);
    w.LabelWUWD->setText(s.LabelWUWD);
    w.LabelWUWD->setVisible(s.LabelWUWDVisible);
    // The billable box's visibility follows the state on every redraw.
    if (auto* box = w.findChild<QGroupBox*>(QStringLiteral("billableBox")))
        box->setVisible(s.billableBoxShowing);
}

// The reverse of showScreen: the state is filled from the screen before each rule runs.
void EntryLinks::readScreen()
{
    entry::EntryState& s = m_state;
    // The type comes from the speed button's tag, not from any field.
    s.type = type();
    s.EmpCode = m_main.EmpCode->text();
    s.EmpName = m_main.EmpName->text();
    s.BillEmpCode = m_main.BillEmpCode->text();
    s.BillEmpName = m_main.BillEmpName->text();
    s.ClientCode = m_main.ClientCode->text();
    s.ClientName = m_main.ClientName->text();
    s.CaseSuffix = m_main.CaseSuffix->text();
    s.AltId = m_main.AltId->text();
    s.GroupCode = m_main.GroupCode->text();
    s.GroupDescription = m_main.GroupDescription->text();
    s.Hours = m_main.Hours->text();
    s.Rate = m_main.Rate->text();
    s.Amount = m_main.Amount->text();
    s.BillableHours = m_main.BillableHours->text();
    s.BillableRate = m_main.BillableRate->text();
    s.BillableAmount = m_main.BillableAmount->text();
    s.Hold = m_main.HoldCheckBox->isChecked();
    s.NoBill = m_main.NoBillCheckBox->isChecked();
    // The date is read as text; the rules parse it.
    s.DateEdit = m_main.DateEdit->text();
    // While expanded the field shows the expansion; the transaction holds the codes.
    s.Description = m_description && m_description->DescriptionExpanded ? m_description->ContractedDescription
                                                                         : m_main.Description->toPlainText();
    s.NarrativeCodes = m_main.NarrativeCodes->text();
    s.NarrativeDescs = m_main.NarrativeDescs->text();
    // The billing-code boxes are read by their shown text, which is empty after caseFieldsReset
    // sets their index to −1.
    s.Task = m_main.Task->currentText();
    s.Activity = m_main.Activity->currentText();
    s.Expense = m_main.Expense->currentText();
    // The start and stop times of a fee (an empty picker holds the zero time).
    s.Time1 = pickerText(m_main.Time1);
    s.Time2 = pickerText(m_main.Time2);
    // The times count as shown when the start time picker is not hidden.
    s.TimesShown = !m_main.Time1->isHidden();
}

} // namespace qvw
