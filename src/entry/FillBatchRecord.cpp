// The transaction record filled from the entry screen; see FillBatchRecord.h.
#include "entry/FillBatchRecord.h"

#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "entry/AmountFields.h"

namespace qvw::entry {

namespace RB = layout::RemBatch;

// Looks the field up by the layout entry's resource name on each call, so every write below goes
// to whatever record is current in the table at that moment.
TitanField tableField(TitanTable& table, const layout::Field& f)
{
    return table.field(QLatin1String(f.resourceName));
}

TypeLetters typeLettersOf(TransactionType t)
{
    switch (t) {
    case TransactionType::Fee:
        return {QLatin1Char('F'), QLatin1Char(' ')};
    case TransactionType::DirectCost:
        return {QLatin1Char('C'), QLatin1Char('D')};
    case TransactionType::IndirectCost:
        return {QLatin1Char('C'), QLatin1Char('I')};
    case TransactionType::TrustCredit:
        return {QLatin1Char('T'), QLatin1Char('C')};
    case TransactionType::TrustDebit:
        return {QLatin1Char('T'), QLatin1Char('D')};
    }
    // Reached only for a value outside the five listed types; such a value is written with the fee
    // letters "F" and " ".
    return {QLatin1Char('F'), QLatin1Char(' ')};
}

// Hold is tested first, so a transaction with both Hold and No Bill set writes "H".
QChar hndrOf(bool hold, bool noBill)
{
    if (hold)
        return QLatin1Char('H');
    if (noBill)
        return QLatin1Char('N');
    return QLatin1Char(' ');
}

QString saveFileDate(const QDate& date) { return DateToQVFileDate(date, false); }

namespace {

// A code as typed, blank-padded (and cut) to its field width: "%-Ns".
QString typedCode(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

} // namespace

void FillBatchRecord(TitanTable& batch, const EntryState& s, const EntryOptions& options, const QDate& workingDate)
{
    const bool fee = isFee(s.type);
    // Only fees are affected: with SkipRateAmt set, ActualAmount and BillableAmount are written as
    // 0, while both hours fields still carry what was typed.
    const bool skipFeeAmounts = fee && options.SkipRateAmt;

    tableField(batch, RB::ClientCode).setAsString(typedCode(s.ClientCode, 7));
    tableField(batch, RB::CaseSuffix).setAsString(caseSuffixText(s.CaseSuffix));

    const TypeLetters letters = typeLettersOf(s.type);
    tableField(batch, RB::Type).setAsString(QString(letters.type));
    tableField(batch, RB::SubType).setAsString(QString(letters.subType));

    // The date is read back from the record, not from the entry state, so the transaction date
    // must already be in the record before this call for StringTransDate to match it.
    const QDate transactionDate = tableField(batch, RB::TransactionDate).asDate();
    tableField(batch, RB::StringTransDate).setAsString(saveFileDate(transactionDate));
    tableField(batch, RB::StringEntryDate).setAsString(saveFileDate(workingDate));

    tableField(batch, RB::HNDR).setAsString(QString(hndrOf(s.Hold, s.NoBill)));
    tableField(batch, RB::GroupingCode).setAsString(typedCode(s.GroupCode, 2));

    // Padded once and reused below as the billable employee when BillEmpCode is blank, so both
    // fields then hold the same four characters.
    const QString employee = typedCode(s.EmpCode, 4);
    tableField(batch, RB::EmployeeCode).setAsString(employee);

    tableField(batch, RB::ActualHours).setAsFloat(fieldValue(s.Hours));
    double amount = fieldValue(s.Amount);
    // Only the actual amount changes sign: a trust debit typed as 125.50 writes -125.50 here,
    // while BillableAmount below is written as typed.
    if (s.type == TransactionType::TrustDebit)
        amount = -amount;
    tableField(batch, RB::ActualAmount).setAsFloat(skipFeeAmounts ? 0.0 : amount);

    const QString billableEmployee = fieldBlank(s.BillEmpCode) ? employee : typedCode(s.BillEmpCode, 4);
    tableField(batch, RB::BillableEmpCode).setAsString(billableEmployee);
    tableField(batch, RB::BillableHours).setAsFloat(fieldValue(s.BillableHours));
    tableField(batch, RB::BillableAmount).setAsFloat(skipFeeAmounts ? 0.0 : fieldValue(s.BillableAmount));

    // The six total fields are set to zero on every fill, whatever the record held before.
    for (const layout::Field* f : {&RB::Fees, &RB::DirectCosts, &RB::IndirectCosts, &RB::FinanceCharges,
                                   &RB::SalesTaxes, &RB::Retainers})
        tableField(batch, *f).setAsFloat(0.0);

    // Trust transactions have no rate, so a unit charge found for an earlier cost is
    // never theirs.
    if (s.fixedCharge && !isTrust(s.type)) {
        tableField(batch, RB::FixedBillingRate).setAsString(QStringLiteral("F"));
    } else if (tableField(batch, RB::FixedBillingRate).asString().isEmpty()) {
        // When no fixed charge applies, a value the record already holds, including an earlier
        // "F", is kept; only an empty field is given a single blank.
        tableField(batch, RB::FixedBillingRate).setAsString(QStringLiteral(" "));
    }

    tableField(batch, RB::Unassigned2).setAsString(QStringLiteral("+++++++"));
}

} // namespace qvw::entry
