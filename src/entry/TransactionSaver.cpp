// The save of a transaction and the deletion of the edited one; see TransactionSaver.h.
#include "entry/TransactionSaver.h"

#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "entry/AmountFields.h"
#include "entry/DescriptionLines.h"
#include "entry/FillBatchRecord.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <exception>

namespace qvw::entry {

namespace RB = layout::RemBatch;
namespace RD = layout::RemBatchD;

namespace {

// Two saves closer than this are one click too many.
constexpr qint64 kRepeatGuardMs = 3000;

const QString kEmployeeOmitted =
    QStringLiteral("You have omitted the employee for this transaction.  Is this what you intended to do?");

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

SaveOutcome refused(EntryControl focus = EntryControl::None) { return {SaveResult::Refused, focus, false}; }

// The control that stands for the client in the client modes, for the case in the case
// modes; None in the other modes.
EntryControl clientFocus(const EntryState& s, EntryMode mode)
{
    if (mode == EntryMode::ClientCodeCaseSuffix || mode == EntryMode::ClientNameCaseSuffix)
        return focusByMode(s, mode);
    return EntryControl::None;
}

EntryControl caseFocus(const EntryState& s, EntryMode mode)
{
    if (mode == EntryMode::CaseSuffixOnly || mode == EntryMode::AlternateIdentifier)
        return focusByMode(s, mode);
    return EntryControl::None;
}

QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

TransactionSaver::TransactionSaver(TQVWDataMod& dataMod, const EntryOptions& options, const SaveSettings& settings,
                                   const EBFRules& billingCodes, CaseClientLookup& cases,
                                   FeeConfirmationPrompt& confirmation,
                                   std::function<QString()> takeNextSequenceNumber, SaveHooks hooks)
    : m_dm(dataMod),
      m_options(options),
      m_settings(settings),
      m_billingCodes(billingCodes),
      m_cases(cases),
      m_confirmation(confirmation),
      m_takeNextSequenceNumber(std::move(takeNextSequenceNumber)),
      m_hooks(std::move(hooks))
{
}

void TransactionSaver::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (m_hooks.setBusyCursor)
        m_hooks.setBusyCursor(busy);
}

SaveOutcome TransactionSaver::SaveBitBtnClick(EntryState& s, SaveSender sender)
{
    if (!m_dm.Batch_.active())
        return {};
    SaveOutcome outcome;
    try {
        outcome = save(s, sender);
    } catch (const std::exception& e) {
        // An empty abort was reported where it arose (the batch table's post error).
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
        outcome = {SaveResult::Failed, EntryControl::None, false};
    }
    m_lastSaveAttempt = clock().now();
    setBusy(false);
    return outcome;
}

SaveOutcome TransactionSaver::save(EntryState& s, SaveSender sender)
{
    // 1. Repeat guard.
    if (m_lastSaveAttempt.isValid() && m_lastSaveAttempt.msecsTo(clock().now()) < kRepeatGuardMs) {
        if (m_hooks.beep)
            m_hooks.beep();
        return {SaveResult::Repeated, EntryControl::None, true};
    }

    // The case exit's refusals, when the save was started from a case suffix never left.
    if (m_hooks.unleftCaseChecks) {
        const FieldExit caseExit = m_hooks.unleftCaseChecks(s);
        if (caseExit.clearEntry) {
            if (m_hooks.ClearAllFields)
                m_hooks.ClearAllFields(s);
            return refused(isFee(s.type) ? EntryControl::EmpCode : focusByMode(s, m_options.Mode));
        }
        if (caseExit.focus != EntryControl::None)
            return refused(caseExit.focus);
    }

    TitanTable& batch = m_dm.Batch_;
    const bool fee = isFee(s.type);
    prepareRecord(s);

    // 2. Electronic-billing codes the client or case requires.
    const EBFRules::MissingCode missing = m_billingCodes.requiredCodeMessage(s.type, s.Task, s.Activity, s.Expense);
    if (!missing.message.isEmpty()) {
        showError(missing.message);
        switch (missing.box) {
        case BillingBox::Task:
            return refused(EntryControl::Task);
        case BillingBox::Activity:
            return refused(EntryControl::Activity);
        case BillingBox::Expense:
            return refused(EntryControl::Expense);
        }
    }

    // 3. A running timer: the required fields now, then its save block.
    const bool timerWasRunning = m_hooks.timerRunning && m_hooks.timerRunning();
    int elapsedSeconds = 0;
    if (timerWasRunning) {
        if (auto stop = requiredFields(s))
            return *stop;
        if (m_hooks.timerSaveBlock)
            elapsedSeconds = m_hooks.timerSaveBlock(s, sender);
    } else if (fee && s.TimesShown && m_hooks.startStopChecks && !m_hooks.startStopChecks(s)) {
        return refused();
    }

    // 4. Capacity.
    if (!s.editing && batch.recordCount() >= MaxBatchTransactions) {
        showMessage(MsgKind::Warning, kBatchFullMessage, BtnOk | BtnHelp);
        return refused(focusByMode(s, m_options.Mode));
    }

    // 5. Required fields.
    if (!timerWasRunning) {
        if (auto stop = requiredFields(s))
            return *stop;
    }

    // 6. The case must exist in the validation files.
    if (m_options.Validate) {
        bool found = false;
        try {
            QByteArray record;
            found = m_cases.findCase(s.ClientCode.trimmed(), s.CaseSuffix.trimmed(), record);
        } catch (const std::exception&) {
            found = false; // a failed lookup is a case not found
        }
        if (!found && !askYesNo(QStringLiteral("Case not found! Save transaction?")))
            return refused(focusByMode(s, m_options.Mode));
    }

    // 7. The writing stage.
    if (s.activeControl != EntryControl::SaveBitBtn)
        return refused();
    if (blank(s.ClientCode) || blank(s.CaseSuffix)) {
        showError(QStringLiteral("The client and/or matter for this transaction is blank. This is not allowed."));
        return refused();
    }
    setBusy(true);

    // 8. The record from the screen; "Fees" is 0 until step 10.
    const std::int64_t storedFees = s.editing ? tableField(batch, RB::Fees).asScaled() : 0;
    FillBatchRecord(batch, s, m_options, m_settings.WorkingDate);

    // 9. Fee confirmation.
    bool confirmationChanged = false;
    if (fee) {
        const FeeConfirmationValues values = feeConfirmationValues(batch);
        const FeeConfirmationKind kind = feeConfirmationKind(values);
        if (kind != FeeConfirmationKind::None) {
            const FeeConfirmationAnswer answer = m_confirmation.ask(values, kind);
            if (answer == FeeConfirmationAnswer::Return) {
                // The filled record must not be posted by a later move of the table.
                restartRecord(!s.editing, tableField(batch, RB::TransactionDate).asDate());
                return {SaveResult::Returned, EntryControl::None, false};
            }
            confirmationChanged = applyFeeConfirmation(batch, kind, answer);
        }
    }

    // 10. The timer's elapsed seconds.
    bool feesChanged = false;
    if (timerWasRunning) {
        if (s.editing)
            feesChanged = storedFees != static_cast<std::int64_t>(elapsedSeconds) * 100;
        tableField(batch, RB::Fees).setAsFloat(elapsedSeconds);
    }

    // 11 and 12: numbering and writing, then the screen for the next transaction.
    return write(s, sender, feesChanged, confirmationChanged);
}

void TransactionSaver::prepareRecord(const EntryState& s)
{
    TitanTable& batch = m_dm.Batch_;
    if (s.editing) {
        // A pending new record would stand in front of the edited one.
        if (batch.state() == TableState::Insert)
            batch.cancel();
        if (batch.state() != TableState::Edit)
            batch.edit();
        return;
    }
    if (batch.state() == TableState::Edit)
        batch.cancel();
    if (batch.state() != TableState::Insert)
        batch.insert();
}

void TransactionSaver::restartRecord(bool isNew, const QDate& date)
{
    TitanTable& batch = m_dm.Batch_;
    if (batch.state() == TableState::Insert || batch.state() == TableState::Edit)
        batch.cancel();
    if (!isNew) {
        batch.edit();
        return;
    }
    batch.insert();
    if (date.isValid())
        tableField(batch, RB::TransactionDate).setAsDate(date);
}

std::optional<SaveOutcome> TransactionSaver::requiredFields(EntryState& s)
{
    TitanTable& batch = m_dm.Batch_;
    const EntryMode mode = m_options.Mode;

    // The date shown is the transaction's date: it goes into a record that has none yet,
    // and replaces the one a record was begun with (a new record starts from the date of
    // the transaction saved before it) when the user has changed it since.
    TitanField date = tableField(batch, RB::TransactionDate);
    if (!blank(s.DateEdit)) {
        const QDate shown = parseDisplayDate(s.DateEdit.trimmed());
        if (shown.isValid()) {
            if (date.isNull() || date.asDate() != shown)
                date.setAsDate(shown);
        } else if (date.isNull()) {
            showInformation(QStringLiteral("A date is required."));
        }
    }
    // A fee without employee.
    if (isFee(s.type) && blank(s.EmpCode) && !askYesNo(kEmployeeOmitted))
        return refused(EntryControl::EmpCode);
    // Client and case.
    if (blank(s.ClientCode)) {
        showInformation(QStringLiteral(" Client information is required."));
        return refused(clientFocus(s, mode));
    }
    if (blank(s.CaseSuffix)) {
        showInformation(QStringLiteral(" Case information is required."));
        return refused(caseFocus(s, mode));
    }
    // The date.
    if (tableField(batch, RB::TransactionDate).isNull()) {
        showInformation(QStringLiteral("A date is required."));
        return refused(EntryControl::DateEdit);
    }
    // A grouping code required without blanks.
    if (groupRequirementFor(m_options.GroupsReq, s.type) == QLatin1Char('R') && blank(s.GroupCode)) {
        showInformation(QStringLiteral("A valid grouping code is required!"));
        return refused(EntryControl::GroupCode);
    }
    return std::nullopt;
}

std::vector<QByteArray> TransactionSaver::storedLines(const QString& sequenceNumber)
{
    TitanTable& desc = m_dm.BatchDesc_;
    if (desc.indexNumber() != 1)
        desc.setIndexName(QStringLiteral("1"));
    std::vector<QByteArray> lines;
    for (bool more = desc.findKey({sequenceNumber});
         more && QString::fromLatin1(tableField(desc, RD::SequenceNumber).rawBytes()) == sequenceNumber;
         more = !desc.eof()) {
        lines.push_back(desc.current().bytes());
        desc.next();
    }
    return lines;
}

void TransactionSaver::restoreLines(const std::vector<QByteArray>& lines)
{
    TitanTable& desc = m_dm.BatchDesc_;
    for (const QByteArray& bytes : lines) {
        // The record number in the record's first four bytes, little-endian.
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(bytes[RD::AutoIncr.offset() + i]);
        if (desc.locateRecordNumber(number))
            continue; // still there
        desc.insert();
        tableField(desc, RD::AutoIncr).setAsInteger(number);
        for (const layout::Field* f : {&RD::SequenceNumber, &RD::SequenceSuffix, &RD::Description})
            tableField(desc, *f).setAsString(QString::fromLatin1(bytes.mid(f->offset(), f->length)));
        desc.post();
    }
}

SaveOutcome TransactionSaver::write(EntryState& s, SaveSender sender, bool feesChanged, bool confirmationChanged)
{
    TitanTable& batch = m_dm.Batch_;
    TitanTable& desc = m_dm.BatchDesc_;
    const bool isNew = !s.editing;

    // A new transaction takes the next number; an edited one keeps its own and is written
    // only when something changed.
    QString sequence;
    bool writeIt = true;
    if (isNew) {
        m_savedTransactionDate = tableField(batch, RB::TransactionDate).asDate();
        sequence = m_takeNextSequenceNumber().trimmed().rightJustified(8, QLatin1Char(' '));
        tableField(batch, RB::SequenceNumber).setAsString(sequence);
    } else {
        sequence = QString::fromLatin1(tableField(batch, RB::SequenceNumber).rawBytes());
        writeIt = !s.viewOnly && (feesChanged || s.declinedTiming || EntryChanged(s) || confirmationChanged);
    }

    // What "Copy previous description" offers next.
    m_lastDescription = s.Description;
    m_pauseRequested = false;

    // An edited transaction without changes: nothing is written.
    if (!writeIt) {
        batch.cancel();
        return afterSave(s, sender, SaveResult::Unchanged, false);
    }

    const QString prefix = m_billingCodes.codePrefix(s.type, s.Task, s.Activity, s.Expense);
    const std::vector<DescriptionLine> lines = descriptionLines(s.Description, m_settings.DescriptionMaxLines, prefix);
    std::vector<QByteArray> previousLines;
    std::vector<TitanTable::Bookmark> posted;
    int linesSaved = 0;
    try {
        // A transaction without a number would leave lines that belong to nothing.
        if (sequence.trimmed().isEmpty())
            throw Abort(QString());
        if (!isNew) {
            // The edited transaction's lines go (its time segments stay).
            previousLines = storedLines(sequence);
            if (!previousLines.empty()) {
                m_dm.DeleteDescriptionLines(true);
                if (!storedLines(sequence).empty())
                    throw Abort(QString()); // the rule has told the user why
            }
        }
        // The description lines, then the transaction record.
        for (const DescriptionLine& line : lines) {
            desc.insert();
            tableField(desc, RD::SequenceNumber).setAsString(sequence);
            tableField(desc, RD::SequenceSuffix).setAsString(QString(line.suffix));
            tableField(desc, RD::Description).setAsString(line.text);
            desc.post();
            posted.push_back(desc.bookmark());
        }
        batch.post();
    } catch (const std::exception&) {
        // Nothing of this save stays; what the transaction had is put back.
        linesSaved = static_cast<int>(posted.size());
        try {
            if (desc.state() == TableState::Insert)
                desc.cancel();
            while (!posted.empty()) {
                if (desc.gotoBookmark(posted.back()))
                    desc.remove();
                posted.pop_back();
                --linesSaved;
            }
            restoreLines(previousLines);
        } catch (const std::exception&) {
            // Lines that could not be taken back stay; the message counts them.
        }
        showMessage(MsgKind::Warning,
                    QStringLiteral("Unable to save this transaction.  ") + QString::number(linesSaved)
                        + QStringLiteral("description segments\rsaved.  Sequence number is: ") + sequence
                        + QStringLiteral(".  Description is: \r") + descriptionNotTaken(s.Description, linesSaved, prefix)
                        + QStringLiteral(".") + supportSuffix());
        // The screen keeps what was typed; the record is begun again for the next try.
        restartRecord(isNew, m_savedTransactionDate);
        return {SaveResult::Failed, EntryControl::None, false};
    }

    if (sender == SaveSender::PauseButton) {
        m_pauseRequested = true;
        m_pausedSequence = sequence;
    }
    // The time segment belongs to a written transaction only.
    if (isFee(s.type) && !blank(s.Time1) && m_hooks.writeTimeSegment) {
        try {
            m_hooks.writeTimeSegment(s, sequence, isNew);
        } catch (const std::exception& e) {
            const QString text = failureText(e);
            if (!text.isEmpty())
                showError(text);
        }
    }
    return afterSave(s, sender, SaveResult::Written, true);
}

SaveOutcome TransactionSaver::afterSave(EntryState& s, SaveSender sender, SaveResult result, bool written)
{
    TitanTable& batch = m_dm.Batch_;
    const bool wasNew = !s.editing;

    // Every save: the times reset, the batch list refreshed, the next record begun.
    if (m_hooks.resetTimeFields)
        m_hooks.resetTimeFields(s);
    if (m_hooks.refreshBatchList)
        m_hooks.refreshBatchList(written);
    if (!s.scanMode && batch.state() != TableState::Insert)
        batch.insert();
    s.rateInfoVisible = false;
    s.LabelWUWDVisible = false;
    s.billableFieldsButtonEnabled = true;

    if (wasNew) {
        // After a new transaction the next one starts from its employee, client, case,
        // alternate identifier, group code, rate and date.
        if (m_hooks.updateRecentList)
            m_hooks.updateRecentList(s);
        if (batch.state() == TableState::Insert && m_savedTransactionDate.isValid())
            tableField(batch, RB::TransactionDate).setAsDate(m_savedTransactionDate);
        s.Description.clear();
        s.Hours = fieldText(0.0, kHoursFieldLength);
        s.Amount = fieldText(0.0, kMoneyFieldLength);
        s.BillableHours = fieldText(0.0, kHoursFieldLength);
        s.BillableRate = fieldText(0.0, kMoneyFieldLength);
        s.BillableAmount = fieldText(0.0, kMoneyFieldLength);
        // The billable values of the next transaction follow its actual ones again.
        s.billableSavedSeparately = false;
        s.Hold = false;
        s.NoBill = s.noBillCase;
        // The billable values are usable again unless the next transaction is No Bill too.
        s.billableValuesEnabled = !s.NoBill;
        s.BillEmpCode = s.EmpCode;
        s.BillEmpName = s.EmpName;
        // Only a no-bill case marks the next transaction; its label is worked out once the
        // billable employee is the employee again, or it would name the one just saved.
        if (s.noBillCase && m_hooks.updateWriteUpDownLabel)
            m_hooks.updateWriteUpDownLabel(s);
        s.rememberScreen();
        if (m_hooks.saveAllFields)
            m_hooks.saveAllFields(s);
        s.entryClean = true;
        if (m_hooks.electronicBillingSetup)
            m_hooks.electronicBillingSetup(s);
        s.NarrativeCodes.clear();
        s.NarrativeDescs.clear();
        if (m_hooks.refreshPhaseStatistics)
            m_hooks.refreshPhaseStatistics(s);
    } else {
        // After an edited transaction: scan mode goes on to the next record or opens this
        // one again; otherwise the screen returns to a new transaction.
        if (m_hooks.refreshDayPicture)
            m_hooks.refreshDayPicture();
        if (s.scanMode) {
            if (m_hooks.electronicBillingSetup)
                m_hooks.electronicBillingSetup(s);
            s.NarrativeCodes.clear();
            s.NarrativeDescs.clear();
            if (s.getNextOnSave) {
                if (batch.state() == TableState::Insert)
                    batch.cancel();
                if (s.modifyDown && sender != SaveSender::MainWindow && m_hooks.SBScanEditClick)
                    m_hooks.SBScanEditClick(s);
                if (sender == SaveSender::SaveButton && m_hooks.nextRecord)
                    m_hooks.nextRecord(s);
                else if (sender == SaveSender::NavigatorButton && m_hooks.navigatorButton)
                    m_hooks.navigatorButton(s);
            } else {
                if (s.modifyDown && m_hooks.SBScanEditClick)
                    m_hooks.SBScanEditClick(s);
                if (m_hooks.EnableEditing)
                    m_hooks.EnableEditing(s);
            }
        } else {
            backToNewTransaction(s);
        }
    }

    // The date shown goes into the record.
    if (sender != SaveSender::Application
        && (batch.state() == TableState::Insert || batch.state() == TableState::Edit) && !blank(s.DateEdit)) {
        const QDate shown = parseDisplayDate(s.DateEdit.trimmed());
        if (shown.isValid() && shown != tableField(batch, RB::TransactionDate).asDate())
            tableField(batch, RB::TransactionDate).setAsDate(shown);
    }

    // The focus; a paused save also opens the batch view, after the focus is set.
    SaveOutcome outcome{result, EntryControl::None, false};
    outcome.openBatchView = m_pauseRequested;
    if (isFee(s.type) && blank(s.EmpCode)) {
        outcome.focus = EntryControl::EmpCode;
        return outcome;
    }
    switch (m_options.Mode) {
    case EntryMode::ClientCodeCaseSuffix:
    case EntryMode::ClientNameCaseSuffix:
        break;
    case EntryMode::CaseSuffixOnly:
        s.ClientCode.clear();
        s.ClientName.clear();
        s.AltId.clear();
        break;
    case EntryMode::AlternateIdentifier:
        s.ClientCode.clear();
        s.ClientName.clear();
        s.CaseSuffix.clear();
        break;
    }
    outcome.focus = focusByMode(s, m_options.Mode);
    return outcome;
}

void TransactionSaver::backToNewTransaction(EntryState& s)
{
    TitanTable& batch = m_dm.Batch_;
    if (batch.state() != TableState::Insert)
        batch.insert();
    s.editing = false;
    s.viewOnly = false;
    s.declinedTiming = false;
    s.openedSnapshot.reset();
    const bool reinstated = m_hooks.reinstateAllFields && m_hooks.reinstateAllFields(s);
    if (!reinstated && m_hooks.ClearAllFields)
        m_hooks.ClearAllFields(s);
}

void TransactionSaver::DeleteTransaction1Click(EntryState& s)
{
    TitanTable& batch = m_dm.Batch_;
    if (!batch.active() || batch.state() != TableState::Edit)
        return;
    try {
        if (askYesNo(QStringLiteral("Remove this record from the batch?")))
            batch.remove();
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
    }
    try {
        if (batch.state() == TableState::Edit)
            batch.cancel();
        s.LabelWUWDVisible = false;
        if (m_hooks.refreshBatchList)
            m_hooks.refreshBatchList(false);
        if (batch.state() != TableState::Insert)
            batch.insert();
        if (m_hooks.refreshDayPicture)
            m_hooks.refreshDayPicture();
        if (!s.viewingOtherBatch)
            backToNewTransaction(s);
        if (!blank(s.DateEdit)) {
            const QDate shown = parseDisplayDate(s.DateEdit.trimmed());
            if (shown.isValid())
                tableField(batch, RB::TransactionDate).setAsDate(shown);
        }
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
    }
}

} // namespace qvw::entry
