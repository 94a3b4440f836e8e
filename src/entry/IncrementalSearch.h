// Incremental search of a lookup list: as the user types, the list moves to the first row
// whose search column starts with the typed text, without regard to case. The lists the
// entry screen builds are mostly sorted by their search column, so a sorted column is
// searched by halving (a few dozen comparisons for 300,000 rows); any other column is
// scanned from the top, which finds the same first row.
#pragma once

#include <QStringView>

namespace qvw {

// The first row whose text starts with the prefix (match), or on a sorted column with no
// match the row the prefix would sort before (-1 past the end or on an unsorted column).
struct SearchHit {
    int row = -1;
    bool match = false;
};

int compareIgnoringCase(QStringView a, QStringView b);
bool startsWithIgnoringCase(QStringView text, QStringView prefix);

// True when the `count` cells given by `cell(row)` are in ascending order, ignoring case.
template <class CellFn>
bool isSortedIgnoringCase(int count, const CellFn& cell)
{
    for (int i = 1; i < count; ++i)
        if (compareIgnoringCase(cell(i - 1), cell(i)) > 0)
            return false;
    return true;
}

// Finds the first row whose cell starts with `prefix`. An empty prefix finds nothing.
template <class CellFn>
SearchHit findPrefix(int count, const CellFn& cell, QStringView prefix, bool sorted)
{
    SearchHit hit;
    if (prefix.isEmpty() || count <= 0)
        return hit;
    if (!sorted) {
        for (int i = 0; i < count; ++i)
            if (startsWithIgnoringCase(cell(i), prefix))
                return {i, true};
        return hit;
    }
    // Rows starting with the prefix follow each other in a sorted column, beginning at the
    // first row not below the prefix.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compareIgnoringCase(cell(mid), prefix) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= count)
        return hit;
    return {lo, startsWithIgnoringCase(cell(lo), prefix)};
}

} // namespace qvw
