// Transaction types, case-selection modes and code text forms of the entry rules.
#include "entry/EntryTypes.h"

namespace qvw::entry {

bool isFee(TransactionType t) { return t == TransactionType::Fee; }

// Covers tags 2 and 3 only.
bool isCost(TransactionType t) { return t == TransactionType::DirectCost || t == TransactionType::IndirectCost; }

bool isTrust(TransactionType t) { return t == TransactionType::TrustCredit || t == TransactionType::TrustDebit; }

// Both trust types map to 'T', so a code-table letter cannot tell a credit from a debit.
QChar typeLetter(TransactionType t)
{
    switch (t) {
    case TransactionType::Fee: return QLatin1Char('F');
    case TransactionType::DirectCost: return QLatin1Char('D');
    case TransactionType::IndirectCost: return QLatin1Char('I');
    case TransactionType::TrustCredit:
    case TransactionType::TrustDebit: return QLatin1Char('T');
    }
    // Reached only for a value outside the enumerators, for example one cast from an unknown tag.
    // Such a value reads as a fee.
    return QLatin1Char('F');
}

// 'X' applies to every type. For example, 'D' applies only to DirectCost, and 'I' only to
// IndirectCost.
bool letterApplies(QChar letter, TransactionType t) { return letter == QLatin1Char('X') || letter == typeLetter(t); }

EntryMode entryModeFromSetting(const QString& value)
{
    // The value is trimmed first, so " 3" selects mode 3. An empty value, "5" or "02" all fall
    // through to mode 1.
    const QString v = value.trimmed();
    if (v == QLatin1String("2"))
        return EntryMode::ClientNameCaseSuffix;
    if (v == QLatin1String("3"))
        return EntryMode::CaseSuffixOnly;
    if (v == QLatin1String("4"))
        return EntryMode::AlternateIdentifier;
    return EntryMode::ClientCodeCaseSuffix;
}

CaseSelectionStops caseSelectionStops(EntryMode mode)
{
    switch (mode) {
    // Fields are in declaration order: ClientCode, CaseSuffix, ClientName, AltId. For example,
    // mode 2 makes CaseSuffix and ClientName tab stops, while mode 4 makes only AltId a stop.
    case EntryMode::ClientCodeCaseSuffix: return {true, true, false, false};
    case EntryMode::ClientNameCaseSuffix: return {false, true, true, false};
    case EntryMode::CaseSuffixOnly: return {false, true, false, false};
    case EntryMode::AlternateIdentifier: return {false, false, false, true};
    }
    return {true, true, false, false};
}

// For mode 2 this returns ClientName, not CaseSuffix, even though CaseSuffix comes first in
// CaseSelectionStops.
EntryControl firstCaseSelectionField(EntryMode mode)
{
    switch (mode) {
    case EntryMode::ClientCodeCaseSuffix: return EntryControl::ClientCode;
    case EntryMode::ClientNameCaseSuffix: return EntryControl::ClientName;
    case EntryMode::CaseSuffixOnly: return EntryControl::CaseSuffix;
    case EntryMode::AlternateIdentifier: return EntryControl::AltId;
    }
    return EntryControl::ClientCode;
}

QString leftJustified(const QString& text, int width)
{
    // Truncation is on. For example, "  AB" at width 7 becomes "AB" followed by five blanks, and
    // "ABCDEFGHI" becomes "ABCDEFG".
    return text.trimmed().leftJustified(width, QLatin1Char(' '), true);
}

QString rightJustified(const QString& text, int width)
{
    // "12" at width 7 becomes five blanks and then "12". A longer text keeps its leftmost
    // characters: "123456789" becomes "1234567".
    return text.trimmed().rightJustified(width, QLatin1Char(' '), true);
}

QString clientCodeText(const QString& code) { return leftJustified(code, 7); }

QString caseSuffixText(const QString& suffix) { return rightJustified(suffix, 7); }

QString employeeCodeText(const QString& code) { return leftJustified(code, 4); }

QString groupCodeText(const QString& code) { return leftJustified(code, 2); }

QChar groupRequirementFor(const QString& groupsReq, TransactionType t)
{
    // The letters follow the type tags 1-3, so an indirect cost answers to the third
    // (Trust) letter; the save's check reads it the same way.
    int index = -1;
    switch (t) {
    case TransactionType::Fee: index = 0; break;
    case TransactionType::DirectCost: index = 1; break;
    case TransactionType::IndirectCost: index = 2; break;
    case TransactionType::TrustCredit:
    case TransactionType::TrustDebit: return QLatin1Char(' ');
    }
    // The index is bounds-checked against a short string. For example, "NY" gives a blank for an
    // indirect cost.
    return index < groupsReq.size() ? groupsReq[index] : QLatin1Char(' ');
}

} // namespace qvw::entry
