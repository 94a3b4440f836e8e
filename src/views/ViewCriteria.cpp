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

// Builds a criterion field whose value is the stored text with its blanks trimmed, and sets raw so
// that CriteriaMatcher compares the record's bytes directly instead of calling text. Both the
// lambda and raw keep a reference to f, so f must outlive the returned field. The lists below pass
// layout's own fields.
CriteriaField textField(const char* name, const layout::Field& f)
{
    return {QLatin1String(name), [&f](const QByteArray& r) { return layout::fieldTrimmed(r, f); }, {}, &f};
}

// Stored text is Latin-1: one byte, one character. Per byte, whether trimming removes it
// and its case-folded form, as QString's trimmed() and case-blind startsWith() see it.
struct Latin1Table {
    // True for every byte that QChar::isSpace() counts as white space, so skipping these bytes
    // strips the same characters that QString::trimmed() strips.
    bool space[256];
    // Each byte's case-folded form is kept as UTF-16 because folding can leave Latin-1: for
    // example, U+00B5 folds to U+03BC.
    char16_t folded[256];
};

// The table is built once, on first use, through a function-local static. Every later
// CriteriaMatcher::matches call reads it without converting bytes to QChar.
const Latin1Table& latin1Table()
{
    static const Latin1Table table = [] {
        Latin1Table t{};
        for (int b = 0; b < 256; ++b) {
            const QChar c = QChar::fromLatin1(static_cast<char>(b));
            t.space[b] = c.isSpace();
            // The folded byte is compared with the folded characters of the typed value. For
            // example, 'S' and 's' both fold to 's', so the comparison ignores letter case.
            t.folded[b] = c.toCaseFolded().unicode();
        }
        return t;
    }();
    return table;
}

// Leaves raw null, so number fields always take the text path in CriteriaMatcher. Their value is
// the packed number formatted with the field's own count of decimals.
CriteriaField numberField(const char* name, const layout::Field& f)
{
    return {QLatin1String(name), [&f](const QByteArray& r) { return formatDecimal(layout::fieldPacked(r, f), f.decimals); },
            {}};
}

} // namespace

// A blank code or "0" means no sales tax and reads "No". Any other code reads "Yes", so the search
// can offer two choices instead of the eight stored codes.
QString caseSalesTaxYesNo(const QByteArray& record)
{
    const QString code = layout::fieldTrimmed(record, K::SalesTax);
    return code.isEmpty() || code == QLatin1String("0") ? QStringLiteral("No") : QStringLiteral("Yes");
}

// A Criterion's field is a position in this list, so reordering or inserting entries changes what
// saved or typed criteria refer to.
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

// Same rule as the client list: positions are what criteria store. Sales Tax has no raw layout
// field and is always matched through caseSalesTaxYesNo's text.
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

// A value made only of blanks counts as empty, just as matchesCriteria and CriteriaMatcher skip
// it.
bool criteriaEmpty(const Criteria& criteria)
{
    for (const Criterion& c : criteria)
        if (!c.value.trimmed().isEmpty())
            return false;
    return true;
}

// Criteria that are empty or name a field outside the list are skipped, not failed. An empty
// criteria list therefore matches every record.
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

// Splits the usable criteria into byte comparisons for fields that have raw and text comparisons
// for the rest. Empty values and out-of-range field positions are dropped here, exactly as in
// matchesCriteria.
CriteriaMatcher::CriteriaMatcher(const std::vector<CriteriaField>& fields, const Criteria& criteria)
{
    for (const Criterion& c : criteria) {
        const QString value = c.value.trimmed();
        if (value.isEmpty() || c.field < 0 || c.field >= static_cast<int>(fields.size()))
            continue;
        const CriteriaField& field = fields[static_cast<std::size_t>(c.field)];
        if (field.raw == nullptr) {
            m_onText.push_back({&field, value});
            continue;
        }
        OnBytes b{field.raw->offset(), field.raw->length, {}};
        // Folding happens once per value here, not once per record.
        for (const QChar ch : value)
            b.folded.push_back(ch.toCaseFolded().unicode());
        m_onBytes.push_back(std::move(b));
    }
}

bool CriteriaMatcher::matches(const QByteArray& record) const
{
    const Latin1Table& t = latin1Table();
    // The bytes are read as unsigned so that each one indexes the 256-entry tables directly.
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.constData());
    for (const OnBytes& b : m_onBytes) {
        // A record too short for the field reads as blanks, which match nothing.
        if (b.offset + b.length > record.size())
            return false;
        const unsigned char* p = bytes + b.offset;
        const unsigned char* end = p + b.length;
        // Skips the leading blanks the way trimmed() would. For example, a field holding "  Smith"
        // with the value "sm" starts at 'S'; at least 2 bytes remain, 'S' folds to 's' and 'm'
        // stays 'm', so the record matches.
        while (p != end && t.space[*p])
            ++p;
        // The value ends in a non-blank, so the field's trailing blanks never take part.
        if (end - p < static_cast<std::ptrdiff_t>(b.folded.size()))
            return false;
        for (const char16_t f : b.folded)
            if (t.folded[*p++] != f)
                return false;
    }
    // Number fields and Sales Tax are compared only after every byte check has passed, because
    // they build a QString for each record.
    for (const OnText& o : m_onText)
        if (!o.field->text(record).trimmed().startsWith(o.value, Qt::CaseInsensitive))
            return false;
    return true;
}

// Returns the number of records that matched, even when some were already in the selection and
// add() skipped them.
int collectMatches(TitanTable& table, const std::vector<CriteriaField>& fields, const Criteria& criteria,
                   ViewSelection& selection)
{
    // A filter cannot use an index: the records are read where they lie, in one pass.
    const CriteriaMatcher matcher(fields, criteria);
    int found = 0;
    table.forEachRecordInFileOrder([&](const TableRecord& r) {
        if (matcher.matches(r.bytes())) {
            selection.add(table, r);
            ++found;
        }
        return true;
    });
    return found;
}

} // namespace qvw::views
