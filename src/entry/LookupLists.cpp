// The entry's in-memory lookup lists; see LookupLists.h.
#include "entry/LookupLists.h"

#include "data/HostLayouts.h"

#include <algorithm>
#include <cstring>

namespace qvw::entry {

namespace {

namespace YCase = layout::YCase;
namespace YTable = layout::YTable;

// The bytes of `f` in `record`; blanks for the part outside a short (damaged) record.
QByteArrayView fieldView(QByteArrayView record, const layout::Field& f, QByteArray& spill)
{
    // When the record holds the whole field, the result is a view into the record itself, with no
    // copy.
    if (f.end() - 1 <= record.size())
        return record.sliced(f.offset(), f.length);
    // The caller's spill owns the padded copy, so the returned view lives only as long as that
    // buffer.
    spill = QByteArray(f.length, ' ');
    if (f.offset() < record.size())
        std::memcpy(spill.data(), record.data() + f.offset(), static_cast<std::size_t>(record.size() - f.offset()));
    return spill;
}

// An empty field reads as a blank.
char firstChar(QByteArrayView v) { return v.isEmpty() ? ' ' : v[0]; }

// Blanks and zero bytes both count as empty.
bool blank(QByteArrayView v) { return FixedRows::trimmedView(v).isEmpty(); }

void addCodeRow(FixedRows& list, const CodeRowLayout& l, QByteArrayView code, QByteArrayView description, char letter)
{
    char* row = list.appendRow();
    // Only the code is trimmed before it is written; the description keeps its own spacing.
    FixedRows::put(row, l.Code, FixedRows::trimmedView(code));
    FixedRows::put(row, l.Description, description);
    FixedRows::put(row, l.Letter, letter);
}

CaseListEntry entryOf(const FixedRows& list, int row, RowColumn client, RowColumn suffix, RowColumn altId,
                      RowColumn description, RowColumn status1, RowColumn status2, RowColumn rateCode)
{
    CaseListEntry e;
    e.clientCode = list.trimmed(row, client);
    e.caseSuffix = list.trimmed(row, suffix);
    // A zero-length altId column marks a list with no alternate ID, leaving e.altId empty.
    if (altId.length > 0)
        e.altId = list.trimmed(row, altId);
    e.description = list.trimmed(row, description);
    // A status is the first byte of its column.
    e.status1 = QLatin1Char(list.at(row, status1.offset));
    e.status2 = QLatin1Char(list.at(row, status2.offset));
    e.billRateCode = QString(list.text(row, rateCode));
    return e;
}

} // namespace

LookupLists::LookupLists() { ClientNameList.clear(); }

void LookupLists::clear()
{
    ClientNameList.clear();
    clearCaseLists();
    clearCodeLists();
}

void LookupLists::clearCodeLists()
{
    GroupingCodeList.clear();
    GroupingDescList.clear();
    NarrativeCodeList.clear();
    TaskCodeList.clear();
    ActivityCodeList.clear();
    ExpenseCodeList.clear();
}

void LookupLists::clearCaseLists()
{
    CaseListByClient.clear();
    CaseListBySuffix.clear();
    CaseListByAltID.clear();
    ClosedCaseList.clear();
}

// With hideClosed, a case whose first status is 'X' goes only to ClosedCaseList, whether or not it
// has an alternate ID; every other case goes to the client and suffix lists, and to the
// alternate-ID list only when its ID is not blank.
void LookupLists::addCase(QByteArrayView record, bool hideClosed)
{
    // One spill buffer per field, since each view fieldView returns may point into its own buffer
    // and all eight views are used together below.
    QByteArray s1, s2, s3, s4, s5, s6, s7, s8;
    const QByteArrayView client = fieldView(record, YCase::ClientCode, s1);
    // The suffix is trimmed before it is written, so its column starts with the suffix's first
    // non-blank; the client code is written as stored.
    const QByteArrayView suffix = FixedRows::trimmedView(fieldView(record, YCase::CaseSuffix, s2));
    const QByteArrayView altId = fieldView(record, YCase::AltID, s3);
    const QByteArrayView description = fieldView(record, YCase::DescLine1, s4);
    const QByteArrayView atty = fieldView(record, YCase::RespAtty1, s5);
    const char status1 = firstChar(fieldView(record, YCase::Status1, s6));
    const char status2 = firstChar(fieldView(record, YCase::Status2, s7));
    const QByteArrayView rateCode = fieldView(record, YCase::BillRateCode, s8);

    auto putAltIdRow = [&](FixedRows& list) {
        char* row = list.appendRow();
        FixedRows::put(row, CaseByAltIdRow::AltId, altId);
        FixedRows::put(row, CaseByAltIdRow::ClientCode, client);
        FixedRows::put(row, CaseByAltIdRow::CaseSuffix, suffix);
        FixedRows::put(row, CaseByAltIdRow::Description, description);
        FixedRows::put(row, CaseByAltIdRow::Status1, status1);
        FixedRows::put(row, CaseByAltIdRow::Status2, status2);
        FixedRows::put(row, CaseByAltIdRow::BillRateCode, rateCode);
    };

    if (hideClosed && status1 == 'X') {
        putAltIdRow(ClosedCaseList);
        return;
    }
    char* row = CaseListByClient.appendRow();
    FixedRows::put(row, CaseByClientRow::ClientCode, client);
    FixedRows::put(row, CaseByClientRow::CaseSuffix, suffix);
    FixedRows::put(row, CaseByClientRow::Description, description);
    FixedRows::put(row, CaseByClientRow::RespAtty1, atty);
    FixedRows::put(row, CaseByClientRow::Status1, status1);
    FixedRows::put(row, CaseByClientRow::Status2, status2);
    FixedRows::put(row, CaseByClientRow::BillRateCode, rateCode);

    // The suffix list carries the same row with the two codes exchanged.
    char* bySuffix = CaseListBySuffix.appendRow();
    // The whole client-list row is copied and only the two code columns are rewritten, so
    // description, attorney, statuses and rate code stay at the offsets CaseByClientRow gave them.
    std::memcpy(bySuffix, row, CaseByClientRow::Width);
    FixedRows::put(bySuffix, CaseBySuffixRow::CaseSuffix, suffix);
    FixedRows::put(bySuffix, CaseBySuffixRow::ClientCode, client);

    if (!blank(altId))
        putAltIdRow(CaseListByAltID);
}

void LookupLists::addCode(QByteArrayView record)
{
    QByteArray s1, s2, s3, s4;
    const char type = firstChar(fieldView(record, YTable::TypeCode, s1));
    const char letter = firstChar(fieldView(record, YTable::TransactionType, s2));
    const QByteArrayView code = fieldView(record, YTable::Code, s3);
    const QByteArrayView description = fieldView(record, YTable::Description, s4);
    // The type code chooses the list; 'G' codes go into both grouping lists, and records of any
    // other type are dropped.
    switch (type) {
    case 'G': {
        addCodeRow(GroupingCodeList, GroupingCodeRow, code, description, letter);
        addCodeRow(GroupingDescList, GroupingDescRow, code, description, letter);
        break;
    }
    case 'N': addCodeRow(NarrativeCodeList, NarrativeCodeRow, code, description, letter); break;
    case 'T': addCodeRow(TaskCodeList, BillingCodeRow, code, description, letter); break;
    case 'K': addCodeRow(ActivityCodeList, BillingCodeRow, code, description, letter); break;
    case 'E': addCodeRow(ExpenseCodeList, BillingCodeRow, code, description, letter); break;
    default: break;
    }
}

void LookupLists::sortCaseLists()
{
    // These must run after every addCase and before casesOfClient, whose binary search needs the
    // client list sorted.
    CaseListByClient.sortAlphabetically();
    CaseListBySuffix.sortAlphabetically();
    CaseListByAltID.sortAlphabetically();
    ClosedCaseList.sortAlphabetically();
}

void LookupLists::sortCodeLists()
{
    GroupingCodeList.sortAlphabetically();
    GroupingDescList.sortAlphabetically();
    NarrativeCodeList.sortAlphabetically();
    TaskCodeList.sortAlphabetically();
    ActivityCodeList.sortAlphabetically();
    ExpenseCodeList.sortAlphabetically();
}

namespace {

// The first row of a grouping list whose column holds `wanted` and whose letter applies.
int findGrouping(const FixedRows& list, const CodeRowLayout& layout, RowColumn column, const QByteArray& wanted,
                 TransactionType type)
{
    // A linear scan matching the padded column byte for byte; the same code may appear under
    // several letters, and the first row whose letter applies to the type wins.
    for (int i = 0; i < list.size(); ++i) {
        if (list.column(i, column) == QByteArrayView(wanted) &&
            letterApplies(QLatin1Char(list.at(i, layout.Letter.offset)), type))
            return i;
    }
    return -1;
}

} // namespace

int LookupLists::findGroupingCode(const QString& code, TransactionType type) const
{
    return findGrouping(GroupingCodeList, GroupingCodeRow, GroupingCodeRow.Code, groupCodeText(code).toLatin1(), type);
}

int LookupLists::findGroupingDescription(const QString& description, TransactionType type) const
{
    // The description is padded to the stored column's width so it can compare equal to the
    // blank-padded column.
    const QByteArray wanted = leftJustified(description, GroupingDescRow.Description.length).toLatin1();
    return findGrouping(GroupingDescList, GroupingDescRow, GroupingDescRow.Description, wanted, type);
}

std::vector<int> LookupLists::groupingCodesFor(TransactionType type, bool byDescription) const
{
    const FixedRows& list = byDescription ? GroupingDescList : GroupingCodeList;
    const CodeRowLayout& l = byDescription ? GroupingDescRow : GroupingCodeRow;
    std::vector<int> rows;
    // Row indexes into the chosen list, in list order.
    for (int i = 0; i < list.size(); ++i)
        if (letterApplies(QLatin1Char(list.at(i, l.Letter.offset)), type))
            rows.push_back(i);
    return rows;
}

std::vector<int> LookupLists::casesOfClient(const QString& clientCode) const
{
    const QByteArray key = clientCodeText(clientCode).toLatin1();
    std::vector<int> rows;
    // lowerBound compares the key with the start of each row. The scan stops at the first client
    // column that differs ignoring case, but collects only exact byte matches, so a row holding
    // "ab" is passed over when the key is "AB".
    for (int i = CaseListByClient.lowerBound(key); i < CaseListByClient.size(); ++i) {
        const QByteArrayView code = CaseListByClient.column(i, CaseByClientRow::ClientCode);
        if (FixedRows::compareAlphabetically(code, key) != 0)
            break;
        if (code == QByteArrayView(key))
            rows.push_back(i);
    }
    return rows;
}

int LookupLists::findAltId(const FixedRows& list, const QString& altId, int startRow)
{
    const QString wanted = altId.trimmed();
    auto matches = [&](int row) { return list.trimmed(row, CaseByAltIdRow::AltId) == wanted; };
    int from = 0;
    // startRow is used only when it matches itself, in which case it is returned at once;
    // otherwise the search starts at the top. With matches at rows 3 and 8, startRow 8 gives 8 and
    // startRow 5 gives 3.
    if (startRow >= 0 && startRow < list.size() && matches(startRow))
        from = startRow;
    for (int i = from; i < list.size(); ++i)
        if (matches(i))
            return i;
    return -1;
}

CaseListEntry LookupLists::caseByClientEntry(const FixedRows& list, int row)
{
    using namespace CaseByClientRow;
    // Client-list rows have no alternate-ID column, so an empty RowColumn leaves altId blank.
    return entryOf(list, row, ClientCode, CaseSuffix, RowColumn{}, Description, Status1, Status2, BillRateCode);
}

CaseListEntry LookupLists::caseBySuffixEntry(const FixedRows& list, int row)
{
    using namespace CaseBySuffixRow;
    return entryOf(list, row, ClientCode, CaseSuffix, RowColumn{}, Description, Status1, Status2, BillRateCode);
}

CaseListEntry LookupLists::caseByAltIdEntry(const FixedRows& list, int row)
{
    using namespace CaseByAltIdRow;
    return entryOf(list, row, ClientCode, CaseSuffix, AltId, Description, Status1, Status2, BillRateCode);
}

QString LookupLists::clientNameForCase(const QString& clientCode, bool withCode) const
{
    const int i = ClientNameList.findCode(clientCode);
    if (i >= 0)
        return QString(ClientNameList.entry(i));
    QString text = QStringLiteral("Client name not found  ");
    // With withCode and client code " ab1 " the result is "Client name not found  (ab1)".
    if (withCode)
        text += QLatin1Char('(') + clientCode.trimmed() + QLatin1Char(')');
    return text;
}

} // namespace qvw::entry
