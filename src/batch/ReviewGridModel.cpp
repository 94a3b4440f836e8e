// The review grid's table model.
#include "batch/ReviewGridModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace qvw {

using namespace review;

namespace {

// A small clock face: the mark of a transaction whose timer was running when it was saved.
QIcon clockIcon()
{
    // The clock is painted once, in the constructor, and the same icon is returned for every timed
    // row.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x00, 0x00), 1.4));
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    p.drawEllipse(QRectF(1, 1, 12, 12));
    p.drawLine(QPointF(7, 7), QPointF(7, 3.5));
    p.drawLine(QPointF(7, 7), QPointF(10, 7));
    return QIcon(pixmap);
}

bool figureColumn(int column) { return column == ColHours || column == ColActual || column == ColBillable; }

} // namespace

// The model holds a reference to the window's vector, which must outlive it; changes to the vector
// reach views only through rowsReset or rowChanged.
ReviewGridModel::ReviewGridModel(std::vector<ReviewRow>& rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_headers(headerTexts(false)), m_clock(clockIcon())
{
}

void ReviewGridModel::setHeaders(const QStringList& headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void ReviewGridModel::rowsReset()
{
    // Nothing happens between begin and end because the vector has already changed; the reset
    // makes views drop their cached rows and read them all again.
    beginResetModel();
    endResetModel();
}

void ReviewGridModel::rowChanged(int row)
{
    // An out-of-range row is ignored rather than signalled.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int ReviewGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ReviewGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString ReviewGridModel::clockHint() { return QStringLiteral("Click on clock icon to restart a timed transaction."); }

QString ReviewGridModel::caseHint(const ReviewRow& row) { return row.cells[ColClientName]; }

QString ReviewGridModel::rowHint()
{
    return QStringLiteral("Double click or press Enter to select highlighted transaction for altering.");
}

QVariant ReviewGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ReviewRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Display text is served for all 23 columns, hidden ones included, so views and the grid
        // search can read them.
        return row.cells[static_cast<std::size_t>(column)];
    case Qt::DecorationRole:
        // timed() parses column 22, so the clock shows only when that number is above 0.
        return column == ColClock && row.timed() ? QVariant(m_clock) : QVariant();
    case Qt::TextAlignmentRole:
        return figureColumn(column) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                    : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (row.deleted()) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        return row.deleted() ? QVariant(QBrush(QColor(0x00, 0xFF, 0xFF))) : QVariant();
    case Qt::ToolTipRole:
        // Hints are chosen in order: clock, then the client name on a shown Case column; every
        // other cell gets the row hint.
        if (column == ColClock && row.timed())
            return clockHint();
        if (column == ColCase && m_caseShown)
            return caseHint(row);
        return rowHint();
    default:
        return {};
    }
}

QVariant ReviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Sections beyond the header list get an empty string from value().
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(0xFF, 0xFF, 0x00));
    if (role == Qt::ForegroundRole)
        return QBrush(QColor(0x00, 0x00, 0x80));
    return {};
}

} // namespace qvw
