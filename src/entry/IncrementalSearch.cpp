// Case-blind comparison for the incremental search (see IncrementalSearch.h).
#include "entry/IncrementalSearch.h"

namespace qvw {

int compareIgnoringCase(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive); }

bool startsWithIgnoringCase(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace qvw
