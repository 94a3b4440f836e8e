// The lookup list's row store (see LookupListModel.h).
#include "entry/LookupListModel.h"

#include <algorithm>

namespace qvw {

// m_start begins with the single end offset 0, so cell i always spans m_start[i] to m_start[i+1].
LookupListModel::LookupListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::max(columns, 1))
{
    m_start.push_back(0);
    invalidateSorted();
}

void LookupListModel::setColumns(int columns)
{
    // Any shown source is dropped along with the rows, inside one reset.
    beginResetModel();
    m_source.reset();
    m_columns = std::max(columns, 1);
    m_rows = 0;
    m_chars.clear();
    m_start.assign(1, 0);
    invalidateSorted();
    endResetModel();
}

void LookupListModel::clear() { setColumns(m_columns); }

void LookupListModel::beginFill(int rowsHint, qsizetype charsHint)
{
    // A nested beginFill is ignored, so the reset begun by the first call is ended by the single
    // endFill.
    if (m_filling)
        return;
    beginResetModel();
    m_source.reset();
    m_filling = true;
    m_rows = 0;
    m_chars.clear();
    m_start.assign(1, 0);
    if (rowsHint > 0)
        m_start.reserve(static_cast<size_t>(rowsHint) * static_cast<size_t>(m_columns) + 1);
    if (charsHint > 0)
        m_chars.reserve(charsHint);
    invalidateSorted();
}

void LookupListModel::endFill()
{
    if (!m_filling)
        return;
    m_filling = false;
    endResetModel();
}

void LookupListModel::showSource(std::shared_ptr<const LookupRowSource> source, std::optional<std::vector<int>> rows,
                                 std::vector<int> columns)
{
    beginResetModel();
    m_filling = false;
    m_chars.clear();
    m_start.assign(1, 0);
    m_source = std::move(source);
    // nullopt shows every source row without an index list; an empty column list falls back to
    // source column 0, so the list never has zero columns.
    m_allSourceRows = !rows.has_value();
    m_sourceRows = rows ? std::move(*rows) : std::vector<int>{};
    m_sourceColumns = std::move(columns);
    if (m_sourceColumns.empty())
        m_sourceColumns.push_back(0);
    m_columns = static_cast<int>(m_sourceColumns.size());
    // A null source gives an empty list.
    m_rows = !m_source ? 0 : m_allSourceRows ? m_source->rows() : static_cast<int>(m_sourceRows.size());
    invalidateSorted();
    endResetModel();
}

int LookupListModel::sourceRow(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    if (!m_source || m_allSourceRows)
        return row;
    return m_sourceRows[static_cast<size_t>(row)];
}

QString LookupListModel::cell(int row, int column) const
{
    if (!m_source)
        return cellView(row, column).toString();
    if (column < 0 || column >= m_columns)
        return {};
    return m_source->cell(sourceRow(row), m_sourceColumns[static_cast<size_t>(column)]);
}

template <class Cells>
void LookupListModel::appendRow(const Cells& cells, qsizetype count)
{
    // Reset to zero rows; m_columns keeps the source's shown column count, and m_chars was already
    // emptied by showSource.
    if (m_source) {
        // Rows of its own again, in the columns shown.
        beginResetModel();
        m_source.reset();
        m_rows = 0;
        m_start.assign(1, 0);
        endResetModel();
    }
    if (!m_filling)
        beginInsertRows(QModelIndex(), m_rows, m_rows);
    auto it = cells.begin();
    // Every column pushes one end offset, so a missing cell gets an empty span: three columns
    // given only "AB" at position p add offsets p+2, p+2, p+2. Cells past m_columns are never
    // read.
    for (int c = 0; c < m_columns; ++c) {
        if (c < count) {
            m_chars.append(*it);
            ++it;
        }
        m_start.push_back(m_chars.size());
    }
    ++m_rows;
    // Any appended row makes every column's sortedness unknown again.
    invalidateSorted();
    if (!m_filling)
        endInsertRows();
}

void LookupListModel::addRow(std::initializer_list<QStringView> cells)
{
    appendRow(cells, static_cast<qsizetype>(cells.size()));
}

void LookupListModel::addRow(const QStringList& cells) { appendRow(cells, cells.size()); }

QStringView LookupListModel::cellView(int row, int column) const
{
    if (m_source || row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    const size_t i = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    // The view points into m_chars and becomes invalid when a later append reallocates it.
    return QStringView(m_chars).mid(m_start[i], m_start[i + 1] - m_start[i]);
}

QStringList LookupListModel::rowCells(int row) const
{
    QStringList out;
    if (row < 0 || row >= m_rows)
        return out;
    for (int c = 0; c < m_columns; ++c)
        out << cell(row, c);
    return out;
}

bool LookupListModel::sortedBy(int column) const
{
    if (column < 0 || column >= m_columns)
        return false;
    // Rows taken from a source keep its order, so a sorted source column stays sorted.
    if (m_source)
        return m_source->sortedBy(m_sourceColumns[static_cast<size_t>(column)]);
    // Worked out on the first request and cached in the mutable m_sorted until the next append,
    // fill or reset.
    signed char& known = m_sorted[static_cast<size_t>(column)];
    if (known < 0)
        known = isSortedIgnoringCase(m_rows, [&](int r) { return cellView(r, column); }) ? 1 : 0;
    return known == 1;
}

SearchHit LookupListModel::search(int column, QStringView prefix) const
{
    if (column < 0 || column >= m_columns || prefix.isEmpty())
        return {};
    if (m_source)
        return findPrefix(m_rows, [&](int r) { return cell(r, column); }, prefix, sortedBy(column));
    return findPrefix(m_rows, [&](int r) { return cellView(r, column); }, prefix, sortedBy(column));
}

void LookupListModel::invalidateSorted() { m_sorted.assign(static_cast<size_t>(m_columns), -1); }

// A flat table: only the invisible root has rows and columns.
int LookupListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int LookupListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant LookupListModel::data(const QModelIndex& index, int role) const
{
    // Only the display role carries data.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

} // namespace qvw
