// TTimeGridF, the day picture (unit TimeGridU): every time segment of one day's fee
// transactions as a block on a vertical time axis (the calendar), with the grid
// StringGridTime of the same segments above it. From it the user corrects or removes
// segments (TTimeF), reconciles a transaction's hours with its segments (TTimeAdjF), and
// goes back to the entry screen, to the batch view, or to the batch view with a
// transaction opened for editing.
//
// The window is modal over the batch view and made for each opening from the data the
// batch view's rows give (DayPicture.h); what the user asked for travels back in
// result(), and the batch view carries it out once the window has closed.
#pragma once

#include "batch/ModalRunner.h"
#include "time/DayPicture.h"
#include "time/DayPictureSettings.h"
#include "time/DaySegmentStore.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace qvw::timeaids {

class TTimeGridF : public QDialog {
    Q_OBJECT
public:
    struct Context {
        QString dateText;                 // the pictured date as the batch view shows it
        review::Identify identify = review::Identify::ClientCase;
        bool viewingOtherBatch = false;   // another user's batch: nothing may be changed
        QString rndLimit = QStringLiteral("2");
        ModalRunner runner;               // TTimeF, TTimeAdjF and the colours dialog
        // The automatic shutdown's warning time has passed.
        std::function<bool()> shutdownArmed;
        // Closes every other open window but the main window (the idle close).
        std::function<void()> closeOtherWindows;
    };

    // How the window was left.
    enum class Exit {
        EntryScreen, // "E&ntry Screen"
        BatchView,   // "Batch &View" or the window closed
        Edit,        // the transaction `autoInc` opened for editing
        Changed,     // a segment of `autoInc` changed or deleted: the batch view shows it anew
    };
    struct Result {
        Exit exit = Exit::BatchView;
        std::uint32_t autoInc = 0;
    };

    TTimeGridF(DayPictureData data, DaySegmentStore& store, Context context, QWidget* parent = nullptr);
    ~TTimeGridF() override;

    const Result& result() const { return m_result; }
    const DayPictureData& data() const { return m_data; }
    // The segments in grid order (visible ones only).
    std::vector<const DaySegment*> gridOrder() const;
    // The selected segment (nullptr when none).
    const DaySegment* selected() const;
    int SelectedSegmentId() const;
    const DayPictureSettings& settings() const { return m_settings; }
    // The geometry of a segment's block (for tests); an empty rectangle when hidden.
    QRect blockGeometry(const DaySegment& s) const;
    const TimeAxis& axis() const { return m_axis; }

    // ---- handlers
    void BitBtnEditClick();
    void BitBtnExitClick();
    void BitBtnViewBatchClick();
    void BitBtnDefaultClick();
    void ChangeTimesClick();      // "Change or remove start/stop &times"
    void ShowAllSegmentsClick();  // "&Show all segments"
    void RadioGroupSortClick(bool byClock);
    void SpinEditLinesChange(int lines);
    void TrackBar1Change(int position);
    void ColorsClick();
    // A grid row selected (its block follows).
    void StringGridTimeSelect(int row);
    void StringGridTimeDblClick(int row);
    // A click on a block (`right`: its pop-up menu at `globalPos`).
    void blockClicked(int segmentIndex, bool right, const QPoint& globalPos);
    void Timer1Timer();

    // ---- controls
    QTableWidget* StringGridTime = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* Calendar = nullptr;
    QGroupBox* RadioGroupSort = nullptr;
    QRadioButton* SortClock = nullptr;
    QRadioButton* SortTransaction = nullptr;
    QSpinBox* SpinEditLines = nullptr;
    QSlider* TrackBar1 = nullptr;
    QPushButton* BitBtnColors = nullptr;
    QPushButton* BitBtnEdit = nullptr;
    QPushButton* BitBtnExit = nullptr;
    QPushButton* BitBtnViewBatch = nullptr;
    QPushButton* BitBtnDefault = nullptr;
    QLabel* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ViewEdit1 = nullptr;
    QAction* ChangeTimes1 = nullptr;
    QAction* ShowAllSegments1 = nullptr;
    QAction* ReturnToEntry1 = nullptr;
    QAction* ReturnToBatch1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fillGrid();
    // Places bands, labels, lines and blocks by the current scale.
    void layoutCalendar();
    void colourBlocks();
    void sizeGrid();
    void selectSegment(int segmentIndex, bool fromGrid);
    int gridRowOf(int segmentIndex) const;
    void closeWith(Exit exit, std::uint32_t autoInc = 0);
    // After a segment was changed (choice 0) or deleted with recalculation (choice 1):
    // the hours reconciled; true when the transaction is to be opened for editing.
    bool reconcile(DaySegment& segment, bool askUser);
    void noteMouse();

    DayPictureData m_data;
    DaySegmentStore& m_store;
    Context m_context;
    Result m_result;
    DayPictureSettings m_settings;
    TimeAxis m_axis;
    std::vector<int> m_order;           // grid rows: indices into m_data.segments
    std::vector<QLabel*> m_blocks;      // by segment index
    std::vector<QWidget*> m_decor;      // bands, labels, lines
    std::vector<int> m_highlighted;     // blocks painted by "&Show all segments"
    int m_selected = -1;                // segment index
    bool m_sorted = false;              // the first sort has run
    bool m_filling = false;
    bool m_dpi120 = false;
    std::uint32_t m_lastBlockClick = 0;
    int m_lastClickedBlock = -1;
    std::uint32_t m_lastMouseTick = 0;
};

} // namespace qvw::timeaids
