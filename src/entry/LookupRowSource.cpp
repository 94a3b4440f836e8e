// A lookup list's rows kept elsewhere (see LookupRowSource.h).
#include "entry/LookupRowSource.h"

#include "entry/IncrementalSearch.h"

namespace qvw {

bool LookupRowSource::sortedBy(int column) const
{
    if (column < 0 || column >= columns())
        return false;
    if (m_sorted.size() != static_cast<std::size_t>(columns()))
        m_sorted.assign(static_cast<std::size_t>(columns()), -1);
    signed char& known = m_sorted[static_cast<std::size_t>(column)];
    if (known < 0) {
        // Two cells at a time, each made once.
        bool sorted = true;
        QString previous = rows() > 0 ? cell(0, column) : QString();
        for (int r = 1; r < rows() && sorted; ++r) {
            QString current = cell(r, column);
            sorted = compareIgnoringCase(previous, current) <= 0;
            previous = std::move(current);
        }
        known = sorted ? 1 : 0;
    }
    return known == 1;
}

} // namespace qvw
