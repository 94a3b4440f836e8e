// ClientNames, the form of ClientNameList: the active clients in memory, for the client
// drop-downs and the client-name exit. Each entry is the trimmed (trimmed last name, a
// blank, first name), then "  ( ", the trimmed client code and " )"; per client also the
// code (left-justified in 7) and the first 20 characters of the city. The list is kept
// in file order (the order the client file was read in, by the client key) and in sorted
// order (alphabetically, letters without regard to case), with a two-way index between
// them.
#pragma once

#include "entry/FixedRows.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <vector>

namespace qvw::entry {

class ClientNames {
public:
    // Where the code and the city sit in a client's fixed part.
    static constexpr RowColumn Code{0, 7};
    static constexpr RowColumn City{7, 20};

    void clear();
    void reserve(int clients);
    // Adds a client in file order from its fields as stored.
    void add(QByteArrayView code, QByteArrayView lastName, QByteArrayView firstName, QByteArrayView city);
    // After the last add: sorts the entries, then builds the two-way index and the code
    // index.
    void sortEntries();
    void buildIndexes();

    int size() const { return m_fixed.size(); }

    // By file index (0 <= i < size()).
    QLatin1StringView entry(int i) const;
    QLatin1StringView code(int i) const { return m_fixed.text(i, Code); } // left-justified in 7
    QLatin1StringView city(int i) const { return m_fixed.text(i, City); }

    // The two-way index.
    int fileIndexOfSorted(int k) const { return m_sortedToFile[static_cast<std::size_t>(k)]; }
    int sortedIndexOfFile(int i) const { return m_fileToSorted[static_cast<std::size_t>(i)]; }

    // The client of a code (compared as the code left-justified in 7; binary search);
    // -1 when it is not in the list.
    int findCode(const QString& code) const;
    // The first entry in sorted order that equals `text`, or whose part before "  ("
    // equals it (exact comparison); -1 when none.
    int findName(const QString& text) const;

    // The part of an entry before "  (": the client's name.
    static QString namePart(QLatin1StringView entry);

private:
    FixedRows m_fixed{7 + 20};
    std::vector<char> m_names;
    std::vector<int> m_nameStart; // per file index; m_nameStart[size()] ends the last entry
    std::vector<int> m_sortedToFile;
    std::vector<int> m_fileToSorted;
    std::vector<int> m_byCode; // file indexes in code order
};

} // namespace qvw::entry
