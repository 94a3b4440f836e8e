// The entry screen's focus flow: entering a field (EnterField and each field's own enter
// rule), leaving it (the control left last), Enter moving on by the fields' tags
// (DispatchFocus), the keyboard commands, and the requests a key leaves pending until the
// command's button, or the field that keeps the focus, is entered.
//
// A key never runs a command from inside a field: it focuses the command's button, so
// the field is left first and its exit rules run; what is entered next carries the
// request out. The buttons' own accelerators go the same way.
#include "shell/EntryLinks.h"

#include "entry/AmountFields.h"
#include "entry/CodeRules.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/EntryLookups.h"
#include "entry/LookupListModel.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/RateRules.h"
#include "platform/Prompter.h"
#include "shell/EntryLinksSupport.h"
#include "shell/QVWREMU.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <exception>
#include <initializer_list>

namespace qvw {

using entry::EntryControl;
using entry::TransactionType;
using entrylinks::isTabStop;

namespace {

int tagOf(const QWidget* w)
{
    return w ? w->property("tag").toInt() : 0;
}

bool canTakeFocus(const QWidget* w)
{
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
}

bool isEnterKey(const QKeyEvent& k)
{
    return (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) &&
           (k.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isAltS(const QKeyEvent& k)
{
    return k.key() == Qt::Key_S && (k.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

// A focus change the user made between controls; another window (a message box, a menu)
// taking and giving back the focus is none.
bool userFocusChange(const QEvent* e)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// ---- connections ---------------------------------------------------------------------------

void EntryLinks::connectFocus()
{
    TForm1& w = m_main;
    const std::initializer_list<EntryLineEdit*> fields = {
        w.EmpCode, w.EmpName, w.DateEdit, w.ClientCode, w.ClientName, w.CaseSuffix, w.AltId, w.GroupCode,
        w.GroupDescription, w.Hours, w.Rate, w.Amount, w.BillEmpCode, w.BillEmpName, w.BillableHours,
        w.BillableRate, w.BillableAmount, w.NarrativeCodes, w.NarrativeDescs};
    for (EntryLineEdit* f : fields) {
        connect(f, &EntryLineEdit::entered, this, [this, f] { fieldEntered(f); });
        connect(f, &EntryLineEdit::exited, this, [this, f] { fieldLeft(f); });
        f->installEventFilter(this);
    }
    for (TComboBoxPlus* c : {w.EmpCode, w.EmpName, w.ClientCode, w.ClientName, w.CaseSuffix, w.AltId, w.GroupCode,
                             w.GroupDescription, w.BillEmpCode, w.BillEmpName})
        connect(c, &TComboBoxPlus::droppedDown, this, [this, c] { EmpCodeDropDown(c); });
    w.Description->installEventFilter(this);
    for (QComboBox* box : {w.Task, w.Activity, w.Expense})
        box->installEventFilter(this);
    for (QPushButton* b : {w.SaveBitBtn, w.OptFieldsBitBtn, w.SaveOptFieldsBitBtn, w.ExitOptFieldsBitBtn,
                           w.ClearBitBtn, w.ExitBitBtn, w.HelpBitBtn, w.BackupBitBtn, w.ShowBatchBitBtn})
        b->installEventFilter(this);
    // Keys the controls leave unused reach the window itself.
    w.installEventFilter(this);
    w.AltId->setUpperCaseTyping(w.optionOn(QStringLiteral("CapAltID")));
}

bool EntryLinks::eventFilter(QObject* watched, QEvent* e)
{
    return focusEvent(watched, e) || QObject::eventFilter(watched, e);
}

bool EntryLinks::focusEvent(QObject* watched, QEvent* e)
{
    TForm1& w = m_main;
    auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    auto* combo = qobject_cast<TComboBoxPlus*>(watched);
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // Alt+S is the screen's own command, not the Save button's accelerator: the field
        // must be left before anything is saved.
        m_pressedButton = nullptr;
        auto* k = static_cast<QKeyEvent*>(e);
        if (isAltS(*k) && w.SaveBitBtn->isEnabled()) {
            k->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        m_pressedButton = nullptr;
        const auto& k = *static_cast<QKeyEvent*>(e);
        QWidget* focus = watched == &w ? w.focusWidget() : widget;
        if (watched == w.AltId)
            applyControlOptions(w.AltId);
        // EmpCodeKeyDown: a character held in a lookup combo.
        if (combo && !k.text().isEmpty() && k.text().at(0).isPrint())
            m_typingKey = true;
        // HoursKeyPress.
        if (watched == w.Hours && !k.text().isEmpty() && stopRunningTimer)
            stopRunningTimer();
        try {
            if (FormKeyDown(focus, k))
                return true;
        } catch (const std::exception&) {
            // The handler's own failure; the screen stays as it was.
            showMessage(MsgKind::Plain, QStringLiteral("Error in Form1 key down"));
            return true;
        }
        // The description never takes a line break from the keyboard: Enter with Shift or
        // Ctrl is its Enter too.
        const bool descriptionEnter = watched == w.Description &&
                                      (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter);
        if (!isEnterKey(k) && !descriptionEnter)
            return false;
        if (watched == &w) {
            // An Enter an entry control or command button left unused: with "Enter Key
            // Saves Record" Save is the default button. The batch list and the other
            // parts of the window keep their own use of it.
            const EntryControl from = controlOf(focus);
            if (from == EntryControl::Other || from == EntryControl::None)
                return false;
            if (!w.optionOn(QStringLiteral("EnterSaves")))
                return false;
            saveFromKey();
            return true;
        }
        // An open list takes Enter as its choice.
        if (combo && combo->ListVisible())
            return false;
        if (watched == w.Description || qobject_cast<EntryLineEdit*>(watched)) {
            enterKey(widget);
            return true;
        }
        if (auto* box = qobject_cast<QComboBox*>(watched); box && !box->view()->isVisible()) {
            // The billing-code boxes have no place of their own in the Enter order: Enter
            // saves with "Enter Key Saves Record", else moves on as Tab does.
            if (w.optionOn(QStringLiteral("EnterSaves"))) {
                saveFromKey();
            } else {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(box, &tab);
            }
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        // EmpCodeKeyUp.
        if (combo)
            m_typingKey = false;
        return false;
    case QEvent::FocusIn:
        if (watched == w.Description) {
            if (userFocusChange(e))
                descriptionEntered();
        } else if (qobject_cast<QPushButton*>(watched)) {
            if (userFocusChange(e))
                SaveOptFieldsBitBtnEnter();
        } else if (widget && widget != &w) {
            // Before the control's own entering, which the options shape.
            applyControlOptions(widget);
        }
        return false;
    case QEvent::FocusOut:
        if (watched == w.Description && userFocusChange(e)) {
            m_state.LastLeftControl = EntryControl::Description;
            descriptionLeft();
        }
        return false;
    case QEvent::MouseButtonPress:
        if (qobject_cast<QPushButton*>(watched))
            m_pressedButton = watched;
        return false;
    case QEvent::MouseButtonRelease: {
        auto* number = qobject_cast<TQVNumericSpinEdit*>(watched);
        if (number && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // After the field has placed its caret for the click.
            QPointer<TQVNumericSpinEdit> field(number);
            QTimer::singleShot(0, this, [this, field] {
                if (field && field->hasFocus())
                    HoursClick(field);
            });
        }
        return false;
    }
    default:
        return false;
    }
}

void EntryLinks::applyControlOptions(QWidget* control)
{
    TForm1& w = m_main;
    if (control == w.AltId)
        w.AltId->setUpperCaseTyping(w.optionOn(QStringLiteral("CapAltID")));
    auto* edit = qobject_cast<EntryLineEdit*>(control);
    if (!edit)
        return;
    edit->setAutoSelect(w.optionOn(QStringLiteral("AutoSelect")));
    if (control == w.DateEdit)
        edit->setAutoExit(w.optionOn(QStringLiteral("AutoExit")));
}

// ---- keyboard commands ---------------------------------------------------------------------

bool EntryLinks::FormKeyDown(QWidget* focus, const QKeyEvent& key)
{
    TForm1& w = m_main;
    if (focus && focus->window() != &w)
        return false;
    if (isAltS(key)) {
        if (!w.SaveBitBtn->isEnabled())
            return false;
        requestThrough(PendingRequest::Save, w.SaveBitBtn, entry::SaveSender::SaveButton);
        return true;
    }
    // The other commands are plain function keys; with Shift, Ctrl or Alt the key is the
    // control's own.
    if (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_F5:
        if ((entry::isFee(type()) || entry::isCost(type())) && w.OptFieldsBitBtn->isEnabled())
            requestThrough(PendingRequest::BillableFields, w.OptFieldsBitBtn);
        return true;
    case Qt::Key_F6: {
        auto* combo = qobject_cast<TComboBoxPlus*>(focus);
        if (combo && validating() && combo->hasList()) {
            combo->dropDown();
            return true;
        }
        // The electronic-billing boxes have their code lists too.
        if (focus && (focus == w.Task || focus == w.Activity || focus == w.Expense) && validating()) {
            static_cast<QComboBox*>(focus)->showPopup();
            return true;
        }
        showMessage(MsgKind::Information, QStringLiteral("No list is available from this location."),
                    BtnOk | BtnHelp);
        return true;
    }
    case Qt::Key_F9:
        saveFromKey();
        return true;
    default:
        return false;
    }
}

void EntryLinks::saveFromKey(entry::SaveSender sender)
{
    if (m_state.billableBoxShowing) {
        if (m_main.SaveOptFieldsBitBtn->isEnabled())
            requestThrough(PendingRequest::BillableSave, m_main.SaveOptFieldsBitBtn);
        return;
    }
    if (m_main.SaveBitBtn->isEnabled())
        requestThrough(PendingRequest::Save, m_main.SaveBitBtn, sender);
}

void EntryLinks::enterKey(QWidget* field)
{
    if (m_main.optionOn(QStringLiteral("EnterSaves"))) {
        saveFromKey();
        return;
    }
    entry::EntryState& s = m_state;
    TComboBoxPlus* empCode = m_main.EmpCode;
    // Nothing left since start-up: the entry starts with the employee.
    if (s.LastLeftControl == EntryControl::MainWindow && field != empCode) {
        s.LastLeftControl = EntryControl::EmpCode;
        if (canTakeFocus(empCode))
            empCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (s.LastLeftControl == EntryControl::None && !(m_employeeFirst && field == empCode))
        return;
    if (tagOf(field) > 0) {
        DispatchFocus(field, FocusMove::Next);
        return;
    }
    if (auto* edit = qobject_cast<EntryLineEdit*>(field))
        edit->moveOnAsTab();
}

// ---- pending requests ----------------------------------------------------------------------

void EntryLinks::requestThrough(PendingRequest request, QWidget* button, entry::SaveSender sender)
{
    m_pending = request;
    m_pendingSender = sender;
    button->setFocus(Qt::OtherFocusReason);
    if (m_pending == PendingRequest::None)
        return; // carried out by what was entered
    // Nothing was entered: the button already had the focus, the field kept it (its exit
    // rules refused, and it counts as entered again), or the window is not the active one.
    QWidget* now = m_main.focusWidget();
    if (now == button) {
        SaveOptFieldsBitBtnEnter();
    } else if (const EntryControl c = controlOf(now);
               c == EntryControl::Task || c == EntryControl::Activity || c == EntryControl::Expense) {
        // A billing-code box keeps the focus only when it refused its code, which the
        // save would otherwise write in front of the description.
        m_pending = PendingRequest::None;
    } else {
        EnterField(now);
    }
}

void EntryLinks::SaveOptFieldsBitBtnEnter()
{
    carryOutPending();
}

void EntryLinks::carryOutPending()
{
    const PendingRequest request = m_pending;
    m_pending = PendingRequest::None;
    switch (request) {
    case PendingRequest::None:
        break;
    case PendingRequest::BillableFields:
        OptFieldsBitBtnClick();
        break;
    case PendingRequest::Save:
        SaveBitBtnClick(m_pendingSender);
        break;
    case PendingRequest::BillableSave:
        closeBillableBox(true);
        break;
    }
}

void EntryLinks::commandFromButton(QPushButton* button, PendingRequest request, const std::function<void()>& act)
{
    const bool pressed = m_pressedButton == button;
    m_pressedButton = nullptr;
    // A mouse click put the focus on the button before it clicked (or the field refused
    // it and has had its say); an accelerator did not move the focus at all.
    if (pressed || m_main.focusWidget() == button) {
        act();
        return;
    }
    requestThrough(request, button,
                   button == m_main.SaveBitBtn ? entry::SaveSender::SaveButton : entry::SaveSender::MainWindow);
}

// ---- entering ------------------------------------------------------------------------------

void EntryLinks::EnterField(QWidget* control)
{
    const bool autoSelect = m_main.optionOn(QStringLiteral("AutoSelect"));
    if (auto* combo = qobject_cast<TComboBoxPlus*>(control)) {
        const QString trimmed = combo->text().trimmed();
        if (trimmed != combo->text()) {
            combo->setText(trimmed);
            if (autoSelect)
                combo->selectAll();
        }
    } else if (auto* number = qobject_cast<TQVNumericSpinEdit*>(control)) {
        const QString text = entry::reformatField(number->text(), number->MaxNumLength());
        if (text != number->text())
            number->setText(text);
        if (autoSelect)
            number->selectAll();
    }
    carryOutPending();
}

void EntryLinks::fieldEntered(QWidget* field)
{
    TForm1& w = m_main;
    entry::EntryState& s = m_state;
    auto* combo = qobject_cast<TComboBoxPlus*>(field);
    // After a save attempt the control left last counts no more once the date, or a
    // lookup field straight from the description, is entered.
    if (m_afterSaveAttempt) {
        if (field == w.DateEdit || (combo && s.LastLeftControl == EntryControl::Description))
            s.LastLeftControl = EntryControl::None;
        m_afterSaveAttempt = false;
    }
    const bool pending = m_pending != PendingRequest::None;
    EnterField(field);
    // A request carried out may have moved the focus on.
    if (pending && w.focusWidget() != field)
        return;
    if (field == w.EmpCode) {
        EmpCodeEnter();
    } else if (field == w.DateEdit) {
        DateEditEnter();
    } else if (field == w.GroupCode || field == w.GroupDescription) {
        billingRequirementPastClient();
        fillList(combo);
    } else if (combo) {
        // The recently used list may be offered in place of the field's own list.
        if (!caseSelectionEntered || !caseSelectionEntered(field))
            fillList(combo);
    } else if (field == w.Hours || field == w.Rate || field == w.Amount) {
        amountFieldEntered(field);
    } else if (field == w.BillableAmount) {
        billableValueLeft();
    }
}

void EntryLinks::EmpCodeEnter()
{
    TForm1& w = m_main;
    if (employeeEntered)
        employeeEntered();
    if (m_employeeFirst) {
        const QString code = w.DefaultEmpCode.trimmed();
        if (!code.isEmpty()) {
            w.EmpCode->setText(code);
            fillList(w.EmpCode);
            if (canTakeFocus(w.DateEdit))
                w.DateEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        w.EmpCode->clear();
        w.BillEmpCode->clear();
        w.BillEmpName->clear();
    }
    fillList(w.EmpCode);
}

void EntryLinks::DateEditEnter()
{
    TForm1& w = m_main;
    if (w.DateEdit->text().trimmed().isEmpty())
        w.DateEdit->setDate(w.WorkingDate);
    if (w.optionOn(QStringLiteral("AutoSelect")))
        w.DateEdit->selectAll();
    w.LabelDayOfWeek->setText(w.DateEdit->dayOfWeekText());
}

void EntryLinks::amountFieldEntered(QWidget* field)
{
    if (!ensureRules())
        return;
    readScreen();
    const EntryControl control = controlOf(field);
    m_rates->AmountFieldEntered(m_state, control);
    if (control == EntryControl::Amount) {
        m_rates->AmountEnter(m_state, control, control);
        showScreen();
    }
}

void EntryLinks::descriptionEntered()
{
    m_afterSaveAttempt = false;
    const bool pending = m_pending != PendingRequest::None;
    EnterField(m_main.Description);
    if (!pending || m_main.focusWidget() == m_main.Description)
        billingRequirementPastClient();
}

void EntryLinks::HoursClick(QLineEdit* field)
{
    field->selectAll();
    billingRequirementPastClient();
}

void EntryLinks::billingRequirementPastClient()
{
    if (m_state.LastLeftControl != EntryControl::ClientCode)
        return;
    ensureRules();
    readScreen();
    m_codes->determineElectronicBilling(m_state);
    showScreen();
}

void EntryLinks::EmpCodeDropDown(TComboBoxPlus* combo)
{
    // A list opened by typing into a blank field searches for what is typed; opened
    // otherwise, a blank field starts at the first entry.
    if (m_typingKey || !combo->text().trimmed().isEmpty() || combo->listModel()->rows() == 0)
        return;
    combo->setText(combo->cell(0, 0));
    combo->setCurrentRow(0); // Enter then takes it
    combo->selectAll();
}

// ---- leaving -------------------------------------------------------------------------------

void EntryLinks::fieldLeft(QWidget* field)
{
    TForm1& w = m_main;
    m_state.LastLeftControl = controlOf(field);
    // The offer ends once an employee or client field is left, but not on the way into
    // EmpCode, where the switch to fee sends the focus to make it.
    const bool towardsEmpCode = QApplication::focusWidget() == w.EmpCode;
    if ((field == w.EmpCode || field == w.EmpName || field == w.ClientCode || field == w.ClientName) &&
        !towardsEmpCode)
        m_employeeFirst = false;
    if (field == w.DateEdit)
        m_state.DateEdit = w.DateEdit->text();
}

// ---- DispatchFocus -------------------------------------------------------------------------

QWidget* EntryLinks::dispatchTarget(const QWidget* control, FocusMove move) const
{
    const TForm1& w = m_main;
    const bool fee = entry::isFee(type());
    const bool altIdMode = w.entryMode() == 4;
    const bool hoursOn = w.Hours->isEnabled();
    const bool skipRateAmt = fee && w.optionOn(QStringLiteral("SkipRateAmt"));
    // The field after the group fields.
    auto afterGroup = [&]() -> QWidget* {
        if (!hoursOn)
            return w.Amount;
        if (fee && w.optionOn(QStringLiteral("SkipHours")))
            return skipRateAmt ? static_cast<QWidget*>(w.Description) : w.Rate;
        return w.Hours;
    };
    const int tag = tagOf(control);
    if (move == FocusMove::Next) {
        switch (tag) {
        case 100:
        case 101:
            return w.DateEdit;
        case 102:
            return w.caseSelectionField();
        case 103:
        case 104:
            return altIdMode ? w.AltId : w.CaseSuffix;
        case 105:
        case 106:
            return isTabStop(w.GroupCode) ? w.GroupCode : afterGroup();
        case 107:
        case 108:
            return afterGroup();
        case 111:
            if (!w.Rate->isEnabled())
                return w.Amount;
            return skipRateAmt ? static_cast<QWidget*>(w.Description) : w.Rate;
        case 112:
            return w.Amount;
        case 113:
            return w.Description;
        case 114:
            return w.SaveBitBtn;
        case 115:
        case 116:
            for (QWidget* f : std::initializer_list<QWidget*>{w.BillableHours, w.BillableRate, w.BillableAmount})
                if (f->isEnabled())
                    return f;
            return w.SaveOptFieldsBitBtn;
        case 117:
            return w.BillableRate;
        case 118:
            return w.BillableAmount;
        case 119:
            return w.SaveOptFieldsBitBtn;
        default:
            return nullptr;
        }
    }
    switch (tag) {
    case 100:
        return w.EmpCode->isEnabled() ? static_cast<QWidget*>(w.EmpCode) : w.DateEdit;
    case 101:
        return validating() ? static_cast<QWidget*>(w.EmpName) : w.DateEdit;
    case 102:
        return w.DateEdit;
    case 105:
        return altIdMode ? w.AltId : w.CaseSuffix;
    case 106:
        return altIdMode ? w.AltId : w.GroupCode;
    case 107:
        return w.GroupCode;
    case 108:
        if (validating())
            return w.GroupDescription;
        return hoursOn ? w.Hours : w.Amount;
    case 111:
        return hoursOn ? w.Hours : w.Amount;
    case 112:
        return w.Rate->isEnabled() ? w.Rate : w.Amount;
    case 113:
        return w.Amount;
    case 114:
        return w.Description;
    default: // 103, 104 and any other control, or none
        return w.caseSelectionField();
    }
}

void EntryLinks::DispatchFocus(QWidget* control, FocusMove move)
{
    try {
        QWidget* target = dispatchTarget(control, move);
        if (canTakeFocus(target)) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A field the options hide or disable: on as the Tab key goes.
        if (target && move == FocusMove::Next)
            if (auto* edit = qobject_cast<EntryLineEdit*>(control))
                edit->moveOnAsTab();
    } catch (const std::exception&) {
        showMessage(MsgKind::Plain, QStringLiteral("Error in Dispatch Focus"));
    }
}

} // namespace qvw
