// Rows a lookup list shows without holding them: a list kept elsewhere and read cell by
// cell as the list's view and its search ask for them. The case list of a firm has some
// 300,000 rows; copying them into the drop-down each time the case field is entered
// stalled the screen, so the field shows the lookup lists' own rows through a source
// (CaseListRows) that is made once and shared by every entering.
#pragma once

#include <QString>
#include <vector>

namespace qvw {

class LookupRowSource {
public:
    virtual ~LookupRowSource() = default;

    virtual int rows() const = 0;
    virtual int columns() const = 0;
    // The text of a cell; "" out of range.
    virtual QString cell(int row, int column) const = 0;

    // True when `column` is in ascending order without regard to case (IncrementalSearch):
    // worked out on first use and kept, as a source's rows do not change.
    bool sortedBy(int column) const;

private:
    // Per column: -1 not yet known, 0 unsorted, 1 sorted.
    mutable std::vector<signed char> m_sorted;
};

} // namespace qvw
