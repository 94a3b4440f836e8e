// TComboBoxPlus: the entry screen's lookup combo. A text field with a drop-down button
// that opens a multi-column list (rows × columns of text in a LookupListModel, shown by a
// QTableView that asks only for the rows it shows, so a list of 300,000 cases opens at
// once). As the user types, the list moves to the first row whose search column starts
// with the text (IncrementalSearch); the text also becomes the search text, which a
// caller may set itself after filling the list. Choosing a row (Enter in the open list or
// a click) puts the row's lookup column into the field, closes the list and signals
// chosenFromList; chosenRow() remembers the row until the user edits the text again.
//
// Keys while the list is open: Up, Down, PgUp, PgDn move in it, Enter chooses, Escape
// closes; every other key goes to the field as typed (keys that reach the list's own
// window arrive at the field as its key events, so a window's key filter on the field sees
// them; while ListVisible() such a filter should leave Enter, Escape and the moving keys to
// the list). F4 or Alt+Down opens and closes the list; with dropDownOnTyping a typed
// character opens it (droppedDown comes before the character is in the field). The list
// closes when the field is left. In plain mode (validation off) there is no list button, no list and no search:
// the field is a plain text field. With upperCaseTyping, letters the user types or pastes
// are made upper case (text set by the program is kept as it is).
#pragma once

#include "entry/EntryLineEdit.h"

#include <QList>
#include <QString>

class QTableView;
class QToolButton;

namespace qvw {

class LookupListModel;
class LookupPopup;

class TComboBoxPlus : public EntryLineEdit {
    Q_OBJECT
public:
    explicit TComboBoxPlus(QWidget* parent = nullptr);
    ~TComboBoxPlus() override;

    // The list's rows; fill it with beginFill/addRow/endFill.
    LookupListModel* listModel() const { return m_model; }
    QTableView* listView() const { return m_view; }
    QString cell(int row, int column) const;

    // The column searched as the user types (default 0).
    int searchColumn() const { return m_searchColumn; }
    void setSearchColumn(int column);
    // The column whose text the field takes when a row is chosen (-1: the search column).
    int lookupColumn() const { return m_lookupColumn < 0 ? m_searchColumn : m_lookupColumn; }
    void setLookupColumn(int column) { m_lookupColumn = column; }

    // The text the list is searched for; setting it moves the list to its first match.
    const QString& SearchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    bool ListVisible() const;
    // Rows shown when the list is open (default 8).
    int DropDownRows() const { return m_dropDownRows; }
    void setDropDownRows(int rows);
    // The list's width in pixels; 0 (the default): as wide as the field or its columns.
    int listWidth() const { return m_listWidth; }
    void setListWidth(int pixels) { m_listWidth = pixels; }
    // Fixed column widths; without them the columns fit the first rows' texts.
    void setColumnWidths(const QList<int>& widths);

    // Plain mode: no list button, no list, no search.
    bool plainMode() const { return m_plain; }
    void setPlainMode(bool on);
    bool hasList() const { return !m_plain; }

    bool upperCaseTyping() const { return m_upper; }
    void setUpperCaseTyping(bool on) { m_upper = on; }
    bool dropDownOnTyping() const { return m_dropOnTyping; }
    void setDropDownOnTyping(bool on) { m_dropOnTyping = on; }

    // The list's current row (-1: none), moved by the search and the keys.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    // The row last chosen from the list, -1 once the user has edited the text since (or
    // the list was refilled).
    int chosenRow() const { return m_chosenRow; }

public slots:
    void dropDown();
    void closeUp();

signals:
    void droppedDown();
    void closedUp();
    void chosenFromList(int row, bool byMouse);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose(int row, bool byMouse);
    void textWasEdited(const QString& text);
    void moveCurrent(int delta);
    void placePopup();
    void fitColumns();
    void popupHidden();
    void listReset();
    void buttonPressed();

    LookupListModel* m_model;
    LookupPopup* m_popup;
    QTableView* m_view;
    QToolButton* m_button;
    int m_searchColumn = 0;
    int m_lookupColumn = -1;
    QString m_searchText;
    int m_dropDownRows = 8;
    int m_listWidth = 0;
    bool m_explicitWidths = false;
    bool m_widthsStale = true;
    bool m_plain = false;
    bool m_upper = false;
    bool m_dropOnTyping = true;
    bool m_listShown = false;
    int m_currentRow = -1;
    int m_chosenRow = -1;
    bool m_syncing = false;
};

} // namespace qvw
