// The code fields of the entry screen; see CodeRules.h.
#include "entry/CodeRules.h"

#include "data/HostLayouts.h"
#include "entry/AmountFields.h"
#include "entry/EntryLookups.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

namespace qvw::entry {

namespace {

namespace YCase = layout::YCase;
namespace YClient = layout::YClient;

// Abort messages are compared with this text to tell a missing client, which the client exits pass
// over silently, from other failures, which they show.
const QString kClientNotFound = QStringLiteral("Client not found");
const QString kEthicalWall = QStringLiteral("Ethical wall violation.\r\rSee your administrator.");

bool isOneOf(EntryControl c, std::initializer_list<EntryControl> set)
{
    for (EntryControl x : set)
        if (c == x)
            return true;
    return false;
}

// '0'-'9' give 0-9 and 'A'-'F' give 10-15; lowercase letters and any other character give 0.
// Example: 'B' gives 11.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

// With noneText false, a blank phone gives "Phone:  " with nothing after it.
QString phoneLabel(const QString& phone, bool noneText)
{
    const QString p = phone.trimmed();
    if (p.isEmpty() && noneText)
        return QStringLiteral("Phone:  < none > ");
    return QStringLiteral("Phone:  ") + p;
}

} // namespace

CodeRules::CodeRules(EntryLookups& lookups, RateRules& rates, const EntryOptions& options, const EntryHooks& hooks)
    : m_lookups(lookups), m_rates(rates), m_options(options), m_hooks(hooks)
{
}

bool CodeRules::AskNoSuch(const QString& what, EntryControl next) const
{
    // Leaving toward the Clear button accepts the unknown value without asking. Otherwise only a
    // Yes answer accepts; No and Help both keep the value refused.
    if (next == EntryControl::ClearBitBtn)
        return true;
    return showMessage(MsgKind::Confirmation, QStringLiteral("No such ") + what + QStringLiteral("!  Continue?"),
                       BtnYes | BtnNo | BtnHelp) == BtnYes;
}

// ---------------------------------------------------------------------------------------
// Employees

FieldExit CodeRules::EmpCodeExit(EntryScreen& s, EntryControl field, EntryControl next)
{
    FieldExit out;
    const bool billable = field == EntryControl::BillEmpCode;
    RememberedValues& r = s.remembered();
    bool followed = false;
    // The billable employee follows the employee only while their remembered codes are equal; the
    // billable field then takes the new code. Once they differ, a changed employee only brings a
    // warning that the billable one stays.
    if (!billable) {
        if (r.EmpCode == r.BillEmpCode) {
            s.BillEmpCode = s.EmpCode;
            followed = true;
        } else if (s.changed(s.EmpCode, r.EmpCode)) {
            showMessage(MsgKind::Warning, QStringLiteral("Billable employee is ") + s.BillEmpCode.trimmed() +
                                              QStringLiteral(".  Use the F5 key\ror the Billable Fields button to change."));
        }
    }
    QString& code = billable ? s.BillEmpCode : s.EmpCode;
    // Without validation the codes are remembered as typed, with no lookup and no name.
    if (!validating()) {
        // Taken as typed.
        (billable ? r.BillEmpCode : r.EmpCode) = code.trimmed();
        if (followed)
            r.BillEmpCode = code.trimmed();
        return out;
    }

    QString& name = billable ? s.BillEmpName : s.EmpName;
    // This is measured before the name is cleared and before accept overwrites the remembered
    // code, so it compares with the value from the last exit.
    const bool employeeChanged = s.changed(code, billable ? r.BillEmpCode : r.EmpCode);
    name.clear();
    auto accept = [&] {
        if (billable) {
            r.BillEmpCode = code.trimmed();
        } else {
            r.EmpCode = code.trimmed();
            r.EmpName = name.trimmed();
            if (followed) {
                s.BillEmpName = name;
                r.BillEmpCode = code.trimmed();
            }
            // Only the working employee is stored as DefaultEmpCode; the billable one is never
            // written there.
            WriteSetting(QStringLiteral("DefaultEmpCode"), employeeCodeText(code));
        }
    };
    // A blank code is accepted and remembered without a lookup, and the name stays cleared.
    if (code.trimmed().isEmpty()) {
        accept();
        return out;
    }

    bool found = false;
    try {
        found = m_lookups.files.FindEmployee(code);
    } catch (const Abort& failure) {
        showMessage(MsgKind::Error, failure.message());
    }
    if (!found) {
        if (!AskNoSuch(QStringLiteral("Employee"), next)) {
            out.focus = field;
            return out;
        }
        accept();
        return out;
    }

    name = ValidationFiles::EmployeeDisplayName(m_lookups.files.employeeRecord());
    // Leaving toward Exit or Clear skips the inactive check and the rate, so only the name is
    // filled in.
    if (!isOneOf(next, {EntryControl::ExitBitBtn, EntryControl::ClearBitBtn})) {
        if (ValidationFiles::employeeInactive(m_lookups.files.employeeRecord())) {
            showMessage(MsgKind::Plain, QStringLiteral("This employee is inactive."));
            out.focus = field;
            return out;
        }
        // accept runs before DetermineFeeRate so the remembered codes are current. The billable
        // employee's exit never recalculates the rate here.
        if (!billable && (!s.editing || employeeChanged)) {
            accept();
            m_rates.DetermineFeeRate(s, next);
            return out;
        }
    }
    accept();
    return out;
}

// ---------------------------------------------------------------------------------------
// Clients

FieldExit CodeRules::ClientCodeExit(EntryScreen& s, EntryControl next)
{
    FieldExit out;
    RememberedValues& r = s.remembered();
    // A changed client clears the case fields first, so a case of the old client never stays with
    // the new one.
    if (s.changed(s.ClientCode, r.ClientCode))
        resetCaseFields(s);
    const QString code = s.ClientCode.trimmed();
    if (!validating()) {
        r.ClientCode = code;
        return out;
    }
    s.ClientName.clear();
    if (code.isEmpty()) {
        r.ClientCode.clear();
        r.ClientName.clear();
        // With a blank code on the way to the case suffix, focus moves to the client name when it
        // can take focus, so a client can still be picked by name.
        if (next == EntryControl::CaseSuffix && s.clientNameCanFocus)
            out.focus = EntryControl::ClientName;
        return out;
    }

    try {
        s.ClientName = m_lookups.files.LookupClientName(code);
        const QByteArray client = m_lookups.files.clientRecord();
        s.LabelClientPhone = phoneLabel(layout::fieldText(client, YClient::Phone1), true);
        QByteArray caseRecord;
        // The case record is passed only when a suffix is present and found in this client.
        // Otherwise electronic billing reads the client's byte alone.
        if (!s.CaseSuffix.trimmed().isEmpty() && m_lookups.files.FindCase(false, code, s.CaseSuffix))
            caseRecord = m_lookups.files.caseRecord();
        determineElectronicBilling(s, client, caseRecord);
    } catch (const Abort& failure) {
        s.LabelClientPhone.clear();
        if (failure.message() != kClientNotFound)
            showMessage(MsgKind::Plain, failure.message());
    }
    // An empty name here means the name lookup threw or returned nothing. Yes keeps the code as
    // typed, remembered with a blank name.
    if (s.ClientName.isEmpty() && !AskNoSuch(QStringLiteral("Client"), next)) {
        out.focus = EntryControl::ClientCode;
        return out;
    }
    r.ClientCode = code;
    r.ClientName = s.ClientName.trimmed();
    return out;
}

FieldExit CodeRules::ClientNameExit(EntryScreen& s, EntryControl next)
{
    FieldExit out;
    RememberedValues& r = s.remembered();
    if (s.changed(s.ClientName, r.ClientName))
        resetCaseFields(s);
    if (!validating()) {
        r.ClientName = s.ClientName.trimmed();
        return out;
    }
    // The name decides: the code is cleared and refilled only from the list entry found.
    s.ClientCode.clear();
    const QString text = s.ClientName.trimmed();
    const ClientNames& names = m_lookups.lists.ClientNameList;
    const int i = text.isEmpty() ? -1 : names.findName(text);
    if (i >= 0) {
        s.ClientCode = QString(names.code(i)).trimmed();
        QByteArray client;
        try {
            s.LabelClientPhone = phoneLabel(m_lookups.files.LookupClientPhone(s.ClientCode), false);
            client = m_lookups.files.clientRecord();
        } catch (const Abort& failure) {
            s.LabelClientPhone.clear();
            if (failure.message() != kClientNotFound)
                showMessage(MsgKind::Plain, failure.message());
        }
        // When the phone lookup threw, the client record is empty, which electronic billing reads
        // as '0'. With no case record either, the requirement comes out 0.
        determineElectronicBilling(s, client, QByteArray());
    } else if (!text.isEmpty()) {
        if (!AskNoSuch(QStringLiteral("Client"), next)) {
            out.focus = EntryControl::ClientName;
            return out;
        }
        // An unknown name accepted with Yes is cleared, so the remembered name and code both end
        // up blank.
        s.ClientName.clear();
    }
    r.ClientName = s.ClientName.trimmed();
    r.ClientCode = s.ClientCode.trimmed();
    return out;
}

// ---------------------------------------------------------------------------------------
// Cases

CodeRules::CaseInfo CodeRules::caseInfo(const QByteArray& record)
{
    // The status bytes are the first characters of their fields. The whole record is kept for the
    // alternate identifier, the department code and the billing byte.
    CaseInfo c;
    c.clientCode = layout::fieldTrimmed(record, YCase::ClientCode);
    c.caseSuffix = layout::fieldTrimmed(record, YCase::CaseSuffix);
    c.status1 = layout::fieldText(record, YCase::Status1).at(0);
    c.status2 = layout::fieldText(record, YCase::Status2).at(0);
    c.description = layout::fieldTrimmed(record, YCase::DescLine1);
    c.billRateCode = layout::fieldText(record, YCase::BillRateCode);
    c.record = record;
    return c;
}

FieldExit CodeRules::CaseSuffixExit(EntryScreen& s, EntryControl next, const std::optional<CaseListEntry>& chosen)
{
    FieldExit out;
    // Leaving toward Clear, Save or Exit skips every check and leaves the remembered suffix
    // unchanged.
    if (isOneOf(next, {EntryControl::ClearBitBtn, EntryControl::SaveBitBtn, EntryControl::ExitBitBtn}))
        return out;
    RememberedValues& r = s.remembered();
    // Both changes are measured against the remembered values before resetCaseFields runs. That
    // call keeps the suffix but clears the alternate identifier.
    const bool caseChanged = s.changed(s.CaseSuffix, r.CaseSuffix);
    const bool clientChanged = s.changed(s.ClientCode, r.ClientCode);
    if (caseChanged)
        resetCaseFields(s, EntryControl::CaseSuffix);
    const QString suffix = s.CaseSuffix.trimmed();
    if (!validating()) {
        // Nothing to look the case up in; a new case still starts a new transaction.
        r.CaseSuffix = suffix;
        return out;
    }
    if (suffix.isEmpty()) {
        r.CaseSuffix.clear();
        // With a blank suffix on the way to the group code, focus moves to the alternate
        // identifier when it can take focus.
        if (next == EntryControl::GroupCode && s.altIdCanFocus)
            out.focus = EntryControl::AltId;
        return out;
    }

    // On an edit, the rate is recalculated only when the case or the client changed; a new entry
    // always recalculates.
    const bool recalculate = !s.editing || caseChanged || clientChanged;
    ValidationFiles& files = m_lookups.files;
    CaseInfo c;
    QString client = s.ClientCode.trimmed();
    if (!client.isEmpty()) {
        // A drop-down pick is only located, not read with ReadCase. Its own fields later replace
        // the record's status, description and rate code.
        if (chosen) {
            if (files.FindCase(false, client, suffix))
                c = caseInfo(files.caseRecord());
        } else if (files.FindCase(false, client, suffix) && files.ReadCase()) {
            c = caseInfo(files.caseRecord());
        } else {
            if (!AskNoSuch(QStringLiteral("Case"), next)) {
                out.focus = EntryControl::CaseSuffix;
                return out;
            }
            // An unknown case: the save asks again. The client's own requirement of
            // electronic bill codes still holds.
            r.CaseSuffix = suffix;
            // An unknown case accepted with Yes gets electronic billing from the client alone and
            // skips the status rules and the ethical wall.
            determineElectronicBilling(s, clientRecordOf(client), QByteArray());
            if (recalculate && !s.EmpCode.trimmed().isEmpty())
                m_rates.DetermineFeeRate(s, next);
            return out;
        }
    } else {
        // Case Suffix only: the case gives the client.
        if (chosen) {
            client = chosen->clientCode;
            if (files.FindCase(false, client, suffix))
                c = caseInfo(files.caseRecord());
        } else if (files.FindCaseBySuffix(false, suffix) && files.ReadCase()) {
            c = caseInfo(files.caseRecord());
            client = c.clientCode;
        } else {
            if (!AskNoSuch(QStringLiteral("Case Suffix"), next)) {
                out.focus = EntryControl::CaseSuffix;
                return out;
            }
            // An unknown suffix without a client is remembered with nothing else set: no client,
            // no billing and no rate.
            r.CaseSuffix = suffix;
            return out;
        }
        s.ClientCode = client;
        try {
            s.ClientName = files.LookupClientName(client);
            s.LabelClientPhone = phoneLabel(layout::fieldText(files.clientRecord(), YClient::Phone1), true);
        } catch (const Abort& failure) {
            s.ClientName.clear();
            s.LabelClientPhone.clear();
            if (failure.message() == kClientNotFound) {
                showMessage(MsgKind::Information, kClientNotFound);
                // This focus is returned only when the status rules and afterCaseAccepted return
                // neither a focus nor clearEntry. It skips past the case to the group code, or to
                // hours or amount when groups are skipped.
                out.focus = !m_options.SkipGroup ? EntryControl::GroupCode
                            : s.hoursEnabled   ? EntryControl::Hours
                                               : EntryControl::Amount;
            } else {
                showMessage(MsgKind::Plain, failure.message());
            }
        }
        r.ClientCode = client;
        r.ClientName = s.ClientName.trimmed();
    }
    if (chosen) {
        // The picked entry decides the status rules and the description.
        c.clientCode = client;
        c.caseSuffix = suffix;
        c.status1 = chosen->status1;
        c.status2 = chosen->status2;
        c.description = chosen->description;
        c.billRateCode = chosen->billRateCode;
    }

    const FieldExit rules = applyCaseStatusRules(s, c, next, chosen.has_value(), caseChanged);
    // A refusal has already reset the case fields, so the remembered suffix is left as it was.
    if (rules.focus != EntryControl::None)
        return rules;
    // The suffix is remembered before afterCaseAccepted, so a later exit compares against the
    // accepted case.
    r.CaseSuffix = suffix;
    const FieldExit after = afterCaseAccepted(s, c, next, recalculate);
    if (after.clearEntry || after.focus != EntryControl::None)
        return after;
    return out;
}

FieldExit CodeRules::unleftCaseChecks(EntryScreen& s)
{
    FieldExit out;
    const QString client = s.ClientCode.trimmed();
    const QString suffix = s.CaseSuffix.trimmed();
    // Checks run only for a case typed but not left: validating, both codes present and the suffix
    // differing from the remembered one. SaveBitBtn as next still triggers the closed-case checks,
    // which exempt only Clear, Help and Exit.
    if (!validating() || client.isEmpty() || suffix.isEmpty() || !s.changed(s.CaseSuffix, s.remembered().CaseSuffix))
        return out;
    ValidationFiles& files = m_lookups.files;
    // A case that is not found, or a record shorter than the older layout, passes without any
    // check.
    if (!files.FindCase(false, client, suffix) || files.caseRecord().size() < ValidationFiles::OlderCaseRecordLength)
        return out;
    const CaseInfo c = caseInfo(files.caseRecord());
    const FieldExit rules = applyCaseStatusRules(s, c, EntryControl::SaveBitBtn, false, true);
    if (rules.focus != EntryControl::None)
        return rules;
    s.remembered().CaseSuffix = suffix;
    s.remembered().AltId = s.AltId.trimmed();
    // Unlike afterCaseAccepted, no caseAccepted hook runs here and the rate is not recalculated.
    determineElectronicBilling(s, clientRecordOf(client), c.record);
    if (ethicalWallViolation(c.record)) {
        showMessage(MsgKind::Warning, kEthicalWall);
        out.clearEntry = true;
    }
    return out;
}

FieldExit CodeRules::afterCaseAccepted(EntryScreen& s, const CaseInfo& c, EntryControl next, bool recalculate)
{
    FieldExit out;
    // The record's identifier fills the field only when it is blank.
    if (s.AltId.trimmed().isEmpty() && !c.record.isEmpty())
        s.AltId = layout::fieldTrimmed(c.record, YCase::AltID);
    s.remembered().AltId = s.AltId.trimmed();

    determineElectronicBilling(s, clientRecordOf(s.ClientCode), c.record);

    // A wall violation returns before the caseAccepted hook and the rate, and asks for the entry
    // to be cleared.
    if (ethicalWallViolation(c.record)) {
        showMessage(MsgKind::Warning, kEthicalWall);
        out.clearEntry = true;
        return out;
    }
    if (m_hooks.caseAccepted)
        m_hooks.caseAccepted(s.ClientCode.trimmed(), s.CaseSuffix.trimmed());
    if (recalculate && !s.EmpCode.trimmed().isEmpty())
        m_rates.DetermineFeeRate(s, next);
    return out;
}

FieldExit CodeRules::applyCaseStatusRules(EntryScreen& s, const CaseInfo& c, EntryControl next, bool chosenFromList,
                                          bool caseChanged)
{
    FieldExit out;
    const bool newRecord = !s.editing;
    // Each refusal resets the case fields and sends focus to the first case-selection field of the
    // current mode.
    auto refuse = [&] {
        resetCaseFields(s);
        out.focus = firstCaseSelectionField(m_options.Mode);
        return out;
    };

    // The closed checks apply only to new entries or drop-down picks. 'P' refuses fee and cost
    // entries outright, while 'X' asks first.
    if ((newRecord || chosenFromList) &&
        !isOneOf(next, {EntryControl::ClearBitBtn, EntryControl::HelpBitBtn, EntryControl::ExitBitBtn})) {
        if (c.status1 == QLatin1Char('P') && (isFee(s.type) || isCost(s.type))) {
            showMessage(MsgKind::Information, QStringLiteral("This case is closed to fee and cost entry"),
                        BtnOk | BtnHelp);
            return refuse();
        }
        if (c.status1 == QLatin1Char('X') &&
            showMessage(MsgKind::Information, QStringLiteral("This case is closed. Continue?"),
                        BtnYes | BtnNo | BtnHelp) != BtnYes)
            return refuse();
    }

    // The label is cleared first, so a case that is neither receptor nor dummy shows none.
    s.LabelDummyReceptor.clear();
    if (c.status2 == QLatin1Char('R')) {
        // Only new entries are asked about a receptor case. Ignore stops the question for the rest
        // of this CodeRules object's life, and edits keep the label without asking.
        if (newRecord && !m_receptorSuppressed) {
            const MsgButton answer = showMessage(
                MsgKind::Warning,
                QStringLiteral("This is a Receptor Case.  Do you want\rto add a transaction directly to it?\r\r"
                               "Select IGNORE to avoid seeing this message for the rest of the current session."),
                BtnYes | BtnNo | BtnIgnore);
            if (answer == BtnIgnore)
                m_receptorSuppressed = true;
            else if (answer != BtnYes)
                return refuse();
        }
        s.LabelDummyReceptor = QStringLiteral("Receptor Case");
    } else if (c.status2 == QLatin1Char('D')) {
        s.LabelDummyReceptor = QStringLiteral("Dummy Case");
        // A dummy case disables the billable fields button for fees only; resetCaseFields enables
        // it again.
        if (isFee(s.type))
            s.billableFieldsButtonEnabled = false;
    } else if (c.status2 == QLatin1Char('N')) {
        // A no-bill case applies the no-bill values on a new entry or a changed case, not on an
        // unchanged edit.
        if (newRecord || caseChanged)
            m_rates.applyNoBillCase(s);
    } else if (c.status2 == QLatin1Char('F')) {
        if (newRecord &&
            showMessage(MsgKind::Confirmation,
                        QStringLiteral("This case is frozen for all transaction entry.\r\rDo you wish to enter it anyway?"),
                        kYesNo) != BtnYes)
            return refuse();
    }

    // Accepted.
    s.LabelCaseDesc = m_hooks.expandNarrativeCodes ? m_hooks.expandNarrativeCodes(c.description) : c.description;
    if (!c.record.isEmpty())
        s.AltId = layout::fieldTrimmed(c.record, YCase::AltID);
    // Billable hours are copied from hours unless No Bill is set or they were saved separately.
    // Example: Hours " 1.5" gives "    1.50".
    if (!s.NoBill && !s.billableSavedSeparately)
        s.BillableHours = fieldText(fieldValue(s.Hours), kHoursFieldLength);
    if (m_hooks.enableReceivables)
        m_hooks.enableReceivables();
    s.caseStatus1 = c.status1;
    s.caseStatus2 = c.status2;
    // The accepted client and suffix record what passed the rules.
    s.acceptedClientCode = s.ClientCode.trimmed();
    s.acceptedCaseSuffix = s.CaseSuffix.trimmed();
    s.caseBillRateCode = c.billRateCode;
    m_rates.updateWriteUpDownLabel(s);
    return out;
}

FieldExit CodeRules::AltIdExit(EntryScreen& s, EntryControl next, int currentRow)
{
    FieldExit out;
    if (!validating())
        return out;
    RememberedValues& r = s.remembered();
    const bool altChanged = s.changed(s.AltId, r.AltId);
    // A changed identifier clears the case fields but keeps itself. It also clears the client,
    // since the identifier now chooses it.
    if (altChanged) {
        resetCaseFields(s, EntryControl::AltId);
        s.ClientCode.clear();
        s.ClientName.clear();
        r.ClientCode.clear();
        r.ClientName.clear();
    }
    const QString alt = s.AltId.trimmed();
    // Yes clears the identifier on the screen and in memory; any other answer keeps focus on the
    // field.
    auto noSuch = [&] {
        if (AskNoSuch(QStringLiteral("Alternate Identifier"), next)) {
            s.AltId.clear();
            r.AltId.clear();
        } else {
            out.focus = EntryControl::AltId;
        }
        return out;
    };
    if (alt.isEmpty()) {
        r.AltId.clear();
        return out;
    }

    // A hidden closed case can still be entered by its identifier.
    const LookupLists& lists = m_lookups.lists;
    const FixedRows* list = &lists.CaseListByAltID;
    // The open list is searched from currentRow first; the closed list is searched only when that
    // finds nothing.
    int row = LookupLists::findAltId(*list, alt, currentRow);
    if (row < 0) {
        list = &lists.ClosedCaseList;
        row = LookupLists::findAltId(*list, alt);
    }
    if (row < 0)
        return noSuch();

    const CaseListEntry entry = LookupLists::caseByAltIdEntry(*list, row);
    s.ClientCode = entry.clientCode;
    s.CaseSuffix = entry.caseSuffix;
    ValidationFiles& files = m_lookups.files;
    // The listed case must also be found and read in the case file. If not, client and suffix are
    // cleared again and the user is asked.
    if (!(files.FindCase(false, entry.clientCode, entry.caseSuffix) && files.ReadCase())) {
        s.ClientCode.clear();
        s.CaseSuffix.clear();
        return noSuch();
    }
    const CaseInfo c = caseInfo(files.caseRecord());
    const bool caseChanged = altChanged || s.changed(s.CaseSuffix, r.CaseSuffix);
    const FieldExit rules = applyCaseStatusRules(s, c, next, false, caseChanged);
    if (rules.focus != EntryControl::None) {
        // On a refusal the client code filled from the list is cleared as well.
        s.ClientCode.clear();
        return rules;
    }
    try {
        s.ClientName = files.LookupClientName(entry.clientCode);
        s.LabelClientPhone = phoneLabel(layout::fieldText(files.clientRecord(), YClient::Phone1), true);
    } catch (const Abort&) {
        // When the client lookup throws, the name comes from the lookup lists and the phone label
        // is left as it was.
        s.ClientName = lists.clientNameForCase(entry.clientCode, false);
    }
    r.ClientCode = s.ClientCode.trimmed();
    r.ClientName = s.ClientName.trimmed();
    r.CaseSuffix = s.CaseSuffix.trimmed();
    // A case taken by its identifier is held to the same checks as one taken by its
    // suffix: the requirement, the ethical wall, the notes and the rate.
    return afterCaseAccepted(s, c, next, !s.editing || caseChanged);
}

void CodeRules::resetCaseFields(EntryScreen& s, EntryControl keep)
{
    RememberedValues& r = s.remembered();
    // keep spares either the suffix or the identifier, on the screen and in memory alike.
    if (keep != EntryControl::CaseSuffix) {
        s.CaseSuffix.clear();
        r.CaseSuffix.clear();
    }
    if (keep != EntryControl::AltId) {
        s.AltId.clear();
        r.AltId.clear();
    }
    if (m_hooks.hidePhaseAndBudget)
        m_hooks.hidePhaseAndBudget();
    if (s.NoBill) {
        // Unchecking No Bill gives the billable values back.
        s.NoBill = false;
        m_rates.NoBillCheckBoxClick(s);
    }
    s.Hold = false;
    s.billableValuesEnabled = true;
    // The button is enabled again except for trust entries, which undoes a dummy case's disabling.
    s.billableFieldsButtonEnabled = !isTrust(s.type);
    s.LabelCaseDesc.clear();
    s.LabelDummyReceptor.clear();
    s.LabelWUWD.clear();
    s.LabelWUWDVisible = false;
    s.caseStatus1 = QLatin1Char(' ');
    s.caseStatus2 = QLatin1Char(' ');
    s.noBillCase = false;
    s.acceptedClientCode.clear();
    s.acceptedCaseSuffix.clear();
    s.caseBillRateCode.clear();
    s.lastCalculatedRate.clear();
    // The requirement stays 0 and its label hidden until determineElectronicBilling runs again.
    s.ebRequirement = 0;
    s.LabelEBFVisible = false;
    s.entryClean = false;
    if (m_hooks.refreshReceivables)
        m_hooks.refreshReceivables();
    if (m_hooks.caseFieldsReset)
        m_hooks.caseFieldsReset();
}

// ---------------------------------------------------------------------------------------
// Electronic billing and the ethical wall

int CodeRules::electronicBillingRequirement(const QByteArray& clientRecord, const QByteArray& caseRecord)
{
    // No client record counts as '0'. The client's byte decides unless it is '0' or '8'; then the
    // case's byte decides, and no case record gives 0. Example: client 'A' gives 10 whatever the
    // case holds; client '8' with case '3' gives 3.
    const QChar clientByte =
        clientRecord.isEmpty() ? QLatin1Char('0') : layout::fieldText(clientRecord, YClient::Active).at(0);
    if (clientByte != QLatin1Char('0') && clientByte != QLatin1Char('8'))
        return hexValue(clientByte);
    if (caseRecord.isEmpty())
        return 0;
    return hexValue(layout::fieldText(caseRecord, YCase::FinanceCharge).at(0));
}

void CodeRules::determineElectronicBilling(EntryScreen& s, const QByteArray& clientRecord, const QByteArray& caseRecord)
{
    s.ebRequirement = electronicBillingRequirement(clientRecord, caseRecord);
    // The label shows only when codes are required and the entry is not a trust entry. The hook
    // gets the requirement in either case.
    s.LabelEBFVisible = s.ebCodesRequired() && !isTrust(s.type);
    if (m_hooks.electronicBillingSetup)
        m_hooks.electronicBillingSetup(s.ebRequirement);
}

QByteArray CodeRules::clientRecordOf(const QString& code)
{
    // A blank code gives an empty record without a lookup.
    if (code.trimmed().isEmpty())
        return {};
    try {
        m_lookups.files.LookupClientName(code);
        return m_lookups.files.clientRecord();
    } catch (const Abort&) {
        // A client not in the file leaves the case's byte to decide.
        return {};
    }
}

void CodeRules::determineElectronicBilling(EntryScreen& s)
{
    // This overload rebuilds both records from the current codes. It does nothing when not
    // validating.
    if (!validating())
        return;
    ValidationFiles& files = m_lookups.files;
    const QByteArray client = clientRecordOf(s.ClientCode);
    QByteArray matter;
    if (!s.ClientCode.trimmed().isEmpty() && !s.CaseSuffix.trimmed().isEmpty() &&
        files.FindCase(false, s.ClientCode, s.CaseSuffix))
        matter = files.caseRecord();
    determineElectronicBilling(s, client, matter);
}

bool CodeRules::ethicalWallViolation(const QByteArray& caseRecord) const
{
    // With no wall code set (null or a blank), or no record, there is never a violation. Otherwise
    // any occurrence of the wall character in the department code counts.
    if (m_wallCode.isNull() || m_wallCode == QLatin1Char(' ') || caseRecord.isEmpty())
        return false;
    return layout::fieldText(caseRecord, YCase::DeptCode).contains(m_wallCode);
}

// ---------------------------------------------------------------------------------------
// Grouping codes

void CodeRules::blankGroup(EntryScreen& s, EntryControl next)
{
    RememberedValues& r = s.remembered();
    const bool hadGroup = !r.GroupCode.isEmpty();
    r.GroupCode.clear();
    // The rate is recalculated on a new entry, or on an edit that had a remembered group before.
    if (!s.EmpCode.trimmed().isEmpty() && (!s.editing || hadGroup))
        m_rates.DetermineFeeRate(s, next);
}

FieldExit CodeRules::groupFound(EntryScreen& s, const QString& code, const QString& description, EntryControl next)
{
    FieldExit out;
    RememberedValues& r = s.remembered();
    const bool groupChanged = code != r.GroupCode;
    s.GroupDescription = description;
    r.GroupCode = code;
    // A fee with an employee recalculates the rate, while a cost recalculates its charge and
    // returns that exit. A fee without an employee only refreshes phase and budget.
    if (isFee(s.type) && !s.EmpCode.trimmed().isEmpty()) {
        if (!s.editing || groupChanged)
            m_rates.DetermineFeeRate(s, next);
    } else if (isCost(s.type)) {
        if (!s.editing || groupChanged)
            out = m_rates.DetermineCostCharge(s, next);
    } else if (isFee(s.type)) {
        if (m_hooks.refreshPhaseAndBudget)
            m_hooks.refreshPhaseAndBudget();
    }
    return out;
}

FieldExit CodeRules::groupNotFound(EntryScreen& s, const QString& text, const QString& what, EntryControl field,
                                   EntryControl next)
{
    FieldExit out;
    if (m_hooks.hidePhaseAndBudget)
        m_hooks.hidePhaseAndBudget();
    // "Required if not blank" leaves an unknown code to the save.
    const QChar requirement = groupRequirementFor(m_options.GroupsReq, s.type);
    if (requirement != QLatin1Char('Y') && !text.isEmpty() && !AskNoSuch(what, next)) {
        out.focus = field;
        return out;
    }
    // The code is remembered from GroupCode. After a description exit groupExit cleared that
    // field, so the remembered code is blank.
    s.remembered().GroupCode = s.GroupCode.trimmed();
    return out;
}

FieldExit CodeRules::groupExit(EntryScreen& s, EntryControl next, bool byDescription)
{
    if (!validating())
        return {};
    // The field left decides; the other one is filled from the entry found.
    (byDescription ? s.GroupCode : s.GroupDescription).clear();
    const QString text = (byDescription ? s.GroupDescription : s.GroupCode).trimmed();
    // With requirement 'R', a blank text goes on to the lookup instead of counting as no group.
    if (text.isEmpty() && groupRequirementFor(m_options.GroupsReq, s.type) != QLatin1Char('R')) {
        blankGroup(s, next);
        return {};
    }
    const LookupLists& lists = m_lookups.lists;
    const FixedRows& list = byDescription ? lists.GroupingDescList : lists.GroupingCodeList;
    const CodeRowLayout& layout = byDescription ? GroupingDescRow : GroupingCodeRow;
    // The lookups are filtered by the entry's type, so a code valid for another type is not found.
    const int row = byDescription ? lists.findGroupingDescription(text, s.type) : lists.findGroupingCode(text, s.type);
    if (row >= 0) {
        // The code is set from the list row even when it was typed, so it takes the list's trimmed
        // form.
        s.GroupCode = list.trimmed(row, layout.Code);
        return groupFound(s, s.GroupCode, list.trimmed(row, layout.Description), next);
    }
    if (byDescription)
        return groupNotFound(s, text, QStringLiteral("Group"), EntryControl::GroupDescription, next);
    return groupNotFound(s, text, QStringLiteral("Grouping Code"), EntryControl::GroupCode, next);
}

FieldExit CodeRules::GroupCodeExit(EntryScreen& s, EntryControl next) { return groupExit(s, next, false); }

FieldExit CodeRules::GroupDescriptionExit(EntryScreen& s, EntryControl next) { return groupExit(s, next, true); }

} // namespace qvw::entry
