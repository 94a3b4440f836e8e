// BatchListGrid: the main window's list of the newest transactions of the batch, a grid
// with one fixed header row (row 0, yellow with navy text) and three data rows (white
// with black text), 11 columns, no scroll bars. Row 1 always holds the newest
// transaction; a third one is listed only while the grid is taller than 66 pixels (two
// rows: 51 pixels, three: 67, at the default row height of 15).
//
// Clicking a listed row (or pressing the right button on a row with a date) shows that
// transaction's saved description in the read-only pop-up GridMemo just below the row.
// MemoTimer (5000 ms) hides it: its first tick only marks the pop-up as old, the second
// hides it, so it stays 5 to 10 seconds; a click on the pop-up hides it at once.
//
// The grid reads the batch through BatchTables; the main window calls SetUpBatchList
// (layout, and with the flag the next sequence number and a refresh) and
// RefreshBatchList (after every change of the batch).
#pragma once

#include "batch/BatchList.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <vector>

class QTimer;

namespace qvw {

class BatchTables;

class BatchListGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 15;
    static constexpr int MemoIntervalMs = 5000;

    explicit BatchListGrid(QWidget* parent = nullptr);
    ~BatchListGrid() override;

    // The batch the grid lists; not owned.
    void setBatchTables(BatchTables* tables) { m_tables = tables; }
    // The "Default View Batch Format" choice and the Validate option decide which of
    // columns 2-5 get a width; SetUpBatchList applies them.
    void setDisplayFormat(batchlist::DisplayFormat format) { m_format = format; }
    batchlist::DisplayFormat displayFormat() const { return m_format; }
    void setValidationOn(bool on) { m_validationOn = on; }
    // Expands narrative codes in the pop-up's text; none: the text as stored.
    void setNarrativeExpander(std::function<QString(const QString&)> expand) { m_expand = std::move(expand); }

    // The height of a row without its grid line (15; 22 at the largest screen size):
    // the rows' default section size less one.
    void setRowHeightPixels(int pixels);
    int rowHeightPixels() const;
    // Makes the grid exactly tall enough for the header and `rows` data rows (51 and 67
    // pixels at the default row height).
    void showDataRows(int rows);

    // Lays out the columns and writes the header row; with `flag` also sets the next
    // sequence number and refreshes the list. Failures of the sequence number are
    // raised (start-up reports them as a read failure).
    void SetUpBatchList(bool flag);
    // Lists the newest transactions; on the first refresh after start-up the batch is
    // repaired first. Failures show "Error in updatebatchlist.".
    void RefreshBatchList();
    // Empties every cell below the header row.
    void clearDataRows();
    // The column widths as shares of the current width.
    void layOutColumns();

    QString cellText(int row, int column) const;

    // ---- the description pop-up
    // The grid makes its own pop-up; a window that places its own GridMemo hands it over
    // here (the grid's own goes). Not owned.
    void setGridMemo(QPlainTextEdit* memo);
    QPlainTextEdit* GridMemo() const { return m_memo; }
    QTimer* MemoTimer() const { return m_memoTimer; }
    bool memoShowing() const;
    void BatchListGridClick(int row);
    void BatchListGridTopLeftChanged();
    void GridMemoClick();
    void MemoTimerTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeHeader();
    void renderRows();
    QString padFigure(const QString& text, int column) const;
    void setCell(int row, int column, const QString& text);
    void hideMemo();
    QString descFilePath() const;

    BatchTables* m_tables = nullptr;
    batchlist::DisplayFormat m_format = batchlist::DisplayFormat::ClientCase;
    bool m_validationOn = false;
    std::function<QString(const QString&)> m_expand;
    std::vector<batchlist::Row> m_rows;

    QPointer<QPlainTextEdit> m_memo;
    QTimer* m_memoTimer = nullptr;
    bool m_memoOld = false;
    int m_savedWindowHeight = -1;
};

} // namespace qvw
