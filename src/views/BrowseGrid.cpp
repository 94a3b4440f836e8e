// The grid of the client and case views; see BrowseGrid.h.
#include "views/BrowseGrid.h"

#include "views/BrowseWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace qvw::views {

// ---- BrowseModel -------------------------------------------------------------------------

BrowseModel::BrowseModel(std::vector<BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void BrowseModel::reload()
{
    // Resets the whole model rather than reporting single changes, because a scroll, a key move or
    // a new source can replace every row the window holds; the view then reads the row count and
    // every cell again.
    beginResetModel();
    endResetModel();
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    // The rows are exactly what the window holds now, not the whole file; with no window set the
    // grid is empty, and a valid parent means a child of a cell, which a flat table never has.
    return parent.isValid() || !m_window ? 0 : static_cast<int>(m_window->rows().size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QColor BrowseModel::selectedColour() { return QColor(0xF4, 0xC7, 0xC3); }

QColor BrowseModel::currentColour() { return QColor(0x00, 0x00, 0x80); }

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    // The index is checked against the window's rows as they are now, so an index left over from
    // before the window shrank, or a call with no window, yields an empty value instead of reading
    // past the end.
    if (!m_window || index.row() < 0 || index.row() >= static_cast<int>(m_window->rows().size()) || index.column() < 0
        || index.column() >= static_cast<int>(m_columns.size()))
        return {};
    const TableRecord& record = m_window->rows()[static_cast<std::size_t>(index.row())];
    const BrowseColumn& column = m_columns[static_cast<std::size_t>(index.column())];
    // The current row wins over the selection: a selected record that is also current is drawn in
    // the current colour, navy with white text.
    const bool current = index.row() == m_window->currentRow();
    // With no selection test set, nothing is drawn as selected.
    const bool selected = m_selected && m_selected(record.recordNumber());
    const QColor background = current ? currentColour() : selected ? selectedColour() : QColor(Qt::white);
    switch (role) {
    case Qt::DisplayRole:
        // Each column makes its own text from the record's raw bytes; a column without a text
        // function shows an empty cell.
        return column.text ? column.text(record.bytes()) : QString();
    case Qt::TextAlignmentRole:
        // AlignTop is added to every column's own alignment because rows can be taller than one
        // line of text (rowPercent above 100), and the text should sit at the top of the tall row.
        return QVariant::fromValue(Qt::Alignment(column.alignment | Qt::AlignTop));
    case Qt::BackgroundRole:
        return background;
    case Qt::ForegroundRole:
        // An invisible column still has its text, but in the background colour: white on white
        // normally, navy on navy on the current row, so it cannot be seen.
        if (column.invisible)
            return background;
        return current ? QColor(Qt::white) : QColor(Qt::black);
    default:
        return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString(m_columns[static_cast<std::size_t>(section)].title).replace(QLatin1Char('~'), QLatin1Char('\n'));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    return {};
}

// ---- BrowseGrid --------------------------------------------------------------------------

BrowseGrid::BrowseGrid(std::vector<BrowseColumn> columns, int titleLines, int rowPercent, QWidget* parent)
    : QWidget(parent), m_model(new BrowseModel(std::move(columns), this)), m_view(new QTableView(this)),
      m_bar(new QScrollBar(Qt::Vertical, this)), m_titleLines(titleLines), m_rowPercent(rowPercent)
{
    setObjectName(QStringLiteral("Grid"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_bar);

    m_view->setModel(m_model);
    // The view's own bar is switched off because the view only ever holds the window's rows; m_bar
    // stands for the position in the whole file instead.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->verticalHeader()->hide();
    // Fixed row heights let rowsThatFit divide the viewport height by a single row size.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The records' selection is the form's set, drawn through BackgroundRole, so Qt's own
    // selection is switched off.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideNone);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The view gets the keys and the focus, the viewport gets the mouse, the wheel and resizes;
    // the filter handles these before QTableView can move its own current index or scroll.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &BrowseGrid::titleClicked);
    connect(m_bar, &QScrollBar::actionTriggered, this, [this](int action) {
        // The bar's own move of its slider is replaced by the window's position.
        scrollAction(action);
    });
    // Sizes and title colours are set once here, in the default font, before any window is
    // attached.
    applySizes();
    updateTitleColour(false);
}

void BrowseGrid::setWindow(BrowseWindow* window)
{
    m_window = window;
    m_model->setWindow(window);
    // The model must know the window before the page size is fitted and the rows reloaded.
    fitPage();
    showWindow();
}

void BrowseGrid::setSelected(std::function<bool(std::uint32_t)> selected)
{
    m_model->setSelected(std::move(selected));
    // The selection changes the row colours, so every cell is read again.
    m_model->reload();
}

void BrowseGrid::setGridFont(const QFont& font)
{
    m_view->setFont(font);
    m_view->horizontalHeader()->setFont(font);
    // The title style sheet names the font's family and size, so it is rebuilt for the new font,
    // keeping the present focus colour.
    updateTitleColour(m_focused);
    applySizes();
    // The page size depends on the row height just recomputed, so it is fitted only after
    // applySizes.
    fitPage();
    showWindow();
}

void BrowseGrid::applySizes()
{
    const QFontMetrics fm(m_view->font());
    const QFontMetrics titles(m_view->horizontalHeader()->font());
    const int normal = fm.height() + 4;
    // A font 13 pixels high gives a normal row of 17; rowPercent 200 makes it 34, while rowPercent
    // 50 would give 8 and is raised back to 17, so rows are never shorter than normal.
    m_view->verticalHeader()->setDefaultSectionSize(std::max(normal, normal * m_rowPercent / 100));
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->horizontalHeader()->setFixedHeight(std::max(fm.height(), titles.height()) * m_titleLines + 8);
    // A character of the width the columns are given in is a digit's width.
    const int charWidth = std::max({1, fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0'))});
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const BrowseColumn& column = m_model->columns()[static_cast<std::size_t>(c)];
        // A column 8 characters wide with a character width of 7 gets 8 × 7 + 8 = 64 pixels.
        int width = column.width * charWidth + 8;
        // The title's words stay readable.
        for (const QString& line : column.title.split(QLatin1Char('~')))
            width = std::max(width, std::min(titles.horizontalAdvance(line.trimmed()) + 8, 3 * width));
        m_view->setColumnWidth(c, width);
    }
}

int BrowseGrid::fittedWidth() const
{
    // Both frame edges, the own scroll bar and every column; the vertical header is hidden and
    // adds nothing.
    int width = 2 * m_view->frameWidth() + m_bar->sizeHint().width();
    for (int c = 0; c < m_model->columnCount(); ++c)
        width += m_view->columnWidth(c);
    return width;
}

int BrowseGrid::rowsThatFit() const
{
    const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    const int height = m_view->viewport()->height();
    // A viewport of 340 pixels with rows of 34 holds 10 rows; a viewport shorter than one row
    // still counts as one, so the window never gets a page size of zero.
    return std::max(1, height / rowHeight);
}

void BrowseGrid::fitPage()
{
    // The window's page size follows the viewport height; it is set only when the two differ.
    if (m_window && m_window->pageSize() != rowsThatFit())
        m_window->setPageSize(rowsThatFit());
}

void BrowseGrid::showWindow()
{
    m_model->reload();
    syncBar();
    const int row = m_window ? m_window->currentRow() : -1;
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, std::max(0, m_view->currentIndex().column())));
}

void BrowseGrid::syncBar()
{
    // Signals are blocked so that setting the range and value from the window does not look to
    // listeners like the user moving the bar.
    const QSignalBlocker block(m_bar);
    const std::int64_t maximum = m_window ? m_window->scrollMaximum() : 0;
    const std::int64_t value = m_window ? m_window->scrollValue() : 0;
    // The window's position is 64-bit but QScrollBar takes int, so larger values are pinned: a
    // maximum of 3,000,000,000 gives a range of 0 to 2,147,483,647.
    constexpr std::int64_t top = std::numeric_limits<int>::max();
    m_bar->setRange(0, static_cast<int>(std::min(maximum, top)));
    // The page step is the window's page size, so a click in the bar's track moves one page of
    // rows and the handle's length matches a page.
    m_bar->setPageStep(std::max(1, m_window ? m_window->pageSize() : 1));
    m_bar->setValue(static_cast<int>(std::min(value, top)));
}

QColor BrowseGrid::titleColour() const { return m_focused ? QColor(Qt::yellow) : QColor(Qt::white); }

void BrowseGrid::updateTitleColour(bool focused)
{
    m_focused = focused;
    // The titles in the grid's font, named in the sheet: a sheet's section would draw
    // them in the application's font, taller than the title rows are made for.
    const QFont f = m_view->font();
    // The first arg fills the colour and the family at once; the second call fills %3 with the
    // point size.
    m_view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; border: 1px solid #a0a0a0; "
                       "padding: 1px; font-family: \"%2\"; font-size: %3pt; }")
            .arg(titleColour().name(), f.family())
            .arg(f.pointSizeF()));
}

void BrowseGrid::keyMove(int key)
{
    if (!m_window)
        return;
    const int page = m_window->pageSize();
    switch (key) {
    case Qt::Key_Up: m_window->moveBy(-1); break;
    case Qt::Key_Down: m_window->moveBy(1); break;
    case Qt::Key_PageUp: m_window->moveBy(-page); break;
    case Qt::Key_PageDown: m_window->moveBy(page); break;
    case Qt::Key_Home: m_window->moveToFirst(); break;
    case Qt::Key_End: m_window->moveToLast(); break;
    // Any other key leaves the window alone, with no redraw and no currentMoved.
    default: return;
    }
    showWindow();
    emit currentMoved();
}

void BrowseGrid::clickRow(int row, bool control)
{
    // A click below the last row gives rowAt -1, which is ignored like any row outside the window.
    if (!m_window || row < 0 || row >= static_cast<int>(m_window->rows().size()))
        return;
    m_window->setCurrentRow(row);
    // A Ctrl+click makes the row current and also asks the form to toggle its record.
    if (control)
        emit toggleRequested(m_window->rows()[static_cast<std::size_t>(row)]);
    showWindow();
    emit currentMoved();
}

void BrowseGrid::wheelRows(int rows)
{
    if (!m_window)
        return;
    // Scrolling moves the window and redraws, but emits no currentMoved, so listeners of that
    // signal are not told.
    m_window->scrollBy(rows);
    showWindow();
}

void BrowseGrid::scrollAction(int action)
{
    if (!m_window)
        return;
    const int page = m_window->pageSize();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: m_window->scrollBy(1); break;
    case QAbstractSlider::SliderSingleStepSub: m_window->scrollBy(-1); break;
    case QAbstractSlider::SliderPageStepAdd: m_window->scrollBy(page); break;
    case QAbstractSlider::SliderPageStepSub: m_window->scrollBy(-page); break;
    case QAbstractSlider::SliderToMinimum: m_window->scrollToPosition(0); break;
    case QAbstractSlider::SliderToMaximum: m_window->scrollToPosition(m_window->scrollMaximum()); break;
    // During a drag the slider's position is taken, not its value, so the window follows the
    // handle as it moves.
    case QAbstractSlider::SliderMove: m_window->scrollToPosition(m_bar->sliderPosition()); break;
    default: return;
    }
    // Only the rows are reloaded here; the bar is not synced within this call.
    m_model->reload();
    // The slider stays where the user dragged it until the drag ends.
    if (action != QAbstractSlider::SliderMove)
        QMetaObject::invokeMethod(this, [this] { syncBar(); }, Qt::QueuedConnection);
}

bool BrowseGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            switch (k->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                keyMove(k->key());
                // The key is consumed so QTableView does not move its own current index as well.
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit chosen();
                return true;
            default:
                break;
            }
            break;
        }
        // Focus changes only recolour the titles and are passed on to the view.
        case QEvent::FocusIn:
            updateTitleColour(true);
            break;
        case QEvent::FocusOut:
            updateTitleColour(false);
            break;
        default:
            break;
        }
    } else if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton)
                break;
            // The press is consumed, so the view would not take the focus by itself; it is given
            // here.
            m_view->setFocus(Qt::MouseFocusReason);
            clickRow(m_view->rowAt(m->position().toPoint().y()), m->modifiers() & Qt::ControlModifier);
            // Consuming the press keeps QTableView from setting its own current index; showWindow
            // in clickRow sets it from the window.
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && m_view->rowAt(m->position().toPoint().y()) >= 0)
                emit chosen();
            // Double clicks are consumed everywhere in the viewport, but choose only on a row.
            return true;
        }
        case QEvent::Resize:
            // The viewport can change height without the grid changing size, for instance when the
            // title row grows, so the page is fitted here too.
            fitPage();
            showWindow();
            break;
        case QEvent::Wheel: {
            auto* w = static_cast<QWheelEvent*>(event);
            // One wheel notch is 120 units and scrolls 3 rows, upward for a positive delta: 240
            // gives 2 steps and scrollBy(-6); deltas under 120 give 0 steps and are dropped.
            const int steps = w->angleDelta().y() / 120;
            if (steps != 0)
                wheelRows(-3 * steps);
            return true;
        }
        default:
            break;
        }
    }
    // Everything not consumed above goes on to the normal handling.
    return QWidget::eventFilter(watched, event);
}

void BrowseGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The grid's own resize refits the page size to the new height and redraws.
    fitPage();
    showWindow();
}

} // namespace qvw::views
