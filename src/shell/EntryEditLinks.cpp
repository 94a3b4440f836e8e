// The entry links' stored transactions: taking one from the batch into the screen for
// altering (EnableEditing's filling), leaving it again, the read-only state of scan mode,
// and the screen held while another task takes it over.
#include "shell/EntryLinks.h"

#include "data/BatchLayouts.h"
#include "data/QVWDataModU.h"
#include "entry/CodeRules.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/DescriptionEditor.h"
#include "entry/DescriptionLines.h"
#include "entry/EntryLookups.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/StoredTransaction.h"
#include "shell/QVWREMU.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace qvw {

using entry::TransactionType;

namespace {

// The commands that change the transaction on the screen; the read-only state of scan
// mode takes them away.
const char* const kChangingCommands[] = {"SaveBitBtn",    "SaveTransaction1", "OptFieldsBitBtn", "TRTypeSpeedBtn",
                                         "SBTimer",       "NarrInsBitBtn",    "SpeedButton1",    "SpeedButton2",
                                         "SpeedButton5",  "Fee1",             "DirectCost1",     "IndirectCost1",
                                         "TrustCredit1",  "TrustDebit1",      "Fees1",           "DirectCosts1",
                                         "IndirectCosts1", "TrustCredits1",   "TrustDebits1",    "DeleteTransaction1"};

} // namespace

void EntryLinks::releaseDateField()
{
    if (!m_main.DateEdit->dataTable())
        return;
    const QString shown = m_main.DateEdit->text();
    m_main.DateEdit->setDataSource(nullptr, QString());
    m_main.DateEdit->setText(shown);
}

bool EntryLinks::loadStoredTransaction()
{
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->Batch_.active())
        return false;
    TitanTable& batch = dm->Batch_;
    if (batch.state() == TableState::Insert)
        batch.cancel();
    if (batch.isEmpty())
        return false;
    if (batch.state() != TableState::Edit)
        batch.edit();

    // The description table leaves any new line it had begun and is read afresh, so the
    // lines written since it was last positioned are found.
    TitanTable& lines = dm->BatchDesc_;
    if (lines.active()) {
        if (lines.state() == TableState::Insert || lines.state() == TableState::Edit)
            lines.cancel();
        if (lines.isEmpty())
            lines.first();
    }
    const QString stored = entry::ReadDescription(batch, lines);
    ensureRules();
    entry::EntryState& s = m_state;
    entry::loadStoredTransaction(batch.current(), stored, s, m_lookups ? m_lookups() : nullptr, validating());
    s.billableBoxShowing = false;
    s.rateInfoVisible = false;
    s.LabelWUWDVisible = false;

    // The type of the transaction, with its colours and fields.
    m_main.TRTypeSpeedBtn->setProperty("tag", static_cast<int>(s.type));
    colourScreen(typeAppearance(s.type).colour);
    ApplyTransactionType();
    // ApplyTransactionType may empty the employee fields of a trust transaction; they
    // show what is stored.
    showScreen();
    m_main.Time1->setVisible(entry::isFee(s.type));
    m_main.Time2->setVisible(entry::isFee(s.type));

    // The date field shows, and writes, the record's own date.
    m_main.DateEdit->setDataSource(&batch, QLatin1String(layout::RemBatch::TransactionDate.resourceName));

    // The description as stored, out of any expanded state ("&Expand", no length label).
    entry::DescriptionField f;
    f.text = stored;
    f.caret = int(stored.size());
    description().loadStored(f);
    showDescription(f, {});
    m_main.LabelDescLen->hide();

    // The stored description carries the billing codes chosen when it was saved: the
    // boxes stay out of the way while it is altered.
    showBillingCodeBoxes();
    for (const auto& [box, label] : {std::pair<QComboBox*, const char*>{m_main.Task, "LabelTask"},
                                     {m_main.Activity, "LabelActivity"},
                                     {m_main.Expense, "LabelExpense"}}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->hide();
        if (auto* l = m_main.findChild<QLabel*>(QLatin1String(label)))
            l->hide();
    }

    readScreen();
    s.rememberAll();
    entry::rememberOpenedTransaction(s);
    m_main.setCommandEnabled(QStringLiteral("DeleteTransaction1"), !s.viewOnly);
    return true;
}

void EntryLinks::leaveStoredTransaction()
{
    TForm1& w = m_main;
    entry::EntryState& s = m_state;
    setReadOnlyBrowsing(false);
    if (m_clearHooks.refreshDayPicture)
        m_clearHooks.refreshDayPicture();
    if (TQVWDataMod* dm = w.dataModule(); dm && dm->Batch_.active()) {
        try {
            if (dm->Batch_.state() == TableState::Edit)
                dm->Batch_.cancel();
            if (dm->Batch_.state() != TableState::Insert)
                dm->Batch_.insert();
            if (dm->BatchDesc_.active() && dm->BatchDesc_.state() == TableState::Browse)
                dm->BatchDesc_.insert();
        } catch (const std::exception&) {
            // The table reports its own failures when it is used next.
        }
    }
    releaseDateField();
    s.editing = false;
    s.viewOnly = false;
    s.declinedTiming = false;
    s.openedSnapshot.reset();
    // The boxes of the type come back.
    showBillingCodeBoxes();
    const bool reinstated = m_clearHooks.reinstateEntry && m_clearHooks.reinstateEntry();
    if (!reinstated)
        ClearAllFields();
    w.setCommandEnabled(QStringLiteral("DeleteTransaction1"), false);
}

void EntryLinks::setReadOnlyBrowsing(bool on)
{
    TForm1& w = m_main;
    m_state.viewOnly = on;
    for (QWidget* f : std::initializer_list<QWidget*>{
             w.EmpCode, w.EmpName, w.DateEdit, w.Time1, w.Time2, w.ClientCode, w.ClientName, w.CaseSuffix, w.AltId,
             w.GroupCode, w.GroupDescription, w.Task, w.Activity, w.Expense, w.Hours, w.Rate, w.Amount,
             w.NarrativeCodes, w.NarrativeDescs, w.BillEmpCode, w.BillEmpName, w.HoldCheckBox, w.NoBillCheckBox,
             w.BillableHours, w.BillableRate, w.BillableAmount})
        f->setEnabled(!on);
    // The description can still be read and scrolled, not changed.
    w.Description->setReadOnly(on);
    if (on) {
        // Only what is usable now is taken away, and only that comes back.
        for (const char* name : kChangingCommands) {
            const QString command = QLatin1String(name);
            const QAction* item = w.action(command);
            const auto* button = w.findChild<QAbstractButton*>(command);
            if ((item && item->isEnabled()) || (button && button->isEnabled())) {
                if (!m_disabledForBrowsing.contains(command))
                    m_disabledForBrowsing << command;
                w.setCommandEnabled(command, false);
            }
        }
        return;
    }
    for (const QString& command : std::as_const(m_disabledForBrowsing))
        w.setCommandEnabled(command, true);
    m_disabledForBrowsing.clear();
    // What the type and the transaction allow comes back.
    ApplyTransactionType();
    showScreen();
    w.setCommandEnabled(QStringLiteral("DeleteTransaction1"), m_state.editing);
    if (m_description)
        w.setCommandEnabled(QStringLiteral("NarrInsBitBtn"), m_description->insertEnabled);
}

bool EntryLinks::screenHasUnsavedChanges()
{
    readScreen();
    return entry::hasUnsavedChanges(m_state);
}

EntryLinks::HeldScreen EntryLinks::holdScreen()
{
    readScreen();
    HeldScreen held;
    held.state = m_state;
    held.task = m_main.Task->currentText();
    held.activity = m_main.Activity->currentText();
    held.expense = m_main.Expense->currentText();
    held.valid = true;
    return held;
}

void EntryLinks::putBackScreen(const HeldScreen& held)
{
    if (!held.valid)
        return;
    m_state = held.state;
    m_main.TRTypeSpeedBtn->setProperty("tag", static_cast<int>(m_state.type));
    colourScreen(typeAppearance(m_state.type).colour);
    ApplyTransactionType();
    showScreen();
    showBillingCodeBoxes();
    for (const auto& [box, text] : {std::pair<QComboBox*, QString>{m_main.Task, held.task},
                                    {m_main.Activity, held.activity},
                                    {m_main.Expense, held.expense}})
        box->setEditText(text);
    m_main.DateEdit->setText(m_state.DateEdit);
    m_main.Time1->setVisible(entry::isFee(m_state.type));
    m_main.Time2->setVisible(entry::isFee(m_state.type));
}

} // namespace qvw
