// A stored transaction taken back into the entry screen; see StoredTransaction.h.
#include "entry/StoredTransaction.h"

#include "data/BatchLayouts.h"
#include "entry/AmountFields.h"
#include "entry/CodeRules.h"
#include "entry/EntryLookups.h"
#include "entry/NarrativeCodes.h"
#include "platform/Abort.h"

#include <cmath>

namespace qvw::entry {

namespace {

using namespace layout;

// Turns the layout field's resource name into the column name that record.field looks up.
QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

// An empty code, an employee not found or an Abort during the lookup all give an empty name, with
// nothing shown.
QString employeeName(EntryLookups& lookups, const QString& code)
{
    if (code.isEmpty())
        return {};
    try {
        if (lookups.files.FindEmployee(code))
            return ValidationFiles::EmployeeDisplayName(lookups.files.employeeRecord());
    } catch (const Abort&) {
    }
    return {};
}

} // namespace

// Both codes are trimmed and upper-cased: type " c" with subType "d" gives DirectCost, "T" with ""
// gives TrustCredit, and any other type, empty included, gives Fee.
TransactionType typeOfRecord(const QString& type, const QString& subType)
{
    const QString t = type.trimmed().toUpper();
    const bool debitOrDirect = subType.trimmed().toUpper() == QLatin1String("D");
    if (t == QLatin1String("C"))
        return debitOrDirect ? TransactionType::DirectCost : TransactionType::IndirectCost;
    if (t == QLatin1String("T"))
        return debitOrDirect ? TransactionType::TrustDebit : TransactionType::TrustCredit;
    return TransactionType::Fee;
}

double rateOf(double amount, double hours)
{
    // Hours under 0.005 either way count as none, which avoids dividing by zero; otherwise the
    // result is rounded to cents: 100 over 3 is 33.333..., then 3333.33, then 33.33.
    if (std::fabs(hours) < 0.005)
        return 0.0;
    return std::round(amount / hours * 100.0) / 100.0;
}

void loadStoredTransaction(const TableRecord& record, const QString& description, EntryState& s,
                           EntryLookups* lookups, bool validating)
{
    auto text = [&](const Field& f) { return record.field(fieldName(f)).asString().trimmed(); };
    // The scaled integer is read as hundredths: 12550 becomes 125.50.
    auto value = [&](const Field& f) { return double(record.field(fieldName(f)).asScaled()) / 100.0; };

    s.editing = true;
    s.type = typeOfRecord(text(RemBatch::Type), QString::fromLatin1(record.field(fieldName(RemBatch::SubType)).rawBytes()));
    s.EmpCode = text(RemBatch::EmployeeCode);
    s.BillEmpCode = text(RemBatch::BillableEmpCode);
    s.ClientCode = text(RemBatch::ClientCode);
    s.CaseSuffix = text(RemBatch::CaseSuffix);
    // Read by the literal column name "AltID" rather than through a layout field.
    s.AltId = record.field(QStringLiteral("AltID")).asString().trimmed();
    s.GroupCode = text(RemBatch::GroupingCode);
    // Names and case labels are cleared first so that nothing from the screen's previous
    // transaction survives when lookups are off or find nothing.
    s.EmpName.clear();
    s.BillEmpName.clear();
    s.ClientName.clear();
    s.GroupDescription.clear();
    s.LabelClientPhone.clear();
    s.LabelCaseDesc.clear();
    s.LabelDummyReceptor.clear();
    s.caseStatus1 = s.caseStatus2 = QLatin1Char(' ');
    s.caseBillRateCode.clear();
    s.noBillCase = false;
    // The stored client and case become the accepted pair.
    s.acceptedClientCode = s.ClientCode;
    s.acceptedCaseSuffix = s.CaseSuffix;
    // The billing codes chosen when it was saved are part of its stored description.
    s.ebRequirement = 0;
    s.LabelEBFVisible = false;
    s.Task.clear();
    s.Activity.clear();
    s.Expense.clear();

    const double hours = value(RemBatch::ActualHours);
    double amount = value(RemBatch::ActualAmount);
    if (s.type == TransactionType::TrustDebit)
        amount = -amount; // stored negated, typed positive
    const double billableHours = value(RemBatch::BillableHours);
    const double billableAmount = value(RemBatch::BillableAmount);
    s.Hours = fieldText(hours, kHoursFieldLength);
    s.Amount = fieldText(amount, kMoneyFieldLength);
    // Uses the sign-corrected amount, so a trust debit stored as -50.00 over 2 hours shows a rate
    // of 25.00.
    s.Rate = fieldText(rateOf(amount, hours), kMoneyFieldLength);
    s.BillableHours = fieldText(billableHours, kHoursFieldLength);
    s.BillableAmount = fieldText(billableAmount, kMoneyFieldLength);
    s.BillableRate = fieldText(rateOf(billableAmount, billableHours), kMoneyFieldLength);
    s.lastCalculatedRate = s.Rate.trimmed();

    // Compared exactly, without trimming, against the single letters "H" and "N".
    const QString hndr = QString::fromLatin1(record.field(fieldName(RemBatch::HNDR)).rawBytes());
    s.Hold = hndr == QLatin1String("H");
    s.NoBill = hndr == QLatin1String("N");
    s.fixedCharge = QString::fromLatin1(record.field(fieldName(RemBatch::FixedBillingRate)).rawBytes())
                    == QLatin1String("F");
    s.billableSavedSeparately = false;
    s.Description = description;
    s.NarrativeCodes.clear();
    s.NarrativeDescs.clear();
    s.Time1.clear();
    s.Time2.clear();
    s.declinedTiming = false;

    // Lookups run only when validation is on and lists exist; otherwise the names stay empty.
    if (validating && lookups) {
        s.EmpName = employeeName(*lookups, s.EmpCode);
        // A billable employee who is the employee reuses the name rather than looking it up again.
        s.BillEmpName = s.BillEmpCode == s.EmpCode ? s.EmpName : employeeName(*lookups, s.BillEmpCode);
        // Name and phone share one try: an Abort in the phone lookup keeps the name already set.
        try {
            s.ClientName = lookups->files.LookupClientName(s.ClientCode);
            s.LabelClientPhone = lookups->files.LookupClientPhone(s.ClientCode).trimmed();
        } catch (const Abort&) {
        }
        // A case record shorter than OlderCaseRecordLength is skipped, leaving the case fields as
        // cleared above.
        if (lookups->files.FindCase(false, s.ClientCode, s.CaseSuffix) && lookups->files.caseRecord().size() >= ValidationFiles::OlderCaseRecordLength) {
            const CodeRules::CaseInfo info = CodeRules::caseInfo(lookups->files.caseRecord());
            s.caseStatus1 = info.status1;
            s.caseStatus2 = info.status2;
            s.caseBillRateCode = info.billRateCode;
            s.LabelCaseDesc = ExpandNarrativeCodes(info.description, lookups->lists.NarrativeCodeList);
            s.noBillCase = info.status2 == QLatin1Char('N');
            if (info.status2 == QLatin1Char('R'))
                s.LabelDummyReceptor = QStringLiteral("Receptor Case");
            else if (info.status2 == QLatin1Char('D'))
                s.LabelDummyReceptor = QStringLiteral("Dummy Case");
        }
        // A negative index means the code is not in the list for this type, so the description
        // stays empty.
        const int group = lookups->lists.findGroupingCode(s.GroupCode, s.type);
        if (group >= 0)
            s.GroupDescription = lookups->lists.GroupingCodeList.trimmed(group, GroupingCodeRow.Description);
    }
    // A No Bill transaction has no billable values to type.
    s.billableValuesEnabled = !s.NoBill;
    // Taken last, so the remembered values include the names found by the lookups.
    s.rememberAll();
}

} // namespace qvw::entry
