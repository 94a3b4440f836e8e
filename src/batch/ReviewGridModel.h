// The review grid's rows (ReviewGrid.h) as a table model for StringGridFind: the 23
// columns' texts, figures right-aligned, a clock drawn in column 0 of a timed
// transaction, a deleted transaction in italics on aqua, and the hints of the cells.
// The rows live in the window; the model shows them and is told when they change.
#pragma once

#include "batch/ReviewGrid.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <vector>

namespace qvw {

class ReviewGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReviewGridModel(std::vector<review::ReviewRow>& rows, QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    // The rows were replaced or reordered.
    void rowsReset();
    // One row's texts changed.
    void rowChanged(int row);
    // Whether the Case column is shown (its hint names the client then).
    void setCaseShown(bool shown) { m_caseShown = shown; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The hints of the grid.
    static QString clockHint();
    static QString caseHint(const review::ReviewRow& row);
    static QString rowHint();

private:
    std::vector<review::ReviewRow>& m_rows;
    QStringList m_headers;
    QIcon m_clock;
    bool m_caseShown = true;
};

} // namespace qvw
