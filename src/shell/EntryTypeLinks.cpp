// The entry links' transaction types and clearing: the type selector with the colours,
// captions, fields and tab stops of each type, the electronic-billing boxes laid out for
// the type and the requirement, and Clear with ClearAllFields.
#include "shell/EntryLinks.h"

#include "entry/CodeRules.h"
#include "entry/EBFRules.h"
#include "entry/AmountFields.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/RateRules.h"
#include "platform/Prompter.h"
#include "shell/BillingCodeItemModel.h"
#include "shell/EntryLinksSupport.h"
#include "shell/QVWREMU.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <initializer_list>
#include <tuple>

namespace qvw {

using entry::EntryControl;
using entry::TransactionType;
using entrylinks::setTabStop;

namespace {

// The type's colour for a control that is enabled; a disabled one keeps the greyed
// look of its style, so it does not look usable.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

} // namespace

// Each caption is padded with leading spaces to its own width for the type button. Fee has no
// return in the switch, so Fee and any value outside the listed cases all reach the final return
// and get the fee caption and dark red.
TypeAppearance typeAppearance(TransactionType type)
{
    switch (type) {
    case TransactionType::DirectCost:
        return {QStringLiteral(" Direct Cost"), QColor(0x00, 0x00, 0xFF)};
    case TransactionType::IndirectCost:
        return {QStringLiteral("Indirect Cost"), QColor(0x00, 0x00, 0x80)};
    case TransactionType::TrustCredit:
        return {QStringLiteral(" Trust Credit"), QColor(0x00, 0x80, 0x00)};
    case TransactionType::TrustDebit:
        return {QStringLiteral(" Trust Debit"), QColor(0x00, 0x00, 0x00)};
    case TransactionType::Fee:
        break;
    }
    return {QStringLiteral("       Fee"), QColor(0x80, 0x00, 0x00)};
}

// Cycles the types by their numeric tag, wrapping the highest back to the lowest. A tag of 2 gives
// 3 and a tag of 5 gives 5 % 5 + 1 = 1. Tags outside 1 to 5 also land in that range, so the result
// is always one of the five values that TRTypeSpeedBtnClick accepts.
TransactionType nextTransactionType(TransactionType type)
{
    const int tag = static_cast<int>(type);
    return static_cast<TransactionType>(tag % 5 + 1);
}

// ---- transaction type ----------------------------------------------------------------------

void EntryLinks::TRTypeSpeedBtnClick(int tag)
{
    // The screen is read into m_state first so that the refusals below judge what is typed now,
    // not an older copy.
    readScreen();
    const entry::EntryState& s = m_state;
    if (s.editing) {
        const bool scanning = s.scanMode && !s.modifyDown;
        showInformation(QStringLiteral("Cannot change transaction type while\r") +
                        (scanning ? QStringLiteral("scanning.") : QStringLiteral("editing an existing transaction.")));
        return;
    }
    // Any trace of a new record blocks the change: unsaved edits, a non-blank description,
    // non-zero hours or amount, or a billable part already saved separately. Switching then would
    // clear that work unseen.
    const bool pending = !s.entryClean || !s.Description.trimmed().isEmpty() ||
                         entry::fieldValue(s.Hours) != 0.0 || entry::fieldValue(s.Amount) != 0.0 ||
                         s.billableSavedSeparately;
    if (pending) {
        showInformation(QStringLiteral("Cannot change transaction type when a new record\ris pending.  Clear or save "
                                       "the record first."));
        return;
    }
    // A tag from 1 to 5 picks that type directly; any other tag moves on from the current type.
    const TransactionType next = tag >= 1 && tag <= 5 ? static_cast<TransactionType>(tag) : nextTransactionType(type());
    // The button's tag and m_state.type are both set before the calls below, because colourScreen,
    // showBillingCodeBoxes and ApplyTransactionType all read type(). ClearAllFields runs before
    // ApplyTransactionType because clearing resets fixedCharge, and ApplyTransactionType then
    // enables hours and rate from that reset state.
    m_main.TRTypeSpeedBtn->setProperty("tag", static_cast<int>(next));
    m_state.type = next;
    colourScreen(typeAppearance(next).colour);
    showBillingCodeBoxes();
    ClearAllFields();
    ApplyTransactionType();
    m_employeeFirst = entry::isFee(next);
    focusStart();
}

void EntryLinks::colourScreen(const QColor& colour)
{
    TForm1& w = m_main;
    setColour(w.Shape1, QPalette::WindowText, colour);
    setColour(w.Shape2, QPalette::WindowText, colour);
    setColour(w.LabelVNum, QPalette::WindowText, colour);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             w.SpeedButtonScan, w.SBExport, w.TRTypeSpeedBtn, w.OptFieldsBitBtn, w.BackupBitBtn, w.ClearBitBtn,
             w.HelpBitBtn, w.SaveBitBtn, w.ExitBitBtn, w.NotesBitBtn, w.ShowBatchBitBtn, w.BitBtnTime,
             w.ViewExportedBitBtn, w.NarrInsBitBtn, w.NarrExpBitBtn})
        setColour(b, QPalette::ButtonText, colour);
    // The timer and pause buttons are recoloured only for fees; for other types they keep whatever
    // colour they were last given.
    if (type() == TransactionType::Fee) {
        setColour(w.SBTimer, QPalette::ButtonText, colour);
        setColour(w.PauseBitBtn, QPalette::ButtonText, colour);
    }
}

void EntryLinks::showBillingCodeBoxes()
{
    // When the save parts supply billing-code rules, those rules lay out the boxes from the
    // requirement, type, editing state, a 120-dpi screen and the tab width. Without them the
    // fallback below shows Task and Activity only for fees and Expense only for costs, and hides
    // each caption along with its box.
    if (entry::EBFRules* codes = m_saveParts ? m_saveParts().billingCodes : nullptr) {
        codes->setup(m_state.ebRequirement, type(), m_state.editing, TForm1::screenDpi() == 120,
                     m_main.TabControl1->width());
        applyBillingLayout(*codes);
        return;
    }
    const TransactionType t = type();
    const bool fee = entry::isFee(t);
    const bool cost = entry::isCost(t);
    for (const auto& [box, name, on] : {std::tuple{static_cast<QWidget*>(m_main.Task), "LabelTask", fee},
                                        std::tuple{static_cast<QWidget*>(m_main.Activity), "LabelActivity", fee},
                                        std::tuple{static_cast<QWidget*>(m_main.Expense), "LabelExpense", cost}}) {
        box->setVisible(on);
        if (auto* label = m_main.findChild<QLabel*>(QLatin1String(name)))
            label->setVisible(on);
    }
}

void EntryLinks::applyBillingLayout(const entry::EBFRules& codes)
{
    TForm1& w = m_main;
    const entry::ElectronicBillingLayout& l = codes.layout();
    // The layout's requirement replaces the one in m_state, so Clear's reset to 0 lasts only until
    // this call.
    m_state.ebRequirement = l.requirement;
    auto* taskLabel = w.findChild<QLabel*>(QStringLiteral("LabelTask"));
    auto* activityLabel = w.findChild<QLabel*>(QStringLiteral("LabelActivity"));
    // Activity's own place is recorded once, the first time through, so it can be restored after
    // the layout has moved Activity onto Task's spot. A label that is missing on that first pass
    // keeps an empty home rectangle.
    if (m_activityHome.isNull()) {
        m_activityHome = w.Activity->geometry();
        if (activityLabel)
            m_activityLabelHome = activityLabel->geometry();
    }
    for (const auto& [box, which, label] :
         {std::tuple{w.Task, entry::BillingBox::Task, "LabelTask"},
          std::tuple{w.Activity, entry::BillingBox::Activity, "LabelActivity"},
          std::tuple{w.Expense, entry::BillingBox::Expense, "LabelExpense"}}) {
        const entry::BillingBoxLayout& b = l.box(which);
        // The items are loaded at start-up and again when validation files are restored.
        auto* model = qobject_cast<BillingCodeItemModel*>(box->model());
        // The model is replaced only when the code list has changed. The typed text is saved, the
        // selection is dropped and the text is put back, so reloading does not silently pick a
        // different code.
        if (const QStringList& items = codes.items(which); model && model->items() != items) {
            const QString text = box->currentText();
            model->setItems(items);
            box->setCurrentIndex(-1);
            box->setEditText(text);
            // The list shows each code with its description, wider than the box.
            QAbstractItemView* list = box->view();
            // Widest entry plus the vertical scroll bar's width plus 8 pixels of margin.
            list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 8);
        }
        box->setVisible(b.visible);
        setTabStop(box, b.tabStop);
        if (auto* caption = w.findChild<QLabel*>(QLatin1String(label)))
            caption->setVisible(b.labelVisible);
        // A box the layout marks for clearing loses its text and its tooltip, not just its
        // selection.
        if (b.clear) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            box->setToolTip(QString());
        }
    }
    // Activity alone takes Task's place.
    w.Activity->setGeometry(l.activityAtTaskPosition ? w.Task->geometry() : m_activityHome);
    if (activityLabel)
        activityLabel->setGeometry(l.activityAtTaskPosition && taskLabel ? taskLabel->geometry() : m_activityLabelHome);
    m_state.LabelEBFVisible = l.labelEBFVisible;
    w.LabelEBF->setVisible(l.labelEBFVisible);
    // The caption goes on the first tab only, but the width style sheet applies to every tab in
    // the bar.
    if (w.TabControl1->count() > 0) {
        w.TabControl1->setTabText(0, l.tabCaption);
        w.TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(l.tabWidth));
    }
    w.NarrExpBitBtn->setVisible(l.narrativeButtonsVisible);
    w.NarrInsBitBtn->setVisible(l.narrativeButtonsVisible);
}

// Each field's caption is found by prefixing "Label" to its object name, so EmpCode pairs with
// LabelEmpCode. A field without such a label is enabled or disabled alone.
void EntryLinks::setEmployeeFieldsEnabled(bool on)
{
    for (QWidget* f : std::initializer_list<QWidget*>{m_main.EmpCode, m_main.EmpName, m_main.BillEmpCode,
                                                      m_main.BillEmpName}) {
        f->setEnabled(on);
        if (auto* label = m_main.findChild<QLabel*>(QStringLiteral("Label") + f->objectName()))
            label->setEnabled(on);
    }
}

void EntryLinks::ApplyTransactionType()
{
    TForm1& w = m_main;
    entry::EntryState& s = m_state;
    const TransactionType t = type();
    // Keeps m_state in step with type() for callers that did not set it first.
    s.type = t;
    const bool otherBatch = s.viewingOtherBatch;
    auto* unitCharge = w.findChild<QLabel*>(QStringLiteral("LabelUnitCharge"));
    auto* hoursLabel = w.findChild<QLabel*>(QStringLiteral("LabelHours"));
    auto* rateLabel = w.findChild<QLabel*>(QStringLiteral("LabelRate"));
    // Rate and amount hidden for fees with "Skip Rate and Amount", shown otherwise.
    auto showRateAndAmount = [&w](bool on) {
        for (const char* name : {"Rate", "Amount", "BillableRate", "BillableAmount"}) {
            if (auto* f = w.findChild<QWidget*>(QLatin1String(name)))
                f->setVisible(on);
            if (auto* label = w.findChild<QLabel*>(QStringLiteral("Label") + QLatin1String(name)))
                label->setVisible(on);
        }
    };
    // The optional-fields command is enabled only for the user's own batch and only when it is not
    // view-only.
    const bool billableAllowed = !otherBatch && !s.viewOnly;

    if (entry::isFee(t)) {
        if (unitCharge)
            unitCharge->hide();
        if (hoursLabel)
            hoursLabel->setText(QStringLiteral("Hours"));
        if (rateLabel)
            rateLabel->show();
        s.hoursEnabled = s.rateEnabled = true;
        s.hoursCaption = QStringLiteral("Hours");
        s.rateCaption = QStringLiteral("Rate");
        w.Hours->setEnabled(true);
        w.Rate->setEnabled(true);
        // While scanning or viewing another batch the employee fields keep their current enabled
        // state.
        if (!s.scanMode && !otherBatch)
            setEmployeeFieldsEnabled(true);
        if (!otherBatch) {
            w.setCommandEnabled(QStringLiteral("OptFieldsBitBtn"), billableAllowed);
            w.setCommandEnabled(QStringLiteral("SBTimer"), !s.viewOnly);
        }
        setTabStop(w.Hours, !w.optionOn(QStringLiteral("SkipHours")));
        // With "SkipRateAmt" on, Rate and Amount lose their tab stops and, with their billable
        // counterparts and all four captions, are hidden. The rate caption shown just above is
        // hidden again to match.
        const bool skipRateAmt = w.optionOn(QStringLiteral("SkipRateAmt"));
        setTabStop(w.Rate, !skipRateAmt);
        setTabStop(w.Amount, !skipRateAmt);
        showRateAndAmount(!skipRateAmt);
        if (rateLabel)
            rateLabel->setVisible(!skipRateAmt);
    } else if (entry::isCost(t)) {
        showRateAndAmount(true);
        setTabStop(w.Hours, true);
        setTabStop(w.Rate, true);
        setTabStop(w.Amount, true);
        // A stored fixed-charge cost keeps units and unit charge; anything else computes
        // its amount from the charge search.
        const bool fixed = s.editing && s.fixedCharge;
        s.hoursEnabled = s.rateEnabled = fixed;
        w.Hours->setEnabled(fixed);
        w.Rate->setEnabled(fixed);
        s.hoursCaption = fixed ? QStringLiteral("Units") : QStringLiteral("Hours");
        s.rateCaption = fixed ? QStringLiteral("Unit Charge") : QStringLiteral("Rate");
        if (hoursLabel)
            hoursLabel->setText(s.hoursCaption);
        if (unitCharge)
            unitCharge->setVisible(fixed);
        if (rateLabel)
            rateLabel->setVisible(!fixed);
        if (!otherBatch)
            w.setCommandEnabled(QStringLiteral("OptFieldsBitBtn"), billableAllowed);
        w.setCommandEnabled(QStringLiteral("SBTimer"), false);
    } else {
        showRateAndAmount(true);
        s.hoursEnabled = s.rateEnabled = false;
        w.Hours->setEnabled(false);
        w.Rate->setEnabled(false);
        if (!s.scanMode) {
            for (QLineEdit* f : std::initializer_list<QLineEdit*>{w.EmpCode, w.EmpName, w.BillEmpCode, w.BillEmpName})
                f->clear();
            setEmployeeFieldsEnabled(false);
        }
        if (billableAllowed)
            w.setCommandEnabled(QStringLiteral("OptFieldsBitBtn"), false);
        w.setCommandEnabled(QStringLiteral("SBTimer"), false);
        setTabStop(w.Amount, true);
    }
    // Only fees are timed.
    if (!entry::isFee(t) && stopRunningTimer)
        stopRunningTimer();
    w.TRTypeSpeedBtn->setText(typeAppearance(t).caption);
}

// ---- clearing ------------------------------------------------------------------------------

void EntryLinks::ClearBitBtnClick(bool fromButton)
{
    // Without a connected batch, Clear does nothing, not even hiding the delinquent label.
    if (!m_main.BatchConnected)
        return;
    m_main.LabelDelinquent->hide();
    if (m_ruleHooks.hidePhaseAndBudget)
        m_ruleHooks.hidePhaseAndBudget();
    m_employeeFirst = false;
    // Another user's batch: the button offers the way back to the own batch, and that is
    // all Clear does there.
    if (m_state.viewingOtherBatch) {
        // The question is asked only when Clear came from the button; from the menu or keyboard it
        // returns without asking.
        if (fromButton && askYesNo(QStringLiteral("Return to your own batch?")) && m_clearHooks.returnToOwnBatch)
            m_clearHooks.returnToOwnBatch();
        return;
    }
    // Cleared from the menu or the keyboard the description was never left: its exit
    // rules run first (contract, close the large editor).
    if (m_main.Description->hasFocus())
        descriptionLeft();
    // The wait cursor is pushed here and popped at the end; any early return placed between the
    // two would leave it showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The requirement is reset before clearing, so the billing boxes are laid out without it until
    // the layout supplies a new one.
    m_state.ebRequirement = 0;
    // A stored transaction being edited is left through its own path rather than by clearing the
    // fields.
    if (m_state.editing)
        leaveStoredTransaction();
    else
        ClearAllFields();
    // The scan display is left only while the batch navigator is showing.
    if (!m_main.BatchNavigator->isHidden() && m_clearHooks.leaveScanDisplay)
        m_clearHooks.leaveScanDisplay();
    focusStart();
    QApplication::restoreOverrideCursor();
}

void EntryLinks::ClearAllFields()
{
    // A throwing step stops the steps that follow it, so the screen may be only partly cleared. No
    // message is shown while another user's batch is viewed.
    try {
        clearAllFieldsSteps();
    } catch (const std::exception&) {
        if (!m_state.viewingOtherBatch)
            showMessage(MsgKind::Plain, QStringLiteral("error in clear all fields"));
    }
}

void EntryLinks::clearAllFieldsSteps()
{
    TForm1& w = m_main;
    entry::EntryState& s = m_state;
    const TransactionType t = type();
    const bool fee = entry::isFee(t);
    // A running timer stops; the start and stop times and the segment list go.
    if (stopRunningTimer)
        stopRunningTimer();
    if (resetTimeFields)
        resetTimeFields();
    // The date field takes the date of the next new transaction, not a stored one's.
    releaseDateField();
    w.setCommandEnabled(QStringLiteral("NotesBitBtn"), false);
    if (notesCleared)
        notesCleared();
    w.LabelEBF->hide();
    s.LabelEBFVisible = false;

    // A fee keeps the employee last taken for a new transaction.
    const QString empCode = fee ? s.newSet.EmpCode : QString();
    const QString empName = fee ? s.newSet.EmpName : QString();
    w.EmpCode->setText(empCode);
    w.EmpName->setText(empName);
    w.BillEmpCode->setText(empCode);
    w.BillEmpName->setText(empName);
    // The date last taken for a new transaction, else the working date.
    if (const QString date = s.newSet.DateEdit; !date.isEmpty())
        w.DateEdit->setText(date);
    else
        w.DateEdit->setDate(w.WorkingDate);

    for (QLineEdit* f : std::initializer_list<QLineEdit*>{w.ClientCode, w.ClientName, w.NarrativeCodes,
                                                          w.NarrativeDescs, w.GroupCode, w.GroupDescription})
        f->clear();
    leaveExpandedDescription(QString());
    w.Description->clear();
    w.LabelClientPhone->clear();
    // The emptied widgets are read back into m_state before the case fields and numbers are reset
    // on the state, and showScreen then writes the reset state out to the screen.
    readScreen();
    ensureRules();
    m_codes->resetCaseFields(s);
    s.LabelClientPhone.clear();
    const QString zero = QStringLiteral("0");
    // Zero is formatted to each field's maximum numeric length. Rate, Amount and both billable
    // figures share Amount's length.
    s.Hours = entry::reformatField(zero, w.Hours->MaxNumLength());
    s.BillableHours = entry::reformatField(zero, w.BillableHours->MaxNumLength());
    s.Rate = s.Amount = s.BillableRate = s.BillableAmount = entry::reformatField(zero, w.Amount->MaxNumLength());
    s.billableSavedSeparately = false;
    s.LabelWUWDVisible = false;
    // What the last rate search found belongs to the transaction cleared away.
    s.fixedCharge = false;
    s.lastCalculatedRate.clear();
    s.rateInfoVisible = false;
    s.billableRateCaption = QStringLiteral("Billable Rate"); // a cost's charge search names it again
    showScreen();

    // The start and stop time fields appear only for fees.
    w.Time1->setVisible(fee);
    w.Time2->setVisible(fee);
    showBillingCodeBoxes();
    // The layout is applied first and then all three boxes are emptied, whatever each box's clear
    // flag says.
    for (QComboBox* box : {w.Task, w.Activity, w.Expense}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->setToolTip(QString());
    }

    // The screen is read again and remembered as the clean baseline; later comparisons against it
    // decide whether a record is pending.
    readScreen();
    s.rememberScreen();
    s.entryClean = true;
    w.setCommandEnabled(QStringLiteral("DeleteTransaction1"), false);
}

void EntryLinks::focusStart()
{
    // Fees start at the employee code, other types at the case selection field. A disabled or
    // missing target leaves focus where it is.
    QWidget* target = entry::isFee(type()) ? static_cast<QWidget*>(m_main.EmpCode) : m_main.caseSelectionField();
    if (target && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

EntryLinks* installEntryLinks(TForm1& main, EntryLookupsSource lookups, EntrySaveSource saveParts)
{
    // The lookup and save sources are moved into the new EntryLinks.
    return new EntryLinks(main, std::move(lookups), std::move(saveParts));
}

} // namespace qvw
