// Fixed-width rows in one buffer; see FixedRows.h.
#include "entry/FixedRows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qvw::entry {

namespace {

// ASCII letters folded to upper case; every other byte stays itself.
constexpr std::array<unsigned char, 256> makeFold()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>((i >= 'a' && i <= 'z') ? i - 'a' + 'A' : i);
    return t;
}
// Built at compile time; compareFolded and the packed keys in alphabeticalOrder both read it, so
// the sort and the binary search in lowerBound fold letters the same way. Only a to z are folded,
// so other Latin-1 letters compare by their byte value.
constexpr std::array<unsigned char, 256> kFold = makeFold();

// Compares exactly n bytes as unsigned after folding, with no length check: both pointers must
// hold n bytes. For "abc" against "ABD" the first two bytes fold equal and 'C' < 'D' gives -1.
int compareFolded(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = kFold[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

// A width below 1 becomes 1, so row offsets are never computed with a zero stride.
FixedRows::FixedRows(int width) : m_width(std::max(width, 1)) {}

void FixedRows::clear()
{
    m_data.clear();
    m_count = 0;
}

void FixedRows::reserve(int rows) { m_data.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width)); }

char* FixedRows::appendRow()
{
    // The new row starts as blanks. Growing the buffer can move it, so the returned pointer, and
    // any earlier row pointer or view, is valid only until the next append.
    m_data.resize(m_data.size() + static_cast<std::size_t>(m_width), ' ');
    ++m_count;
    return m_data.data() + (m_data.size() - static_cast<std::size_t>(m_width));
}

// Offset and length are not checked against the row width. A seven-character column given "AB"
// gets "AB" and five blanks; given "ABCDEFGHI" it gets "ABCDEFG".
void FixedRows::put(char* row, RowColumn c, QByteArrayView text)
{
    const qsizetype n = std::min<qsizetype>(text.size(), c.length);
    if (n > 0)
        std::memcpy(row + c.offset, text.data(), static_cast<std::size_t>(n));
    if (n < c.length)
        std::memset(row + c.offset + n, ' ', static_cast<std::size_t>(c.length - n));
}

void FixedRows::put(char* row, RowColumn c, char ch)
{
    // A zero-length column is left untouched; otherwise the character takes the first position and
    // the rest of the column is blanked.
    if (c.length <= 0)
        return;
    row[c.offset] = ch;
    if (c.length > 1)
        std::memset(row + c.offset + 1, ' ', static_cast<std::size_t>(c.length - 1));
}

QByteArrayView FixedRows::trimmedView(QByteArrayView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // An empty or all-blank text ends with b equal to e, giving an empty view.
    while (b < e && (text[b] == ' ' || text[b] == '\0'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0'))
        --e;
    return text.sliced(b, e - b);
}

QByteArrayView FixedRows::row(int i) const
{
    // No range check: i must lie in 0..size()-1.
    return QByteArrayView(m_data.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(m_width), m_width);
}

QByteArrayView FixedRows::column(int i, RowColumn c) const { return row(i).sliced(c.offset, c.length); }

QLatin1StringView FixedRows::rowText(int i) const { return QLatin1StringView(row(i)); }

QLatin1StringView FixedRows::text(int i, RowColumn c) const { return QLatin1StringView(column(i, c)); }

// Copies the Latin-1 bytes into a QString; QString::trimmed removes any whitespace, not only
// blanks.
QString FixedRows::trimmed(int i, RowColumn c) const { return QString(text(i, c)).trimmed(); }

char FixedRows::at(int i, int offset) const { return row(i)[offset]; }

int FixedRows::compareAlphabetically(QByteArrayView a, QByteArrayView b)
{
    const std::size_t n = static_cast<std::size_t>(std::min(a.size(), b.size()));
    if (const int c = compareFolded(a.data(), b.data(), n))
        return c;
    // Texts equal over their common length order by length, so "AB" sorts before "ABC"; "ab" and
    // "AB" compare 0.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

std::vector<int> FixedRows::alphabeticalOrder(int count, const std::function<QByteArrayView(int)>& textOf)
{
    // Each text's first 16 characters, folded and packed big-endian into two numbers,
    // decide almost every comparison; only texts that share them are compared in full.
    struct Item {
        std::uint64_t hi;
        std::uint64_t lo;
        int index;
    };
    std::vector<Item> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QByteArrayView t = textOf(i);
        // Texts shorter than 16 are padded with zero bytes, so a shorter text's key never exceeds
        // that of a longer text it begins, matching compareAlphabetically.
        unsigned char folded[16] = {};
        const qsizetype n = std::min<qsizetype>(t.size(), 16);
        for (qsizetype k = 0; k < n; ++k)
            folded[k] = kFold[static_cast<unsigned char>(t[k])];
        std::uint64_t hi = 0;
        std::uint64_t lo = 0;
        for (int k = 0; k < 8; ++k) {
            // The first character lands in the top byte of hi, so comparing hi and then lo as
            // unsigned numbers orders the first 16 folded characters as a byte-by-byte comparison
            // would.
            hi = (hi << 8) | folded[k];
            lo = (lo << 8) | folded[k + 8];
        }
        items[static_cast<std::size_t>(i)] = Item{hi, lo, i};
    }
    // The index tie-break leaves no two items equal, so std::sort, which is not stable by itself,
    // yields the stable order the header promises.
    std::sort(items.begin(), items.end(), [&textOf](const Item& a, const Item& b) {
        if (a.hi != b.hi)
            return a.hi < b.hi;
        if (a.lo != b.lo)
            return a.lo < b.lo;
        if (const int c = compareAlphabetically(textOf(a.index), textOf(b.index)))
            return c < 0;
        return a.index < b.index; // equal texts keep the order they came in
    });
    std::vector<int> order(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
    return order;
}

void FixedRows::sortAlphabetically()
{
    std::vector<int> order = alphabeticalOrder(m_count, [this](int i) { return row(i); });
    // Rows move into place along the permutation's cycles, so the list needs no second
    // buffer: order[k] is the row that belongs at k; a placed position is marked -1.
    const std::size_t w = static_cast<std::size_t>(m_width);
    std::vector<char> held(w);
    for (int start = 0; start < m_count; ++start) {
        // Positions already filled by an earlier cycle, and rows that stay where they are, need no
        // move.
        if (order[static_cast<std::size_t>(start)] < 0 || order[static_cast<std::size_t>(start)] == start) {
            order[static_cast<std::size_t>(start)] = -1;
            continue;
        }
        // For order [2,0,1]: row 0 is held, row 2 moves to 0, row 1 moves to 2, and the held row
        // lands at 1, giving old rows 2, 0, 1.
        std::memcpy(held.data(), m_data.data() + static_cast<std::size_t>(start) * w, w);
        int k = start;
        for (;;) {
            const int from = order[static_cast<std::size_t>(k)];
            order[static_cast<std::size_t>(k)] = -1;
            if (from == start) {
                std::memcpy(m_data.data() + static_cast<std::size_t>(k) * w, held.data(), w);
                break;
            }
            std::memcpy(m_data.data() + static_cast<std::size_t>(k) * w, m_data.data() + static_cast<std::size_t>(from) * w, w);
            k = from;
        }
    }
}

int FixedRows::lowerBound(QByteArrayView prefix) const
{
    // Only the first n characters of each row are compared, n being the prefix length cut to the
    // width; an empty prefix returns 0. Rows whose start equals the prefix compare 0 and pull hi
    // down, so the first of them is found.
    const qsizetype n = std::min<qsizetype>(prefix.size(), m_width);
    int lo = 0;
    int hi = m_count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compareFolded(row(mid).data(), prefix.data(), static_cast<std::size_t>(n)) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace qvw::entry
