// A list of fixed-width text rows kept in one contiguous buffer: the form of the entry's
// in-memory lookup lists. A row is `width` Latin-1 characters, blank-padded; a column is
// an offset and a length inside it. Rows are read as views into the buffer, so a list of
// hundreds of thousands of rows costs one allocation and hands its rows to a model
// without copying.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace qvw::entry {

// A column of a row.
struct RowColumn {
    int offset = 0;
    int length = 0;
};

class FixedRows {
public:
    explicit FixedRows(int width = 1);

    int width() const { return m_width; }
    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void clear();
    void reserve(int rows);

    // Appends a blank row and returns it for filling.
    char* appendRow();
    // Writes `text` into column `c` of `row`: blank-padded, cut to the column.
    static void put(char* row, RowColumn c, QByteArrayView text);
    static void put(char* row, RowColumn c, char ch);
    // A text without the blanks (and zero bytes) at its ends.
    static QByteArrayView trimmedView(QByteArrayView text);

    // Row `i` (0 <= i < size()) and its columns, as views into the buffer.
    QByteArrayView row(int i) const;
    QByteArrayView column(int i, RowColumn c) const;
    QLatin1StringView rowText(int i) const;
    QLatin1StringView text(int i, RowColumn c) const;
    // The column's text with blanks trimmed from both ends.
    QString trimmed(int i, RowColumn c) const;
    char at(int i, int offset) const;

    // Sorts the rows alphabetically: letters compared without regard to case, rows
    // equal that way kept in the order they were added.
    void sortAlphabetically();

    // Compares two texts the way sortAlphabetically orders rows (negative, 0, positive).
    static int compareAlphabetically(QByteArrayView a, QByteArrayView b);
    // The order (indexes 0..count-1) that sorts `count` texts alphabetically, equal texts
    // in index order.
    static std::vector<int> alphabeticalOrder(int count, const std::function<QByteArrayView(int)>& textOf);

    // The first row whose leading `prefix.size()` characters compare alphabetically
    // equal to `prefix` or greater (binary search; the rows must be sorted).
    int lowerBound(QByteArrayView prefix) const;

private:
    int m_width;
    int m_count = 0;
    std::vector<char> m_data;
};

} // namespace qvw::entry
