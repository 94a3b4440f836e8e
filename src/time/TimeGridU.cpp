// TTimeGridF, the day picture; see TimeGridU.h.
#include "time/TimeGridU.h"

#include "entry/AmountFields.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "time/TimeAdjU.h"
#include "time/TimeU.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace qvw::timeaids {

namespace {

// Thirty minutes without mouse movement. Timer1Timer closes the picture after that, but only while
// shutdown is armed.
constexpr int kIdleCloseMs = 1800000;
// Two presses on the same, already selected block within this many milliseconds count as a double
// click in blockClicked.
constexpr int kDoubleClickMs = 200;
// Height of a grid row. sizeGrid adds one pixel per row for the gridline.
constexpr int kRowHeight = 18;

// Appends a request to call for support after two carriage returns.
QString supportText(const QString& text) { return text + QStringLiteral("\r\rPlease call NVX, Inc. for assistance."); }

// An Abort gives its own message; any other exception gives its what() text, read in the local
// 8-bit encoding.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

// The "#rrggbb" form that the style sheets below take.
QString cssColour(const QColor& c) { return c.name(QColor::HexRgb); }

// The colours dialog: a sample of two items, two labels and two lines; the part to colour
// chosen in the combo box or by clicking it; the two buttons pick the first or the second
// item's colour of that part.
class ColoursDialog : public QDialog {
public:
    // Works on its own copy of the six colours: 0 the calendar background, 1 the lines, 2 and 3
    // the first item's background and font, 4 and 5 the second item's. The caller reads colours()
    // only after Apply.
    explicit ColoursDialog(const std::array<QColor, 6>& colours, QWidget* parent) : QDialog(parent), m_colours(colours)
    {
        setObjectName(QStringLiteral("ColoursDialog"));
        setWindowTitle(QStringLiteral("colors"));
        auto* layout = new QVBoxLayout(this);
        m_sample = new QWidget(this);
        m_sample->setFixedSize(260, 90);
        m_sample->setAutoFillBackground(true);
        for (int i = 0; i < 2; ++i) {
            m_lines[i] = new QFrame(m_sample);
            m_lines[i]->setGeometry(0, 20 + i * 40, 260, 1);
            m_labels[i] = new QLabel(i == 0 ? QStringLiteral("9:00a") : QStringLiteral("9:30a"), m_sample);
            m_labels[i]->setGeometry(4, 12 + i * 40, 40, 16);
            m_items[i] = new QLabel(i == 0 ? QStringLiteral(" 9:00a- 9:30a  first item")
                                           : QStringLiteral(" 9:30a-10:00a  second item"),
                                    m_sample);
            m_items[i]->setGeometry(50, 22 + i * 32, 200, 28);
            m_items[i]->setAutoFillBackground(true);
            // Each sample part is watched so that a press on it selects the matching entry in the
            // Part combo box.
            m_items[i]->installEventFilter(this);
            m_labels[i]->installEventFilter(this);
            m_lines[i]->installEventFilter(this);
        }
        m_sample->installEventFilter(this);
        layout->addWidget(m_sample);
        Part = new QComboBox(this);
        Part->setObjectName(QStringLiteral("ComboBoxPart"));
        Part->addItems({QStringLiteral("Calendar background"), QStringLiteral("Calendar lines"), QStringLiteral("Item"),
                        QStringLiteral("Item font")});
        // Index 2 is "Item", so the buttons colour item backgrounds until another part is chosen.
        Part->setCurrentIndex(2);
        layout->addWidget(Part);
        auto* buttons = new QHBoxLayout;
        First = new QPushButton(QStringLiteral("First item"), this);
        Second = new QPushButton(QStringLiteral("Second item"), this);
        Apply = new QPushButton(QStringLiteral("&Apply"), this);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        for (QPushButton* b : {First, Second, Apply, cancel})
            buttons->addWidget(b);
        layout->addLayout(buttons);
        connect(First, &QPushButton::clicked, this, [this] { pick(0); });
        connect(Second, &QPushButton::clicked, this, [this] { pick(1); });
        connect(Apply, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        paintSample();
    }

    // The colour of the part in the combo box for the first (0) or second (1) item.
    void setColour(int item, const QColor& c)
    {
        // Background and lines are shared by both items, so `item` matters only for the item
        // background (2 or 4) and the item font (3 or 5).
        switch (Part->currentIndex()) {
        case 0:
            m_colours[0] = c;
            break;
        case 1:
            m_colours[1] = c;
            break;
        case 2:
            m_colours[item == 0 ? 2 : 4] = c;
            break;
        default:
            m_colours[item == 0 ? 3 : 5] = c;
            break;
        }
        paintSample();
    }
    const std::array<QColor, 6>& colours() const { return m_colours; }

    QComboBox* Part = nullptr;
    QPushButton* First = nullptr;
    QPushButton* Second = nullptr;
    QPushButton* Apply = nullptr;
    // The colour picker (tests give their own).
    std::function<QColor(const QColor&)> pickColour = [this](const QColor& c) {
        return QColorDialog::getColor(c, this);
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Items map to "Item", labels and lines to "Calendar lines", and the sample's own area to
        // "Calendar background". The event is never consumed here.
        if (event->type() == QEvent::MouseButtonPress) {
            for (int i = 0; i < 2; ++i) {
                if (watched == m_items[i])
                    Part->setCurrentIndex(2);
                if (watched == m_labels[i] || watched == m_lines[i])
                    Part->setCurrentIndex(1);
            }
            if (watched == m_sample)
                Part->setCurrentIndex(0);
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void pick(int item)
    {
        // The picker always opens at the first item's background colour, whatever part or item is
        // being set. QColorDialog returns an invalid colour on cancel, which leaves everything as
        // it was.
        const QColor c = pickColour(m_colours[2]);
        if (c.isValid())
            setColour(item, c);
    }
    void paintSample()
    {
        m_sample->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(m_colours[0])));
        for (int i = 0; i < 2; ++i) {
            m_lines[i]->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(m_colours[1])));
            m_labels[i]->setStyleSheet(QStringLiteral("background: transparent; font-weight: bold;"));
            // The first item shows colours 2 and 3, the second 4 and 5, matching the alternating
            // blocks of the calendar.
            const QColor& bg = m_colours[i == 0 ? 2 : 4];
            const QColor& fg = m_colours[i == 0 ? 3 : 5];
            m_items[i]->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid gray;")
                                          .arg(cssColour(bg), cssColour(fg)));
        }
    }
    std::array<QColor, 6> m_colours;
    QWidget* m_sample = nullptr;
    QLabel* m_items[2] = {};
    QLabel* m_labels[2] = {};
    QFrame* m_lines[2] = {};
};

} // namespace

// The order matters: the settings must be loaded before buildControls reads the sort, grid rows
// and scale from them. fillGrid needs SortClock and the grid, and layoutCalendar comes after the
// grid order is known.
TTimeGridF::TTimeGridF(DayPictureData data, DaySegmentStore& store, Context context, QWidget* parent)
    : QDialog(parent), m_data(std::move(data)), m_store(store), m_context(std::move(context))
{
    setObjectName(QStringLiteral("TimeGridF"));
    setWindowTitle(m_data.caption);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Only a primary screen whose logical DPI rounds to 120 gets the wider block and the larger
    // window and scroll-area sizes.
    m_dpi120 = screen && qRound(screen->logicalDotsPerInch()) == 120;
    m_settings = DayPictureSettings::load();
    // The idle clock starts at construction, so the thirty minutes count from opening when the
    // mouse never moves.
    m_lastMouseTick = clock().tickCount();
    buildControls();
    fillGrid();
    layoutCalendar();
    if (!m_order.empty())
        StringGridTimeSelect(0);
}

TTimeGridF::~TTimeGridF() = default;

void TTimeGridF::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    StringGridTime = new QTableWidget(this);
    StringGridTime->setObjectName(QStringLiteral("StringGridTime"));
    StringGridTime->setColumnCount(TgColumnCount);
    StringGridTime->setHorizontalHeaderLabels(timeGridHeaders(m_context.identify));
    StringGridTime->verticalHeader()->hide();
    StringGridTime->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGridTime->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridTime->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridTime->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The hidden Start and Stop columns hold the zero-padded "%09.4f" texts that ChangeTimesClick
    // writes.
    StringGridTime->setColumnHidden(TgStart, true);
    StringGridTime->setColumnHidden(TgStop, true);
    StringGridTime->setColumnWidth(TgStartStop, 110);
    StringGridTime->setColumnWidth(TgActualHours, 58);
    StringGridTime->setColumnWidth(TgEmployee, 44);
    // The Client column is narrow when the identify setting is ClientCase.
    StringGridTime->setColumnWidth(TgClient, m_context.identify == review::Identify::ClientCase ? 64 : 200);
    StringGridTime->setColumnWidth(TgCase, 64);
    StringGridTime->setColumnWidth(TgGroup, 44);
    StringGridTime->setColumnWidth(TgDescription, 300);
    StringGridTime->setColumnWidth(TgSequence, 80);
    StringGridTime->setColumnWidth(TgSegmentId, 80);
    StringGridTime->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; color: navy; selection-background-color: yellow; selection-color: black; }"
        "QHeaderView::section { background: black; color: yellow; font-weight: bold; }"));
    StringGridTime->viewport()->setMouseTracking(true);
    // The viewport filter sees mouse moves for the idle clock; the grid filter sees Return and
    // Enter.
    StringGridTime->viewport()->installEventFilter(this);
    StringGridTime->installEventFilter(this);
    // m_filling is set whenever the program moves the current cell, so only the user's moves reach
    // StringGridTimeSelect.
    connect(StringGridTime, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0)
            StringGridTimeSelect(row);
    });
    connect(StringGridTime, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { StringGridTimeDblClick(row); });
    left->addWidget(StringGridTime);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Calendar = new QWidget;
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAutoFillBackground(true);
    Calendar->setMouseTracking(true);
    Calendar->installEventFilter(this);
    ScrollBox1->setWidget(Calendar);
    // Minimum size 640×300 at 120 DPI, otherwise 520×300.
    ScrollBox1->setMinimumSize(m_dpi120 ? 640 : 520, 300);
    left->addWidget(ScrollBox1, 1);
    top->addLayout(left, 1);

    // The right-hand panel.
    auto* right = new QVBoxLayout;
    RadioGroupSort = new QGroupBox(QStringLiteral("  Sort grid by   "), this);
    RadioGroupSort->setObjectName(QStringLiteral("RadioGroupSort"));
    auto* sortLayout = new QVBoxLayout(RadioGroupSort);
    SortClock = new QRadioButton(QStringLiteral("clock time"), RadioGroupSort);
    SortTransaction = new QRadioButton(QStringLiteral("transaction"), RadioGroupSort);
    sortLayout->addWidget(SortClock);
    sortLayout->addWidget(SortTransaction);
    (m_settings.sortByClock ? SortClock : SortTransaction)->setChecked(true);
    // Only SortClock's toggle is connected. Choosing either button toggles SortClock, so this one
    // handler stores and refills for both, with `on` meaning sort by clock time.
    connect(SortClock, &QRadioButton::toggled, this, [this](bool on) { RadioGroupSortClick(on); });
    right->addWidget(RadioGroupSort);

    auto* linesLabel = new QLabel(QStringLiteral("Grid rows"), this);
    SpinEditLines = new QSpinBox(this);
    SpinEditLines->setObjectName(QStringLiteral("SpinEditLines"));
    // 0 rows hides the grid in sizeGrid; the range stops at 20.
    SpinEditLines->setRange(0, 20);
    SpinEditLines->setValue(m_settings.gridLines);
    connect(SpinEditLines, &QSpinBox::valueChanged, this, &TTimeGridF::SpinEditLinesChange);
    right->addWidget(linesLabel);
    right->addWidget(SpinEditLines);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Five slider positions, converted to and from a scale by scalePosition and scaleOfPosition.
    TrackBar1->setRange(0, 4);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QStringLiteral("Compress or expand the time scale for your calendar"));
    TrackBar1->setValue(scalePosition(m_settings.scale));
    connect(TrackBar1, &QSlider::valueChanged, this, &TTimeGridF::TrackBar1Change);
    right->addWidget(TrackBar1);

    BitBtnColors = new QPushButton(QStringLiteral("colors"), this);
    BitBtnColors->setObjectName(QStringLiteral("BitBtnColors"));
    connect(BitBtnColors, &QPushButton::clicked, this, &TTimeGridF::ColorsClick);
    right->addWidget(BitBtnColors);
    right->addStretch();

    auto button = [this, right](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        right->addWidget(b);
        return b;
    };
    BitBtnEdit = button("BitBtnEdit", QStringLiteral("&Edit"));
    BitBtnViewBatch = button("BitBtnViewBatch", QStringLiteral("Batch &View"));
    BitBtnExit = button("BitBtnExit", QStringLiteral("E&ntry Screen"));
    BitBtnDefault = button("BitBtnDefault", QStringLiteral("&Default settings"));
    connect(BitBtnEdit, &QPushButton::clicked, this, &TTimeGridF::BitBtnEditClick);
    connect(BitBtnViewBatch, &QPushButton::clicked, this, &TTimeGridF::BitBtnViewBatchClick);
    connect(BitBtnExit, &QPushButton::clicked, this, &TTimeGridF::BitBtnExitClick);
    connect(BitBtnDefault, &QPushButton::clicked, this, &TTimeGridF::BitBtnDefaultClick);
    top->addLayout(right);
    layout->addLayout(top, 1);

    StatusBar1 = new QLabel(m_data.status, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::Panel);
    StatusBar1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    ViewEdit1 = PopupMenu1->addAction(QStringLiteral("&View/Edit transaction"), this, &TTimeGridF::BitBtnEditClick);
    ChangeTimes1 = PopupMenu1->addAction(QStringLiteral("Change or remove start/stop &times"), this,
                                         &TTimeGridF::ChangeTimesClick);
    ShowAllSegments1 = PopupMenu1->addAction(QStringLiteral("&Show all segments"), this,
                                             &TTimeGridF::ShowAllSegmentsClick);
    ShowAllSegments1->setToolTip(QStringLiteral("Highlight all the segments on this transaction in the same color"));
    PopupMenu1->setToolTipsVisible(true);
    PopupMenu1->addSeparator();
    ReturnToEntry1 = PopupMenu1->addAction(QStringLiteral("Return to &entry screen"), this, &TTimeGridF::BitBtnExitClick);
    ReturnToBatch1 = PopupMenu1->addAction(QStringLiteral("Return to &batch view"), this,
                                           &TTimeGridF::BitBtnViewBatchClick);

    // Another user's batch is there to look at only.
    const bool own = !m_context.viewingOtherBatch;
    // The edit paths are also guarded in BitBtnEditClick, StringGridTimeDblClick, blockClicked and
    // ChangeTimesClick, so keyboard and double clicks cannot get round the disabled controls.
    BitBtnEdit->setEnabled(own);
    ViewEdit1->setEnabled(own);
    ChangeTimes1->setEnabled(own);

    Timer1 = new QTimer(this);
    // The idle close is checked every ten seconds.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TTimeGridF::Timer1Timer);
    Timer1->start();
    resize(m_dpi120 ? 1000 : 820, m_dpi120 ? 760 : 620);
}

void TTimeGridF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The batch view of the main window's button stands out of sight: the picture is
    // placed on the screen, not over it.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The picture is moved only when its frame is not wholly inside the available area. It is
        // then centred on that area.
        if (!area.contains(frameGeometry()))
            move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // The selection is shown again once the widget has its real size, so ensureWidgetVisible can
    // scroll to the block.
    if (m_selected >= 0)
        selectSegment(m_selected, false);
}

// Pointers into m_data.segments, so they last only until the segments vector changes.
std::vector<const DaySegment*> TTimeGridF::gridOrder() const
{
    std::vector<const DaySegment*> out;
    for (int i : m_order)
        out.push_back(&m_data.segments[static_cast<std::size_t>(i)]);
    return out;
}

const DaySegment* TTimeGridF::selected() const
{
    // A negative or out-of-range m_selected means no selection.
    if (m_selected < 0 || m_selected >= int(m_data.segments.size()))
        return nullptr;
    return &m_data.segments[static_cast<std::size_t>(m_selected)];
}

int TTimeGridF::SelectedSegmentId() const { return selected() ? selected()->id : -1; }

QRect TTimeGridF::blockGeometry(const DaySegment& s) const
{
    // The index comes from pointer arithmetic, so `s` must be an element of m_data.segments. A
    // hidden or unplaced segment gives an empty rectangle.
    const auto index = static_cast<std::size_t>(&s - m_data.segments.data());
    if (index >= m_blocks.size() || !m_blocks[index] || s.hidden)
        return {};
    return m_blocks[index]->geometry();
}

// ---- the grid --------------------------------------------------------------------------

void TTimeGridF::fillGrid()
{
    // m_filling stays set while rows are rebuilt, so the currentCellChanged signals raised here do
    // not select anything.
    m_filling = true;
    std::vector<DaySegment*> rows;
    for (DaySegment& s : m_data.segments)
        if (!s.hidden)
            rows.push_back(&s);
    const bool byClock = SortClock->isChecked();
    if (byClock)
        sortByClockTime(rows);
    else
        sortByTransaction(rows);
    // After the first sort the start-stop text loses the space after its "-".
    if (!m_sorted) {
        for (DaySegment* s : rows)
            s->cells[TgStartStop] = compactStartStop(s->cells[TgStartStop]);
        m_sorted = true;
    }
    // m_order maps each grid row to its index in m_data.segments; gridRowOf does the reverse
    // lookup.
    m_order.clear();
    for (DaySegment* s : rows)
        m_order.push_back(int(s - m_data.segments.data()));

    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(7);
    fixed.setBold(true);
    StringGridTime->setRowCount(int(rows.size()));
    int previousSequence = -1;
    for (int r = 0; r < int(rows.size()); ++r) {
        const DaySegment& s = *rows[static_cast<std::size_t>(r)];
        // A row starts a transaction when its sequence differs from the row above. In transaction
        // order that row is red and the rows that follow are italic; clock order uses neither.
        const bool firstOfTransaction = s.sequence != previousSequence;
        previousSequence = s.sequence;
        for (int c = 0; c < TgColumnCount; ++c) {
            auto* item = new QTableWidgetItem(s.cells[static_cast<std::size_t>(c)]);
            // Columns up to TgActualHours take the 7-point bold fixed font.
            QFont f = c <= TgActualHours ? fixed : StringGridTime->font();
            if (!byClock) {
                if (firstOfTransaction)
                    item->setForeground(Qt::red);
                else
                    f.setItalic(true);
            }
            item->setFont(f);
            StringGridTime->setItem(r, c, item);
        }
    }
    sizeGrid();
    m_filling = false;
    // The selected segment's row is found again after the refill. If it is now hidden, nothing in
    // the grid is selected, but m_selected is kept.
    if (m_selected >= 0) {
        const int row = gridRowOf(m_selected);
        if (row >= 0) {
            m_filling = true;
            StringGridTime->selectRow(row);
            StringGridTime->setCurrentCell(row, 0);
            m_filling = false;
        }
    }
}

void TTimeGridF::sizeGrid()
{
    const int lines = SpinEditLines->value();
    StringGridTime->setVisible(lines > 0);
    // One extra row is counted for the header, each 19 pixels high with its gridline: 6 lines give
    // 7 × 19 = 133 pixels.
    const int height = (lines + 1) * (kRowHeight + 1);
    StringGridTime->setFixedHeight(height);
}

int TTimeGridF::gridRowOf(int segmentIndex) const
{
    for (int r = 0; r < int(m_order.size()); ++r)
        if (m_order[static_cast<std::size_t>(r)] == segmentIndex)
            return r;
    return -1;
}

void TTimeGridF::StringGridTimeSelect(int row)
{
    if (row < 0 || row >= int(m_order.size()))
        return;
    selectSegment(m_order[static_cast<std::size_t>(row)], true);
}

void TTimeGridF::StringGridTimeDblClick(int row)
{
    if (row < 0 || row >= int(m_order.size()) || m_context.viewingOtherBatch)
        return;
    // A row without a start-stop text is never opened by double click or Enter.
    if (m_data.segments[static_cast<std::size_t>(m_order[static_cast<std::size_t>(row)])].cells[TgStartStop].isEmpty())
        return;
    StringGridTimeSelect(row);
    BitBtnEditClick();
}

void TTimeGridF::selectSegment(int segmentIndex, bool fromGrid)
{
    if (segmentIndex < 0 || segmentIndex >= int(m_data.segments.size()))
        return;
    const int previous = m_selected;
    m_selected = segmentIndex;
    // A selection that came from the calendar or from code moves the grid's current row under
    // m_filling, so StringGridTimeSelect is not re-entered.
    if (!fromGrid) {
        const int row = gridRowOf(segmentIndex);
        if (row >= 0) {
            m_filling = true;
            StringGridTime->selectRow(row);
            StringGridTime->setCurrentCell(row, 0);
            m_filling = false;
        }
    }
    if (previous != segmentIndex || true)
        colourBlocks();
    if (segmentIndex < int(m_blocks.size()) && m_blocks[static_cast<std::size_t>(segmentIndex)]) {
        QLabel* block = m_blocks[static_cast<std::size_t>(segmentIndex)];
        block->raise();
        // Scrolls the calendar so the selected block shows, with a 10-pixel margin.
        ScrollBox1->ensureWidgetVisible(block, 10, 10);
    }
}

// ---- the calendar ----------------------------------------------------------------------

void TTimeGridF::layoutCalendar()
{
    // Everything is rebuilt: the old bands, lines, labels and blocks are deleted before new ones
    // are made from the current segments and settings.
    try {
        for (QWidget* w : m_decor)
            delete w;
        m_decor.clear();
        for (QLabel* b : m_blocks)
            delete b;
        // m_blocks is indexed like m_data.segments, with null for hidden segments.
        m_blocks.assign(m_data.segments.size(), nullptr);
        std::int64_t earliest = -1, latest = -1;
        for (const DaySegment& s : m_data.segments) {
            if (s.hidden)
                continue;
            // The axis spans the visible segments, in startTicks/100 units. With none visible,
            // m_data's own earliest and latest are used.
            if (earliest < 0 || s.startTicks / 100 < earliest)
                earliest = s.startTicks / 100;
            if (latest < 0 || s.stopTicks / 100 > latest)
                latest = s.stopTicks / 100;
        }
        if (earliest < 0) {
            earliest = m_data.earliest;
            latest = m_data.latest;
        }
        m_axis = computeAxis(earliest, latest);
        const int scale = m_settings.scale;
        // The calendar height is the scale times the number of quarter rows.
        const int height = scale * m_axis.quarterRows;
        const int blockWidth = m_dpi120 ? 365 : 292;

        // Blocks in clock order.
        std::vector<DaySegment*> clockOrder;
        for (DaySegment& s : m_data.segments)
            if (!s.hidden)
                clockOrder.push_back(&s);
        sortByClockTime(clockOrder);
        // The spans follow clockOrder, so geometry[i] belongs to clockOrder[i].
        std::vector<std::pair<double, double>> spans;
        for (const DaySegment* s : clockOrder)
            spans.emplace_back(double(s->startTicks) / 100.0, double(s->stopTicks) / 100.0);
        const std::vector<BlockGeometry> geometry = layoutBlocks(spans, m_axis, scale, m_dpi120);
        // The width is at least 48 plus one block width, widened to the rightmost block, plus 60
        // more. The right-hand labels sit 44 pixels in from that edge.
        int right = 48 + blockWidth;
        for (const BlockGeometry& g : geometry)
            right = std::max(right, g.left + g.width);
        const int width = right + 60;
        Calendar->setFixedSize(width, height + 4);
        Calendar->setStyleSheet(QStringLiteral("#Calendar { background: %1; }").arg(cssColour(m_settings.colours[0])));

        // Bands, labels and lines.
        for (int row = 0; row < m_axis.quarterRows; row += 2) {
            auto* band = new QFrame(Calendar);
            band->setGeometry(0, scale * row, width, scale);
            band->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(m_settings.colours[1])));
            band->lower();
            band->show();
            m_decor.push_back(band);
        }
        for (const AxisLabel& l : axisLabels(m_axis, scale)) {
            if (l.line) {
                auto* line = new QFrame(Calendar);
                line->setGeometry(0, scale * l.row, width, 1);
                // Lines are drawn in the lines colour darkened to 130%.
                line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(m_settings.colours[1].darker(130))));
                line->show();
                m_decor.push_back(line);
            }
            if (!l.shown)
                continue;
            // Each shown label is drawn twice, once at the left edge and once at the right edge.
            for (int side = 0; side < 2; ++side) {
                auto* label = new QLabel(l.text, Calendar);
                QFont f = label->font();
                f.setBold(l.bold);
                f.setPointSize(7);
                label->setFont(f);
                label->setGeometry(side == 0 ? 2 : width - 44, std::max(0, l.y), 42, 16);
                label->setAlignment(side == 0 ? Qt::AlignLeft : Qt::AlignRight);
                label->setStyleSheet(QStringLiteral("background: transparent;"));
                label->show();
                m_decor.push_back(label);
            }
        }
        for (std::size_t i = 0; i < clockOrder.size(); ++i) {
            const DaySegment& s = *clockOrder[i];
            const auto index = static_cast<std::size_t>(&s - m_data.segments.data());
            auto* block = new QLabel(s.blockText, Calendar);
            block->setObjectName(QStringLiteral("Block%1_%2").arg(s.sequence).arg(s.id));
            block->setToolTip(s.blockText);
            block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            block->setWordWrap(false);
            // eventFilter uses segmentIndex to map a press back to its segment; colourBlocks uses
            // clockRow for the alternating colours.
            block->setProperty("segmentIndex", int(index));
            block->setProperty("clockRow", int(i));
            block->setMouseTracking(true);
            block->installEventFilter(this);
            const BlockGeometry& g = geometry[i];
            block->setGeometry(g.left, g.top, g.width, g.height);
            block->show();
            m_blocks[index] = block;
        }
        // Shifted blocks come to the front once every block is placed.
        for (std::size_t i = 0; i < clockOrder.size(); ++i)
            if (geometry[i].front)
                m_blocks[static_cast<std::size_t>(clockOrder[i] - m_data.segments.data())]->raise();
        colourBlocks();
    } catch (const std::exception&) {
        showError(supportText(QStringLiteral("Unable to calculate calendar display.")));
    }
}

void TTimeGridF::colourBlocks()
{
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        QLabel* block = m_blocks[i];
        if (!block)
            continue;
        const int clockRow = block->property("clockRow").toInt();
        // clockRow 0 is shown as row 1, an odd row, with colours 2 and 3. clockRow 1 takes 4 and
        // 5, and so on alternately.
        const bool odd = clockRow % 2 == 0; // the first row is row 1
        QColor bg = m_settings.colours[odd ? 2 : 4];
        const QColor fg = m_settings.colours[odd ? 3 : 5];
        // Blocks highlighted by "Show all segments" turn yellow but keep their font colour.
        if (std::find(m_highlighted.begin(), m_highlighted.end(), int(i)) != m_highlighted.end())
            bg = Qt::yellow;
        // The selected block gets a 3-pixel red border and is raised above its neighbours.
        const bool selectedBlock = int(i) == m_selected;
        block->setStyleSheet(QStringLiteral("background: %1; color: %2; border: %3;")
                                 .arg(cssColour(bg), cssColour(fg),
                                      selectedBlock ? QStringLiteral("3px solid red") : QStringLiteral("1px solid gray")));
        if (selectedBlock)
            block->raise();
    }
}

// ---- events ----------------------------------------------------------------------------

void TTimeGridF::noteMouse() { m_lastMouseTick = clock().tickCount(); }

bool TTimeGridF::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse move over a watched widget restarts the idle clock.
    if (event->type() == QEvent::MouseMove)
        noteMouse();
    // Only blocks carry the segmentIndex property, so axis labels and bands pass through. A press
    // on a block is consumed here.
    if (auto* block = qobject_cast<QLabel*>(watched); block && block->property("segmentIndex").isValid()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            blockClicked(block->property("segmentIndex").toInt(), me->button() == Qt::RightButton,
                         me->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == StringGridTime && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Return or Enter on the grid acts like a double click on the current row.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            StringGridTimeDblClick(StringGridTime->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTimeGridF::blockClicked(int segmentIndex, bool right, const QPoint& globalPos)
{
    noteMouse();
    const std::uint32_t now = clock().tickCount();
    // This is a double click only when the pressed block was already selected and was also the
    // last one pressed, within 200 ms. The unsigned subtraction still gives the right gap when the
    // tick count wraps.
    const bool again = segmentIndex == m_selected && segmentIndex == m_lastClickedBlock
                       && now - m_lastBlockClick <= std::uint32_t(kDoubleClickMs);
    m_lastClickedBlock = segmentIndex;
    m_lastBlockClick = now;
    selectSegment(segmentIndex, false);
    // A right press selects the block and shows the popup menu, but never opens the transaction.
    if (right) {
        PopupMenu1->popup(globalPos);
        return;
    }
    if (again && !m_context.viewingOtherBatch)
        BitBtnEditClick();
}

void TTimeGridF::Timer1Timer()
{
    // A missing shutdownArmed counts as not armed. Otherwise the picture closes to the batch view
    // once thirty minutes pass without mouse movement.
    const bool armed = m_context.shutdownArmed && m_context.shutdownArmed();
    if (!armed || clock().tickCount() - m_lastMouseTick <= std::uint32_t(kIdleCloseMs))
        return;
    if (m_context.closeOtherWindows)
        m_context.closeOtherWindows();
    closeWith(Exit::BatchView);
}

// ---- commands --------------------------------------------------------------------------

void TTimeGridF::closeWith(Exit exit, std::uint32_t autoInc)
{
    // The exit and autoInc are what the caller reads after the dialog returns.
    m_result.exit = exit;
    m_result.autoInc = autoInc;
    // Stopping Timer1 keeps the idle check from firing after the dialog has been accepted.
    Timer1->stop();
    accept();
}

void TTimeGridF::BitBtnEditClick()
{
    if (m_context.viewingOtherBatch)
        return;
    const DaySegment* s = selected();
    if (!s)
        return;
    // The selected segment's autoInc tells the caller which transaction to open.
    closeWith(Exit::Edit, s->autoInc);
}

void TTimeGridF::BitBtnExitClick() { closeWith(Exit::EntryScreen); }

void TTimeGridF::BitBtnViewBatchClick() { closeWith(Exit::BatchView); }

void TTimeGridF::RadioGroupSortClick(bool byClock)
{
    m_settings.storeSort(byClock);
    fillGrid();
}

void TTimeGridF::SpinEditLinesChange(int lines)
{
    m_settings.storeGridLines(lines);
    sizeGrid();
}

void TTimeGridF::TrackBar1Change(int position)
{
    const int scale = scaleOfPosition(position);
    // Nothing is done when the scale is unchanged and the calendar already has its blocks.
    if (scale == m_settings.scale && !m_blocks.empty())
        return;
    // A grid row without its start-stop text cannot be placed.
    for (int i : m_order)
        if (m_data.segments[static_cast<std::size_t>(i)].cells[TgStartStop].isEmpty()) {
            showMessage(MsgKind::Information, QStringLiteral("error rescaling!"));
            return;
        }
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // The scroll position is kept as a fraction. For example, value 300 of maximum 600 is 0.5,
    // which becomes 600 when the new maximum is 1200.
    const double fraction = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    m_settings.storeScale(scale);
    layoutCalendar();
    // The size is adjusted first so the scroll bar has its new maximum before the position is
    // restored.
    ScrollBox1->widget()->adjustSize();
    bar->setValue(int(fraction * bar->maximum()));
}

void TTimeGridF::BitBtnDefaultClick()
{
    const DayPictureSettings d = DayPictureSettings::defaults();
    m_settings.colours = d.colours; // the seventh field stays as it was
    m_settings.storeColours();
    // setValue stores through SpinEditLinesChange only when the value changes. The explicit store
    // covers a spin box that already showed 6.
    SpinEditLines->setValue(6);
    m_settings.storeGridLines(6);
    // Checking SortClock stores and refills through RadioGroupSortClick. When it is already
    // checked no signal comes, so the sort is stored directly.
    if (!SortClock->isChecked())
        SortClock->setChecked(true);
    else
        m_settings.storeSort(true);
    m_settings.storeScale(20);
    // Signals are blocked so TrackBar1Change does not run and store its own scale; the calendar is
    // drawn once below with scale 20.
    const QSignalBlocker block(TrackBar1);
    TrackBar1->setValue(2);
    layoutCalendar();
}

void TTimeGridF::ColorsClick()
{
    // The dialog edits a copy; only Apply stores the colours and redraws.
    ColoursDialog dialog(m_settings.colours, this);
    if (runModal(m_context.runner, dialog) != QDialog::Accepted)
        return;
    m_settings.colours = dialog.colours();
    m_settings.storeColours();
    layoutCalendar();
}

void TTimeGridF::ShowAllSegmentsClick()
{
    const DaySegment* s = selected();
    if (!s)
        return;
    // The blocks highlighted before get their own colours back first.
    m_highlighted.clear();
    // Every visible segment sharing the selected segment's sequence is highlighted.
    for (std::size_t i = 0; i < m_data.segments.size(); ++i)
        if (!m_data.segments[i].hidden && m_data.segments[i].sequence == s->sequence)
            m_highlighted.push_back(int(i));
    colourBlocks();
    for (int i : m_highlighted)
        if (QLabel* b = m_blocks[static_cast<std::size_t>(i)])
            b->raise();
}

void TTimeGridF::ChangeTimesClick()
{
    if (m_context.viewingOtherBatch || m_selected < 0)
        return;
    DaySegment& seg = m_data.segments[static_cast<std::size_t>(m_selected)];
    // The change-times dialog opens with the segment's stored start and stop.
    TTimeF dialog(codeTime(seg.startCode), codeTime(seg.stopCode), this);
    if (runModal(m_context.runner, dialog) != QDialog::Accepted)
        return;
    // Choice 0 rewrites the times and reconciles after asking. Choice 1 removes this segment and
    // changes the hours without asking. Choice 2 removes this segment only and keeps the picture
    // open. Any other choice removes every segment of the transaction and keeps it open.
    const int choice = dialog.choice();
    try {
        switch (choice) {
        case 0: {
            const QString start = timeCode(dialog.startTime());
            const QString stop = timeCode(dialog.stopTime());
            // When the store cannot find the segment, a message is shown and the local copy stays
            // unchanged.
            if (!m_store.rewrite(seg.sequence, seg.id, start, stop)) {
                showError(QStringLiteral("Quorvel was unable to locate the transaction you are trying to change.  "
                                         "Please contact NVX, Inc. for assistance."));
                return;
            }
            seg.startCode = start;
            seg.stopCode = stop;
            // A code that cannot be read gives 0 ticks.
            seg.startTicks = codeTicks(start).value_or(0);
            seg.stopTicks = codeTicks(stop).value_or(0);
            seg.cells[TgStartStop] = compactStartStop(codeDisplay(start) + QLatin1Char('-') + codeDisplay(stop));
            // Zero-padded to nine places: 9.25 gives "0009.2500".
            seg.cells[TgStart] = QString::asprintf("%09.4f", double(seg.startTicks) / 100.0);
            seg.cells[TgStop] = QString::asprintf("%09.4f", double(seg.stopTicks) / 100.0);
            // The block text's first 15 characters become a space plus the start-stop text, padded
            // or cut to 14; the rest of the text is kept.
            seg.blockText = QLatin1Char(' ') + seg.cells[TgStartStop].leftJustified(14, QLatin1Char(' '), true)
                            + seg.blockText.mid(15);
            fillGrid();
            layoutCalendar();
            // When the user chose their own changes, the picture closes with Edit so the
            // transaction opens; otherwise it closes with Changed.
            const bool own = reconcile(seg, true);
            closeWith(own ? Exit::Edit : Exit::Changed, seg.autoInc);
            return;
        }
        case 1: {
            // When the store cannot remove the segment, nothing changes and no message is shown.
            if (!m_store.remove(seg.sequence, seg.id))
                return;
            seg.hidden = true;
            fillGrid();
            layoutCalendar();
            // Without asking, reconcile applies the hours change.
            reconcile(seg, false);
            closeWith(Exit::Changed, seg.autoInc);
            return;
        }
        case 2:
            if (!m_store.remove(seg.sequence, seg.id))
                return;
            seg.hidden = true;
            break;
        default: {
            m_store.removeAll(seg.sequence);
            for (DaySegment& s : m_data.segments)
                if (s.sequence == seg.sequence)
                    s.hidden = true;
            break;
        }
        }
    } catch (const std::exception& e) {
        // An exception from the store shows its message and leaves the picture open and unchanged.
        showError(failureText(e));
        return;
    }
    // The day picture stays open with the deleted blocks gone.
    m_selected = -1;
    fillGrid();
    layoutCalendar();
    if (!m_order.empty())
        StringGridTimeSelect(0);
}

bool TTimeGridF::reconcile(DaySegment& seg, bool askUser)
{
    // The transaction's segments are totalled and rounded by the rounding setting to the text the
    // hours are compared with.
    const std::int64_t total = m_store.totalTicks(seg.sequence);
    const QString rounded = roundedSegmentHours(total, m_context.rndLimit);
    TransactionFigures f;
    if (!m_store.figures(seg.autoInc, f)) {
        showError(QStringLiteral("Quorvel was unable to locate the transaction you are trying to change.  "
                                 "Please contact NVX, Inc. for assistance."));
        return false;
    }
    // Nothing is done when the rounding gives no text or already equals the actual hours to two
    // decimals.
    if (rounded.isEmpty() || rounded == entry::twoDecimals(f.actualHours))
        return false;
    // Without asking, the hours change is applied.
    TimeAdjustChoice choice = TimeAdjustChoice::ChangeHours;
    if (askUser) {
        TTimeAdjF dialog(timeAdjustmentLabel(segmentDuration(total), entry::twoDecimals(f.actualHours)), true, this);
        // Closing the dialog without OK changes nothing.
        if (runModal(m_context.runner, dialog) != QDialog::Accepted)
            return false;
        choice = dialog.choice();
    }
    switch (choice) {
    case TimeAdjustChoice::ChangeHours:
        // A transaction that was written up or down goes ahead only after the user confirms with
        // OK.
        if (writtenUpOrDown(f)
            && showMessage(MsgKind::Confirmation,
                           QStringLiteral("This transaction has been written up or written down.\r\rIf you wish to change "
                                          "the billable values, you will need to do so manually by calling up the "
                                          "transaction for editing.\r\rSelect CANCEL if you do not want Quorvel to "
                                          "proceed with setting the actual values."),
                           kOkCancel)
                   != BtnOk)
            return false;
        try {
            // The actual hours become the rounded value; changedHours decides the other figures.
            if (!m_store.writeFigures(seg.autoInc, changedHours(f, entry::fieldValue(rounded))))
                showError(QStringLiteral("Quorvel was unable to locate the transaction you are trying to change.  "
                                         "Please contact NVX, Inc. for assistance."));
        } catch (const std::exception&) {
            showError(QStringLiteral("Quorvel was unable to change this transaction (adjusting hours to match time).  "
                                     "Please contact NVX, Inc. for assistance."));
        }
        // False for every outcome except the user's own changes, so the caller only opens the
        // transaction for editing on that choice.
        return false;
    case TimeAdjustChoice::ChangeStop: {
        // The stop moves by the difference between hours and times. For example, a stop of 100000,
        // hours of 1.5 (15000) and a total of 20000 give a new stop of 95000.
        const std::int64_t moved = seg.stopTicks + std::llround(f.actualHours * 10000.0) - total;
        try {
            if (!m_store.rewrite(seg.sequence, seg.id, seg.startCode, ticksCode(moved)))
                throw std::runtime_error("segment not found");
        } catch (const std::exception&) {
            showError(QStringLiteral("Quorvel was unable to change this transaction (adjusting start time to match "
                                     "hours).  Please contact NVX, Inc. for assistance."));
        }
        return false;
    }
    case TimeAdjustChoice::OwnChanges:
        // True tells ChangeTimesClick to close with Edit so the user can adjust the transaction.
        return true;
    case TimeAdjustChoice::SaveAsIs:
        // Saving as is leaves the hours and times unchanged.
        break;
    }
    return false;
}

} // namespace qvw::timeaids
