// The selected records of a view; see ViewSelection.h.
#include "views/ViewSelection.h"

#include <algorithm>
#include <cstring>

namespace qvw::views {

// The index list is fixed for the object's lifetime: key offsets and the stride are laid out in
// this order.
ViewSelection::ViewSelection(std::vector<int> indexes) : m_indexes(std::move(indexes)) {}

// The stride, key offsets and key lengths are kept, since every record of the same file has keys
// of the same lengths.
void ViewSelection::clear()
{
    m_keys.clear();
    m_numbers.clear();
    m_slots.clear();
    m_ordered.clear();
}

// Linear search over the view's few indexes. Returns -1 for an index the view does not show.
int ViewSelection::indexSlot(int index) const
{
    const auto it = std::find(m_indexes.begin(), m_indexes.end(), index);
    return it == m_indexes.end() ? -1 : static_cast<int>(it - m_indexes.begin());
}

// Returns an empty key before the first add and for an index the view does not show. Example: with
// keys of 4 and 6 bytes the stride is 10, so slot 2's second key starts at byte 2*10+4=24.
QByteArray ViewSelection::keyAt(std::size_t slot, int indexSlot) const
{
    if (indexSlot < 0 || m_stride < 0)
        return {};
    const std::size_t at = slot * static_cast<std::size_t>(m_stride) + static_cast<std::size_t>(m_keyOffsets[static_cast<std::size_t>(indexSlot)]);
    return QByteArray(m_keys.data() + at, m_keyLengths[static_cast<std::size_t>(indexSlot)]);
}

// A record that is already selected is ignored, so the number-to-slot map keeps one slot per
// number.
void ViewSelection::add(const TitanTable& table, const TableRecord& record)
{
    const std::uint32_t number = record.recordNumber();
    if (contains(number))
        return;
    std::vector<QByteArray> keys;
    for (int index : m_indexes)
        keys.push_back(table.keyOf(record.bytes(), index));
    if (m_stride < 0) {
        // Every record of one file has keys of the same lengths.
        m_stride = 0;
        for (const QByteArray& k : keys) {
            m_keyOffsets.push_back(m_stride);
            m_keyLengths.push_back(static_cast<int>(k.size()));
            m_stride += static_cast<int>(k.size());
        }
    }
    const std::size_t slot = m_numbers.size();
    // Grows the buffer by one stride of zero bytes. A key shorter than the recorded length is
    // therefore zero-padded, and min() below cuts off a longer one.
    m_keys.resize((slot + 1) * static_cast<std::size_t>(m_stride), '\0');
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int length = std::min(m_keyLengths[i], static_cast<int>(keys[i].size()));
        std::memcpy(m_keys.data() + slot * static_cast<std::size_t>(m_stride) + static_cast<std::size_t>(m_keyOffsets[i]),
                    keys[i].constData(), static_cast<std::size_t>(length));
    }
    m_numbers.push_back(number);
    // Any change to the hits invalidates every cached order, so all of them are dropped.
    m_slots[number] = slot;
    m_ordered.clear();
}

// An unknown number does nothing. Otherwise the last hit is copied into the freed slot. Example:
// numbers [7, 9, 12] with 7 removed become [12, 9], and 12's slot becomes 0.
void ViewSelection::remove(std::uint32_t number)
{
    const auto it = m_slots.find(number);
    if (it == m_slots.end())
        return;
    // The last hit moves into the freed slot.
    const std::size_t slot = it->second;
    const std::size_t last = m_numbers.size() - 1;
    m_slots.erase(it);
    if (slot != last) {
        const auto stride = static_cast<std::size_t>(m_stride);
        std::memcpy(m_keys.data() + slot * stride, m_keys.data() + last * stride, stride);
        m_numbers[slot] = m_numbers[last];
        // The moved hit's map entry must point to its new slot, or contains() and later removes
        // would use a stale position.
        m_slots[m_numbers[slot]] = slot;
    }
    m_numbers.pop_back();
    m_keys.resize(m_numbers.size() * static_cast<std::size_t>(std::max(m_stride, 0)));
    m_ordered.clear();
}

bool ViewSelection::toggle(const TitanTable& table, const TableRecord& record)
{
    if (contains(record.recordNumber())) {
        remove(record.recordNumber());
        return false;
    }
    add(table, record);
    return true;
}

// Builds the list of slots sorted along index and caches it until the next add, remove or clear.
// The returned reference stays valid only until then.
const std::vector<std::uint32_t>& ViewSelection::order(int index)
{
    auto it = m_ordered.find(index);
    if (it != m_ordered.end())
        return it->second;
    std::vector<std::uint32_t> sorted(m_numbers.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = static_cast<std::uint32_t>(i);
    const int is = indexSlot(index);
    if (is >= 0) {
        const char* base = m_keys.data();
        const auto stride = static_cast<std::size_t>(m_stride);
        const auto offset = static_cast<std::size_t>(m_keyOffsets[static_cast<std::size_t>(is)]);
        const auto length = static_cast<std::size_t>(m_keyLengths[static_cast<std::size_t>(is)]);
        std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = std::memcmp(base + a * stride + offset, base + b * stride + offset, length);
            // Equal keys are ordered by record number, so the order is total and lowerBound can
            // place a (key, number) pair exactly.
            return c != 0 ? c < 0 : m_numbers[a] < m_numbers[b];
        });
    } else {
        // For an index the view does not show, the hits are simply ordered by record number.
        std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) { return m_numbers[a] < m_numbers[b]; });
    }
    return m_ordered.emplace(index, std::move(sorted)).first->second;
}

// A position outside 0 to count()-1 gives a default Hit with an empty key and number 0.
ViewSelection::Hit ViewSelection::hitAt(int index, std::int64_t position)
{
    const std::vector<std::uint32_t>& o = order(index);
    if (position < 0 || position >= static_cast<std::int64_t>(o.size()))
        return {};
    const std::uint32_t slot = o[static_cast<std::size_t>(position)];
    return {keyAt(slot, indexSlot(index)), m_numbers[slot]};
}

std::int64_t ViewSelection::lowerBound(int index, const QByteArray& key, std::uint32_t number)
{
    const std::vector<std::uint32_t>& o = order(index);
    const int is = indexSlot(index);
    // The searched-for (key, number) pair is captured by the lambda. The 0 passed in only
    // satisfies std::lower_bound's signature and is ignored.
    const auto it = std::lower_bound(o.begin(), o.end(), 0, [&](std::uint32_t slot, int) {
        const QByteArray k = keyAt(slot, is);
        if (k != key)
            return k < key;
        return m_numbers[slot] < number;
    });
    return it - o.begin();
}

std::optional<ViewSelection::Hit> ViewSelection::first(int index)
{
    if (isEmpty())
        return std::nullopt;
    return hitAt(index, 0);
}

std::optional<ViewSelection::Hit> ViewSelection::last(int index)
{
    if (isEmpty())
        return std::nullopt;
    return hitAt(index, count() - 1);
}

// If the hit found at the record's place is the record itself, one step past it gives the next
// one. If the record is not selected, lowerBound already points at the next hit.
std::optional<ViewSelection::Hit> ViewSelection::next(int index, const QByteArray& key, std::uint32_t number)
{
    std::int64_t at = lowerBound(index, key, number);
    if (at < count() && hitAt(index, at).number == number)
        ++at;
    if (at >= count())
        return std::nullopt;
    return hitAt(index, at);
}

// The hit just before the record's place is the nearest earlier one, whether or not the record
// itself is selected.
std::optional<ViewSelection::Hit> ViewSelection::prior(int index, const QByteArray& key, std::uint32_t number)
{
    const std::int64_t at = lowerBound(index, key, number);
    if (at <= 0)
        return std::nullopt;
    return hitAt(index, at - 1);
}

} // namespace qvw::views
