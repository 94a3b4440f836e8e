// The active clients in file and name order; see ClientNames.h.
#include "entry/ClientNames.h"

#include "entry/EntryTypes.h"

#include <algorithm>
#include <numeric>

namespace qvw::entry {

// m_nameStart is reset to one 0 rather than emptied, so the first client added starts its entry at
// offset 0. The sorted, two-way and code indexes are emptied too, and must be rebuilt with
// sortEntries and buildIndexes after the next adds.
void ClientNames::clear()
{
    m_fixed.clear();
    m_names.clear();
    m_nameStart.assign(1, 0);
    m_sortedToFile.clear();
    m_fileToSorted.clear();
    m_byCode.clear();
}

// Only capacity is set, at about 40 bytes of entry text per client. No rows are added.
void ClientNames::reserve(int clients)
{
    m_fixed.reserve(clients);
    m_names.reserve(static_cast<std::size_t>(clients) * 40);
    m_nameStart.reserve(static_cast<std::size_t>(clients) + 1);
}

void ClientNames::add(QByteArrayView code, QByteArrayView lastName, QByteArrayView firstName, QByteArrayView city)
{
    // This covers an object that was never cleared, whose m_nameStart would otherwise lack the
    // leading 0 that entry(0) reads.
    if (m_nameStart.empty())
        m_nameStart.push_back(0);
    char* row = m_fixed.appendRow();
    FixedRows::put(row, Code, code);
    FixedRows::put(row, City, city);
    // The entry written straight into the names: trimmed (trimmed last, blank, first),
    // then "  ( " code " )".
    const QByteArrayView last = FixedRows::trimmedView(lastName);
    QByteArrayView first = firstName;
    // When there is a last name, the first name loses only its trailing blanks and NULs. It is
    // trimmed on both sides only when it stands alone. Example: last "Smith   ", first "John  ",
    // code "A12    " gives "Smith John  ( A12 )".
    while (!first.isEmpty() && (first.back() == ' ' || first.back() == '\0'))
        first.chop(1);
    const auto append = [this](QByteArrayView v) { m_names.insert(m_names.end(), v.begin(), v.end()); };
    if (last.isEmpty()) {
        append(FixedRows::trimmedView(first));
    } else {
        append(last);
        if (!first.isEmpty()) {
            m_names.push_back(' ');
            append(first);
        }
    }
    append("  ( ");
    append(FixedRows::trimmedView(code));
    append(" )");
    // The end offset of this entry, so entry i spans m_nameStart[i] up to m_nameStart[i+1].
    m_nameStart.push_back(static_cast<int>(m_names.size()));
}

QLatin1StringView ClientNames::entry(int i) const
{
    // There is no bounds check: i must be below size(), and m_nameStart must hold size()+1
    // offsets.
    const int b = m_nameStart[static_cast<std::size_t>(i)];
    const int e = m_nameStart[static_cast<std::size_t>(i) + 1];
    return QLatin1StringView(m_names.data() + b, e - b);
}

void ClientNames::sortEntries()
{
    const int n = size();
    if (m_nameStart.empty())
        m_nameStart.push_back(0);
    // Only the permutation is built; the entry text itself stays in file order.
    m_sortedToFile = FixedRows::alphabeticalOrder(n, [this](int i) {
        const QLatin1StringView e = entry(i);
        return QByteArrayView(e.data(), e.size());
    });
}

void ClientNames::buildIndexes()
{
    const int n = size();
    // The sort is redone when sortEntries was not called or clients were added since, seen as a
    // size mismatch.
    if (static_cast<int>(m_sortedToFile.size()) != n)
        sortEntries();
    m_fileToSorted.resize(static_cast<std::size_t>(n));
    // This inverts the permutation. Example: m_sortedToFile {2,0,1} gives m_fileToSorted {1,2,0}.
    for (int k = 0; k < n; ++k)
        m_fileToSorted[static_cast<std::size_t>(m_sortedToFile[static_cast<std::size_t>(k)])] = k;

    // The client key is the code, so file order is code order; a file read along another
    // key still gets a code index.
    m_byCode.resize(static_cast<std::size_t>(n));
    std::iota(m_byCode.begin(), m_byCode.end(), 0);
    auto codeLess = [this](int a, int b) { return m_fixed.column(a, Code) < m_fixed.column(b, Code); };
    // The sort is skipped when the file was read in code order. stable_sort keeps file order among
    // equal codes, so findCode's lower_bound returns the first of them.
    if (!std::is_sorted(m_byCode.begin(), m_byCode.end(), codeLess))
        std::stable_sort(m_byCode.begin(), m_byCode.end(), codeLess);
}

int ClientNames::findCode(const QString& code) const
{
    // The code is put in its stored form before the binary search, which needs m_byCode from
    // buildIndexes.
    const QByteArray key = clientCodeText(code).toLatin1();
    const auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), key,
                                     [this](int i, const QByteArray& k) { return m_fixed.column(i, Code) < k; });
    if (it == m_byCode.end() || m_fixed.column(*it, Code) != QByteArrayView(key))
        return -1;
    return *it;
}

QString ClientNames::namePart(QLatin1StringView entry)
{
    // An entry without "  (" is returned whole.
    const qsizetype i = entry.indexOf(QLatin1StringView("  ("));
    return i < 0 ? QString(entry) : QString(entry.left(i));
}

int ClientNames::findName(const QString& text) const
{
    // The search walks sorted order, so when two clients share a name, the alphabetically first
    // one is returned. Text outside Latin-1 is not kept by toLatin1 and then cannot match.
    const QByteArray t = text.toLatin1();
    const QLatin1StringView wanted(t);
    for (int k = 0; k < size(); ++k) {
        const QLatin1StringView e = entry(fileIndexOfSorted(k));
        if (e == wanted)
            return fileIndexOfSorted(k);
        const qsizetype cut = e.indexOf(QLatin1StringView("  ("));
        if (cut >= 0 && e.left(cut) == wanted)
            return fileIndexOfSorted(k);
    }
    return -1;
}

} // namespace qvw::entry
