// A read-only item model over a TitanTable, for the grids of the batch and inquiry views:
// one row per record the table shows (index order, range and filter applied), one column
// per chosen field, calculated fields included. The rows are read again whenever the
// table's set of records changes (and not while its controls are disabled).
#pragma once

#include "data/TitanTable.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace qvw {

class TitanTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `columns` names the fields shown, in order; empty: every field of the table.
    explicit TitanTableModel(TitanTable* table, QStringList columns = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record of a row; nullptr outside the rows.
    const TableRecord* recordAt(int row) const;
    // The row of the table's current record; -1 when it is not shown.
    int currentRow() const;
    // Makes the record of `row` the table's current record.
    bool setCurrentRow(int row);
    // Reads the rows again.
    void reload();

private:
    QStringList shownColumns() const;

    QPointer<TitanTable> m_table;
    QStringList m_columns;
    std::vector<TableRecord> m_rows;
};

} // namespace qvw
