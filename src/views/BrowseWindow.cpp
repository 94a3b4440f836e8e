// The window of rows a browse grid shows; see BrowseWindow.h.
#include "views/BrowseWindow.h"

#include "views/ViewSelection.h"

#include <algorithm>
#include <cstdlib>

namespace qvw::views {

// ---- TableRows -------------------------------------------------------------------------

std::vector<TableRecord> TableRows::read(const TableRecord* from, int count, bool forward, bool includeFrom)
{
    // A null `from` becomes an empty bookmark, so the table's readFrom picks the start; under the
    // RowSource contract that is the first row going forward and the last going back.
    return m_table.readFrom(from ? m_table.bookmarkOf(*from) : TitanTable::Bookmark{}, count, forward, includeFrom);
}

std::vector<TableRecord> TableRows::readFromKey(const QByteArray& keyPrefix, int count)
{
    return m_table.readFromKey(keyPrefix, count);
}

std::int64_t TableRows::positions() { return m_table.positionCount(); }

std::int64_t TableRows::positionOf(const TableRecord& row) { return m_table.positionOf(row); }

std::vector<TableRecord> TableRows::readFromPosition(std::int64_t position, int count)
{
    return m_table.readFromPosition(position, count);
}

QByteArray TableRows::keyOf(const TableRecord& row) const { return m_table.keyOf(row.bytes()); }

// ---- HitRows ---------------------------------------------------------------------------

std::vector<TableRecord> HitRows::readHits(std::int64_t first, int count, bool forward)
{
    std::vector<TableRecord> out;
    // The selection is ordered per index, so hits are looked up by the table's current index
    // number and come out in the order the grid shows.
    const int index = m_table.indexNumber();
    // Steps one hit at a time and stops at either end of the selection or once `count` records are
    // read; passed-over hits do not count, e.g. first = 5, count = 3, hit 6 gone: hits 5, 7 and 8
    // are read.
    for (std::int64_t at = first; at >= 0 && at < m_selection.count() && static_cast<int>(out.size()) < count;
         at += forward ? 1 : -1) {
        TableRecord r;
        // A hit the table no longer shows (gone, or hidden by its filter) is passed over.
        if (m_table.readRecordNumber(m_selection.hitAt(index, at).number, r))
            out.push_back(r);
    }
    return out;
}

std::vector<TableRecord> HitRows::read(const TableRecord* from, int count, bool forward, bool includeFrom)
{
    const int index = m_table.indexNumber();
    // A null `from` starts at hit 0 going forward or at the last hit going back; an empty
    // selection gives -1 and nothing is read.
    if (!from)
        return readHits(forward ? 0 : m_selection.count() - 1, count, forward);
    // The lower bound by key and record number is where `from` stands among the hits, or where it
    // would stand when it is not a hit; `onIt` tells the two apart.
    std::int64_t at = m_selection.lowerBound(index, keyOf(*from), from->recordNumber());
    const bool onIt = at < m_selection.count() && m_selection.hitAt(index, at).number == from->recordNumber();
    // Forward skips `from` only when it is a hit and excluded. Backward steps one back unless
    // `from` is a hit and included; when `from` is not a hit, the bound points at the next hit
    // after it. Example: `from` lies between hits 2 and 3, so the bound is 3 and a backward read
    // starts at 2.
    if (forward)
        at += onIt && !includeFrom ? 1 : 0;
    else
        at -= onIt && includeFrom ? 0 : 1;
    return readHits(at, count, forward);
}

std::vector<TableRecord> HitRows::readFromKey(const QByteArray& keyPrefix, int count)
{
    return readHits(m_selection.lowerBound(m_table.indexNumber(), keyPrefix, 0), count, true);
}

std::int64_t HitRows::positions() { return m_selection.count(); }

std::int64_t HitRows::positionOf(const TableRecord& row)
{
    // For a row that is not a hit, this is the rank of the next hit after it.
    return m_selection.lowerBound(m_table.indexNumber(), keyOf(row), row.recordNumber());
}

std::vector<TableRecord> HitRows::readFromPosition(std::int64_t position, int count)
{
    // Negative positions are clamped to the first hit.
    return readHits(std::max<std::int64_t>(0, position), count, true);
}

QByteArray HitRows::keyOf(const TableRecord& row) const { return m_table.keyOf(row.bytes()); }

// ---- BrowseWindow ----------------------------------------------------------------------

void BrowseWindow::setSource(RowSource* source)
{
    m_source = source;
    // Rereads around the current record, so it stays current when the new source shows it;
    // otherwise the first row becomes current.
    reopenAtCurrent();
}

void BrowseWindow::setPageSize(int rows)
{
    // Sizes below 1 become 1. An unchanged size reads nothing, and an empty window waits for the
    // next open.
    rows = std::max(1, rows);
    if (rows == m_pageSize)
        return;
    m_pageSize = rows;
    if (m_source && !m_rows.empty()) {
        // The top row is copied because fillFrom replaces m_rows, which would leave a reference to
        // its front dangling.
        const TableRecord top = m_rows.front();
        fillFrom(&top);
    }
}

void BrowseWindow::fillFromRows(std::vector<TableRecord> rows)
{
    m_rows = std::move(rows);
    updateScroll();
}

void BrowseWindow::fillFrom(const TableRecord* top)
{
    if (!m_source) {
        m_rows.clear();
        updateScroll();
        return;
    }
    std::vector<TableRecord> rows = m_source->read(top, m_pageSize, true, true);
    // A short but non-empty read means the end was reached. Example: page 10, only 4 rows from
    // `top`: the window is read again to end at the 4th row, so it stays full.
    if (static_cast<int>(rows.size()) < m_pageSize && !rows.empty()) {
        // Near the end the window shows the last rows that fill it.
        const TableRecord bottom = rows.back();
        fillEndingAt(bottom);
        return;
    }
    fillFromRows(std::move(rows));
}

void BrowseWindow::fillEndingAt(const TableRecord& bottom)
{
    std::vector<TableRecord> rows = m_source->read(&bottom, m_pageSize, false, true);
    // The backward read comes bottom-first and is reversed into top-down order.
    std::reverse(rows.begin(), rows.end());
    // After the reversal, rows.back() is `bottom`. Example: page 10 with `bottom` the 3rd row: 3
    // rows come back and the 7 after `bottom` (excluded) are appended.
    if (static_cast<int>(rows.size()) < m_pageSize && !rows.empty()) {
        // Fewer rows above than fit: the window starts at the first row.
        std::vector<TableRecord> down = m_source->read(&rows.back(), m_pageSize - static_cast<int>(rows.size()), true, false);
        rows.insert(rows.end(), down.begin(), down.end());
    }
    fillFromRows(std::move(rows));
}

void BrowseWindow::updateScroll()
{
    if (!m_source || m_rows.empty()) {
        m_scrollValue = m_scrollMaximum = 0;
        return;
    }
    const std::int64_t positions = m_source->positions();
    // Example: 100 positions and page 20 give a maximum of 80. A filtered estimate placing the top
    // at 90 is clamped to 80, and a negative position counts as 0.
    m_scrollMaximum = std::max<std::int64_t>(0, positions - m_pageSize);
    const std::int64_t top = m_source->positionOf(m_rows.front());
    m_scrollValue = std::clamp<std::int64_t>(top < 0 ? 0 : top, 0, m_scrollMaximum);
}

void BrowseWindow::openAtKey(const QByteArray& keyPrefix)
{
    // The old current is dropped first, so with no source, or no rows, nothing is current.
    m_current.reset();
    if (!m_source) {
        fillFrom(nullptr);
        return;
    }
    std::vector<TableRecord> rows = m_source->readFromKey(keyPrefix, 1);
    // When no row is at or after the prefix, the last row becomes current; with an empty source
    // nothing does.
    if (rows.empty()) {
        moveToLast();
        return;
    }
    m_current = rows.front();
    // The found row is the top unless it lies near the end, where fillFrom pulls the window back
    // so that it ends at the last row.
    fillFrom(&*m_current);
}

void BrowseWindow::openAtFirst()
{
    m_current.reset();
    fillFrom(nullptr);
    // The current record is the window's first row, whatever it was before.
    if (!m_rows.empty())
        m_current = m_rows.front();
}

void BrowseWindow::reopenAtCurrent()
{
    if (!m_source) {
        m_current.reset();
        fillFrom(nullptr);
        return;
    }
    if (m_current) {
        // The current record is read back from the source, included. Only when the same record
        // number comes back is it still shown; taking the row that was read back picks up its
        // changed contents.
        std::vector<TableRecord> rows = m_source->read(&*m_current, 1, true, true);
        if (!rows.empty() && rows.front().recordNumber() == m_current->recordNumber()) {
            m_current = rows.front();
            fillFrom(&*m_current);
            return;
        }
    }
    // The current record is no longer shown (gone, filtered out, or not a hit), so the first row
    // takes its place.
    openAtFirst();
}

void BrowseWindow::refresh()
{
    if (m_rows.empty()) {
        // An empty window has no top row to read from.
        reopenAtCurrent();
        return;
    }
    const TableRecord top = m_rows.front();
    fillFrom(&top);
}

int BrowseWindow::currentRow() const
{
    if (!m_current)
        return -1;
    // Matched by record number, because rows are copies read at different times.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].recordNumber() == m_current->recordNumber())
            return static_cast<int>(i);
    return -1;
}

bool BrowseWindow::moveBy(int delta)
{
    if (!m_source || delta == 0)
        return false;
    // With nothing current, any nonzero delta only opens at the first row; the result is true when
    // a record became current.
    if (!m_current) {
        openAtFirst();
        return m_current.has_value();
    }
    const int row = currentRow();
    const int target = row + delta;
    // The target is inside the window, so only the current record moves and nothing is read.
    if (row >= 0 && target >= 0 && target < static_cast<int>(m_rows.size())) {
        m_current = m_rows[static_cast<std::size_t>(target)];
        return true;
    }
    const bool forward = delta > 0;
    // Reads |delta| rows past the current record, excluding it; the last one read is the target.
    // Near an end it moves as far as there are rows, e.g. +5 with 2 rows left moves 2 and returns
    // true.
    std::vector<TableRecord> steps = m_source->read(&*m_current, std::abs(delta), forward, false);
    if (steps.empty()) {
        // At an end: the current record only comes back into view.
        if (row < 0)
            gotoRecord(*m_current);
        return false;
    }
    m_current = steps.back();
    // Moving down puts the new current at the bottom of the window; moving up puts it at the top.
    if (forward)
        fillEndingAt(*m_current);
    else
        fillFrom(&*m_current);
    return true;
}

void BrowseWindow::moveToFirst()
{
    openAtFirst();
}

void BrowseWindow::moveToLast()
{
    if (!m_source) {
        fillFrom(nullptr);
        return;
    }
    // A null start read backwards gives the last row.
    std::vector<TableRecord> last = m_source->read(nullptr, 1, false, true);
    // An empty source leaves nothing current and an empty window, with scroll values of 0.
    if (last.empty()) {
        m_current.reset();
        fillFromRows({});
        return;
    }
    m_current = last.front();
    fillEndingAt(*m_current);
}

void BrowseWindow::setCurrentRow(int row)
{
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_current = m_rows[static_cast<std::size_t>(row)];
}

void BrowseWindow::gotoRecord(const TableRecord& record)
{
    m_current = record;
    // Already in view: the window stays as it is.
    if (currentRow() >= 0)
        return;
    // Out of view: the record is shown in the middle of the window when there is room.
    const std::vector<TableRecord> above = m_source ? m_source->read(&record, m_pageSize / 2 + 1, false, true) : std::vector<TableRecord>{};
    if (above.empty()) {
        fillFrom(&record);
        return;
    }
    const TableRecord top = above.back();
    fillFrom(&top);
}

bool BrowseWindow::locate(const QByteArray& keyPrefix)
{
    if (!m_source)
        return false;
    // Unlike openAtKey, a miss leaves the current record and the window untouched.
    std::vector<TableRecord> rows = m_source->readFromKey(keyPrefix, 1);
    if (rows.empty())
        return false;
    m_current = rows.front();
    fillFrom(&*m_current);
    return true;
}

void BrowseWindow::scrollBy(int rows)
{
    if (!m_source || rows == 0 || m_rows.empty())
        return;
    if (rows > 0) {
        // The top moves down to the last of up to `rows` rows after it; fewer rows scroll less,
        // and fillFrom keeps the page full near the end. The current record is not changed.
        const std::vector<TableRecord> steps = m_source->read(&m_rows.front(), rows, true, false);
        if (steps.empty())
            return;
        const TableRecord top = steps.back();
        fillFrom(&top);
    } else {
        // Same upward: the farthest row read back becomes the top.
        const std::vector<TableRecord> steps = m_source->read(&m_rows.front(), -rows, false, false);
        if (steps.empty())
            return;
        const TableRecord top = steps.back();
        fillFrom(&top);
    }
}

void BrowseWindow::scrollToPosition(std::int64_t position)
{
    if (!m_source)
        return;
    // Position 0 or below is the first page.
    if (position <= 0) {
        fillFrom(nullptr);
        return;
    }
    std::vector<TableRecord> rows = m_source->readFromPosition(position, 1);
    // A position past the last row shows the last page.
    if (rows.empty()) {
        std::vector<TableRecord> last = m_source->read(nullptr, 1, false, true);
        if (!last.empty())
            fillEndingAt(last.front());
        return;
    }
    const TableRecord top = rows.front();
    fillFrom(&top);
}

} // namespace qvw::views
