// Fixed-width rows in one buffer; see FixedRows.h.
#include "entry/FixedRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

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
constexpr std::array<unsigned char, 256> kFold = makeFold();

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

FixedRows::FixedRows(int width) : m_width(std::max(width, 1)) {}

void FixedRows::clear()
{
    m_data.clear();
    m_count = 0;
}

void FixedRows::reserve(int rows) { m_data.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width)); }

char* FixedRows::appendRow()
{
    m_data.resize(m_data.size() + static_cast<std::size_t>(m_width), ' ');
    ++m_count;
    return m_data.data() + (m_data.size() - static_cast<std::size_t>(m_width));
}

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
    if (c.length <= 0)
        return;
    row[c.offset] = ch;
    if (c.length > 1)
        std::memset(row + c.offset + 1, ' ', static_cast<std::size_t>(c.length - 1));
}

QByteArrayView FixedRows::row(int i) const
{
    return QByteArrayView(m_data.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(m_width), m_width);
}

QByteArrayView FixedRows::column(int i, RowColumn c) const { return row(i).sliced(c.offset, c.length); }

QLatin1StringView FixedRows::rowText(int i) const { return QLatin1StringView(row(i)); }

QLatin1StringView FixedRows::text(int i, RowColumn c) const { return QLatin1StringView(column(i, c)); }

QString FixedRows::trimmed(int i, RowColumn c) const { return QString(text(i, c)).trimmed(); }

char FixedRows::at(int i, int offset) const { return row(i)[offset]; }

int FixedRows::compareAlphabetically(QByteArrayView a, QByteArrayView b)
{
    const std::size_t n = static_cast<std::size_t>(std::min(a.size(), b.size()));
    if (const int c = compareFolded(a.data(), b.data(), n))
        return c;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

void FixedRows::sortAlphabetically()
{
    std::vector<int> order(static_cast<std::size_t>(m_count));
    std::iota(order.begin(), order.end(), 0);
    const std::size_t w = static_cast<std::size_t>(m_width);
    const char* base = m_data.data();
    std::stable_sort(order.begin(), order.end(), [base, w](int a, int b) {
        return compareFolded(base + static_cast<std::size_t>(a) * w, base + static_cast<std::size_t>(b) * w, w) < 0;
    });
    std::vector<char> sorted(m_data.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(sorted.data() + i * w, base + static_cast<std::size_t>(order[i]) * w, w);
    m_data.swap(sorted);
}

int FixedRows::lowerBound(QByteArrayView prefix) const
{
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
