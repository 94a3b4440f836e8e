// The lookup list's row store (see LookupListModel.h).
#include "entry/LookupListModel.h"

#include <algorithm>

namespace qvw {

LookupListModel::LookupListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::max(columns, 1))
{
    m_start.push_back(0);
    invalidateSorted();
}

void LookupListModel::setColumns(int columns)
{
    beginResetModel();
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
    if (m_filling)
        return;
    beginResetModel();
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

template <class Cells>
void LookupListModel::appendRow(const Cells& cells, qsizetype count)
{
    if (!m_filling)
        beginInsertRows(QModelIndex(), m_rows, m_rows);
    auto it = cells.begin();
    for (int c = 0; c < m_columns; ++c) {
        if (c < count) {
            m_chars.append(*it);
            ++it;
        }
        m_start.push_back(m_chars.size());
    }
    ++m_rows;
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
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    const size_t i = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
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
    signed char& known = m_sorted[static_cast<size_t>(column)];
    if (known < 0)
        known = isSortedIgnoringCase(m_rows, [&](int r) { return cellView(r, column); }) ? 1 : 0;
    return known == 1;
}

SearchHit LookupListModel::search(int column, QStringView prefix) const
{
    if (column < 0 || column >= m_columns)
        return {};
    return findPrefix(m_rows, [&](int r) { return cellView(r, column); }, prefix, sortedBy(column));
}

void LookupListModel::invalidateSorted() { m_sorted.assign(static_cast<size_t>(m_columns), -1); }

int LookupListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int LookupListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant LookupListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

} // namespace qvw
