// TAllPhasF, the statistics of every phase of a case; see AllPhasU.h.
#include "views/AllPhasU.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw::views {

namespace {

// Navy text; the code and description left-aligned after two blanks, the figures
// right-aligned 2 pixels from the right edge and red when negative.
class PhaseCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws each cell itself, without the style's base painting: a white fill, then the text in
    // navy, or in red for a figure column whose text contains any '-'. So "-12.50" is red and
    // "12.50" is navy.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        const QString text = index.data(Qt::DisplayRole).toString();
        // Columns 2 to 4 are Budget, Used and Remaining in both grids, so the totals row gets the
        // same alignment and colouring.
        const bool figure = index.column() >= 2;
        painter->setPen(figure && text.contains(QLatin1Char('-')) ? QColor(Qt::red) : QColor(0x00, 0x00, 0x80));
        painter->setFont(option.font);
        if (figure)
            painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        else
            painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + text);
        painter->restore();
    }
};

// Reads the trimmed budget text as a whole number; text that is not one, such as "12.5", counts as
// 0, while " 1500 " gives 1500.
std::int64_t wholeBudget(const QString& text)
{
    bool ok = false;
    const std::int64_t v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Each cell gets a new item owned by the grid, which replaces any item already in that cell; the
// target row has to exist already.
void setRow(QTableWidget* grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

TAllPhasF::TAllPhasF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AllPhasF"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    StringGridAllPhases = new QTableWidget(0, 5, this);
    StringGridAllPhases->setObjectName(QStringLiteral("StringGridAllPhases"));
    StringGridAllPhases->setHorizontalHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Budget"), QStringLiteral("Used"),
         QStringLiteral("Remaining")});
    StringGridTotals = new QTableWidget(1, 5, this);
    StringGridTotals->setObjectName(QStringLiteral("StringGridTotals"));
    StringGridTotals->horizontalHeader()->hide();
    for (QTableWidget* g : {StringGridAllPhases, StringGridTotals}) {
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->setItemDelegate(new PhaseCellDelegate(g));
    }
    StringGridAllPhases->setColumnWidth(0, 50);
    StringGridAllPhases->setColumnWidth(1, 260);
    // The widths add up to 580 pixels (50 + 260 + 3 × 90), and fitTotals() builds the minimum
    // window width from this sum.
    for (int c = 2; c < 5; ++c)
        StringGridAllPhases->setColumnWidth(c, 90);
    // The columns fit the window; no scroll bar takes the totals' one row away.
    for (QTableWidget* g : {StringGridAllPhases, StringGridTotals})
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitRows();
    // Stretch 1 gives the phase grid all the extra height, while the totals grid keeps the fixed
    // height that fitRows() set.
    layout->addWidget(StringGridAllPhases, 1);
    layout->addWidget(StringGridTotals);
    OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
    layout->addWidget(OKBitBtn, 0, Qt::AlignHCenter);
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(600, 320);
}

void TAllPhasF::fill(const QString& client, const QString& caseSuffix, const std::vector<PhaseRow>& rows)
{
    setWindowTitle(QStringLiteral("Complete Budget Phase Stats for ") + client + QStringLiteral(" - ") + caseSuffix);
    // Setting the row count first makes every row that setRow() fills exist, and it drops rows
    // left over from an earlier fill.
    StringGridAllPhases->setRowCount(static_cast<int>(rows.size()));
    double budgets = 0;
    double used = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PhaseRow& r = rows[i];
        // The Budget column shows the text as given plus ".00", but Remaining and the totals use
        // wholeBudget(). For example, budget "1500" with used 200.25 shows "1500.00" and a
        // Remaining built from 1299.75.
        const std::int64_t budget = wholeBudget(r.budget);
        budgets += static_cast<double>(budget);
        used += r.used;
        setRow(StringGridAllPhases, static_cast<int>(i),
               {r.code, r.description, r.budget.trimmed() + QStringLiteral(".00"), statisticsText(r.used),
                statisticsText(static_cast<double>(budget) - r.used)});
    }
    setRow(StringGridTotals, 0,
           {QStringLiteral("Totals"), QString(), statisticsText(budgets), statisticsText(used),
            statisticsText(budgets - used)});
    // The totals row has just been filled, so its column widths are aligned to the phase grid
    // here.
    fitTotals();
}

void TAllPhasF::fitTotals()
{
    // Room for the phase grid's vertical scroll bar is kept whether or not the bar shows, so the
    // columns still fit when the rows scroll. With frame 1, bar 17 and margins 9, the minimum is 2
    // + 17 + 580 + 18 = 617.
    int width = 2 * StringGridAllPhases->frameWidth() + StringGridAllPhases->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 5; ++c) {
        StringGridTotals->setColumnWidth(c, StringGridAllPhases->columnWidth(c));
        width += StringGridAllPhases->columnWidth(c);
    }
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    setMinimumWidth(width + m.left() + m.right());
}

void TAllPhasF::fitRows()
{
    // Rows as high as the grids' print, the totals grid exactly one of them.
    for (QTableWidget* g : {StringGridAllPhases, StringGridTotals})
        g->verticalHeader()->setDefaultSectionSize(QFontMetrics(g->font()).height() + 8);
    // A font 16 pixels high gives rows 24 pixels high, and a totals grid 24 pixels plus both
    // frames, exactly one row.
    StringGridTotals->setFixedHeight(StringGridTotals->verticalHeader()->defaultSectionSize() +
                                     2 * StringGridTotals->frameWidth());
}

void TAllPhasF::showEvent(QShowEvent* event)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    // m_fontsGrown makes the growth happen only on the first show, so showing the window again
    // does not keep enlarging the print. With no primary screen, 96 is assumed, which also grows
    // the print.
    if (!m_fontsGrown && dpi != 120) {
        // Smaller screens: larger print in a lower window.
        m_fontsGrown = true;
        for (QTableWidget* g : {StringGridAllPhases, StringGridTotals}) {
            QFont f = g->font();
            f.setPointSizeF(f.pointSizeF() + 2);
            g->setFont(f);
        }
        fitRows();
        // Only the height shrinks, so 320 becomes 240; fitRows() has already resized the rows for
        // the larger font.
        resize(width(), height() * 3 / 4);
    }
    fitTotals();
    QDialog::showEvent(event);
}

} // namespace qvw::views
