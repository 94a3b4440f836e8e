// The entry screen's lookup combo (see ComboBoxPlusU.h).
#include "entry/ComboBoxPlusU.h"

#include "entry/LookupListModel.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace qvw {

namespace {

// Width in pixels kept on the field's right for the arrow button; it is also the right text margin
// that setPlainMode gives back when plain mode ends.
constexpr int kButtonWidth = 16;
// Rows measured when the columns fit their texts: enough to size codes and names without
// touching every row of a long list.
constexpr int kRowsMeasured = 200;
// Pixels added to the widest measured text of each column in fitColumns, e.g. a widest code of 42
// px gives a 52 px column.
constexpr int kCellPadding = 10;

// Control characters below space and DEL do not count as typed characters, so they neither open
// the list nor go through the upper-casing in keyPressEvent.
bool printable(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; }

} // namespace

// The list's window: a popup that closes when the user clicks elsewhere. A click on the
// combo's own button closes it without opening it again.
class LookupPopup : public QFrame {
public:
    LookupPopup(QWidget* button, QWidget* parent, std::function<void()> onHidden)
        : QFrame(parent, Qt::Popup), m_button(button), m_onHidden(std::move(onHidden))
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

protected:
    // A Qt::Popup closed by a press outside it normally replays that press to the widget under the
    // mouse; when that widget is the combo's button, WA_NoMouseReplay stops the replay, so the
    // button's event filter does not reopen the list that press just closed.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint global = e->globalPosition().toPoint();
        if (!rect().contains(e->position().toPoint()) && m_button->isVisible() &&
            m_button->rect().contains(m_button->mapFromGlobal(global)))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(e);
    }
    // Every way the list closes (closeUp, a click elsewhere, setPlainMode) ends here, so closedUp
    // is signalled from one place only.
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        m_onHidden();
    }

private:
    QWidget* m_button;
    std::function<void()> m_onHidden;
};

TComboBoxPlus::TComboBoxPlus(QWidget* parent)
    : EntryLineEdit(parent), m_model(new LookupListModel(1, this)), m_button(new QToolButton)
{
    m_button->setArrowType(Qt::DownArrow);
    m_button->setCursor(Qt::ArrowCursor);
    setRightWidget(m_button, kButtonWidth);
    // The press is taken before the button sees it: the list opening under the mouse
    // would swallow the release and leave the button looking pressed.
    m_button->installEventFilter(this);

    // Parented to the combo but flagged Qt::Popup, so it is its own top-level window; the callback
    // runs on every hide.
    m_popup = new LookupPopup(m_button, this, [this] { popupHidden(); });
    // Placed by hand (placePopup): a layout would hold the list to the view's minimum
    // size and not to the rows dropped down.
    m_view = new QTableView(m_popup);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setTabKeyNavigation(false);
    m_view->horizontalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Every row the same height, never measured: the list opens at once however long.
    QHeaderView* rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    // The fixed row height that placePopup multiplies by the rows shown to size the list.
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 2);
    m_popup->installEventFilter(this);
    m_view->installEventFilter(this);

    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& i) { choose(i.row(), true); });
    // Rows changed in the view itself (a click) are copied into m_currentRow; m_syncing is set
    // while setCurrentRow moves the view, so this handler does not call back into it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_syncing)
                    setCurrentRow(current.isValid() ? current.row() : -1);
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TComboBoxPlus::listReset);
    // New rows make the fitted widths stale for the next dropDown; an open list is only re-placed,
    // so its height follows the new rows up to DropDownRows while the column widths stay as they
    // were.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        m_widthsStale = true;
        if (ListVisible())
            placePopup();
    });
    connect(this, &QLineEdit::textEdited, this, &TComboBoxPlus::textWasEdited);
}

TComboBoxPlus::~TComboBoxPlus()
{
    // The list window goes with the combo without signalling a close-up.
    m_listShown = false;
}

QString TComboBoxPlus::cell(int row, int column) const { return m_model->cell(row, column); }

// A negative column is taken as column 0.
void TComboBoxPlus::setSearchColumn(int column) { m_searchColumn = std::max(column, 0); }

// The text is kept even in plain mode, but no search runs there. A prefix match makes its row
// current; otherwise the current row is cleared, and when the search still returns a row, an open
// list scrolls that row to the top.
void TComboBoxPlus::setSearchText(const QString& text)
{
    m_searchText = text;
    if (m_plain)
        return;
    const SearchHit hit = m_model->search(m_searchColumn, text);
    setCurrentRow(hit.match ? hit.row : -1);
    if (!hit.match && hit.row >= 0 && ListVisible())
        m_view->scrollTo(m_model->index(hit.row, 0), QAbstractItemView::PositionAtTop);
}

bool TComboBoxPlus::ListVisible() const { return m_popup->isVisible(); }

// At least one row is shown.
void TComboBoxPlus::setDropDownRows(int rows) { m_dropDownRows = std::max(rows, 1); }

// An empty list returns to fitting the columns to their texts; given widths apply to the leading
// columns only, and later columns keep their current width.
void TComboBoxPlus::setColumnWidths(const QList<int>& widths)
{
    m_explicitWidths = !widths.isEmpty();
    for (int c = 0; c < widths.size(); ++c)
        m_view->setColumnWidth(c, widths[c]);
    m_widthsStale = !m_explicitWidths;
}

// The list is closed before m_plain changes, so closedUp is still signalled for a list that was
// open.
void TComboBoxPlus::setPlainMode(bool on)
{
    if (on == m_plain)
        return;
    if (on)
        closeUp();
    m_plain = on;
    m_button->setVisible(!on);
    setTextMargins(0, 0, on ? 0 : kButtonWidth, 0);
}

// A row out of range (-2, or 5 in a 3-row list) becomes -1; an unchanged row returns early, so
// currentRowChanged fires only on a real change.
void TComboBoxPlus::setCurrentRow(int row)
{
    if (row < -1 || row >= m_model->rows())
        row = -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    m_syncing = true;
    if (row >= 0) {
        const QModelIndex i = m_model->index(row, 0);
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
        if (ListVisible())
            m_view->scrollTo(i, QAbstractItemView::EnsureVisible);
    } else {
        m_view->selectionModel()->clear();
    }
    m_syncing = false;
    emit currentRowChanged(row);
}

// Columns are fitted before placePopup because the list's width is summed from the column widths;
// the search runs before show so the centring below sees its row.
void TComboBoxPlus::dropDown()
{
    if (m_plain || ListVisible())
        return;
    if (m_widthsStale && !m_explicitWidths)
        fitColumns();
    placePopup();
    // A text put into the field since the list was filled picks its row, so Enter
    // takes what the field shows.
    if (m_currentRow < 0 && !text().trimmed().isEmpty())
        setSearchText(text().trimmed());
    m_popup->show();
    m_listShown = true;
    if (m_currentRow >= 0)
        m_view->scrollTo(m_model->index(m_currentRow, 0), QAbstractItemView::PositionAtCenter);
    else
        m_view->scrollToTop();
    emit droppedDown();
}

void TComboBoxPlus::closeUp()
{
    if (ListVisible())
        m_popup->hide();
}

// Signals only after dropDown has shown the list, so a hide without a preceding drop-down emits
// nothing.
void TComboBoxPlus::popupHidden()
{
    if (!m_listShown)
        return;
    m_listShown = false;
    emit closedUp();
}

// A reset invalidates every row index, so the current and chosen rows are cleared directly,
// without currentRowChanged.
void TComboBoxPlus::listReset()
{
    m_currentRow = -1;
    m_chosenRow = -1;
    m_widthsStale = true;
    if (ListVisible()) {
        if (!m_explicitWidths)
            fitColumns();
        placePopup();
    }
}

// Only the first 200 rows are measured; a longer text further down is cut off by its column.
void TComboBoxPlus::fitColumns()
{
    const QFontMetrics fm = m_view->fontMetrics();
    const int measured = std::min(m_model->rows(), kRowsMeasured);
    for (int c = 0; c < m_model->columns(); ++c) {
        int w = 0;
        for (int r = 0; r < measured; ++r)
            w = std::max(w, fm.horizontalAdvance(m_model->cell(r, c)));
        m_view->setColumnWidth(c, w + kCellPadding);
    }
    m_widthsStale = false;
}

// Height is the rows shown times the row height plus the frame: with 20 rows, 8 shown, 16 px rows
// and a 1 px frame, 8*16+2 = 130. The width is listWidth when set, else the wider of the field and
// the columns (with a vertical scroll bar added when rows exceed those shown). The list opens
// above the field when it does not fit below but fits above, and is moved left to stay on the
// screen.
void TComboBoxPlus::placePopup()
{
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    const int rowsShown = std::clamp(m_model->rows(), 1, m_dropDownRows);
    const int frame = 2 * m_popup->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    int columnsWidth = frame;
    for (int c = 0; c < m_model->columns(); ++c)
        columnsWidth += m_view->columnWidth(c);
    if (m_model->rows() > m_dropDownRows)
        columnsWidth += scrollBar;
    const int w = m_listWidth > 0 ? m_listWidth : std::max(width(), columnsWidth);
    int h = rowsShown * rowHeight + frame;
    if (columnsWidth > w)
        h += scrollBar;
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        if (at.y() + h > avail.bottom() && mapToGlobal(QPoint(0, 0)).y() - h >= avail.top())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - h);
        if (at.x() + w > avail.right())
            at.setX(std::max(avail.left(), avail.right() - w));
    }
    m_popup->setGeometry(QRect(at, QSize(w, h)));
    m_view->setGeometry(m_popup->contentsRect());
}

// With no current row, Down starts at the first row and Up at the last: with 10 rows, Up gives row
// 9. Moves are clamped: from row 2, a page of 7 up gives row 0.
void TComboBoxPlus::moveCurrent(int delta)
{
    const int rows = m_model->rows();
    if (rows == 0)
        return;
    int from = m_currentRow;
    if (from < 0)
        from = delta > 0 ? -1 : rows;
    setCurrentRow(std::clamp(from + delta, 0, rows - 1));
}

// Invalid rows are ignored; the list closes before the text is set.
void TComboBoxPlus::choose(int row, bool byMouse)
{
    if (row < 0 || row >= m_model->rows())
        return;
    closeUp();
    setCurrentRow(row);
    // Set before the text changes, so change handlers already see the choice.
    m_chosenRow = row;
    setText(m_model->cell(row, lookupColumn()));
    emit chosenFromList(row, byMouse);
}

// Runs only for user edits (textEdited is not emitted by setText), so the setText here does not
// recurse; the caret is clamped to the new length. Any edit forgets the chosen row.
void TComboBoxPlus::textWasEdited(const QString& text)
{
    // Text pasted or dropped in: its letters too are made upper case.
    if (m_upper) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = cursorPosition();
            setText(upper);
            setCursorPosition(std::min(caret, static_cast<int>(upper.size())));
        }
    }
    m_chosenRow = -1;
    if (!m_plain)
        setSearchText(this->text());
}

// The list opens only when focusForButton returns true.
void TComboBoxPlus::buttonPressed()
{
    if (m_plain || !isEnabled())
        return;
    if (!focusForButton())
        return;
    dropDown();
}

void TComboBoxPlus::keyPressEvent(QKeyEvent* e)
{
    // The keypad modifier is masked off, so keypad arrows and Enter act as the plain keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if (!m_plain) {
        if ((key == Qt::Key_F4 && mods == Qt::NoModifier) ||
            ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::AltModifier)) {
            ListVisible() ? closeUp() : dropDown();
            return;
        }
        if (ListVisible() && mods == Qt::NoModifier) {
            // A page is one row fewer than shown, at least 1: 8 rows shown gives 7.
            const int page = std::max(m_dropDownRows - 1, 1);
            switch (key) {
            case Qt::Key_Down:
                moveCurrent(1);
                return;
            case Qt::Key_Up:
                moveCurrent(-1);
                return;
            case Qt::Key_PageDown:
                moveCurrent(page);
                return;
            case Qt::Key_PageUp:
                moveCurrent(-page);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (m_currentRow >= 0)
                    choose(m_currentRow, false);
                else
                    closeUp();
                return;
            case Qt::Key_Escape:
                closeUp();
                return;
            default:
                break;
            }
        }
    }
    const QString typed = e->text();
    // Only a single printable character typed without Ctrl, Alt or Meta into an editable field
    // opens the list or is upper-cased.
    if (typed.size() == 1 && printable(typed[0]) && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !isReadOnly()) {
        if (!m_plain && m_dropOnTyping && !ListVisible())
            dropDown();
        if (m_upper && typed.toUpper() != typed) {
            // The key code is kept and only the text is upper-cased, so the line edit inserts the
            // upper-case letter.
            QKeyEvent upper(e->type(), key, e->modifiers(), typed.toUpper(), e->isAutoRepeat(), e->count());
            EntryLineEdit::keyPressEvent(&upper);
            return;
        }
    }
    EntryLineEdit::keyPressEvent(e);
}

void TComboBoxPlus::focusOutEvent(QFocusEvent* e)
{
    // The list stays open when focus moves to the popup itself or the window loses activation.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        closeUp();
    EntryLineEdit::focusOutEvent(e);
}

bool TComboBoxPlus::eventFilter(QObject* watched, QEvent* e)
{
    // Presses on the button are always consumed, right button included; only the left button goes
    // on to open the list.
    if (watched == m_button && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            buttonPressed();
        return true;
    }
    // Keys reach the open list's window; they belong to the field, which also lets the
    // window's own key handling see them.
    if ((watched == m_popup || watched == m_view) &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        const auto* ke = static_cast<QKeyEvent*>(e);
        // The key is re-sent to the field as its own event, so keyPressEvent and any key filter on
        // the field handle it; the original is consumed.
        QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
        QCoreApplication::sendEvent(this, &copy);
        return true;
    }
    return EntryLineEdit::eventFilter(watched, e);
}

} // namespace qvw
