// The search by criteria of the views; see ViewCriteria.h.
#include "views/ViewCriteria.h"

#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "data/TitanTable.h"
#include "views/ViewSelection.h"

namespace qvw::views {

namespace {

namespace C = layout::YClient;
namespace K = layout::YCase;

CriteriaField textField(const char* name, const layout::Field& f)
{
    return {QLatin1String(name), [&f](const QByteArray& r) { return layout::fieldTrimmed(r, f); }, {}};
}

CriteriaField numberField(const char* name, const layout::Field& f)
{
    return {QLatin1String(name), [&f](const QByteArray& r) { return formatDecimal(layout::fieldPacked(r, f), f.decimals); },
            {}};
}

} // namespace

QString caseSalesTaxYesNo(const QByteArray& record)
{
    const QString code = layout::fieldTrimmed(record, K::SalesTax);
    return code.isEmpty() || code == QLatin1String("0") ? QStringLiteral("No") : QStringLiteral("Yes");
}

const std::vector<CriteriaField>& clientCriteriaFields()
{
    static const std::vector<CriteriaField> fields{
        textField("Address Line 1", C::AddLine1),
        textField("Address Line 2", C::AddLine2),
        textField("Alt Billing Format", C::AltBillFmtCode),
        textField("Billing Rate Code", C::BillRateCode),
        textField("CCA", C::CCACode),
        textField("City", C::City),
        textField("Client Code", C::Code),
        textField("Client First Name", C::FirstName),
        textField("Client Last Name", C::LastName),
        textField("Client Type 1", C::Type1Code),
        textField("Client Type 2", C::Type2Code),
        textField("Finance Charge", C::FinanceCharge),
        textField("Office Code", C::OfficeCode),
        textField("Phone 1", C::Phone1),
        textField("Phone 2", C::Phone2),
        textField("Second Name Line", C::SecondNameLine),
        textField("State Zip Country", C::StateZip),
        numberField("Threshhold", C::Threshhold),
    };
    return fields;
}

const std::vector<CriteriaField>& caseCriteriaFields()
{
    static const std::vector<CriteriaField> fields{
        textField("Alt Billing Format", K::AltFmt),
        textField("Alternate ID", K::AltID),
        textField("Billing Rate Code", K::BillRateCode),
        textField("Case Status 1", K::Status1),
        textField("Case Status 2", K::Status2),
        textField("Case Suffix", K::CaseSuffix),
        textField("Case Type 1", K::Type1Code),
        textField("Case Type 2", K::Type2Code),
        textField("Case Type 3", K::Type3Code),
        textField("Client Code", K::ClientCode),
        textField("Client Coord Atty", K::CCACode),
        textField("Cost BCC", K::CostBCC),
        numberField("Cost Budget $", K::CostBudget),
        textField("Department Code", K::DeptCode),
        textField("Description Line 1", K::DescLine1),
        textField("Fee BCC", K::FeeBCC),
        numberField("Fee Budget $", K::FeeBudget),
        textField("Resp Atty 1", K::RespAtty1),
        textField("Resp Atty 2", K::RespAtty2),
        textField("Resp Atty 3", K::RespAtty3),
        numberField("Retainer Min $", K::RetainerMin),
        {QStringLiteral("Sales Tax"), caseSalesTaxYesNo, {QStringLiteral("Yes"), QStringLiteral("No")}},
        textField("Statement Msg Code", K::MsgCode),
        numberField("Threshhold", K::Threshhold),
    };
    return fields;
}

bool criteriaEmpty(const Criteria& criteria)
{
    for (const Criterion& c : criteria)
        if (!c.value.trimmed().isEmpty())
            return false;
    return true;
}

bool matchesCriteria(const std::vector<CriteriaField>& fields, const Criteria& criteria, const QByteArray& record)
{
    for (const Criterion& c : criteria) {
        const QString value = c.value.trimmed();
        if (value.isEmpty() || c.field < 0 || c.field >= static_cast<int>(fields.size()))
            continue;
        const QString text = fields[static_cast<std::size_t>(c.field)].text(record).trimmed();
        if (!text.startsWith(value, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

int collectMatches(TitanTable& table, const std::vector<CriteriaField>& fields, const Criteria& criteria,
                   ViewSelection& selection)
{
    // A filter cannot use an index: the records are read where they lie, in one pass.
    int found = 0;
    table.forEachRecordInFileOrder([&](const TableRecord& r) {
        if (matchesCriteria(fields, criteria, r.bytes())) {
            selection.add(table, r);
            ++found;
        }
        return true;
    });
    return found;
}

} // namespace qvw::views
