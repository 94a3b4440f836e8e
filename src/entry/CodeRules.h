// The code fields of the entry screen: what happens when the employee, billable
// employee, client code, client name, case suffix, alternate identifier, grouping code
// or group description is left, the case status rules, the resetting of the case fields,
// the electronic-billing requirement and the ethical wall.
//
// Every exit takes the screen (EntryScreen), the control receiving the focus and, where
// a list can supply the value, the entry chosen from it. Messages and questions go
// through the message-box interface as they arise, so their order is the user's order;
// the exit leaves the values to show in the screen and returns where the focus must go.
// Without the Validate option an exit does nothing beyond the billable-employee rule and
// the resetting of the case fields.
//
// Case status marks: status 1 (position 118) "X" closed, "P" closed to fee and cost
// entry; status 2 (position 119) "R" receptor, "D" dummy, "N" no-bill, "F" frozen.
#pragma once

#include "entry/EntryHooks.h"
#include "entry/EntryScreen.h"
#include "entry/EntryTypes.h"
#include "entry/LookupLists.h"
#include "entry/RateRules.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

namespace qvw::entry {

class EntryLookups;

class CodeRules {
public:
    CodeRules(EntryLookups& lookups, RateRules& rates, const EntryOptions& options, const EntryHooks& hooks);

    // The ethical-wall character of this workstation's user (the 42nd character of its
    // remote users entry); a blank or null character means no wall.
    void setEthicalWallCode(QChar code) { m_wallCode = code; }
    QChar ethicalWallCode() const { return m_wallCode; }
    // The receptor-case question was answered Ignore: it is not asked again while the
    // program runs.
    bool receptorQuestionSuppressed() const { return m_receptorSuppressed; }

    // AskNoSuch: unless the Clear button receives the focus, asks "No such " <what>
    // "!  Continue?" (Yes, No, Help); true for Yes (and when Clear receives the focus).
    bool AskNoSuch(const QString& what, EntryControl next) const;

    // EmpCodeExit, for EmpCode and BillEmpCode (`field`).
    FieldExit EmpCodeExit(EntryScreen& s, EntryControl field, EntryControl next);
    FieldExit ClientCodeExit(EntryScreen& s, EntryControl next);
    FieldExit ClientNameExit(EntryScreen& s, EntryControl next);
    // CaseSuffixExit; `chosen` is the case-list entry picked from the drop-down, if any.
    FieldExit CaseSuffixExit(EntryScreen& s, EntryControl next, const std::optional<CaseListEntry>& chosen = {});
    // AltIdExit; `currentRow` is the drop-down's current row of CaseListByAltID (-1 none).
    FieldExit AltIdExit(EntryScreen& s, EntryControl next, int currentRow = -1);
    // The case exit's refusals at the save, for a case suffix that was never left: its exit
    // does not run towards Save, so F9 or Alt+S straight from the field would save a
    // closed, frozen, receptor or walled-off case unasked. With validation, a case suffix
    // that differs from the remembered one and names a case in the files goes through the
    // case status rules, the electronic-billing requirement and the ethical wall as
    // leaving the field would have taken it (the rate is not searched again). A refusal
    // clears the case fields and names the field to focus; the ethical wall asks for the
    // entry to be cleared. A case not in the files is left to the save's own question.
    FieldExit unleftCaseChecks(EntryScreen& s);
    FieldExit GroupCodeExit(EntryScreen& s, EntryControl next);
    FieldExit GroupDescriptionExit(EntryScreen& s, EntryControl next);

    // Resetting the case fields, on any change of client, client name, case or alternate
    // identifier: the case suffix and alternate identifier are cleared (except `keep`),
    // Hold and No Bill unchecked, the billable fields enabled again, the case labels and
    // remembered status marks blanked, the requirement and the rate-calculated flag reset.
    void resetCaseFields(EntryScreen& s, EntryControl keep = EntryControl::None);

    // The electronic-billing requirement (0-15): the client's byte at position 385 read
    // as a hexadecimal digit, or the case's byte at position 113 when the client's is
    // "0" or "8"; a character that is no upper-case hexadecimal digit means none.
    static int electronicBillingRequirement(const QByteArray& clientRecord, const QByteArray& caseRecord);
    // Sets the requirement on the screen ("Electronic bill code(s) required") and runs
    // the electronic-billing setup.
    void determineElectronicBilling(EntryScreen& s, const QByteArray& clientRecord, const QByteArray& caseRecord);
    // The same from the client and case on the screen (clicking past the case into an
    // amount, entering the group fields); a client or case not found counts as none.
    void determineElectronicBilling(EntryScreen& s);
    // True when the case's department code (position 104, 2 characters) contains this
    // workstation's ethical-wall character.
    bool ethicalWallViolation(const QByteArray& caseRecord) const;

    // What the case status rules need of a case: from its record, or from the list
    // entry picked (with the record, when it can be read, for the rest).
    struct CaseInfo {
        QString clientCode;
        QString caseSuffix;
        QChar status1 = QLatin1Char(' ');
        QChar status2 = QLatin1Char(' ');
        QString description;
        QString billRateCode;
        QByteArray record; // empty when the case could not be read
    };
    static CaseInfo caseInfo(const QByteArray& record);
    // The case status rules; on refusal the case fields are cleared and the focus goes
    // to the first case-selection field of the mode.
    FieldExit applyCaseStatusRules(EntryScreen& s, const CaseInfo& c, EntryControl next, bool chosenFromList,
                                   bool caseChanged);

private:
    // After a case is accepted: the alternate identifier when empty, the requirement,
    // the ethical wall, the notes and delinquency check, and the rate.
    FieldExit afterCaseAccepted(EntryScreen& s, const CaseInfo& c, EntryControl next, bool recalculate);
    FieldExit groupFound(EntryScreen& s, const QString& code, const QString& description, EntryControl next);
    // GroupCodeExit and GroupDescriptionExit: the same with the roles exchanged.
    FieldExit groupExit(EntryScreen& s, EntryControl next, bool byDescription);
    // Neither code nor description found: asked about unless "Required if not blank".
    FieldExit groupNotFound(EntryScreen& s, const QString& text, const QString& what, EntryControl field,
                            EntryControl next);
    // The grouping code is blank and not required: the rate when it may have depended on it.
    void blankGroup(EntryScreen& s, EntryControl next);
    bool validating() const { return m_options.Validate; }
    // The client's record, empty when there is no such client or it cannot be read.
    QByteArray clientRecordOf(const QString& code);

    EntryLookups& m_lookups;
    RateRules& m_rates;
    const EntryOptions& m_options;
    const EntryHooks& m_hooks;
    QChar m_wallCode = QLatin1Char(' ');
    bool m_receptorSuppressed = false;
};

} // namespace qvw::entry
