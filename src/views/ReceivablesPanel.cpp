// The accounts receivable grid of the main window; see ReceivablesPanel.h.
#include "views/ReceivablesPanel.h"

#include "data/QVWDatModU.h"
#include "platform/Prompter.h"
#include "views/Receivables.h"
#include "views/ViewCells.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace qvw::views {

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 4;
const QColor kPaleYellow(0xFF, 0xFF, 0xD9); // D9FFFF as the original writes colours (blue, green, red)
const QColor kLightGrey(0xEB, 0xEB, 0xEB);

// ARGridDrawCell: the cell's background, its text right-aligned 2 pixels from the right
// edge at the top.
class ARGridDelegate final : public QStyledItemDelegate {
public:
    // The panel is held by reference, so it must outlive every painting the grid does with this
    // delegate.
    explicit ARGridDelegate(const ReceivablesPanel& panel, QObject* parent) : QStyledItemDelegate(parent), m_panel(panel) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The cell is filled only with cellBackground's colour and the text is drawn in dark blue;
        // nothing is painted by the style.
        painter->fillRect(option.rect, m_panel.cellBackground(index.row(), index.column()));
        painter->setPen(QColor(0x00, 0x00, 0x80));
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(0, 0, -2, 0);
        painter->drawText(text, Qt::AlignRight | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const ReceivablesPanel& m_panel;
};

// Sets the wait cursor for as long as the object lives, and restores it when the scope ends, even
// if an exception leaves it.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QString ReceivablesPanel::columnCaption(int column)
{
    switch (column) {
    case 1: return QStringLiteral("< 30 days");
    case 2:
    case 3:
    // Columns 2 to 4 run from 30c-29 to 30c; for example column 3 gives "61 - 90".
    case 4: return QStringLiteral("%1 - %2").arg(30 * column - 29).arg(30 * column);
    case 5: return QStringLiteral(">120 days");
    case 6: return QStringLiteral("Total A/R");
    default: return QString();
    }
}

ReceivablesPanel::ReceivablesPanel(Parts parts, TDM& dm, Sources sources, QObject* parent)
    : QObject(parent), m_parts(parts), m_dm(dm), m_sources(std::move(sources))
{
    QTableWidget* g = m_parts.grid;
    g->setRowCount(kRows);
    g->setColumnCount(kColumns);
    // Items are created only where none exist, so items already set on the grid are kept.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (!g->item(r, c))
                g->setItem(r, c, new QTableWidgetItem);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    g->setFont(font);
    g->setShowGrid(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum section size of 1 lets the rows be set to 16 pixels even when the style's own
    // minimum is larger.
    g->verticalHeader()->setMinimumSectionSize(1);
    g->verticalHeader()->setDefaultSectionSize(16);
    for (int r = 0; r < kRows; ++r)
        g->setRowHeight(r, 16);
    g->setItemDelegate(new ARGridDelegate(*this, g));
    connect(m_parts.on, &QRadioButton::clicked, this, &ReceivablesPanel::AROnClick);
    connect(m_parts.off, &QRadioButton::clicked, this, &ReceivablesPanel::AROnClick);
}

QColor ReceivablesPanel::cellBackground(int row, int column) const
{
    // White is used when no highlight source is given.
    const QColor highlight = m_sources.highlightColour ? m_sources.highlightColour() : QColor(Qt::white);
    if (row == 0 || row == 3)
        return highlight;
    if (highlight == kPaleYellow) {
        if (column == 0)
            return kLightGrey;
        // For example column 1 gives (128, 200, 215) and column 6 gives (128, 200, 85).
        return QColor(128, 200, 241 - 26 * column);
    }
    return column == 0 ? highlight : QColor(Qt::white);
}

void ReceivablesPanel::LayoutARGrid()
{
    QTableWidget* g = m_parts.grid;
    // The viewport's width is used when it is known; otherwise the widget's width is used, for a
    // grid not yet laid out.
    const int width = g->viewport()->width() > 0 ? g->viewport()->width() : g->width();
    int first = width / 6;
    const int other = (width - first) / 6;
    // Column 0 gets what is left after six equal columns, minus 7 pixels. For example, with a
    // width of 700: other = (700 - 116) / 6 = 97, and first = 700 - 582 - 7 = 111.
    first = width - 6 * other - 7;
    g->setColumnWidth(0, std::max(1, first));
    for (int c = 1; c < kColumns; ++c)
        g->setColumnWidth(c, std::max(1, other));
    const bool larger = m_sources.largerScreen && m_sources.largerScreen();
    g->item(1, 0)->setText(larger ? QStringLiteral("Current Case  ") : QStringLiteral("Current Case"));
    g->item(2, 0)->setText(larger ? QStringLiteral("Total for Client  ") : QStringLiteral("Total for Client"));
}

void ReceivablesPanel::ResetARGrid(bool disableButtons)
{
    QTableWidget* g = m_parts.grid;
    for (int c = 1; c < kColumns; ++c) {
        // Captions are rewritten on each reset; the cell in row 0, column 0 is never set.
        g->item(0, c)->setText(columnCaption(c));
        g->item(1, c)->setText(QStringLiteral("0.00"));
        g->item(2, c)->setText(QStringLiteral("0.00"));
    }
    g->hide();
    if (m_parts.batchList)
        m_parts.batchList->show();
    if (disableButtons) {
        for (QRadioButton* b : {m_parts.on, m_parts.off}) {
            // Auto-exclusive buttons ignore being unchecked, so exclusivity is switched off around
            // setChecked(false).
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
            b->setEnabled(false);
        }
    }
}

void ReceivablesPanel::writeRow(int row, const AgingRow& cents)
{
    // Columns 1 to 6 get buckets 0 to 4 and the total, each in cents divided by 100; for example
    // 123456 gives "1,234.56".
    for (int c = 0; c < 6; ++c)
        m_parts.grid->item(row, c + 1)->setText(formatAmount(static_cast<double>(cents[static_cast<std::size_t>(c)]) / 100.0));
}

void ReceivablesPanel::AROnClick()
{
    // Clicks are ignored while the switches are disabled, and also while a computation from an
    // earlier click is still running.
    if (!m_parts.off->isEnabled() || m_inClick)
        return;
    QTableWidget* g = m_parts.grid;
    // Either switch toggles the grid: a visible grid is hidden and the batch list comes back; a
    // hidden grid is computed and shown.
    if (!g->isHidden()) {
        g->hide();
        if (m_parts.batchList && m_parts.batchList->isHidden())
            m_parts.batchList->show();
        return;
    }
    m_inClick = true;
    // The reset hides the grid and shows the batch list, so the batch list is hidden and the grid
    // shown only after it.
    ResetARGrid(false);
    if (m_parts.batchList)
        m_parts.batchList->hide();
    g->show();
    QString client;
    QString caseSuffix;
    if (m_sources.currentCase)
        m_sources.currentCase(client, caseSuffix);
    AgingResult result;
    {
        WaitCursor wait;
        result = computeAging(m_dm.Bill, m_sources.masterDir ? m_sources.masterDir() : QString(), client, caseSuffix,
                              m_sources.today ? m_sources.today() : QDate::currentDate());
    }
    // A row that was not computed keeps the zeros from the reset.
    if (result.caseRowComputed)
        writeRow(1, result.caseRow);
    if (result.clientRowComputed)
        writeRow(2, result.clientRow);
    m_inClick = false;
    if (result.outcome == AgingResult::Outcome::MissingFile || result.outcome == AgingResult::Outcome::OpenFailed)
        showError(result.message);
}

void ReceivablesPanel::caseFound()
{
    m_parts.on->setEnabled(true);
    m_parts.off->setEnabled(true);
    if (m_sources.autoShow && m_sources.autoShow()) {
        m_parts.on->setChecked(true);
        // Shown with the figures of this case, whatever the grid showed before.
        m_parts.grid->hide();
        // Because AROnClick toggles the grid, it computes and shows only after the grid has been
        // hidden on the line above.
        AROnClick();
        return;
    }
    // The grid made visible and switched off again: the batch list is shown.
    m_parts.off->setChecked(true);
    // Hidden here so that a grid left on for an earlier case is not shown when automatic showing
    // is off.
    m_parts.grid->hide();
    if (m_parts.batchList)
        m_parts.batchList->show();
}

} // namespace qvw::views
