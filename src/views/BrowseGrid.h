// The grid of the client and case views: a table of the rows a BrowseWindow holds, with
// several values packed into each cell, titles of several lines, tall rows and a scroll
// bar of its own over the whole file. The keys and the mouse move the window's current
// record; the wheel and the scroll bar move the window. Ctrl+click selects or unselects a
// record; Enter or a double click chooses the current one.
//
// The grid reads nothing itself: it asks its window, and shows what the window holds.
#pragma once

#include "data/TitanTable.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QScrollBar;
class QTableView;

namespace qvw::views {

class BrowseWindow;

struct BrowseColumn {
    QString field;  // the column's field name (a calculated one or the record's)
    QString title;  // title lines separated by "~"
    int width = 8;  // characters
    std::function<QString(const QByteArray& record)> text;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool invisible = false; // drawn in the cell's background colour
};

class BrowseModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    BrowseModel(std::vector<BrowseColumn> columns, QObject* parent = nullptr);

    void setWindow(BrowseWindow* window) { m_window = window; }
    // Which records are selected (drawn marked).
    void setSelected(std::function<bool(std::uint32_t)> selected) { m_selected = std::move(selected); }
    // The window's rows changed.
    void reload();

    const std::vector<BrowseColumn>& columns() const { return m_columns; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The colours of a selected row and of the current one.
    static QColor selectedColour();
    static QColor currentColour();

private:
    std::vector<BrowseColumn> m_columns;
    BrowseWindow* m_window = nullptr;
    std::function<bool(std::uint32_t)> m_selected;
};

class BrowseGrid final : public QWidget {
    Q_OBJECT
public:
    // `titleLines`: lines of the title row; `rowPercent`: row height in percent of the
    // normal height.
    BrowseGrid(std::vector<BrowseColumn> columns, int titleLines, int rowPercent, QWidget* parent = nullptr);

    void setWindow(BrowseWindow* window);
    BrowseWindow* window() const { return m_window; }
    void setSelected(std::function<bool(std::uint32_t)> selected);
    BrowseModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QScrollBar* scrollBar() const { return m_bar; }

    // Shows what the window holds now (after the form moved it).
    void showWindow();
    // The rows that fit the grid's height.
    int rowsThatFit() const;
    // The width that shows every column whole.
    int fittedWidth() const;
    // Sets the grid's font and sizes the rows and columns after it.
    void setGridFont(const QFont& font);
    // The title row's colour: yellow while the grid has the focus, white otherwise.
    QColor titleColour() const;

    // --- what the user does, as the keys and the mouse do it
    void keyMove(int key);
    void clickRow(int row, bool control);
    void wheelRows(int rows);
    void scrollAction(int action);

signals:
    // The current record moved (a key, a click).
    void currentMoved();
    // A title was clicked: its column.
    void titleClicked(int column);
    // Ctrl+click on a row: select or unselect its record.
    void toggleRequested(const qvw::TableRecord& record);
    // Enter or a double click: the current record is chosen.
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySizes();
    void updateTitleColour(bool focused);
    void syncBar();
    void fitPage();

    BrowseModel* m_model;
    QTableView* m_view;
    QScrollBar* m_bar;
    BrowseWindow* m_window = nullptr;
    int m_titleLines;
    int m_rowPercent;
    bool m_focused = false;
};

} // namespace qvw::views
