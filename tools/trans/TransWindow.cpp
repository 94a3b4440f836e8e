// The stand-in's window; see TransWindow.h.
#include "TransWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw::trans {

namespace {

// The item is created without a parent and passed straight to setItem, and the table takes
// ownership of it. Numeric columns pass right as true.
QTableWidgetItem* cell(const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// An invalid date shows as an empty cell or field rather than as text from an invalid QDate.
QString shown(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

} // namespace

// The rows are copied into m_rows, so showDescription can still read the description lines once
// the listing passed in is gone.
TransWindow::TransWindow(const TransListing& listing, const TransRequest& request, QWidget* parent)
    : QWidget(parent), m_rows(listing.rows)
{
    setObjectName(QStringLiteral("TransWindow"));
    setWindowTitle(QStringLiteral("Quorvel Host Transactions - Workstation ") + request.workstationId);

    HeaderLabel = new QLabel(
        QStringLiteral("Transactions received from workstation %1, dated %2 to %3, entered through %4.\nHost files: %5")
            .arg(request.workstationId, shown(request.from), shown(request.to), shown(request.periodEnd),
                 listing.dataDir),
        this);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));

    const QStringList headers{QStringLiteral("File"),     QStringLiteral("Sequence"), QStringLiteral("Date"),
                              QStringLiteral("Client"),   QStringLiteral("Case"),     QStringLiteral("Type"),
                              QStringLiteral("Employee"), QStringLiteral("Hours"),    QStringLiteral("Amount"),
                              QStringLiteral("H/N"),      QStringLiteral("Description")};
    // One table row per listing row, in the listing's order, so a table row index is also an index
    // into m_rows.
    Grid = new QTableWidget(static_cast<int>(m_rows.size()), headers.size(), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(headers);
    // Cells are read-only and selection is one whole row at a time, which keeps showDescription's
    // first selected row unambiguous.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const TransRow& r = m_rows[static_cast<std::size_t>(i)];
        Grid->setItem(i, 0, cell(r.history ? QStringLiteral("History") : QStringLiteral("Current")));
        Grid->setItem(i, 1, cell(r.sequence));
        Grid->setItem(i, 2, cell(shown(r.date)));
        Grid->setItem(i, 3, cell(r.clientCode));
        Grid->setItem(i, 4, cell(r.caseSuffix, true));
        Grid->setItem(i, 5, cell(r.typeText));
        Grid->setItem(i, 6, cell(r.employee));
        Grid->setItem(i, 7, cell(formatHundredths(r.hours), true));
        Grid->setItem(i, 8, cell(formatHundredths(r.amount), true));
        Grid->setItem(i, 9, cell(r.hndr));
        // The grid shows only the first description line, and value(0) gives an empty cell when
        // there are none. The full text appears in DescriptionView.
        Grid->setItem(i, 10, cell(r.description.value(0)));
    }
    Grid->resizeColumnsToContents();

    DescriptionView = new QPlainTextEdit(this);
    DescriptionView->setObjectName(QStringLiteral("DescriptionView"));
    DescriptionView->setReadOnly(true);
    DescriptionView->setMaximumHeight(120);

    TotalsLabel = new QLabel(this);
    TotalsLabel->setObjectName(QStringLiteral("TotalsLabel"));
    // An empty listing gets its own message instead of a totals line of zeros.
    if (m_rows.empty())
        TotalsLabel->setText(QStringLiteral("The host holds no transactions of workstation %1 in this range.")
                                 .arg(request.workstationId));
    else
        TotalsLabel->setText(QStringLiteral("%1 transactions   Hours %2   Amount %3")
                                 .arg(m_rows.size())
                                 .arg(formatHundredths(listing.hours), formatHundredths(listing.amount)));

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TotalsLabel, 1);
    bottom->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeaderLabel);
    layout->addWidget(Grid, 1);
    layout->addWidget(DescriptionView);
    layout->addLayout(bottom);

    // The signal is connected before selectRow(0), so the first row's description is already shown
    // when the window opens.
    connect(Grid, &QTableWidget::itemSelectionChanged, this, &TransWindow::showDescription);
    if (!m_rows.empty())
        Grid->selectRow(0);
    resize(980, 560);
}

void TransWindow::showDescription()
{
    // Under single selection at most one row is selected; with none, row is -1 and the view is
    // cleared.
    const QModelIndexList selected = Grid->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        DescriptionView->clear();
        return;
    }
    // The lines are joined with newlines, so a transaction with no description lines leaves the
    // view empty.
    DescriptionView->setPlainText(m_rows[static_cast<std::size_t>(row)].description.join(QLatin1Char('\n')));
}

} // namespace qvw::trans
