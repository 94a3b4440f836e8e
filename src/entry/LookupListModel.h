// The rows of a lookup combo's drop-down list: rows × columns of text kept in one
// contiguous character store with an offset per cell, so a list of 300,000 cases costs
// two allocations, not a string per cell, and a view asks only for the rows it shows.
// A list is filled in one go (beginFill, addRow..., endFill), which views see as a single
// reset. Whether a column is sorted is worked out once per fill, when first searched.
//
// Instead of rows of its own the list can show rows of a shared source (showSource): all
// of them, or a chosen few, with chosen columns. Nothing is copied, so showing the case
// lists' 300,000 rows costs no more than showing ten.
#pragma once

#include "entry/IncrementalSearch.h"
#include "entry/LookupRowSource.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace qvw {

class LookupListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LookupListModel(int columns = 1, QObject* parent = nullptr);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // Empties the list and gives it `columns` columns.
    void setColumns(int columns);
    void clear();

    // A bulk fill: the list is emptied at beginFill and views are told once, at endFill.
    // `rowsHint` and `charsHint` reserve room ahead.
    void beginFill(int rowsHint = 0, qsizetype charsHint = 0);
    void endFill();
    bool filling() const { return m_filling; }

    // Appends a row; missing cells are empty, extra ones dropped. Outside a fill, views
    // see the row inserted.
    void addRow(std::initializer_list<QStringView> cells);
    void addRow(const QStringList& cells);

    // Shows rows of `source` in place of rows of its own: `rows` are the source rows in
    // the order shown (nullopt: every row, in source order), `columns` the source column
    // of each shown column. A fill or setColumns ends it.
    void showSource(std::shared_ptr<const LookupRowSource> source, std::optional<std::vector<int>> rows,
                    std::vector<int> columns);
    const LookupRowSource* source() const { return m_source.get(); }
    // The source row a shown row stands for (the row itself for rows of its own); -1 out
    // of range.
    int sourceRow(int row) const;

    // A cell of the list's own rows as a view into its store (empty for a source's rows).
    QStringView cellView(int row, int column) const;
    QString cell(int row, int column) const;
    QStringList rowCells(int row) const;

    // The first row whose `column` starts with `prefix`, ignoring case (IncrementalSearch.h).
    SearchHit search(int column, QStringView prefix) const;
    bool sortedBy(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    template <class Cells>
    void appendRow(const Cells& cells, qsizetype count);
    void invalidateSorted();

    int m_columns;
    int m_rows = 0;
    QString m_chars;                // every cell's text, row after row
    std::vector<qsizetype> m_start; // where each cell begins; one more entry marks the end
    bool m_filling = false;
    // Per column: -1 not yet known, 0 unsorted, 1 sorted (ignoring case).
    mutable std::vector<signed char> m_sorted;
    // Rows shown from a source: which rows (all when m_allSourceRows) and columns.
    std::shared_ptr<const LookupRowSource> m_source;
    std::vector<int> m_sourceRows;
    bool m_allSourceRows = false;
    std::vector<int> m_sourceColumns;
};

} // namespace qvw
