// TRecentF, the "Recent transactions" window; see RecentU.h.
#include "time/RecentU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

namespace qvw::timeaids {

namespace {

int screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no primary screen.
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

// The layout was drawn for 120 dpi at 741 pixels wide. At 96 dpi the width becomes 741 × 96 / 120
// = 592 with integer division.
constexpr int kDesignDpi = 120;
constexpr int kDesignWidth = 741;
constexpr int kRowHeight = 17;

} // namespace

TRecentF::TRecentF(RecentList& list, QWidget* parent) : QDialog(parent), m_list(list)
{
    setObjectName(QStringLiteral("RecentF"));
    setWindowTitle(QStringLiteral("Recent transactions"));
    // A tool window with only a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Sort by "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QHBoxLayout(RadioGroup1);
    SortClientCode = new QRadioButton(QStringLiteral("Client code"), RadioGroup1);
    SortClientName = new QRadioButton(QStringLiteral("Client name"), RadioGroup1);
    SortCaseDescription = new QRadioButton(QStringLiteral("Case description  line 1"), RadioGroup1);
    // The default is checked before the toggled handlers are connected, so no rebuild runs during
    // construction.
    SortClientCode->setChecked(true);
    for (QRadioButton* r : {SortClientCode, SortClientName, SortCaseDescription}) {
        radios->addWidget(r);
        // toggled fires for the button being unchecked as well as the one being checked. Only the
        // checked one goes on, so each change rebuilds once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioGroup1Click();
        });
    }

    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnExit = new QPushButton(QStringLiteral("E&xit"), this);
    BitBtnExit->setObjectName(QStringLiteral("BitBtnExit"));
    connect(BitBtnOK, &QPushButton::clicked, this, &TRecentF::BitBtnOKClick);
    connect(BitBtnExit, &QPushButton::clicked, this, &TRecentF::BitBtnExitClick);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    // The rows are columns of fixed widths: they line up only in a fixed-pitch font.
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });

    m_designWidth = kDesignWidth * screenDpi() / kDesignDpi;
    const int margin = 6;
    // The sort group is at least 46 pixels high.
    const int groupHeight = std::max(46, RadioGroup1->sizeHint().height());
    // The group ends 196 pixels before the right edge. OK runs from width − 190 to width − 102 and
    // Exit from width − 96 to width − 8.
    RadioGroup1->setGeometry(margin, margin, m_designWidth - 2 * margin - 190, groupHeight);
    BitBtnOK->setGeometry(m_designWidth - margin - 184, margin + 14, 88, 28);
    BitBtnExit->setGeometry(m_designWidth - margin - 90, margin + 14, 88, 28);
    m_topHeight = margin + groupHeight + 4;
    // The list starts one row high; FormShow sizes the list and the window to the rows.
    ListBox1->setGeometry(margin, m_topHeight, m_designWidth - 2 * margin, rowHeight());
    resize(m_designWidth, m_topHeight + rowHeight() + 4);
}

TRecentF::~TRecentF()
{
    // The radio buttons are child widgets and still exist here, since QObject deletes children
    // only after this destructor body, so sortChoice can read them.
    if (onDestroy)
        onDestroy(sortChoice());
}

int TRecentF::rowHeight() const { return kRowHeight; }

RecentSort TRecentF::sortChoice() const
{
    if (SortCaseDescription->isChecked())
        return RecentSort::CaseDescription;
    if (SortClientName->isChecked())
        return RecentSort::ClientName;
    return RecentSort::ClientCode;
}

void TRecentF::setSortChoice(RecentSort sort)
{
    // With m_building set, the toggled handler's FormShow returns at once, so setting the choice
    // does not rebuild the rows.
    m_building = true;
    switch (sort) {
    case RecentSort::ClientCode:
        SortClientCode->setChecked(true);
        break;
    case RecentSort::ClientName:
        SortClientName->setChecked(true);
        break;
    case RecentSort::CaseDescription:
        SortCaseDescription->setChecked(true);
        break;
    }
    m_building = false;
}

void TRecentF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TRecentF::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // FormActivate runs the same steps as FormShow.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormShow();
}

void TRecentF::closeEvent(QCloseEvent* event)
{
    // The place is kept for the run, and each later FormShow moves the window back there.
    m_closedAt = pos();
    QDialog::closeEvent(event);
}

void TRecentF::FormShow()
{
    // This guard stops nested runs from events raised while rebuilding and stops rebuilds started
    // by setSortChoice.
    if (m_building)
        return;
    m_building = true;
    if (m_ventiAtStart && !m_enlarged) {
        m_enlarged = true;
        // The enlargement is 125% at exactly 120 dpi and 150% otherwise, and it happens once per
        // window. For example, a width of 741 becomes 926 at 125%.
        const int percent = screenDpi() == kDesignDpi ? 125 : 150;
        m_designWidth = m_designWidth * percent / 100;
        QFont f = ListBox1->font();
        f.setPointSizeF(f.pointSizeF() * percent / 100.0);
        ListBox1->setFont(f);
    }
    if (m_closedAt)
        move(*m_closedAt);

    m_rows = m_list.rows(sortChoice());
    ListBox1->clear();
    const int row = rowHeight();
    // The list gets one spare row on top of the rows, and the window grows by row + 1 per row. For
    // example, 3 rows give a list 68 pixels high and a window of m_topHeight + 75.
    int listHeight = row;
    int windowHeight = m_topHeight + listHeight + 4;
    for (const QString& text : m_rows.rows) {
        auto* item = new QListWidgetItem(text, ListBox1);
        item->setSizeHint(QSize(0, row));
        windowHeight += row + 1;
        listHeight += row;
    }
    ListBox1->setGeometry(ListBox1->x(), m_topHeight, m_designWidth - 2 * ListBox1->x(), listHeight);
    // A fixed size stops the user from resizing the window. Every rebuild sets the size anew.
    setFixedSize(m_designWidth, windowHeight);
    // Row 0 is never a separator, so OK without a click takes the first entry.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    m_building = false;
}

void TRecentF::RadioGroup1Click()
{
    // Before the first showing, a sort change only records the choice.
    if (isVisible())
        FormShow();
}

void TRecentF::BitBtnOKClick()
{
    // currentRow() is −1 with no selection, which gives nullptr and a plain close. A separator row
    // gives the entry above it.
    const QString* entry = m_rows.entryOfRow(ListBox1->currentRow());
    if (!entry) {
        close();
        return;
    }
    const RecentMatter matter = RecentList::matterOf(*entry);
    // The matter is handed over before the window closes.
    if (chosen)
        chosen(matter);
    close();
}

void TRecentF::BitBtnExitClick() { close(); }

void TRecentF::ListBox1DblClick() { BitBtnOKClick(); }

} // namespace qvw::timeaids
