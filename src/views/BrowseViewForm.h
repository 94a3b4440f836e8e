// What the client view and the case view share: a read-only browse window over one of
// the data module's master tables, opened modally from the entry screen to pick a record.
//
//   - an incremental search edit above the grid: the first record whose key (along the
//     order shown) starts with the typed characters becomes current;
//   - "S&earch": a search by criteria; its hits are selected in the grid (or shown alone
//     with "O&nly show found records on search") and stepped through with the red
//     navigator arrows; "Sho&w all" and "&Unselect all";
//   - "&OK" chooses the current record; closing the window otherwise keeps what was
//     passed in;
//   - "&Save to Scan", "&Replace" and "&Finished"/"&Cancel" belong to a maintenance design
//     and are disabled.
// The table is opened when the view starts and closed when it ends, so the master files
// are not held open between views.
#pragma once

#include "data/TitanTable.h"
#include "views/BrowseGrid.h"
#include "views/BrowseWindow.h"
#include "views/ViewCriteria.h"
#include "views/ViewSelection.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qvw::views {

class BrowseViewForm : public QDialog {
    Q_OBJECT
public:
    using ModalRunner = std::function<int(QDialog&)>;
    ~BrowseViewForm() override;

    // How the view's own dialogs (the filter dialog) are run; tests fill them in.
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }
    // Scales the window for the main window's screen size (1: 113 %, 2: 125 %).
    void applyScreenSize(int level);
    // Sizes the window to its panels and places it `dx` right and `dy` below the corner
    // of `mainFrame`, moved left to stay on `screen`.
    void placeNear(const QRect& mainFrame, int dx, int dy, const QRect& screen);

    // --- the controls
    QLineEdit* SearchEdit = nullptr;
    QCheckBox* OnlyFoundCheckBox = nullptr;
    QPushButton* SearchBitBtn = nullptr;
    QPushButton* ShowAllBitBtn = nullptr;
    QPushButton* UnselectAllBitBtn = nullptr;
    QPushButton* SaveToScanBitBtn = nullptr;
    QPushButton* ReplaceBitBtn = nullptr;
    QPushButton* FinishedBitBtn = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QWidget* Navigator = nullptr;
    QToolButton* NavFirst = nullptr;
    QToolButton* NavPrior = nullptr;
    QToolButton* NavNext = nullptr;
    QToolButton* NavLast = nullptr;
    BrowseGrid* Grid = nullptr;

    // --- the commands
    void SearchBitBtnClick();
    void ShowAllBitBtnClick();
    void UnselectAllBitBtnClick();
    enum class NavButton { First, Prior, Next, Last };
    void NavigatorClick(NavButton button);
    void OKBitBtnClick();
    // The incremental search: the text typed so far.
    void SearchEditChange(const QString& text);

    // --- state (for the windows' own use and for tests)
    const TableRecord* currentRecord() const { return m_window.current(); }
    ViewSelection& selection() { return m_selection; }
    BrowseWindow& browseWindow() { return m_window; }
    bool showingFoundOnly() const { return m_foundOnly; }
    // True once "&OK" chose the current record.
    bool chosen() const { return m_chosen; }
    // The table's index the rows are shown in.
    QString indexName() const { return m_table.indexName(); }
    bool upperCaseSearch() const { return m_upperCaseSearch; }

protected:
    BrowseViewForm(TitanTable& table, std::vector<int> indexes, const std::vector<CriteriaField>& fields,
                   std::vector<BrowseColumn> columns, int titleLines, int rowPercent, QWidget* parent);

    // The row above the grid where a view puts its order choices.
    QHBoxLayout* optionsRow() const { return m_optionsRow; }
    // Opens the table named `tableName` (in `masterDir`) on index "1" with `filter`, and
    // puts the current record at the first one at or after `startKey` (the first record
    // when the key is empty). An Abort carries an opening failure.
    void openTable(const QString& tableName, const QString& masterDir,
                   std::function<bool(const TableRecord&)> filter, const QByteArray& startKey);
    void closeTable();
    // Shows the rows along another index; the current record stays current.
    void setIndex(const QString& index);
    void setUpperCaseSearch(bool on) { m_upperCaseSearch = on; }
    // The view's order goes back to the one it opened with (after a search found nothing).
    virtual void resetOrder() = 0;
    // Selecting a record by hand hides the navigator (the client view).
    virtual bool handSelectionHidesNavigator() const { return false; }
    // "No records found" with "O&nly show found records on search": the client view only
    // says so; the case view offers to search again.
    virtual bool askAgainWhenOnlyFoundEmpty() const { return true; }

private:
    void buildControls(std::vector<BrowseColumn> columns, int titleLines, int rowPercent);
    void toggleRecord(const TableRecord& record);
    void showNavigator(bool on);
    void updateNavigator();
    void gotoHit(const std::optional<ViewSelection::Hit>& hit);
    void useSource(RowSource* source);
    void resetAfterEmptySearch();
    // Caption colours: navy while a button has the focus, teal otherwise.
    bool eventFilter(QObject* watched, QEvent* event) override;

    TitanTable& m_table;
    const std::vector<CriteriaField>& m_fields;
    ViewSelection m_selection;
    TableRows m_tableRows;
    HitRows m_hitRows;
    BrowseWindow m_window;
    QHBoxLayout* m_optionsRow = nullptr;
    Criteria m_lastCriteria;
    ModalRunner m_runner;
    bool m_foundOnly = false;
    bool m_upperCaseSearch = true;
    bool m_chosen = false;
};

} // namespace qvw::views
