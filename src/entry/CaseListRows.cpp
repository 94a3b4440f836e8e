// The case field's drop-down rows (see CaseListRows.h).
#include "entry/CaseListRows.h"

#include "entry/EntryTypes.h"

namespace qvw::entry {

// An out-of-range row or an unknown column gives an empty text. The client name is looked up from
// the row's trimmed client code, so each call for that column does the lookup again.
QString CaseListRows::cell(int row, int column) const
{
    const FixedRows& list = m_lists.CaseListBySuffix;
    if (row < 0 || row >= list.size())
        return {};
    switch (column) {
    case Suffix:
        return list.trimmed(row, CaseBySuffixRow::CaseSuffix);
    case Client:
        return list.trimmed(row, CaseBySuffixRow::ClientCode);
    case ClientName:
        return m_lists.clientNameForCase(list.trimmed(row, CaseBySuffixRow::ClientCode), true);
    case Description:
        return list.trimmed(row, CaseBySuffixRow::Description);
    default:
        return {};
    }
}

std::vector<int> CaseListRows::rowsOfClient(const QString& clientCode) const
{
    // The key is built the way the stored client column is, through clientCodeText, and compared
    // byte for byte with the untrimmed column. The scan is linear, so the returned rows keep the
    // list's order.
    const QByteArray key = clientCodeText(clientCode.trimmed()).toLatin1();
    const FixedRows& list = m_lists.CaseListBySuffix;
    std::vector<int> out;
    for (int i = 0; i < list.size(); ++i)
        if (list.column(i, CaseBySuffixRow::ClientCode) == QByteArrayView(key))
            out.push_back(i);
    return out;
}

} // namespace qvw::entry
