// The totals window of the batch review.
#include "batch/EmpTotsU.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw {

TEmpTotsF::TEmpTotsF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EmpTotsF"));
    setModal(true);
    // The four columns are fixed; the number of rows is set by each showTotals call.
    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A fixed-width font keeps the padded, right-aligned amounts lined up from row to row.
    StringGrid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    resize(460, 320);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TEmpTotsF::showTotals(const std::vector<review::GroupTotal>& totals, bool byDate)
{
    // The same window serves both groupings, so the title and first header are set on each call
    // rather than in the constructor.
    setWindowTitle(byDate ? QStringLiteral("Quorvel Batch Totals By Date")
                          : QStringLiteral("Quorvel Batch Totals By Employee"));
    StringGrid1->setHorizontalHeaderLabels({byDate ? QStringLiteral("Date") : QStringLiteral("Employee"),
                                            QStringLiteral("Hours"), QStringLiteral("Amount"),
                                            QStringLiteral("Billable")});
    // Resetting the row count drops rows left from an earlier call, and setItem replaces the items
    // in the rows that remain.
    StringGrid1->setRowCount(static_cast<int>(totals.size()));
    for (int r = 0; r < static_cast<int>(totals.size()); ++r) {
        // Indexes 0 to 3 are read, so groupTotalCells must give at least four cells per total.
        const QStringList cells = review::groupTotalCells(totals[static_cast<std::size_t>(r)]);
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only the label column is left-aligned; the hours, amount and billable columns are
            // right-aligned.
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            StringGrid1->setItem(r, c, item);
        }
    }
    // Column widths fit the new contents, while the last column still stretches to the grid's
    // edge.
    StringGrid1->resizeColumnsToContents();
}

} // namespace qvw
