// The item model over a table: rows read in one pass, fields shown as their grid text.
#include "data/TitanTableModel.h"

#include "platform/Prompter.h"

namespace qvw {

TitanTableModel::TitanTableModel(TitanTable* table, QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
    // Each change to the table's set of records rereads the rows, and the reload in the
    // constructor means a view gets filled rows from the start.
    connect(table, &TitanTable::dataSetChanged, this, &TitanTableModel::reload);
    reload();
}

QStringList TitanTableModel::shownColumns() const
{
    // An explicit column list is returned as given. With no table, or once the QPointer has
    // cleared, the result is empty, so the model has no columns.
    if (!m_columns.isEmpty() || !m_table)
        return m_columns;
    QStringList all;
    for (const auto& f : m_table->fields())
        all << f.name;
    return all;
}

void TitanTableModel::reload()
{
    // The reset brackets the whole reread so attached views drop their old indexes, and
    // endResetModel still runs after a caught Abort.
    beginResetModel();
    m_rows.clear();
    // With no table or an inactive one, the model stays at zero rows.
    if (m_table && m_table->active()) {
        try {
            m_rows = m_table->readAll();
        } catch (const Abort& e) {
            // The grid stays empty; the reason goes to the user, as any failure of a view.
            if (!e.message().isEmpty())
                showError(e.message());
        }
    }
    endResetModel();
}

int TitanTableModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: a valid parent has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TitanTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shownColumns().size());
}

QVariant TitanTableModel::data(const QModelIndex& index, int role) const
{
    const TableRecord* rec = recordAt(index.row());
    const QStringList cols = shownColumns();
    if (!rec || !rec->table() || index.column() < 0 || index.column() >= cols.size())
        return {};
    // Columns are found by name on every call, so a chosen name the table lacks gives an empty
    // cell rather than an error.
    const int fi = rec->table()->fieldIndex(cols[index.column()]);
    if (fi < 0)
        return {};
    const TitanField field = rec->field(fi);
    switch (role) {
    case Qt::DisplayRole:
        return field.displayText();
    case Qt::EditRole:
        return field.value();
    case Qt::TextAlignmentRole: {
        const FieldType t = field.def().type;
        // Packed, Float and AutoInc fields align right; every other type aligns left.
        const bool number = t == FieldType::Packed || t == FieldType::Float || t == FieldType::AutoInc;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant TitanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QStringList cols = shownColumns();
    return section >= 0 && section < cols.size() ? QVariant(cols[section]) : QVariant();
}

const TableRecord* TitanTableModel::recordAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    // The pointer is into m_rows, which reload clears, so it is valid only until the next reload.
    return &m_rows[static_cast<size_t>(row)];
}

int TitanTableModel::currentRow() const
{
    if (!m_table || !m_table->active() || m_table->isEmpty())
        return -1;
    const auto number = m_table->current().recordNumber();
    // A linear search by record number; -1 when the current record is not among the rows read.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].recordNumber() == number)
            return static_cast<int>(i);
    }
    return -1;
}

bool TitanTableModel::setCurrentRow(int row)
{
    const TableRecord* rec = recordAt(row);
    if (!rec || !m_table)
        return false;
    return m_table->locateRecordNumber(rec->recordNumber());
}

} // namespace qvw
