// The batch review window; see BVU.h.
#include "batch/BVU.h"

#include "batch/EmpTotsU.h"
#include "batch/MonthCalendarU.h"
#include "batch/MonthU.h"
#include "batch/NewDateU.h"
#include "batch/ReviewChanges.h"
#include "batch/ReviewGridModel.h"
#include "data/DateFmtu.h"
#include "data/QVWDataModU.h"
#include "entry/DescriptionLines.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Prompter.h"
#include "shell/MenuOptions.h"
#include "shell/Settings.h"
#include "text/DescRplU.h"
#include "text/DescSearchAndReplace.h"
#include "text/ReplaceRules.h"
#include "text/ReplaceU.h"
#include "text/SearchU.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace qvw {

using namespace review;

namespace {

// Shown just before the window closes after the column mode changes: FormShow reads the compress
// option only once, so the new layout takes effect only when the window is opened again.
const QString kCompressNotice = QStringLiteral(
    "This screen will be closed to implement the change you have requested. Simply select View Batch again to "
    "return to this screen.");
// Shared by edit, delete and date change for the case where the row's record number or sequence no
// longer matches anything in the batch tables.
const QString kNotFoundInBatch = QStringLiteral("Quorvel Remote was unable to find the record in your batch.");

// An Abort carries a message meant for the user and is shown as it is; any other exception's
// what() text is decoded from the local 8-bit encoding.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

// Binds a menu action's check mark to an OnOffOption, so toggling the option and showing its state
// stay in one place.
settings::CheckMark markOf(QAction* action) { return settings::checkMarkOf(action); }

// A cell text the width of a column is fitted to, in the grid's font.
int textWidth(const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text); }

} // namespace

// Builds the modal review dialog. With a trimmed name and date both empty the caption is just
// "Viewing Batch"; otherwise both go in parentheses, and a batch from another user also gets that
// user's description appended.
TBVF::TBVF(TQVWDataMod& dataModule, Context context, Hooks hooks, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_context(std::move(context)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("BVF"));
    setModal(true);
    const QString name = m_context.batchName.trimmed();
    const QString date = m_context.batchDate.trimmed();
    QString caption = name.isEmpty() && date.isEmpty()
                          ? QStringLiteral("Viewing Batch")
                          : QStringLiteral("Viewing Batch  ( ") + name + QLatin1Char(' ') + date + QStringLiteral(" )");
    if (m_context.viewingOtherBatch && !m_context.otherUserDescription.trimmed().isEmpty())
        caption += QStringLiteral("  ") + m_context.otherUserDescription.trimmed();
    setWindowTitle(caption);
    // Must be set before buildControls, which checks the radio button matching this mode.
    m_identify = m_context.identify;
    buildControls();
    // Has to follow buildControls: the menu bar is attached to the layout that buildControls
    // creates, and layout() is null before that.
    buildMenus();
    // The time after which Timer1Timer may close the window, used only when no shutdownArmed hook
    // is given.
    m_armTime = shutdownArmTime(ReadSetting(QStringLiteral("AutoShutTime")), clock().now());
    // Idle time for the automatic close is counted from construction until the first selection or
    // key press.
    m_lastSelectionTick = clock().tickCount();
}

TBVF::~TBVF() = default;

// ---- building --------------------------------------------------------------------------

void TBVF::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Identify transactions by   "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioClientCase = new QRadioButton(QStringLiteral("Client Code-Case Suffix"), RadioGroup1);
    RadioAltId = new QRadioButton(QStringLiteral("Alternate Identifier"), RadioGroup1);
    RadioClientName = new QRadioButton(QStringLiteral("Client Name"), RadioGroup1);
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(RadioClientCase);
    radios->addWidget(RadioAltId);
    radios->addWidget(RadioClientName);
    radios->addStretch();
    (m_identify == Identify::AlternateId ? RadioAltId
     : m_identify == Identify::ClientName ? RadioClientName
                                          : RadioClientCase)
        ->setChecked(true);
    // clicked, unlike toggled, is not emitted by the setChecked call above, so building the window
    // does not run applyIdentify early.
    connect(RadioClientCase, &QRadioButton::clicked, this, [this] { RadioGroup1Click(Identify::ClientCase); });
    connect(RadioAltId, &QRadioButton::clicked, this, [this] { RadioGroup1Click(Identify::AlternateId); });
    connect(RadioClientName, &QRadioButton::clicked, this, [this] { RadioGroup1Click(Identify::ClientName); });

    // The model is built over m_rows; whenever m_rows changes, rowsReset or rowChanged has to be
    // called so the view repaints.
    m_model = new ReviewGridModel(m_rows, this);
    StringGridFind = new QTableView(this);
    StringGridFind->setObjectName(QStringLiteral("StringGridFind"));
    StringGridFind->setModel(m_model);
    StringGridFind->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One contiguous block of rows; selectedRows still sorts the rows so callers get them top to
    // bottom.
    StringGridFind->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Nothing is edited in the grid itself; Edit closes the dialog with the row located for the
    // caller.
    StringGridFind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridFind->verticalHeader()->hide();
    StringGridFind->verticalHeader()->setMinimumSectionSize(0);
    // A minimum size of 0 is needed so the 17-pixel default is not raised to the style's minimum.
    StringGridFind->verticalHeader()->setDefaultSectionSize(17);
    StringGridFind->horizontalHeader()->setSectionsClickable(true);
    StringGridFind->horizontalHeader()->setHighlightSections(false);
    StringGridFind->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: yellow; color: navy; }"));
    StringGridFind->horizontalHeader()->setMinimumSectionSize(0);
    StringGridFind->setWordWrap(false);
    StringGridFind->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGridFind->setMouseTracking(true);
    // The filter turns Return/Enter into Edit and counts keys and clicks as activity for the idle
    // close.
    StringGridFind->installEventFilter(this);
    // Every column from ColAutoInc to the end is hidden; its cells are still read by the code.
    for (int c = ColAutoInc; c < ColumnCount; ++c)
        StringGridFind->setColumnHidden(c, true);
    // A header click sorts; the sort is recorded so fillGrid can replay it after a refill.
    connect(StringGridFind->horizontalHeader(), &QHeaderView::sectionClicked, this, &TBVF::headerClicked);
    connect(StringGridFind, &QTableView::doubleClicked, this, [this](const QModelIndex&) { StringGridFindDblClick(); });
    connect(StringGridFind, &QTableView::clicked, this,
            [this](const QModelIndex& i) { cellClicked(i.row(), i.column()); });
    // Right-clicks outside any cell are ignored.
    connect(StringGridFind, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = StringGridFind->indexAt(pos);
        if (i.isValid())
            rightClick(i.row(), i.column());
    });
    // A change of current row drives totals, the month button caption and the description panel
    // through StringGridFindClick.
    connect(StringGridFind->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { StringGridFindClick(); });
    // Any change to the selection re-evaluates whether Edit and Delete apply to one row.
    connect(StringGridFind->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SetMultiRowParameters(); });

    // The rotating hint line; Timer2Timer writes its text.
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont hintFont = Label3->font();
    hintFont.setItalic(true);
    Label3->setFont(hintFont);

    // The totals panel.
    auto* totals = new QGroupBox(this);
    totals->setObjectName(QStringLiteral("PanelTotals"));
    // Each value box shows "0.00" until showTotals fills it.
    auto makeValue = [totals](const char* name) {
        auto* l = new QLabel(QStringLiteral("0.00"), totals);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(70);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    FeeHours = makeValue("FeeHours");
    FeeAmt = makeValue("FeeAmt");
    FeeHoursToday = makeValue("FeeHoursToday");
    FeeAmtToday = makeValue("FeeAmtToday");
    // Holds the date the day totals refer to; FormShow and BitBtnDeleteClick read it back as the
    // current day.
    LabelToday = new QLabel(totals);
    LabelToday->setObjectName(QStringLiteral("LabelToday"));
    auto* totalsGrid = new QHBoxLayout(totals);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Batch:"), totals));
    totalsGrid->addWidget(new QLabel(QStringLiteral("Total Fee Hrs"), totals));
    totalsGrid->addWidget(FeeHours);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Total Fee $"), totals));
    totalsGrid->addWidget(FeeAmt);
    totalsGrid->addSpacing(24);
    totalsGrid->addWidget(LabelToday);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Total Fee Hrs"), totals));
    totalsGrid->addWidget(FeeHoursToday);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Total Fee $"), totals));
    totalsGrid->addWidget(FeeAmtToday);
    totalsGrid->addStretch();

    // The buttons.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    BitBtnEdit = button("BitBtnEdit", QStringLiteral("&Edit"));
    BitBtnDelete = button("BitBtnDelete", QStringLiteral("&Delete"));
    BitBtnTime = button("BitBtnTime", QStringLiteral("Day Pict&ure"));
    BitBtnMonth = button("BitBtnMonth", QStringLiteral("Time at a &Glance: "));
    BitBtnMonthExit = button("BitBtnMonthExit", QStringLiteral("Show &all transactions"));
    BitBtnExit = button("BitBtnExit", QStringLiteral("E&xit"));
    LabelMonth = new QLabel(this);
    LabelMonth->setObjectName(QStringLiteral("LabelMonth"));
    LabelMonth->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    LabelMonth->hide();
    BitBtnMonthExit->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnEdit);
    buttons->addWidget(BitBtnDelete);
    buttons->addWidget(BitBtnTime);
    buttons->addWidget(BitBtnMonth);
    buttons->addWidget(BitBtnMonthExit);
    buttons->addWidget(LabelMonth);
    buttons->addStretch();
    buttons->addWidget(BitBtnExit);
    connect(BitBtnEdit, &QPushButton::clicked, this, &TBVF::BitBtnEditClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &TBVF::BitBtnDeleteClick);
    connect(BitBtnTime, &QPushButton::clicked, this, &TBVF::BitBtnTimeClick);
    connect(BitBtnMonth, &QPushButton::clicked, this, &TBVF::BitBtnMonthClick);
    connect(BitBtnMonthExit, &QPushButton::clicked, this, &TBVF::BitBtnMonthExitClick);
    connect(BitBtnExit, &QPushButton::clicked, this, &TBVF::BitBtnExitClick);
    // Day picture needs the hook; BitBtnTimeClick checks it again.
    BitBtnTime->setEnabled(static_cast<bool>(m_hooks.dayPicture));
    // SetMultiRowParameters repeats this rule whenever the selection changes.
    BitBtnDelete->setEnabled(!m_context.viewingOtherBatch);

    layout->addWidget(RadioGroup1);
    layout->addWidget(StringGridFind, 1);
    layout->addWidget(Label3);
    layout->addWidget(totals);
    layout->addLayout(buttons);

    // The full description panel floats over the grid below the row it describes.
    PanelDesc = new QFrame(this);
    PanelDesc->setObjectName(QStringLiteral("PanelDesc"));
    PanelDesc->setFrameShape(QFrame::Box);
    PanelDesc->setAutoFillBackground(true);
    PanelDesc->setStyleSheet(QStringLiteral("QFrame#PanelDesc { background: #FFFFE0; border: 2px solid navy; }"));
    Memo1 = new QPlainTextEdit(PanelDesc);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Updated by Memo1Change with the character count.
    LabelDescLength = new QLabel(PanelDesc);
    LabelDescLength->setObjectName(QStringLiteral("LabelDescLength"));
    BitBtnDescEdit = new QPushButton(QStringLiteral("Edit description"), PanelDesc);
    BitBtnDescEdit->setObjectName(QStringLiteral("BitBtnDescEdit"));
    BitBtnDescEdit->setAutoDefault(false);
    BitBtnDescClose = new QPushButton(QStringLiteral("C&lose"), PanelDesc);
    BitBtnDescClose->setObjectName(QStringLiteral("BitBtnDescClose"));
    BitBtnDescClose->setAutoDefault(false);
    auto* panel = new QVBoxLayout(PanelDesc);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addWidget(Memo1, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(LabelDescLength);
    panelButtons->addStretch();
    panelButtons->addWidget(BitBtnDescEdit);
    panelButtons->addWidget(BitBtnDescClose);
    panel->addLayout(panelButtons);
    PanelDesc->hide();
    // Every change of the read-only memo's text updates the count label.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TBVF::Memo1Change);
    connect(BitBtnDescEdit, &QPushButton::clicked, this, &TBVF::BitBtnDescEditClick);
    connect(BitBtnDescClose, &QPushButton::clicked, this, &TBVF::BitBtnDescCloseClick);
    // Viewing another user's batch changes nothing in it.
    BitBtnDescEdit->setEnabled(!m_context.viewingOtherBatch);

    // Every 10 seconds Timer1Timer checks for the automatic close; both timers start in FormShow
    // and stop in closeWith or closeEvent.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TBVF::Timer1Timer);
    // Every 5 seconds Timer2Timer moves the hint line on.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, &TBVF::Timer2Timer);

    resize(980, 520);
}

void TBVF::buildMenus()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu1"));
    // Needs the layout created in buildControls; called earlier, layout() would be null.
    layout()->setMenuBar(MainMenu);
    // Adds a named menu action wired to a member handler and returns it so callers can enable or
    // check it.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TBVF::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    PrintBatch1 = item(file, "PrintBatch1", QStringLiteral("&Print Batch"), &TBVF::PrintBatch1Click);
    EraseBatch1 = item(file, "EraseBatch1", QStringLiteral("&Erase Batch"), &TBVF::EraseBatch1Click);
    file->addSeparator();
    item(file, "Exit1", QStringLiteral("E&xit"), &TBVF::BitBtnExitClick);
    // Printing is done by the caller after the dialog closes, so the item depends only on the
    // hook's flag.
    PrintBatch1->setEnabled(m_hooks.printAvailable);
    // Erasing needs both the caller's hook and the user's own batch.
    EraseBatch1->setEnabled(!m_context.viewingOtherBatch && static_cast<bool>(m_hooks.eraseBatch));

    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    Changedateofhighlightedtransaction1 =
        item(edit, "Changedateofhighlightedtransaction1", QStringLiteral("&Change date of highlighted transaction(s)"),
             &TBVF::Changedateofhighlightedtransaction1Click);
    Exportselectedtransactionsonly1 = item(edit, "Exportselectedtransactionsonly1",
                                           QStringLiteral("&Export selected transaction(s) only"),
                                           &TBVF::Exportselectedtransactionsonly1Click);
    Changedateofhighlightedtransaction1->setEnabled(!m_context.viewingOtherBatch);
    // The selected-export item needs the caller's hook and the user's own batch.
    Exportselectedtransactionsonly1->setEnabled(!m_context.viewingOtherBatch
                                                && static_cast<bool>(m_hooks.prepareSelectedExport));

    // Tag 0: with earlier search text it opens the Previous/Next popup; otherwise it opens the
    // search dialog.
    Search1 = MainMenu->addAction(QStringLiteral("Search"));
    Search1->setObjectName(QStringLiteral("Search1"));
    Search1->setProperty("tag", 0);
    connect(Search1, &QAction::triggered, this, [this] { Search1Click(0); });
    Replace1 = MainMenu->addAction(QStringLiteral("&Replace"));
    Replace1->setObjectName(QStringLiteral("Replace1"));
    connect(Replace1, &QAction::triggered, this, &TBVF::Replace1Click);
    // Replacing writes descriptions, so it is disabled for another user's batch.
    Replace1->setEnabled(!m_context.viewingOtherBatch);

    QMenu* options = MainMenu->addMenu(QStringLiteral("&Options"));
    Alwaysshowfulldescription1 = item(options, "Alwaysshowfulldescription1",
                                      QStringLiteral("Always show full description"),
                                      &TBVF::Alwaysshowfulldescription1Click);
    MaxScreen1 = item(options, "MaxScreen1", QStringLiteral("Maximize to screen width"), &TBVF::MaxScreen1Click);
    Compresscolumns1 = item(options, "Compresscolumns1", QStringLiteral("Compress columns"), &TBVF::Compresscolumns1Click);
    options->addSeparator();
    DateTotals1 = item(options, "DateTotals1", QStringLiteral("Show Totals by Date"), &TBVF::DateTotals1Click);
    EmpTotals1 = item(options, "EmpTotals1", QStringLiteral("Show Totals by Employee"), &TBVF::EmpTotals1Click);
    // Only these three items keep a check mark; each is tied to a stored setting below.
    for (QAction* a : {Alwaysshowfulldescription1, MaxScreen1, Compresscolumns1})
        a->setCheckable(true);
    m_autoShowDescription = std::make_unique<settings::OnOffOption>(QStringLiteral("AutoShowBatchDescription"),
                                                                    markOf(Alwaysshowfulldescription1));
    m_maxScreen = std::make_unique<settings::OnOffOption>(QStringLiteral("BatchViewToScreenWidth"), markOf(MaxScreen1));
    m_compress = std::make_unique<settings::OnOffOption>(QStringLiteral("CompressColumns"), markOf(Compresscolumns1));
    // Stored states are loaded before the window shows: FormShow reads compress, and place reads
    // the screen-width option.
    m_autoShowDescription->load();
    m_maxScreen->load();
    m_compress->load();

    // The popup's tags 1 to 3 match the cases in Search1Click.
    SearchPopup1 = new QMenu(this);
    SearchPopup1->setObjectName(QStringLiteral("SearchPopup1"));
    Previous1 = SearchPopup1->addAction(QStringLiteral("&Previous"));
    Previous1->setObjectName(QStringLiteral("Previous1"));
    Previous1->setProperty("tag", 1);
    Next1 = SearchPopup1->addAction(QStringLiteral("&Next"));
    Next1->setObjectName(QStringLiteral("Next1"));
    Next1->setProperty("tag", 2);
    NewSearch1 = SearchPopup1->addAction(QStringLiteral("New &Search"));
    NewSearch1->setObjectName(QStringLiteral("NewSearch1"));
    NewSearch1->setProperty("tag", 3);
    connect(Previous1, &QAction::triggered, this, [this] { Search1Click(1); });
    connect(Next1, &QAction::triggered, this, [this] { Search1Click(2); });
    connect(NewSearch1, &QAction::triggered, this, [this] { Search1Click(3); });
}

// ---- showing ---------------------------------------------------------------------------

void TBVF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid is filled only on the first show; FormShow sets m_filled, so a later show only
    // re-raises the same rows.
    if (!m_filled) {
        FormShow();
        // Placed after filling, so frameGeometry reflects the built window.
        place();
    }
}

void TBVF::place()
{
    // Falls back to the primary screen while the window has no screen yet; with none at all it
    // stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Day-picture mode parks the window off screen; comeIntoView clears the flag and places it
    // again.
    if (m_context.forDayPicture) {
        // Out of sight: the day picture takes over at once.
        move(area.right() + 50, area.bottom() + 50);
        return;
    }
    if (m_maxScreen && m_maxScreen->checked()) {
        // Spans the available width less one pixel on each side, keeping the current top and
        // height.
        setGeometry(area.left() + 1, y(), area.width() - 2, height());
        return;
    }
    const QRect main = m_context.mainWindowFrame;
    // Sits right of the main window only if the whole frame fits; for example a main window ending
    // at x 799 and a frame 980 wide need an area reaching x 1780.
    if (main.isValid() && main.right() + 1 + frameGeometry().width() <= area.right()) {
        move(main.right() + 1, main.top());
        return;
    }
    // Otherwise centred on the available area.
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TBVF::FormShow()
{
    // Set first, even if filling fails, so a failed fill is not retried on the next show and
    // resizeEvent may size columns.
    m_filled = true;
    try {
        // The figure width and the compress mode are fixed here for the life of the window;
        // changing compress closes it.
        m_figures.fieldWidth = figureWidthForScreenSize(m_context.screenSizeLevel);
        m_figures.compress = m_compress && m_compress->checked();
        fillGrid();
    } catch (const std::exception& e) {
        showError(QStringLiteral("Unable to display batch. \r") + failureText(e));
        return;
    }
    Timer1->start();
    Timer2->start();
    // Shows the first hint at once instead of after 5 seconds.
    Timer2Timer();
    if (m_rows.empty())
        return;
    // Day-picture mode looks for the first row whose date cell exactly equals the trimmed
    // remembered date text.
    if (m_context.forDayPicture) {
        const QString day = m_context.rememberedDateText.trimmed();
        LabelToday->setText(day);
        int found = -1;
        for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
            if (m_rows[static_cast<std::size_t>(r)].cells[ColDate] == day) {
                found = r;
                break;
            }
        if (found < 0) {
            // No row on that day: the date is reported back and the dialog rejects itself on the
            // next event-loop turn, outside showEvent.
            m_result.nothingToDoDate = day;
            QTimer::singleShot(0, this, [this] { closeWith(false); });
            return;
        }
        selectRow(found);
        // Also deferred, so the day picture opens after the dialog has finished showing.
        QTimer::singleShot(0, this, &TBVF::BitBtnTimeClick);
        return;
    }
    // The last row, while the day totals stay on the date of the batch's last record.
    const QString day = LabelToday->text();
    // selectRow moves LabelToday to the last row's date, so the day read above is restored right
    // after.
    selectRow(static_cast<int>(m_rows.size()) - 1);
    showTotals(day);
}

void TBVF::fillGrid()
{
    ReadOptions options;
    options.expand = m_hooks.expand;
    options.figures = m_figures;
    // A short date format with "yyyy" means four-digit years in the date cells.
    options.longDates = env::shortDateFormat().contains(QLatin1String("yyyy"));
    options.workingDateQV = m_context.workingDateQV;
    // An unposted insert or edit on the batch table is cancelled so the rows read are the stored
    // records.
    if (m_dm.Batch_.state() == TableState::Insert || m_dm.Batch_.state() == TableState::Edit)
        m_dm.Batch_.cancel();
    // readRows may throw; FormShow and refreshRows catch that and report it.
    m_rows = readRows(m_dm.Batch_, m_dm.BatchDesc_, options);
    // Earlier header clicks are replayed, so a refill keeps the user's sort order.
    sortHistory().replay(m_rows);
    m_model->setHeaders(headerTexts(m_figures.compress));
    m_model->rowsReset();
    applyIdentify();
    // The day totals start on the date of the last record of the batch.
    QString lastDate;
    if (!m_rows.empty()) {
        // The newest record is the highest autoInc; ">=" lets later rows win ties and lets an
        // autoInc of 0 count. For autoIncs 5, 9, 7 the date of the row with 9 is used.
        std::uint32_t newest = 0;
        for (const ReviewRow& r : m_rows)
            if (r.autoInc() >= newest) {
                newest = r.autoInc();
                lastDate = r.cells[ColDate];
            }
    }
    showTotals(lastDate);
}

// Called when the window should appear after running hidden for the day picture.
void TBVF::comeIntoView()
{
    m_context.forDayPicture = false;
    place();
    raise();
    activateWindow();
}

void TBVF::refreshRows(std::uint32_t autoInc)
{
    try {
        fillGrid();
    } catch (const std::exception& e) {
        showError(QStringLiteral("Unable to display batch. \r") + failureText(e));
        return;
    }
    // After a refill the same transaction is selected again if it is still there; otherwise the
    // selection is left as the refill set it.
    if (const int row = rowOfAutoInc(autoInc); row >= 0)
        selectRow(row);
}

void TBVF::applyIdentify()
{
    // Client and case are shown together only in client-case mode; alternate ID and client name
    // each have their own mode.
    const bool clientCase = m_identify == Identify::ClientCase;
    StringGridFind->setColumnHidden(ColClient, !clientCase);
    StringGridFind->setColumnHidden(ColCase, !clientCase);
    StringGridFind->setColumnHidden(ColAltId, m_identify != Identify::AlternateId);
    StringGridFind->setColumnHidden(ColClientName, m_identify != Identify::ClientName);
    m_model->setCaseShown(clientCase);
    // The visible columns just changed, so widths are recomputed in the active mode.
    if (m_figures.compress)
        CompressColumns();
    else
        UpdateGridColumnWidth();
}

void TBVF::UpdateGridColumnWidth()
{
    QHeaderView* header = StringGridFind->horizontalHeader();
    const bool longDates = env::shortDateFormat().contains(QLatin1String("yyyy"));
    // Figure columns fit fieldWidth nines plus 10 pixels; with a field width of 8 that is the
    // width of "99999999".
    const QString widest = QString(m_figures.fieldWidth, QLatin1Char('9'));
    const int figure = textWidth(StringGridFind, widest) + 10;
    header->resizeSection(ColClock, 20);
    // The sample date is ten characters with four-digit years and eight otherwise, plus 13 pixels.
    header->resizeSection(ColDate,
                          textWidth(StringGridFind, longDates ? QStringLiteral("12/22/2099") : QStringLiteral("12/22/99"))
                              + 5 + 8);
    header->resizeSection(ColEmployee, textWidth(StringGridFind, QStringLiteral("WWWW")) + 10);
    header->resizeSection(ColClient, textWidth(StringGridFind, QStringLiteral("WWWWWWW")) + 6);
    header->resizeSection(ColCase, textWidth(StringGridFind, QStringLiteral("9999999")) + 10);
    header->resizeSection(ColType, textWidth(StringGridFind, QStringLiteral("Indirect Cost")) + 10);
    header->resizeSection(ColGroup, textWidth(StringGridFind, QStringLiteral("Group")) + 10);
    for (int c : {ColHours, ColActual, ColBillable})
        header->resizeSection(c, figure);
    // The extra width goes to the identifying columns 5 and 6, and the rest to the
    // description.
    const int wide = std::max(140, StringGridFind->viewport()->width() / 5);
    header->resizeSection(ColAltId, wide);
    header->resizeSection(ColClientName, wide);
    // Only visible columns left of the description count; hidden ones still get sizes for when
    // they are shown.
    int used = 0;
    for (int c = 0; c < ColDescription; ++c)
        if (!StringGridFind->isColumnHidden(c))
            used += header->sectionSize(c);
    // The description takes what is left but never under 200 pixels, so a narrow viewport scrolls
    // sideways.
    header->resizeSection(ColDescription, std::max(200, StringGridFind->viewport()->width() - used));
    StringGridFind->setFont(font());
}

void TBVF::CompressColumns()
{
    // Figures in a fixed-pitch font; every visible column fitted to its longest text.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSize is -1 for a pixel-sized font, so 9 points is used then.
    fixed.setPointSize(font().pointSize() > 0 ? font().pointSize() : 9);
    StringGridFind->setFont(font());
    QHeaderView* header = StringGridFind->horizontalHeader();
    const QFontMetrics fm(font());
    const QFontMetrics fixedFm(fixed);
    for (int c = 0; c < ColDescription; ++c) {
        if (StringGridFind->isColumnHidden(c))
            continue;
        const bool figureColumn = c == ColHours || c == ColActual || c == ColBillable;
        // A column is never narrower than its header text plus 12 pixels; each cell's text needs
        // its width plus 10.
        int width = fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 12;
        for (const ReviewRow& r : m_rows)
            width = std::max(width, (figureColumn ? fixedFm : fm).horizontalAdvance(r.cells[static_cast<std::size_t>(c)]) + 10);
        // The clock column holds only an icon and stays 20 pixels.
        if (c == ColClock)
            width = 20;
        header->resizeSection(c, width);
    }
    int used = 0;
    for (int c = 0; c < ColDescription; ++c)
        if (!StringGridFind->isColumnHidden(c))
            used += header->sectionSize(c);
    header->resizeSection(ColDescription, std::max(200, StringGridFind->viewport()->width() - used));
}

void TBVF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes before the first fill only lay out the dialog.
    if (!m_filled)
        return;
    if (m_figures.compress)
        CompressColumns();
    else
        UpdateGridColumnWidth();
    // The floating panel has to follow its row's new position.
    placeDescriptionPanel();
}

void TBVF::showTotals(const QString& dayCell)
{
    // Totals are recomputed from all rows for both the whole batch and the given date cell.
    m_totals = computeTotals(m_rows, dayCell);
    FeeHours->setText(totalText(m_totals.feeHours));
    FeeAmt->setText(totalText(m_totals.feeAmount));
    FeeHoursToday->setText(totalText(m_totals.dayHours));
    FeeAmtToday->setText(totalText(m_totals.dayAmount));
    // Stored so later calls can pass the same day back through LabelToday.
    LabelToday->setText(dayCell);
}

// ---- selection -------------------------------------------------------------------------

int TBVF::currentRow() const
{
    const QModelIndex i = StringGridFind->currentIndex();
    return i.isValid() ? i.row() : -1;
}

std::vector<int> TBVF::selectedRows() const
{
    std::vector<int> rows;
    // Rows hidden by the month filter are left out even when inside the selected block.
    for (const QModelIndex& i : StringGridFind->selectionModel()->selectedRows())
        if (!StringGridFind->isRowHidden(i.row()))
            rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    // With nothing selected the current row alone is used; with no current row the result is
    // empty.
    if (rows.empty() && currentRow() >= 0)
        rows.push_back(currentRow());
    return rows;
}

void TBVF::selectRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The current index goes on the date column, which is always visible.
    StringGridFind->setCurrentIndex(m_model->index(row, ColDate));
    StringGridFind->selectRow(row);
    StringGridFind->scrollTo(m_model->index(row, ColDate));
    // Called directly because currentRowChanged is not emitted when the row is already current.
    StringGridFindClick();
}

void TBVF::selectRange(int first, int last)
{
    if (first < 0 || last >= static_cast<int>(m_rows.size()) || first > last)
        return;
    QItemSelectionModel* sel = StringGridFind->selectionModel();
    // The current index moves without changing the selection, so the single ClearAndSelect below
    // sets the whole range across every column.
    sel->setCurrentIndex(m_model->index(last, ColDate), QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(m_model->index(first, 0), m_model->index(last, ColumnCount - 1)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    StringGridFindClick();
}

// Each selection, key press or mouse press resets the idle time Timer1Timer checks.
void TBVF::noteSelection() { m_lastSelectionTick = clock().tickCount(); }

void TBVF::StringGridFindClick()
{
    noteSelection();
    const int row = currentRow();
    if (row < 0)
        return;
    const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    // The day totals follow the date of the selected row.
    showTotals(r.cells[ColDate]);
    BitBtnMonth->setText(QStringLiteral("Time at a &Glance: ") + r.cells[ColEmployee].trimmed());
    // With auto-show on, the panel follows the selection; otherwise a panel open for another row
    // is closed.
    if (m_autoShowDescription && m_autoShowDescription->checked())
        showDescriptionPanel(row);
    else if (descriptionPanelShowing() && m_descriptionRow != row)
        BitBtnDescCloseClick();
    SetMultiRowParameters();
}

void TBVF::SetMultiRowParameters()
{
    // Several rows selected leaves only commands that take many rows, such as change date and
    // export selected.
    const bool several = StringGridFind->selectionModel()->selectedRows().size() > 1;
    BitBtnEdit->setEnabled(!several);
    // Delete also stays off for another user's batch.
    BitBtnDelete->setEnabled(!several && !m_context.viewingOtherBatch);
}

bool TBVF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGridFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BitBtnEditClick();
            // Consumes the key so the table does not also move the current row.
            return true;
        }
    }
    if (watched == StringGridFind && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        noteSelection();
    return QDialog::eventFilter(watched, event);
}

void TBVF::cellClicked(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The clock icon: alter the timed transaction and go on timing it.
    if (column == ColClock && m_rows[static_cast<std::size_t>(row)].timed()) {
        BitBtnEditClick();
        if (m_result.edit)
            m_result.restartTimer = true;
    }
}

void TBVF::StringGridFindDblClick() { BitBtnEditClick(); }

void TBVF::rightClick(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    selectRow(row);
    const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    // A right-click on a date opens the date change, unless the date cell is empty.
    if (column == ColDate) {
        if (!r.cells[ColDate].isEmpty())
            Changedateofhighlightedtransaction1Click();
        return;
    }
    // On the client code it shows the client name as a tooltip under the cell.
    if (column == ColClient) {
        const QRect cell = StringGridFind->visualRect(m_model->index(row, column));
        QToolTip::showText(StringGridFind->viewport()->mapToGlobal(cell.bottomLeft()), r.cells[ColClientName],
                           StringGridFind);
        return;
    }
    // The case column has no right-click action; every other column opens the description panel.
    if (column == ColCase)
        return;
    showDescriptionPanel(row);
}

// ---- sorting ---------------------------------------------------------------------------

void TBVF::headerClicked(int column)
{
    // Sorting is refused while the month filter hides rows.
    if (m_monthShown) {
        showInformation(QStringLiteral("Columns may not be sorted while viewing employee month at a glance data."));
        return;
    }
    const int row = currentRow();
    // With no current row, 0 is looked up after sorting.
    const std::uint32_t current = row >= 0 ? m_rows[static_cast<std::size_t>(row)].autoInc() : 0;
    // The panel is closed because its row index would point to another transaction after sorting.
    BitBtnDescCloseClick();
    // The click is recorded, so fillGrid's replay repeats it.
    sortHistory().click(m_rows, column);
    m_model->rowsReset();
    // The transaction that was selected stays selected.
    const int again = rowOfAutoInc(current);
    if (again >= 0)
        selectRow(again);
}

// Linear search returning the first row with that record number, or -1.
int TBVF::rowOfAutoInc(std::uint32_t autoInc) const
{
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        if (m_rows[static_cast<std::size_t>(r)].autoInc() == autoInc)
            return r;
    return -1;
}

void TBVF::RadioGroup1Click(Identify identify)
{
    m_identify = identify;
    applyIdentify();
    // The hint list depends on the mode, so the hint line is refreshed at once.
    Timer2Timer();
}

void TBVF::rowsChanged()
{
    // The model reset does not restore hidden rows, so every row's hidden flag is applied again.
    m_model->rowsReset();
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        StringGridFind->setRowHidden(r, m_rows[static_cast<std::size_t>(r)].hidden);
}

// ---- edit, delete ----------------------------------------------------------------------

void TBVF::BitBtnEditClick()
{
    const int row = currentRow();
    if (row < 0 || m_rows.empty()) {
        showInformation(QStringLiteral("Please highlight the transaction you wish to edit first."));
        return;
    }
    const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    // A row marked deleted stays listed but cannot be edited.
    if (r.deleted()) {
        showInformation(QStringLiteral("This transaction has been deleted and may not be edited."));
        return;
    }
    try {
        if (m_dm.Batch_.state() == TableState::Insert || m_dm.Batch_.state() == TableState::Edit)
            m_dm.Batch_.cancel();
        // Positions the batch table on the record, so after the dialog closes the caller edits
        // exactly this record.
        if (!m_dm.Batch_.locateRecordNumber(r.autoInc())) {
            showError(kNotFoundInBatch);
            return;
        }
    } catch (const std::exception& e) {
        showError(failureText(e));
        return;
    }
    m_result.edit = true;
    closeWith(true);
}

void TBVF::BitBtnDeleteClick()
{
    const int row = currentRow();
    if (row < 0 || m_rows.empty()) {
        showInformation(QStringLiteral("Please highlight the transaction you wish to delete first."));
        return;
    }
    ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    if (r.deleted()) {
        showInformation(QStringLiteral("This transaction has already been deleted!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Are you sure you wish to delete the highlighted transaction?")))
        return;
    try {
        // The record is deleted in the table, while the row stays in the grid with the deleted
        // mark in its cell.
        if (!deleteTransaction(m_dm.Batch_, r.autoInc())) {
            showError(kNotFoundInBatch);
            return;
        }
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        // An empty message means there is nothing to tell the user, so nothing is shown.
        if (!text.isEmpty())
            showError(text);
        return;
    }
    r.cells[ColDeleted] = QString::fromLatin1(kDeletedMark);
    m_result.rowDeleted = true;
    m_model->rowChanged(row);
    // The totals for the same day are recomputed now that this row is marked deleted.
    showTotals(LabelToday->text());
}

// ---- change date -----------------------------------------------------------------------

QString TBVF::trinPath() const
{
    // The financial batch file for this workstation in the data directory: dataDir + "/trin" +
    // workstation ID + ".rm".
    return m_context.dataDir + QStringLiteral("/trin") + m_context.workstationId + QStringLiteral(".rm");
}

void TBVF::Changedateofhighlightedtransaction1Click()
{
    const std::vector<int> chosen = selectedRows();
    if (chosen.empty() || m_context.viewingOtherBatch)
        return;
    const ReviewRow& first = m_rows[static_cast<std::size_t>(chosen.front())];
    TNewDateF dialog(this);
    // The dialog starts on the first selected row's date; no date means cancelled.
    const std::optional<QDate> date = dialog.Execute(first.date, m_hooks.runner);
    if (!date)
        return;
    QStringList sequences;
    for (int row : chosen)
        sequences << m_rows[static_cast<std::size_t>(row)].cells[ColSequence];
    // Results are matched to the chosen rows by position, one result per sequence in the order
    // given.
    const std::vector<DateChangeResult> results = changeTransactionDates(trinPath(), sequences, *date);
    for (std::size_t i = 0; i < results.size(); ++i) {
        ReviewRow& r = m_rows[static_cast<std::size_t>(chosen[i])];
        switch (results[i].outcome) {
        case DateChange::NotFound:
            showError(kNotFoundInBatch);
            continue;
        case DateChange::Failed:
            showError(QStringLiteral("Unable to change the date of this transaction."));
            continue;
        case DateChange::Changed:
            break;
        }
        // A ten-character cell means a four-digit year, as in "12/22/2099"; the new date keeps the
        // row's year style.
        const bool fourDigits = r.cells[ColDate].size() == 10;
        const QString fileDate = DateToQVFileDate(*date, true);
        r.cells[ColDate] = dateCell(fileDate, fourDigits);
        // The entry date cell gets the same new date.
        r.cells[ColEntryDate] = dateCell(fileDate, fourDigits);
        r.date = *date;
        m_result.datesChanged = true;
        m_model->rowChanged(chosen[i]);
    }
    const int row = currentRow();
    // Totals follow the current row's date, or stay on the current day if there is no current row.
    showTotals(row >= 0 ? m_rows[static_cast<std::size_t>(row)].cells[ColDate] : LabelToday->text());
}

// ---- description panel -----------------------------------------------------------------

bool TBVF::descriptionPanelShowing() const { return PanelDesc->isVisibleTo(this); }

void TBVF::showDescriptionPanel(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_descriptionRow = row;
    // The panel shows the display text, not the stored description.
    Memo1->setPlainText(m_rows[static_cast<std::size_t>(row)].cells[ColDescription]);
    // Refreshes the character count for the new text.
    Memo1Change();
    placeDescriptionPanel();
    PanelDesc->show();
    PanelDesc->raise();
}

void TBVF::placeDescriptionPanel()
{
    if (m_descriptionRow < 0 || m_descriptionRow >= static_cast<int>(m_rows.size()))
        return;
    // Below the row, from the client column (or the first identifying column shown) to the
    // right edge of the grid.
    int fromColumn = ColClient;
    // Starts at the client column, or the first visible column after it, before the description.
    while (fromColumn < ColDescription && StringGridFind->isColumnHidden(fromColumn))
        ++fromColumn;
    const QRect cell = StringGridFind->visualRect(m_model->index(m_descriptionRow, fromColumn));
    QPoint topLeft = StringGridFind->viewport()->mapTo(this, QPoint(std::max(0, cell.left()), cell.bottom() + 1));
    const int right = StringGridFind->viewport()->mapTo(this, QPoint(StringGridFind->viewport()->width(), 0)).x();
    const int height = 140;
    const int gridBottom = StringGridFind->viewport()->mapTo(this, QPoint(0, StringGridFind->viewport()->height())).y();
    // When the panel would pass the bottom of the grid it flips above the row. For example, a row
    // ending at 400 with the grid ending at 450 moves the panel from 401 to 401 - 140 - 17 - 2 =
    // 242.
    if (topLeft.y() + height > gridBottom)
        topLeft.setY(std::max(0, topLeft.y() - height - cell.height() - 2));
    // Reaches the grid's right edge but is never narrower than 240 pixels.
    PanelDesc->setGeometry(topLeft.x(), topLeft.y(), std::max(240, right - topLeft.x()), height);
}

void TBVF::Memo1Change()
{
    // Counts one less than the memo's length, never below 0; 51 characters show as "50
    // characters".
    LabelDescLength->setText(QString::number(std::max<qsizetype>(0, Memo1->toPlainText().size() - 1))
                             + QStringLiteral(" characters"));
}

void TBVF::BitBtnDescCloseClick()
{
    PanelDesc->hide();
    // Without a row, placeDescriptionPanel does nothing on resize.
    m_descriptionRow = -1;
}

void TBVF::BitBtnDescEditClick()
{
    const int row = m_descriptionRow;
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_context.viewingOtherBatch)
        return;
    const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    // Deleted rows keep their description as it is.
    if (r.deleted())
        return;
    const auto& c = r.cells;
    // "%-9s%-5s%-7s  %-7s %-2s%9s%15s%15s%-15s ": date, employee, client, case, group,
    // hours, amount, billable amount and the invoice (none for a remote transaction).
    auto left = [](const QString& s, int w) { return s.trimmed().leftJustified(w, QLatin1Char(' '), true); };
    auto right = [](const QString& s, int w) { return s.trimmed().rightJustified(w, QLatin1Char(' '), true); };
    // A fixed 88-character header; each field is trimmed, then padded or cut to its width.
    const QString header = left(headerDate(r), 9) + left(c[ColEmployee], 5) + left(c[ColClient], 7) + QStringLiteral("  ")
                           + left(c[ColCase], 7) + QLatin1Char(' ') + left(c[ColGroup], 2) + right(c[ColHours], 9)
                           + right(c[ColActual], 15) + right(c[ColBillable], 15) + left(QString(), 15)
                           + QLatin1Char(' ');
    text::TReplaceF editor(this);
    const std::optional<QString> changed =
        editor.runEditor(header, QString(), c[ColStoredDescription], m_maxScreen && m_maxScreen->checked(),
                         m_hooks.runner);
    if (!changed)
        return;
    try {
        storeDescription(row, *changed);
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        // An empty message is not shown, as in BitBtnDeleteClick.
        if (!text.isEmpty())
            showError(text);
    }
}

void TBVF::storeDescription(int row, const QString& text)
{
    // Writes the text under the row's sequence, then shows what the table now holds.
    rewriteDescription(m_dm.BatchDesc_, m_rows[static_cast<std::size_t>(row)].cells[ColSequence], text);
    showStoredDescription(row);
}

void TBVF::showStoredDescription(int row)
{
    ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    // The row shows what the lines now hold, read back as every reader reads them.
    r.cells[ColStoredDescription] = entry::ReadDescription(m_dm.BatchDesc_, r.cells[ColSequence].toLatin1());
    // The display cell is derived again from the stored text through the expand hook.
    r.cells[ColDescription] = descriptionCell(r.cells[ColStoredDescription], m_hooks.expand);
    m_model->rowChanged(row);
    // An open panel for this row is refreshed with the new text.
    if (m_descriptionRow == row && descriptionPanelShowing())
        Memo1->setPlainText(r.cells[ColDescription]);
}

// ---- commands --------------------------------------------------------------------------

void TBVF::closeWith(bool accepted)
{
    // The timers stop first, so an automatic close cannot fire while the dialog is closing.
    Timer1->stop();
    Timer2->stop();
    if (accepted)
        accept();
    else
        reject();
}

void TBVF::closeEvent(QCloseEvent* event)
{
    // Covers the title-bar close, which does not pass through closeWith.
    Timer1->stop();
    Timer2->stop();
    QDialog::closeEvent(event);
}

void TBVF::BitBtnExitClick() { closeWith(false); }

void TBVF::BitBtnTimeClick()
{
    const int row = currentRow();
    if (!m_hooks.dayPicture || row < 0)
        return;
    // The day picture is opened for the current row's date.
    m_hooks.dayPicture(m_rows[static_cast<std::size_t>(row)].date);
}

void TBVF::PrintBatch1Click()
{
    if (!m_hooks.printAvailable)
        return;
    // The caller prints after the dialog is accepted.
    m_result.print = true;
    closeWith(true);
}

void TBVF::EraseBatch1Click()
{
    if (!m_hooks.eraseBatch || m_context.viewingOtherBatch)
        return;
    // The hook erases the batch first, then the dialog closes so the caller can see it was erased.
    m_hooks.eraseBatch();
    m_result.erased = true;
    closeWith(true);
}

void TBVF::Exportselectedtransactionsonly1Click()
{
    if (!m_hooks.prepareSelectedExport || m_context.viewingOtherBatch)
        return;
    QStringList sequences;
    for (int row : selectedRows()) {
        const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
        // Deleted rows are never exported.
        if (!r.deleted())
            sequences << r.cells[ColSequence];
    }
    if (sequences.isEmpty())
        return;
    // The hook may decline, in which case the dialog stays open.
    if (!m_hooks.prepareSelectedExport(sequences))
        return;
    m_result.exportSelected = true;
    closeWith(true);
}

void TBVF::Alwaysshowfulldescription1Click()
{
    m_autoShowDescription->toggle();
    // Switching the option on shows the current row at once; switching it off leaves an open panel
    // open.
    if (m_autoShowDescription->checked() && currentRow() >= 0)
        showDescriptionPanel(currentRow());
}

void TBVF::MaxScreen1Click()
{
    m_maxScreen->toggle();
    // The window moves to match the new screen-width option.
    place();
}

void TBVF::Compresscolumns1Click()
{
    const bool before = m_compress->checked();
    m_compress->toggle();
    // Nothing happens if the option did not actually change.
    if (m_compress->checked() == before)
        return;
    showInformation(kCompressNotice);
    // The column mode is fixed in FormShow, so the window closes and the user reopens it.
    closeWith(false);
}

void TBVF::DateTotals1Click()
{
    // Totals grouped by date cell; an empty result means no rows to total.
    const std::vector<GroupTotal> totals = groupTotals(m_rows, ColDate);
    if (totals.empty()) {
        showInformation(QStringLiteral("Nothing to do!"));
        return;
    }
    TEmpTotsF window(this);
    window.showTotals(totals, true);
    runModal(m_hooks.runner, window);
}

void TBVF::EmpTotals1Click()
{
    // The same totals grouped by employee; the flag passed to showTotals tells the window which
    // kind it shows.
    const std::vector<GroupTotal> totals = groupTotals(m_rows, ColEmployee);
    if (totals.empty()) {
        showInformation(QStringLiteral("Nothing to do!"));
        return;
    }
    TEmpTotsF window(this);
    window.showTotals(totals, false);
    runModal(m_hooks.runner, window);
}

// ---- time at a glance ------------------------------------------------------------------

void TBVF::BitBtnMonthClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const ReviewRow& r = m_rows[static_cast<std::size_t>(row)];
    const QString employee = r.cells[ColEmployee].trimmed();
    TMonthF question(this);
    // The month question starts on the row's date, or today's date if the row has none.
    const std::optional<QDate> month = question.Execute(r.date.isValid() ? r.date : clock().now().date(), m_hooks.runner);
    if (!month)
        return;
    TMonthCalendarF calendar(this);
    const std::optional<QDate> day =
        calendar.Execute(employee, *month, monthHours(m_rows, employee, month->year(), month->month()), m_hooks.runner);
    if (!day)
        return;
    // The panel is closed because its row may be about to be hidden.
    BitBtnDescCloseClick();
    filterEmployeeDay(m_rows, employee, *day);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        StringGridFind->setRowHidden(i, m_rows[static_cast<std::size_t>(i)].hidden);
    m_monthShown = true;
    LabelMonth->setText(QStringLiteral("Showing selected time for ") + employee);
    LabelMonth->show();
    BitBtnMonthExit->show();
    // The first row left visible becomes the selection.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (!m_rows[static_cast<std::size_t>(i)].hidden) {
            selectRow(i);
            break;
        }
}

void TBVF::BitBtnMonthExitClick()
{
    // Clears every hidden flag in the rows, then shows every grid row.
    showAllRows(m_rows);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        StringGridFind->setRowHidden(i, false);
    m_monthShown = false;
    LabelMonth->hide();
    BitBtnMonthExit->hide();
    // Scrolls back to the current row, which may have been far away while filtered.
    if (currentRow() >= 0)
        StringGridFind->scrollTo(m_model->index(currentRow(), ColDate));
}

// ---- search and replace ----------------------------------------------------------------

void TBVF::runSearch(int from, text::SearchDirection direction)
{
    text::SearchState& state = text::searchState();
    QStringList descriptions;
    descriptions.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const ReviewRow& r : m_rows)
        descriptions << r.cells[ColDescription];
    const int found = text::searchRows(descriptions, state.text, state.caseSensitive, from, direction);
    if (found >= 0) {
        // A match in a hidden row ends the month view so the row can be shown.
        if (m_monthShown && m_rows[static_cast<std::size_t>(found)].hidden)
            BitBtnMonthExitClick();
        selectRow(found);
        showInformation(text::foundMessage(state.text));
        return;
    }
    showInformation(text::notFoundMessage(state.text));
    // With nothing found the search text is cleared, so the next Search opens the dialog again.
    state.text.clear();
}

void TBVF::Search1Click(int tag)
{
    text::SearchState& state = text::searchState();
    switch (tag) {
    case 0:
        // With earlier search text, the popup offers previous, next or a new search, labelled with
        // that text.
        if (!state.text.isEmpty()) {
            Previous1->setText(QStringLiteral("&Previous occurence of '") + state.text + QLatin1Char('\''));
            Next1->setText(QStringLiteral("&Next occurence of '") + state.text + QLatin1Char('\''));
            SearchPopup1->popup(QCursor::pos());
            return;
        }
        break;
    case 1:
        // Previous or next with no search text falls through to the dialog.
        if (state.text.isEmpty())
            break;
        runSearch(currentRow() - 1, text::SearchDirection::Backward);
        return;
    case 2:
        if (state.text.isEmpty())
            break;
        runSearch(currentRow() + 1, text::SearchDirection::Forward);
        return;
    case 3:
        // A new search forgets the old text before asking again.
        state.text.clear();
        break;
    default:
        return;
    }
    text::TForm3* dialog = m_hooks.searchDialog;
    // Without a dialog from the caller, the window makes its own once and keeps it for later
    // searches.
    if (!dialog) {
        if (!m_ownSearchDialog)
            m_ownSearchDialog = std::make_unique<text::TForm3>(this);
        dialog = m_ownSearchDialog.get();
    }
    const std::optional<text::TForm3::Request> request = dialog->Execute(m_hooks.runner);
    if (!request)
        return;
    state.text = request->text;
    state.caseSensitive = request->caseSensitive;
    // A new search always runs from the first row forward.
    runSearch(0, text::SearchDirection::Forward);
}

namespace {

// The review rows as the replace run walks them. The run's writes go into one transaction
// on the description table, each row under its own savepoint, and are committed when the
// run ends or stops: one durable write for the run.
class ReviewReplaceRows final : public text::ReplaceRows {
public:
    using RowAction = std::function<void(int)>;
    using StoreAction = std::function<void(int, const QString&)>;
    ReviewReplaceRows(std::vector<ReviewRow>& rows, TitanTable& desc, StoreAction store, RowAction reload)
        : m_rows(rows), m_desc(desc), m_store(std::move(store)), m_reload(std::move(reload))
    {
    }
    // Any error from the final commit is swallowed, since a destructor must not throw.
    ~ReviewReplaceRows() override
    {
        // The run commits on every path; this only keeps a transaction from outliving it.
        try {
            commitDescriptionWrites(m_desc);
        } catch (...) {
        }
    }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QString assembledRow(int row) const override { return AssembleTransaction(m_rows[static_cast<std::size_t>(row)], false); }
    bool rowDeleted(int row) const override { return m_rows[static_cast<std::size_t>(row)].deleted(); }
    QString firstStoredLine(int row) override
    {
        return firstDescriptionLine(m_desc, m_rows[static_cast<std::size_t>(row)].cells[ColSequence]);
    }
    void storeDescription(int row, const QString& text) override
    {
        // Starts or continues the run's transaction with this row's savepoint before writing.
        beginDescriptionWrites(m_desc);
        try {
            m_store(row, text);
        } catch (...) {
            // A row whose lines could not be undone alone took the transaction with it.
            if (!m_desc.inTransaction())
                undoPending();
            throw;
        }
        // The row is remembered until a commit succeeds or it is undone.
        m_pending.push_back(row);
    }
    void commitStored() override
    {
        // Only rows undone by this call are reported through rowsUndone.
        m_undone = 0;
        // With no transaction and rows pending, their writes are gone: the rows are reloaded and
        // the failure is raised.
        if (!m_desc.inTransaction()) {
            if (!m_pending.empty()) {
                undoPending();
                throw Abort(QStringLiteral("The changes could not be written to the file %1.").arg(m_desc.tableName()));
            }
            return;
        }
        try {
            commitDescriptionWrites(m_desc);
        } catch (...) {
            // A failed commit also reloads every pending row before the error goes on.
            undoPending();
            throw;
        }
        m_pending.clear();
    }
    int rowsUndone() const override { return m_undone; }

private:
    // The rows written since the last commit show what the file holds again.
    void undoPending()
    {
        // The count is taken before the list is cleared, and rowsUndone reports it.
        m_undone = static_cast<int>(m_pending.size());
        for (int row : m_pending) {
            try {
                // A reload error is ignored so every remaining row still gets reloaded.
                m_reload(row);
            } catch (...) {
            }
        }
        m_pending.clear();
    }

    std::vector<ReviewRow>& m_rows;
    TitanTable& m_desc;
    StoreAction m_store;
    RowAction m_reload;
    std::vector<int> m_pending;
    int m_undone = 0;
};

} // namespace

void TBVF::Replace1Click()
{
    if (m_context.viewingOtherBatch)
        return;
    text::TDescRplF dialog(this);
    const std::optional<text::ReplaceRequest> request = dialog.Execute(m_hooks.runner);
    if (!request)
        return;
    // Starting a replace run counts as activity for the idle close.
    noteSelection();
    ReviewReplaceRows rows(
        m_rows, m_dm.BatchDesc_, [this](int row, const QString& text) { storeDescription(row, text); },
        [this](int row) { showStoredDescription(row); });
    // The rows object goes out of scope when the run returns, so its destructor commits anything
    // left.
    text::DescSearchAndReplace(rows, *request, {}, this);
}

// ---- timers ----------------------------------------------------------------------------

void TBVF::Timer1Timer()
{
    // Armed through the hook if given, otherwise once the clock passes the arm time set in the
    // constructor.
    const bool armed = m_hooks.shutdownArmed ? m_hooks.shutdownArmed() : clock().now() > m_armTime;
    if (!armed)
        return;
    // Any selection, key press or mouse press within kIdleCloseMs keeps the window open.
    if (clock().tickCount() - m_lastSelectionTick <= kIdleCloseMs)
        return;
    // Never closes while the day picture is showing.
    if (m_hooks.dayPictureShowing && m_hooks.dayPictureShowing())
        return;
    if (m_hooks.closeOtherWindows) {
        m_hooks.closeOtherWindows();
    } else {
        // Without a hook, every other visible top-level dialog except this window and its parent
        // is closed first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w != parentWidget() && w->isVisible() && w->isWindow() && qobject_cast<QDialog*>(w))
                w->close();
    }
    closeWith(false);
}

void TBVF::Timer2Timer()
{
    QStringList lines{QStringLiteral("Right-click on transaction date to change"),
                      QStringLiteral("Right-click on a transaction to show full description")};
    if (m_identify == Identify::ClientCase)
        lines << QStringLiteral("Right-click on client code to show client name");
    // The list has 2 or 3 lines depending on the mode, so the index is wrapped first; index 2 with
    // only two lines becomes 0.
    m_helpLine %= lines.size();
    Label3->setText(lines[m_helpLine]);
    // The next tick shows the following line, wrapping to the first.
    m_helpLine = (m_helpLine + 1) % lines.size();
}

} // namespace qvw
