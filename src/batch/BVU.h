// TBVF, the batch review window ("View Batch", unit BVU): every transaction of the batch
// in the grid StringGridFind (ReviewGrid.h) with the fee totals of the batch and of one
// day. From it a transaction is chosen for altering (Edit, double-click, Enter, the clock
// icon), deleted, re-dated (one row or a range, TNewDateF), its full description read and
// edited, the batch sorted by a header, totalled by date or employee (TEmpTotsF), one
// employee's month looked at (TMonthF and the month calendar), searched and replaced
// (text/), printed, erased, or a selection of transactions handed to the export.
//
// The window is made for each opening and works on the data module's Batch_ and
// BatchDesc_, which point at the batch being viewed (the own one, or another user's:
// Delete and Erase Batch are then disabled and the caption names that user). What the
// user asked for travels back in result(); the main window carries it out once the
// window has closed (ShowBatchBitBtnClick).
//
// Commands whose part of the program is not there stay disabled: Print Batch without a
// printer part, the day picture without one, the export of selected transactions
// without the export.
#pragma once

#include "batch/ModalRunner.h"
#include "batch/ReviewGrid.h"
#include "text/ReplaceRules.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace qvw {

class ReviewGridModel;
class TQVWDataMod;

namespace settings {
class OnOffOption;
}
namespace text {
class TForm3;
}

class TBVF : public QDialog {
    Q_OBJECT
public:
    // What the window is opened on.
    struct Context {
        QString dataDir;       // the folder of the batch files viewed
        QString workstationId; // whose batch
        bool viewingOtherBatch = false;
        QString otherUserDescription; // appended to the caption for another user's batch
        QString batchName;
        QString batchDate;
        review::Identify identify = review::Identify::ClientCase; // the main window's choice
        int screenSizeLevel = 0;
        QString workingDateQV; // the working date as a QV file date
        // Opened by the main window's Day Picture button: out of sight, on the first row
        // of `rememberedDateText`, straight into the day picture.
        bool forDayPicture = false;
        QString rememberedDateText;
        QRect mainWindowFrame; // placed to its right when there is room
    };

    // What the window needs of the rest of the program; an empty one means that part is
    // not there.
    struct Hooks {
        std::function<QString(const QString&)> expand; // ExpandNarrativeCodes
        ModalRunner runner;                            // the dialogs it shows
        // The erase of the batch (Edit menu "&Erase Batch" of the main window).
        std::function<void()> eraseBatch;
        // The day picture of a date over this batch.
        std::function<void(const QDate&)> dayPicture;
        std::function<bool()> dayPictureShowing;
        // The batch printing exists: Print Batch may be asked for.
        bool printAvailable = false;
        // Prepares the batch for exporting the transactions with these sequence numbers;
        // true when it is ready and the export is to run.
        std::function<bool(const QStringList&)> prepareSelectedExport;
        // The automatic shutdown is armed; none: armed from "AutoShutTime" as the
        // shutdown arms itself.
        std::function<bool()> shutdownArmed;
        // Closes every other secondary window before the idle close.
        std::function<void()> closeOtherWindows;
        // The run's search dialog; none: the window makes its own.
        text::TForm3* searchDialog = nullptr;
    };

    // What the user asked for.
    struct Result {
        bool edit = false;            // alter the transaction Batch_ is positioned on
        bool restartTimer = false;    // ... chosen by its clock icon
        bool print = false;
        bool datesChanged = false;
        bool rowDeleted = false;
        bool exportSelected = false;
        bool erased = false;
        QString nothingToDoDate;      // day-picture opening found no row of this date
    };

    TBVF(TQVWDataMod& dataModule, Context context, Hooks hooks, QWidget* parent = nullptr);
    ~TBVF() override;

    const Result& result() const { return m_result; }
    // The rows in grid order.
    const std::vector<review::ReviewRow>& rows() const { return m_rows; }
    int currentRow() const;
    // The rows of the selection (the range, or the current row), in grid order.
    std::vector<int> selectedRows() const;
    // Selects one row, or the range from `first` to `last`, as the user does.
    void selectRow(int row);
    void selectRange(int first, int last);
    const review::Totals& totals() const { return m_totals; }
    // Opened by the main window's Day Picture button (see Context::forDayPicture).
    bool openedForDayPicture() const { return m_context.forDayPicture; }
    // Opened out of sight for the day picture: the window takes its ordinary place, now
    // that the user goes on in it.
    void comeIntoView();
    // How clients are identified in the grid now.
    review::Identify identify() const { return m_identify; }
    // The rows read again from the batch (after the day picture changed a transaction),
    // with the transaction of record number `autoInc` selected when it is there.
    void refreshRows(std::uint32_t autoInc);

    // ---- handlers
    // Fills the grid and the totals (once, at the first showing).
    void FormShow();
    void StringGridFindClick();
    void StringGridFindDblClick();
    // A header click: sorts by the column.
    void headerClicked(int column);
    // A right-click on a cell: the date changes it, the client shows the client's name,
    // any other column but the case shows the full description.
    void rightClick(int row, int column);
    // A left click on a cell (the clock icon asks to restart the timer).
    void cellClicked(int row, int column);
    void RadioGroup1Click(review::Identify identify);
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    void BitBtnExitClick();
    void BitBtnTimeClick();
    void BitBtnMonthClick();
    void BitBtnMonthExitClick();
    void BitBtnDescEditClick();
    void BitBtnDescCloseClick();
    void PrintBatch1Click();
    void EraseBatch1Click();
    void Changedateofhighlightedtransaction1Click();
    void Exportselectedtransactionsonly1Click();
    void Alwaysshowfulldescription1Click();
    void MaxScreen1Click();
    void DateTotals1Click();
    void EmpTotals1Click();
    void Compresscolumns1Click();
    // Search (tag 0), Previous (1), Next (2), New Search (3).
    void Search1Click(int tag);
    void Replace1Click();
    // Every 10 seconds: the idle close.
    void Timer1Timer();
    // Every 5 seconds: the next help line.
    void Timer2Timer();

    // The description panel shows a row's description.
    void showDescriptionPanel(int row);
    bool descriptionPanelShowing() const;
    // The month-at-a-glance selection is shown.
    bool monthSelectionShown() const { return m_monthShown; }

    // ---- controls
    QMenuBar* MainMenu = nullptr;
    QAction* PrintBatch1 = nullptr;
    QAction* EraseBatch1 = nullptr;
    QAction* Changedateofhighlightedtransaction1 = nullptr;
    QAction* Exportselectedtransactionsonly1 = nullptr;
    QAction* Search1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* Alwaysshowfulldescription1 = nullptr;
    QAction* MaxScreen1 = nullptr;
    QAction* Compresscolumns1 = nullptr;
    QAction* DateTotals1 = nullptr;
    QAction* EmpTotals1 = nullptr;
    QMenu* SearchPopup1 = nullptr;
    QAction* Previous1 = nullptr;
    QAction* Next1 = nullptr;
    QAction* NewSearch1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioClientCase = nullptr;
    QRadioButton* RadioAltId = nullptr;
    QRadioButton* RadioClientName = nullptr;
    QTableView* StringGridFind = nullptr;
    QLabel* Label3 = nullptr;       // the rotating help line
    QLabel* FeeHours = nullptr;
    QLabel* FeeAmt = nullptr;
    QLabel* LabelToday = nullptr;
    QLabel* FeeHoursToday = nullptr;
    QLabel* FeeAmtToday = nullptr;
    QLabel* LabelMonth = nullptr;
    QPushButton* BitBtnEdit = nullptr;
    QPushButton* BitBtnDelete = nullptr;
    QPushButton* BitBtnTime = nullptr;
    QPushButton* BitBtnMonth = nullptr;
    QPushButton* BitBtnMonthExit = nullptr;
    QPushButton* BitBtnExit = nullptr;
    QFrame* PanelDesc = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* LabelDescLength = nullptr;
    QPushButton* BitBtnDescEdit = nullptr;
    QPushButton* BitBtnDescClose = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void fillGrid();
    void place();
    // SetMultiRowParameters: Edit and Delete only for one row.
    void SetMultiRowParameters();
    void CompressColumns();
    void UpdateGridColumnWidth();
    void applyIdentify();
    void showTotals(const QString& dayCell);
    void rowsChanged();
    void noteSelection();
    void Memo1Change();
    void placeDescriptionPanel();
    QString trinPath() const;
    // The row of a transaction by its record number; -1 when none.
    int rowOfAutoInc(std::uint32_t autoInc) const;
    void runSearch(int from, text::SearchDirection direction);
    void storeDescription(int row, const QString& text);
    // Shows in the row the description its lines hold now.
    void showStoredDescription(int row);
    void closeWith(bool accepted);

    TQVWDataMod& m_dm;
    Context m_context;
    Hooks m_hooks;
    Result m_result;
    std::vector<review::ReviewRow> m_rows;
    ReviewGridModel* m_model = nullptr;
    review::Totals m_totals;
    review::FigureStyle m_figures;
    review::Identify m_identify = review::Identify::ClientCase;
    std::unique_ptr<settings::OnOffOption> m_autoShowDescription;
    std::unique_ptr<settings::OnOffOption> m_maxScreen;
    std::unique_ptr<settings::OnOffOption> m_compress;
    std::unique_ptr<text::TForm3> m_ownSearchDialog;
    bool m_filled = false;
    bool m_monthShown = false;
    int m_descriptionRow = -1;
    int m_helpLine = 0;
    std::uint32_t m_lastSelectionTick = 0;
    QDateTime m_armTime; // when the automatic shutdown arms (none given by a hook)
};

} // namespace qvw
