// The case field's drop-down rows (CaseSuffixEnter), read straight from the lookup lists:
// every case of CaseListBySuffix with its suffix, client code, the client's name entry
// ("Client name not found  (code)" when the client is not in ClientNameList) and its
// description line as stored. Made once per set of lists and shared by every entering of
// the field; the list of one client's cases is the same rows filtered (rowsOfClient),
// which come in the order of that client's CaseListByClient rows.
#pragma once

#include "entry/LookupLists.h"
#include "entry/LookupRowSource.h"

#include <vector>

namespace qvw::entry {

class CaseListRows final : public LookupRowSource {
public:
    // The columns of a row.
    enum Column {
        Suffix = 0,
        Client = 1,
        ClientName = 2,
        Description = 3,
    };

    explicit CaseListRows(const LookupLists& lists) : m_lists(lists) {}

    const LookupLists& lists() const { return m_lists; }

    int rows() const override { return m_lists.CaseListBySuffix.size(); }
    int columns() const override { return 4; }
    QString cell(int row, int column) const override;

    // The rows of the cases of `clientCode` (trimmed, compared as the client key is).
    std::vector<int> rowsOfClient(const QString& clientCode) const;
    // The case a row stands for.
    CaseListEntry entry(int row) const { return LookupLists::caseBySuffixEntry(m_lists.CaseListBySuffix, row); }

private:
    const LookupLists& m_lists;
};

} // namespace qvw::entry
