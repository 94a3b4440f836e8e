// What the client and case views share; see BrowseViewForm.h.
#include "views/BrowseViewForm.h"

#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "views/FilterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qvw::views {

namespace {

// Navy is the caption colour of the command button with the focus, teal that of the others.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kTeal(0x00, 0x80, 0x80);

// The hourglass while a search reads the file.
class WaitCursor {
public:
    // The cursor is restored when the object leaves scope, also when the search throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The caption colour of an enabled button; a disabled one keeps the grey of the style, so
// the commands that do not work here look it.
void setCaptionColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    // Only the active and inactive groups are set; the disabled group keeps the style's grey.
    p.setColor(QPalette::Active, QPalette::ButtonText, colour);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    w->setPalette(p);
}

} // namespace

// Two row sources over the same table: the whole file, and the records held in m_selection; the
// window is switched between them.
BrowseViewForm::BrowseViewForm(TitanTable& table, std::vector<int> indexes, const std::vector<CriteriaField>& fields,
                               std::vector<BrowseColumn> columns, int titleLines, int rowPercent, QWidget* parent)
    : QDialog(parent), m_table(table), m_fields(fields), m_selection(std::move(indexes)), m_tableRows(table),
      m_hitRows(table, m_selection)
{
    buildControls(std::move(columns), titleLines, rowPercent);
}

BrowseViewForm::~BrowseViewForm()
{
    // The window drops its source before the table closes.
    closeTable();
}

void BrowseViewForm::buildControls(std::vector<BrowseColumn> columns, int titleLines, int rowPercent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    // The panel above the grid: the incremental search, the order, the search commands.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Find:"), this));
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setMinimumWidth(120);
    top->addWidget(SearchEdit);
    m_optionsRow = new QHBoxLayout;
    top->addLayout(m_optionsRow);
    top->addStretch(1);
    outer->addLayout(top);

    auto* commands = new QHBoxLayout;
    const auto button = [this, commands](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // No push button becomes the dialog's default, so Enter is left to the search edit's
        // filter and to the grid; the filter is installed for the focus colour.
        b->setAutoDefault(false);
        setCaptionColour(b, kTeal);
        b->installEventFilter(this);
        commands->addWidget(b);
        return b;
    };
    SearchBitBtn = button("SearchBitBtn", "S&earch");
    SearchBitBtn->setToolTip(QStringLiteral("Find cases that meet the criteria you specify"));
    OnlyFoundCheckBox = new QCheckBox(QStringLiteral("O&nly show found records on search"), this);
    OnlyFoundCheckBox->setObjectName(QStringLiteral("OnlyFoundCheckBox"));
    commands->addWidget(OnlyFoundCheckBox);
    ShowAllBitBtn = button("ShowAllBitBtn", "Sho&w all");
    // Show all stays disabled until a search shows only its found records.
    ShowAllBitBtn->setEnabled(false);
    UnselectAllBitBtn = button("UnselectAllBitBtn", "&Unselect all");

    // The navigator: red arrows through the selected records.
    Navigator = new QWidget(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    auto* nav = new QHBoxLayout(Navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    const auto arrow = [this, nav](const char* name, Qt::ArrowType type, const char* hint, bool edge) {
        auto* b = new QToolButton(Navigator);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setToolTip(QLatin1String(hint));
        if (edge)
            b->setText(QStringLiteral("|"));
        // The two end arrows carry a bar beside them, marking them as first and last against the
        // plain prior and next arrows.
        b->setToolButtonStyle(edge ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // Red while it works; at an end of the selection the style's grey.
        QPalette p = b->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::ButtonText, Qt::red);
            p.setColor(g, QPalette::WindowText, Qt::red);
        }
        b->setPalette(p);
        nav->addWidget(b);
        return b;
    };
    NavFirst = arrow("NavFirst", Qt::LeftArrow, "Move to first selected case", true);
    NavPrior = arrow("NavPrior", Qt::UpArrow, "Move to prior selected case", false);
    NavNext = arrow("NavNext", Qt::DownArrow, "Move to next selected case", false);
    NavLast = arrow("NavLast", Qt::RightArrow, "Move to last selected case", true);
    commands->addWidget(Navigator);
    commands->addStretch(1);
    SaveToScanBitBtn = button("SaveToScanBitBtn", "&Save to Scan");
    ReplaceBitBtn = button("ReplaceBitBtn", "&Replace");
    FinishedBitBtn = button("FinishedBitBtn", "&Finished");
    OKBitBtn = button("OKBitBtn", "&OK");
    // The maintenance functions of the original design are not part of this system.
    for (QPushButton* b : {SaveToScanBitBtn, ReplaceBitBtn, FinishedBitBtn})
        b->setEnabled(false);
    outer->addLayout(commands);

    Grid = new BrowseGrid(std::move(columns), titleLines, rowPercent, this);
    Grid->setWindow(&m_window);
    // The test is asked for every cell drawn, so the colours follow the selection as it is at draw
    // time.
    Grid->setSelected([this](std::uint32_t number) { return m_selection.contains(number); });
    outer->addWidget(Grid, 1);

    connect(SearchEdit, &QLineEdit::textEdited, this, &BrowseViewForm::SearchEditChange);
    // Down from the search edit goes on in the grid.
    SearchEdit->installEventFilter(this);
    connect(SearchBitBtn, &QPushButton::clicked, this, &BrowseViewForm::SearchBitBtnClick);
    connect(ShowAllBitBtn, &QPushButton::clicked, this, &BrowseViewForm::ShowAllBitBtnClick);
    connect(UnselectAllBitBtn, &QPushButton::clicked, this, &BrowseViewForm::UnselectAllBitBtnClick);
    connect(OKBitBtn, &QPushButton::clicked, this, &BrowseViewForm::OKBitBtnClick);
    connect(NavFirst, &QToolButton::clicked, this, [this] { NavigatorClick(NavButton::First); });
    connect(NavPrior, &QToolButton::clicked, this, [this] { NavigatorClick(NavButton::Prior); });
    connect(NavNext, &QToolButton::clicked, this, [this] { NavigatorClick(NavButton::Next); });
    connect(NavLast, &QToolButton::clicked, this, [this] { NavigatorClick(NavButton::Last); });
    connect(Grid, &BrowseGrid::currentMoved, this, &BrowseViewForm::updateNavigator);
    connect(Grid, &BrowseGrid::toggleRequested, this, &BrowseViewForm::toggleRecord);
    connect(Grid, &BrowseGrid::chosen, this, &BrowseViewForm::OKBitBtnClick);
    // The navigator stays hidden until a search finds records; hiding it also disables its arrows.
    showNavigator(false);
}

void BrowseViewForm::applyScreenSize(int level)
{
    // Level 1 scales by 113 percent, level 2 by 125, any other level leaves sizes as they are.
    const int percent = level == 1 ? 113 : level == 2 ? 125 : 100;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    QFont gridFont = Grid->font();
    // The grid's base size is 7 points at 96 dpi and 8 otherwise; level 2 at 96 dpi gives 7 × 125
    // / 100 = 8.75 points.
    gridFont.setPointSizeF((dpi == 96 ? 7.0 : 8.0) * percent / 100.0);
    Grid->setGridFont(gridFont);
    if (percent != 100) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * percent / 100.0);
        setFont(f);
        // Set again after the dialog's font changes, so the rows and columns are sized again with
        // the grid as it is then.
        Grid->setGridFont(gridFont);
    }
}

void BrowseViewForm::placeNear(const QRect& mainFrame, int dx, int dy, const QRect& screen)
{
    adjustSize();
    const int margins = layout() ? layout()->contentsMargins().left() + layout()->contentsMargins().right() : 0;
    // Wide enough to show every column whole plus the layout margins, at least the size hint, and
    // no wider than the screen.
    int width = std::max(sizeHint().width(), Grid->fittedWidth() + margins);
    if (!screen.isEmpty())
        width = std::min(width, screen.width());
    resize(width, std::max(height(), 420));
    int x = mainFrame.x() + dx;
    if (!screen.isEmpty() && x + width > screen.right() + 1)
        x = std::max(screen.left(), screen.right() + 1 - width);
    move(x, mainFrame.y() + dy);
}

void BrowseViewForm::openTable(const QString& tableName, const QString& masterDir,
                               std::function<bool(const TableRecord&)> filter, const QByteArray& startKey)
{
    closeTable();
    m_table.setDatabaseDir(masterDir);
    m_table.setTableName(tableName);
    // Each open starts on the index named "1"; setIndex changes it afterwards.
    m_table.setIndexName(QStringLiteral("1"));
    m_table.setFilter(std::move(filter));
    try {
        m_table.open();
    } catch (...) {
        // If opening fails, the new filter is removed again before the exception goes on to the
        // caller.
        m_table.setFilter({});
        throw;
    }
    // A freshly opened table shows the whole file, not found records.
    m_foundOnly = false;
    m_window.setSource(&m_tableRows);
    // An empty start key opens at the first record, any other at that key.
    if (startKey.isEmpty())
        m_window.openAtFirst();
    else
        m_window.openAtKey(startKey);
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::closeTable()
{
    // The window loses its source before the table closes, so nothing is read through it from a
    // closed table.
    m_window.setSource(nullptr);
    m_table.close();
    m_table.setFilter({});
}

void BrowseViewForm::useSource(RowSource* source)
{
    m_window.setSource(source);
    Grid->showWindow();
}

void BrowseViewForm::setIndex(const QString& index)
{
    if (!m_table.active()) {
        // With the table closed, the index name is only stored for the next open.
        m_table.setIndexName(index);
        return;
    }
    try {
        m_table.setIndexName(index);
        // After the index changes, the window opens again around the current record; on an Abort
        // the message is shown and the grid is redrawn anyway.
        m_window.reopenAtCurrent();
    } catch (const Abort& a) {
        showError(a.message());
    }
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::SearchEditChange(const QString& text)
{
    // Clearing the edit does not move the current record; nothing is searched while the table is
    // closed.
    if (text.isEmpty() || !m_table.active())
        return;
    // The typed text is upper-cased when m_upperCaseSearch is set, then located as Latin-1 bytes.
    const QByteArray prefix = (m_upperCaseSearch ? text.toUpper() : text).toLatin1();
    try {
        m_window.locate(prefix);
    } catch (const Abort& a) {
        showError(a.message());
    }
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::showNavigator(bool on)
{
    Navigator->setVisible(on);
    updateNavigator();
}

void BrowseViewForm::updateNavigator()
{
    bool before = false;
    bool after = false;
    const TableRecord* current = m_window.current();
    // The arrows work only while the navigator is shown, at least two records are selected, a
    // record is current and the table is open; with one selected record all four stay disabled.
    if (Navigator->isVisibleTo(this) && m_selection.count() >= 2 && current && m_table.active()) {
        const int index = m_table.indexNumber();
        const QByteArray key = m_table.keyOf(current->bytes());
        // First and Prior share one test, and Next and Last another: is there a selected record
        // before, or after, the current one in the current index, by its key and record number.
        before = m_selection.prior(index, key, current->recordNumber()).has_value();
        after = m_selection.next(index, key, current->recordNumber()).has_value();
    }
    NavFirst->setEnabled(before);
    NavPrior->setEnabled(before);
    NavNext->setEnabled(after);
    NavLast->setEnabled(after);
}

void BrowseViewForm::gotoHit(const std::optional<ViewSelection::Hit>& hit)
{
    if (!hit)
        return;
    TableRecord record;
    try {
        // If the record cannot be read by its number, nothing moves and nothing is redrawn.
        if (!m_table.readRecordNumber(hit->number, record))
            return;
        m_window.gotoRecord(record);
    } catch (const Abort& a) {
        showError(a.message());
    }
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::NavigatorClick(NavButton button)
{
    const QToolButton* b = button == NavButton::First ? NavFirst
                         : button == NavButton::Prior ? NavPrior
                         : button == NavButton::Next  ? NavNext
                                                      : NavLast;
    const TableRecord* current = m_window.current();
    // A disabled arrow does nothing, also when clicked from code.
    if (!b->isEnabled() || !current)
        return;
    const int index = m_table.indexNumber();
    const QByteArray key = m_table.keyOf(current->bytes());
    switch (button) {
    case NavButton::First: gotoHit(m_selection.first(index)); break;
    case NavButton::Prior: gotoHit(m_selection.prior(index, key, current->recordNumber())); break;
    case NavButton::Next: gotoHit(m_selection.next(index, key, current->recordNumber())); break;
    case NavButton::Last: gotoHit(m_selection.last(index)); break;
    }
}

void BrowseViewForm::resetAfterEmptySearch()
{
    // After a search that found nothing: no selection, the whole file from its first record in the
    // reset order, and no navigator.
    m_selection.clear();
    m_foundOnly = false;
    ShowAllBitBtn->setEnabled(false);
    resetOrder();
    m_window.setSource(&m_tableRows);
    m_window.openAtFirst();
    Grid->showWindow();
    showNavigator(false);
}

void BrowseViewForm::SearchBitBtnClick()
{
    if (!m_table.active())
        return;
    // A new search starts from the whole file, nothing selected.
    m_selection.clear();
    // A found-only view switches back to the whole file before the new search.
    if (m_foundOnly) {
        m_foundOnly = false;
        useSource(&m_tableRows);
    }
    ShowAllBitBtn->setEnabled(false);
    showNavigator(false);
    Grid->showWindow();

    // The loop repeats only when a search found nothing and the user asks to search again.
    for (;;) {
        FilterDialog dialog(m_fields, m_lastCriteria, this);
        // m_runner, when set, runs the dialog in place of exec.
        const int answer = m_runner ? m_runner(dialog) : dialog.exec();
        if (answer != QDialog::Accepted)
            return;
        // The criteria are kept, so the next search dialog opens with them.
        m_lastCriteria = dialog.criteria();
        if (criteriaEmpty(m_lastCriteria))
            return; // no criteria, no filter: the view stays as it is
        int found = 0;
        try {
            WaitCursor wait;
            // The wait cursor covers only the reading of the file, not the messages that follow.
            found = collectMatches(m_table, m_fields, m_lastCriteria, m_selection);
        } catch (const Abort& a) {
            // A search that failed part way leaves no partial selection.
            m_selection.clear();
            showError(a.message());
            return;
        }
        const bool onlyFound = OnlyFoundCheckBox->isChecked();
        if (found > 0) {
            if (onlyFound) {
                // Only the found records are shown, from the first; Show all brings the whole file
                // back.
                m_foundOnly = true;
                ShowAllBitBtn->setEnabled(true);
                m_window.setSource(&m_hitRows);
                m_window.openAtFirst();
            } else {
                Grid->showWindow();
                showInformation(QString::number(found) + QStringLiteral(" records found that match your criteria.")
                                + QStringLiteral("\r\r")
                                + QStringLiteral("Use the red scrolling arrows to move from one selected record to another"));
            }
            showNavigator(true);
            // Both ways end with the navigator shown and the first found record, in the current
            // index, made current.
            gotoHit(m_selection.first(m_table.indexNumber()));
            return;
        }
        // With only found records asked for and no further question wanted, the user is told and
        // the view resets without asking to search again.
        if (onlyFound && !askAgainWhenOnlyFoundEmpty()) {
            showInformation(QStringLiteral("No records found that match your criteria."));
            resetAfterEmptySearch();
            return;
        }
        const bool again = askYesNo(QStringLiteral("No records found that match your criteria.\rSearch again?"));
        // The view resets whichever the answer; only a yes runs the dialog again.
        resetAfterEmptySearch();
        if (!again)
            return;
    }
}

void BrowseViewForm::ShowAllBitBtnClick()
{
    // The navigator is shown only after a search found records; then the current record stays,
    // otherwise the whole file is shown from its first record.
    const bool navigatorShown = Navigator->isVisibleTo(this);
    if (m_foundOnly) {
        m_foundOnly = false;
        m_window.setSource(&m_tableRows); // the current record stays current
    }
    if (!navigatorShown)
        m_window.openAtFirst();
    ShowAllBitBtn->setEnabled(false);
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::UnselectAllBitBtnClick()
{
    // Unselect all keeps the current record and hides the navigator.
    m_selection.clear();
    if (m_foundOnly) {
        // Nothing selected is nothing to show alone: the whole file comes back.
        m_foundOnly = false;
        ShowAllBitBtn->setEnabled(false);
        m_window.setSource(&m_tableRows);
    }
    Grid->showWindow();
    showNavigator(false);
}

void BrowseViewForm::toggleRecord(const TableRecord& record)
{
    m_selection.toggle(m_table, record);
    if (m_foundOnly)
        m_window.reopenAtCurrent();
    // Whether a hand selection hides the navigator is left to handSelectionHidesNavigator.
    if (handSelectionHidesNavigator())
        showNavigator(false);
    Grid->showWindow();
    updateNavigator();
}

void BrowseViewForm::OKBitBtnClick()
{
    // The dialog is accepted either way; m_chosen tells whether a record was current.
    m_chosen = m_window.current() != nullptr;
    accept();
}

bool BrowseViewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SearchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up, down and the page keys move the grid's current record and move the focus there; Home
        // and End stay in the edit for its text.
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            Grid->setFocus(Qt::TabFocusReason);
            Grid->keyMove(key);
            updateNavigator();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the search edit chooses the current record, as Enter in the grid does.
            OKBitBtnClick();
            return true;
        }
    }
    // Only the command buttons have this filter; their caption turns navy on focus and teal again
    // when the focus leaves.
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            setCaptionColour(b, kNavy);
        else if (event->type() == QEvent::FocusOut)
            setCaptionColour(b, kTeal);
    }
    // Nothing is consumed here except the keys handled above; every event goes on to the dialog's
    // normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace qvw::views
