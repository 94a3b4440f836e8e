// The window of rows a browse grid shows over a master file of any size: only the rows
// that fit are read, from a row source, and kept with their place. Moving, scrolling,
// searching and changing the order read a window again; nothing reads the whole file.
//
// Row sources:
//   TableRows  the records a table shows along its index (through its filter). The scroll
//              position is the record's rank along the whole index, counted by the record
//              manager: exact without a filter, close with one.
//   HitRows    the records of a selection in the order of the table's index (the found
//              records of a search shown alone); positions are exact.
//
// The window keeps the top row, the rows from there that fit, and the current record
// (which need not be among them after a scroll). Movements (keys) move the current
// record and bring it into view; scrolling (wheel, scroll bar) moves only the window.
#pragma once

#include "data/TitanTable.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qvw::views {

class ViewSelection;

class RowSource {
public:
    virtual ~RowSource() = default;
    // Up to `count` rows from `from` (included when `includeFrom`) on or back; from the
    // first (last) row when `from` is null.
    virtual std::vector<TableRecord> read(const TableRecord* from, int count, bool forward, bool includeFrom) = 0;
    // Up to `count` rows from the first one whose key is at or after `keyPrefix`.
    virtual std::vector<TableRecord> readFromKey(const QByteArray& keyPrefix, int count) = 0;
    // Positions for the scroll bar: how many, where a row stands, the rows from one on.
    virtual std::int64_t positions() = 0;
    virtual std::int64_t positionOf(const TableRecord& row) = 0;
    virtual std::vector<TableRecord> readFromPosition(std::int64_t position, int count) = 0;
    // The key of a row along the order shown.
    virtual QByteArray keyOf(const TableRecord& row) const = 0;
};

class TableRows final : public RowSource {
public:
    explicit TableRows(TitanTable& table) : m_table(table) {}
    std::vector<TableRecord> read(const TableRecord* from, int count, bool forward, bool includeFrom) override;
    std::vector<TableRecord> readFromKey(const QByteArray& keyPrefix, int count) override;
    std::int64_t positions() override;
    std::int64_t positionOf(const TableRecord& row) override;
    std::vector<TableRecord> readFromPosition(std::int64_t position, int count) override;
    QByteArray keyOf(const TableRecord& row) const override;

private:
    TitanTable& m_table;
};

class HitRows final : public RowSource {
public:
    // The records of `selection` in the order of `table`'s current index.
    HitRows(TitanTable& table, ViewSelection& selection) : m_table(table), m_selection(selection) {}
    std::vector<TableRecord> read(const TableRecord* from, int count, bool forward, bool includeFrom) override;
    std::vector<TableRecord> readFromKey(const QByteArray& keyPrefix, int count) override;
    std::int64_t positions() override;
    std::int64_t positionOf(const TableRecord& row) override;
    std::vector<TableRecord> readFromPosition(std::int64_t position, int count) override;
    QByteArray keyOf(const TableRecord& row) const override;

private:
    // Reads the records of hits [first, first + count) that the table still shows.
    std::vector<TableRecord> readHits(std::int64_t first, int count, bool forward);
    TitanTable& m_table;
    ViewSelection& m_selection;
};

class BrowseWindow {
public:
    BrowseWindow() = default;

    // The source to read from; the window reads again around the current record.
    void setSource(RowSource* source);
    RowSource* source() const { return m_source; }
    // How many rows fit (at least 1); the window reads again from its top row.
    void setPageSize(int rows);
    int pageSize() const { return m_pageSize; }

    // --- where the window opens
    // The first row at or after the key prefix becomes current, at the top; with no such
    // row, the last row (the end of the order).
    void openAtKey(const QByteArray& keyPrefix);
    void openAtFirst();
    // After the order, filter or source changed: the current record stays current (at the
    // top), or the first row when it is no longer shown.
    void reopenAtCurrent();
    // The window is read again from its top row (rows changed under it).
    void refresh();

    // --- moving the current record (keys, clicks)
    // By `delta` rows (negative: up); stops at the ends. True when it moved.
    bool moveBy(int delta);
    void moveToFirst();
    void moveToLast();
    // The row of the window at `row` becomes current.
    void setCurrentRow(int row);
    // `record` becomes current and is brought into view.
    void gotoRecord(const TableRecord& record);
    // Incremental search: the first row whose key is at or after the prefix becomes
    // current, at the top. False when there is none (nothing moves).
    bool locate(const QByteArray& keyPrefix);

    // --- scrolling the window (wheel, scroll bar); the current record stays
    void scrollBy(int rows);
    void scrollToPosition(std::int64_t position);

    // --- what there is to show
    const std::vector<TableRecord>& rows() const { return m_rows; }
    // The current record's row in the window; -1 when it is out of view or there is none.
    int currentRow() const;
    // The current record; nullptr when the source shows nothing.
    const TableRecord* current() const { return m_current ? &*m_current : nullptr; }
    std::int64_t scrollValue() const { return m_scrollValue; }
    std::int64_t scrollMaximum() const { return m_scrollMaximum; }

private:
    // Reads the window from `top` (included) down.
    void fillFrom(const TableRecord* top);
    // The window ending at `bottom` (included), filled down when there are too few above.
    void fillEndingAt(const TableRecord& bottom);
    void fillFromRows(std::vector<TableRecord> rows);
    void updateScroll();

    RowSource* m_source = nullptr;
    int m_pageSize = 1;
    std::vector<TableRecord> m_rows;
    std::optional<TableRecord> m_current;
    std::int64_t m_scrollValue = 0;
    std::int64_t m_scrollMaximum = 0;
};

} // namespace qvw::views
