// The batch list grid and its description pop-up.
#include "batch/BatchListGrid.h"

#include "batch/BatchTables.h"
#include "platform/Environment.h"
#include "platform/Prompter.h"

#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace qvw {

namespace {

using namespace batchlist;

constexpr int kRows = 4; // the header and three data rows
const QColor kHeaderBack(Qt::yellow);
const QColor kHeaderText(0, 0, 128); // navy
const QColor kDataBack(Qt::white);
const QColor kDataText(Qt::black);
constexpr int kMemoLines = 6;

} // namespace

// Builds a fixed grid of one header row and three data rows with every cell's item made up front,
// starts at the two-data-row height, creates the grid's own hidden pop-up and its timer, and
// routes cell clicks to BatchListGridClick and any scrolling to BatchListGridTopLeftChanged.
BatchListGrid::BatchListGrid(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("BatchListGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A zero minimum lets a column whose share is zero shrink to nothing; a one-pixel row minimum
    // keeps the header from forcing rows taller than the default section size.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(1);
    // Fixed rows keep every row at the default section size, which showDataRows and the 66-pixel
    // test in RefreshBatchList depend on.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    // Rows made after the row height is set all get it; each carries its grid line.
    setRowHeightPixels(DefaultRowHeight);
    setRowCount(kRows);
    setColumnCount(ColumnCount);
    // Making each item now fixes its colours and flags once, so later setCell calls only change
    // the text.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            setCell(r, c, QString());
    // At the default row height the section size is 16, so two data rows give (2+1)*16+3 = 51
    // pixels and three give 4*16+3 = 67.
    showDataRows(2);
    writeHeader();

    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("GridMemo"));
    // setGridMemo hides the pop-up and installs the click filters; it stays the grid's child until
    // it is first shown.
    setGridMemo(memo);

    m_memoTimer = new QTimer(this);
    m_memoTimer->setObjectName(QStringLiteral("MemoTimer"));
    m_memoTimer->setInterval(MemoIntervalMs);
    connect(m_memoTimer, &QTimer::timeout, this, &BatchListGrid::MemoTimerTimer);

    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { BatchListGridClick(row); });
    // Any scroll position other than the top is put back at once, so the header row never scrolls
    // away.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { BatchListGridTopLeftChanged(); });
}

// The QPointer is null for a pop-up already destroyed elsewhere; a pop-up whose parent is no
// longer the grid would not be reached by the grid's own child cleanup.
BatchListGrid::~BatchListGrid()
{
    // The pop-up lives on the main window while shown; it goes with the grid.
    if (m_memo && m_memo->parent() != this)
        delete m_memo.data();
}

// Row 0's items are enabled but not selectable, so a click never selects the header; an item that
// already exists keeps its look and only gets the new text.
void BatchListGrid::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(row == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setBackground(row == 0 ? kHeaderBack : kDataBack);
        it->setForeground(row == 0 ? kHeaderText : kDataText);
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(row, column, it);
    }
    it->setText(text);
}

QString BatchListGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

// The stored section size includes one pixel for the grid line: 15 becomes 16, and rowHeightPixels
// subtracts it again.
void BatchListGrid::setRowHeightPixels(int pixels) { verticalHeader()->setDefaultSectionSize(pixels + 1); }

int BatchListGrid::rowHeightPixels() const { return verticalHeader()->defaultSectionSize() - 1; }

void BatchListGrid::showDataRows(int rows) { resize(width(), (rows + 1) * verticalHeader()->defaultSectionSize() + 3); }

// A null pop-up or the one already held is ignored; the previous pop-up is deleted only while it
// is still the grid's child. Filters go on both the pop-up and its viewport because clicks on the
// text land on the viewport.
void BatchListGrid::setGridMemo(QPlainTextEdit* memo)
{
    if (!memo || memo == m_memo)
        return;
    if (m_memo && m_memo->parent() == this)
        delete m_memo.data();
    m_memo = memo;
    m_memo->setReadOnly(true);
    m_memo->hide();
    m_memo->viewport()->installEventFilter(this);
    m_memo->installEventFilter(this);
}

void BatchListGrid::writeHeader()
{
    // headers is indexed by column, so headerTexts must give at least ColumnCount entries.
    const QStringList headers = headerTexts();
    for (int c = 0; c < ColumnCount; ++c)
        setCell(0, c, headers[c]);
}

void BatchListGrid::layOutColumns()
{
    // Each width is the share times the viewport width, truncated: a share of 0.25 of 400 pixels
    // gives 100.
    const auto fractions = columnFractions(m_format, m_validationOn);
    const int width = viewport()->width();
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, static_cast<int>(fractions[c] * width));
    // The date column holds the widest date the short-date format shows ("12/28/2000"),
    // whatever the grid's width; the columns leave room to the right for it.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QString widest = QDate(2000, 12, 28).toString(env::shortDateFormat());
    // One space plus the date, both focus margins and four spare pixels; the date column is only
    // ever widened, never narrowed below its share.
    const int dateWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ') + widest) + 2 * margin + 4;
    if (columnWidth(ColDate) < dateWidth)
        setColumnWidth(ColDate, dateWidth);
}

void BatchListGrid::SetUpBatchList(bool flag)
{
    // Columns come first because padFigure pads the figures to the current column widths.
    layOutColumns();
    writeHeader();
    if (!flag) {
        // The listed figures are padded to their columns' new widths.
        renderRows();
        return;
    }
    // This call sits outside the try in RefreshBatchList, so its exceptions reach the caller.
    if (m_tables)
        m_tables->setUpNextSequenceNumber();
    RefreshBatchList();
}

void BatchListGrid::clearDataRows()
{
    // The kept rows go too, so a later resize cannot render old rows again.
    m_rows.clear();
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c)
            setCell(r, c, QString());
}

void BatchListGrid::RefreshBatchList()
{
    // Clearing first means no tables, a refused repair or an exception all leave the grid empty
    // rather than stale.
    clearDataRows();
    if (!m_tables)
        return;
    try {
        if (!m_tables->repairOnFirstRefresh())
            return;
        // The row count follows the height: 51 pixels lists two rows, 67 lists three.
        m_rows = newestRows(m_tables->dataMod().Batch_, height() > 66 ? 3 : 2);
        renderRows();
    } catch (const std::exception& e) {
        // newestRows may have filled the list before renderRows failed; clearing it keeps a later
        // resize from redrawing a partial list.
        m_rows.clear();
        showError(QStringLiteral("Error in updatebatchlist.\r\r") + failureText(e));
    }
}

// Right-aligns a figure by prepending spaces while one more space still fits in the column width
// less both margins. Text already wider than that room, or empty text, comes back unchanged.
QString BatchListGrid::padFigure(const QString& text, int column) const
{
    if (text.isEmpty())
        return text;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = columnWidth(column) - 2 * margin;
    const QFontMetrics fm(font());
    QString padded = text;
    while (fm.horizontalAdvance(QLatin1Char(' ') + padded) <= room)
        padded.prepend(QLatin1Char(' '));
    return padded;
}

void BatchListGrid::renderRows()
{
    // Data row r shows list entry r-1; rows past the end of the list are blanked. Each entry's
    // cells must hold ColumnCount texts.
    for (int r = 1; r < rowCount(); ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        for (int c = 0; c < ColumnCount; ++c) {
            QString text = i < m_rows.size() ? m_rows[i].cells[c] : QString();
            if (c == ColHours || c == ColAmount)
                text = padFigure(text, c);
            setCell(r, c, text);
        }
    }
}

void BatchListGrid::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the viewport has its new width before the columns are laid
    // out and the figures re-padded.
    QTableWidget::resizeEvent(event);
    layOutColumns();
    renderRows();
}

// ---------------------------------------------------------------------------------------
// The pop-up

bool BatchListGrid::memoShowing() const { return m_memo && m_memo->isVisible(); }

QString BatchListGrid::descFilePath() const
{
    if (!m_tables)
        return QString();
    TitanTable& desc = m_tables->dataMod().BatchDesc_;
    // An open description table gives its own path; otherwise the path comes from the batch
    // tables. With no tables the path is empty.
    return desc.active() ? desc.filePath() : m_tables->descFilePath();
}

void BatchListGrid::hideMemo()
{
    m_memoTimer->stop();
    // Resetting the flag gives the next showing both timer ticks. A saved height of -1 means
    // BatchListGridClick did not grow the window, so there is nothing to restore.
    m_memoOld = false;
    if (!m_memo)
        return;
    m_memo->hide();
    m_memo->lower();
    if (m_savedWindowHeight >= 0) {
        QWidget* win = window();
        win->resize(win->width(), m_savedWindowHeight);
        m_savedWindowHeight = -1;
    }
}

void BatchListGrid::BatchListGridClick(int row)
{
    // Hiding first drops any pop-up already showing and restores the window height before a new
    // height is worked out.
    hideMemo();
    if (row < 1 || row >= rowCount() || !m_memo)
        return;
    const QString sequence = cellText(row, ColSequence);
    if (sequence.trimmed().isEmpty())
        return;
    QString text;
    try {
        // A failed read or expansion is reported and leaves the pop-up hidden.
        text = readSavedDescription(descFilePath(), sequence);
        if (m_expand)
            text = m_expand(text);
    } catch (const std::exception& e) {
        showError(failureText(e));
        return;
    }

    // The grid's own pop-up is shown on the window, so the grid does not clip it; a
    // pop-up the main window placed stays where it was put.
    QWidget* win = window();
    QWidget* host = m_memo->parentWidget();
    if (host == this || !host) {
        m_memo->setParent(win);
        m_memo->hide();
        host = win;
    }
    m_memo->setPlainText(text);
    const QRect rowRect = visualRect(model()->index(row, 0));
    // The row's bottom edge plus one, in window coordinates, is mapped to the host's coordinates
    // so a pop-up placed by the main window lines up too.
    const QPoint inWindow = viewport()->mapTo(win, QPoint(0, rowRect.bottom() + 1));
    // Six lines plus 8 pixels: a line spacing of 14 gives 92 pixels.
    const int memoHeight = kMemoLines * QFontMetrics(m_memo->font()).lineSpacing() + 8;
    const QPoint inHost = host->mapFrom(win, inWindow);
    m_memo->setGeometry(inHost.x(), inHost.y(), width(), memoHeight);
    // The pop-up may reach below the window; the window grows until it is hidden again.
    if (win != this && inWindow.y() + memoHeight > win->height()) {
        m_savedWindowHeight = win->height();
        win->resize(win->width(), inWindow.y() + memoHeight + 2);
    }
    m_memo->show();
    m_memo->raise();
    m_memoOld = false;
    m_memoTimer->start();
}

// If the pop-up was hidden some other way, the timer just stops. Otherwise the first tick marks
// the pop-up as old and the next one hides it.
void BatchListGrid::MemoTimerTimer()
{
    if (!memoShowing()) {
        m_memoTimer->stop();
        return;
    }
    if (!m_memoOld) {
        m_memoOld = true;
        return;
    }
    hideMemo();
}

void BatchListGrid::GridMemoClick() { hideMemo(); }

void BatchListGrid::BatchListGridTopLeftChanged()
{
    if (verticalScrollBar()->value() != 0)
        verticalScrollBar()->setValue(0);
}

void BatchListGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // rowAt gives -1 outside the rows, so the test also skips a press below the last row. A
        // right press is always consumed, so it never changes the selection through the base
        // handler.
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 1 && !cellText(row, ColDate).trimmed().isEmpty()) {
            selectRow(row);
            BatchListGridClick(row);
        }
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

bool BatchListGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A press anywhere on the pop-up hides it and is consumed, so it never reaches the text.
    if (m_memo && (watched == m_memo || watched == m_memo->viewport()) && event->type() == QEvent::MouseButtonPress) {
        GridMemoClick();
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

} // namespace qvw
