// The selected records of a view: the hits of a search by criteria and the records the
// user picked by hand. A selection can be as large as the file, so it keeps per record
// only its number and its keys along the view's indexes (one flat buffer), and orders
// itself along an index on demand; the navigator steps through that order.
#pragma once

#include "data/TitanTable.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qvw::views {

class ViewSelection {
public:
    // `indexes`: the table indexes the view shows its rows in.
    explicit ViewSelection(std::vector<int> indexes);

    struct Hit {
        QByteArray key;          // along the index asked for
        std::uint32_t number = 0; // the record's autoincrement number
    };

    void clear();
    int count() const { return static_cast<int>(m_numbers.size()); }
    bool isEmpty() const { return m_numbers.empty(); }
    bool contains(std::uint32_t number) const { return m_slots.count(number) != 0; }
    // Adds `record` of `table` (nothing when it is selected already).
    void add(const TitanTable& table, const TableRecord& record);
    void remove(std::uint32_t number);
    // Selects or unselects; true when the record is selected afterwards.
    bool toggle(const TitanTable& table, const TableRecord& record);

    // The hit at `position` (0 to count() - 1) in the order of `index`: keys ascending,
    // equal keys by number.
    Hit hitAt(int index, std::int64_t position);
    // The place of (key, number) in that order: the first hit not before it.
    std::int64_t lowerBound(int index, const QByteArray& key, std::uint32_t number);

    // The navigator along `index`, relative to the record at (key, number): the first and
    // last hits, and the nearest hit after or before the record (not the record itself).
    std::optional<Hit> first(int index);
    std::optional<Hit> last(int index);
    std::optional<Hit> next(int index, const QByteArray& key, std::uint32_t number);
    std::optional<Hit> prior(int index, const QByteArray& key, std::uint32_t number);

private:
    int indexSlot(int index) const;
    QByteArray keyAt(std::size_t slot, int indexSlot) const;
    // The hit slots in the order of `index`, sorted on first use after a change.
    const std::vector<std::uint32_t>& order(int index);

    std::vector<int> m_indexes;
    std::vector<int> m_keyOffsets; // per index: where its key starts in a hit's keys
    std::vector<int> m_keyLengths;
    int m_stride = -1;             // bytes of keys per hit; -1 until the first add
    std::vector<char> m_keys;      // m_stride bytes per hit
    std::vector<std::uint32_t> m_numbers;
    std::unordered_map<std::uint32_t, std::size_t> m_slots; // number -> hit slot
    std::map<int, std::vector<std::uint32_t>> m_ordered;    // per index, built on demand
};

} // namespace qvw::views
