// The month calendar window of Time at a Glance.
#include "batch/MonthCalendarU.h"

#include "batch/BatchList.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw {

namespace {
// Six rows are enough for any month: a 31-day month whose 1st falls in column 6 ends at index 6 +
// 30 = 36, which is row 5, the last row.
constexpr int kWeeks = 6;
// Sunday first, as the week runs in the date warnings.
int columnOf(const QDate& d) { return d.dayOfWeek() % 7; }
} // namespace

TMonthCalendarF::TMonthCalendarF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MonthCalendarF"));
    setModal(true);
    LabelTitle = new QLabel(this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    QFont big = LabelTitle->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    LabelTitle->setFont(big);
    LabelTitle->setAlignment(Qt::AlignCenter);
    Calendar = new QTableWidget(kWeeks, 7, this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Calendar->setSelectionMode(QAbstractItemView::SingleSelection);
    Calendar->verticalHeader()->hide();
    Calendar->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Calendar->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QStringList days;
    // QLocale numbers the days Monday = 1 to Sunday = 7, so listing 7 first puts Sunday over
    // column 0, the column columnOf gives to Sundays.
    for (int d : {7, 1, 2, 3, 4, 5, 6})
        days << QLocale().dayName(d, QLocale::ShortFormat);
    Calendar->setHorizontalHeaderLabels(days);
    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    ShowDayBtn = new QPushButton(QStringLiteral("&Show this day"), this);
    ShowDayBtn->setObjectName(QStringLiteral("ShowDayBtn"));
    ShowDayBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelTotal);
    bottom->addStretch();
    bottom->addWidget(ShowDayBtn);
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitle);
    layout->addWidget(Calendar, 1);
    layout->addLayout(bottom);
    resize(620, 440);

    connect(Calendar, &QTableWidget::cellDoubleClicked, this, &TMonthCalendarF::pickCell);
    // The button and a double-click both go through pickCell, so a cell without an item (before
    // day 1 or after the month's last day) does nothing either way.
    connect(ShowDayBtn, &QPushButton::clicked, this, [this] { pickCell(Calendar->currentRow(), Calendar->currentColumn()); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TMonthCalendarF::captionFor(const QString& employee, const QDate& month)
{
    // Execute trims this only for the title label, which drops the two leading blanks; the twelve
    // blanks inside stay in both places.
    return QStringLiteral("  Remote hours for ") + employee.trimmed() + QString(12, QLatin1Char(' '))
           + QLocale().standaloneMonthName(month.month(), QLocale::LongFormat) + QStringLiteral(", ")
           + QString::number(month.year());
}

std::pair<int, int> TMonthCalendarF::cellOf(int day) const
{
    // A day outside the month shown, or no month at all before Execute has run, gives (-1, -1)
    // instead of a cell.
    if (!m_month.isValid() || day < 1 || day > m_month.daysInMonth())
        return {-1, -1};
    const QDate first(m_month.year(), m_month.month(), 1);
    // Index counts cells from the top left. If the 1st is in column 3, day 10 is index 3 + 9 = 12,
    // which is row 1, column 5.
    const int index = columnOf(first) + day - 1;
    return {index / 7, index % 7};
}

std::optional<QDate> TMonthCalendarF::Execute(const QString& employee, const QDate& month,
                                              const std::map<int, std::int64_t>& hours, const ModalRunner& runner)
{
    // Moving to the 1st means cellOf and pickCell depend on the month alone, whatever day the
    // caller passed.
    m_month = QDate(month.year(), month.month(), 1);
    // Cleared so that a pick from an earlier showing is not returned after Close.
    m_picked = QDate();
    const QString caption = captionFor(employee, m_month);
    setWindowTitle(caption);
    LabelTitle->setText(caption.trimmed());
    // clearContents removes the previous month's items, so cells outside this month have no item,
    // and pickCell ignores them.
    Calendar->clearContents();
    std::int64_t total = 0;
    int busiest = -1;
    for (int day = 1; day <= m_month.daysInMonth(); ++day) {
        const auto it = hours.find(day);
        // A day missing from the map counts as zero hours; the values are hundredths, and
        // figureText formats them.
        const std::int64_t h = it == hours.end() ? 0 : it->second;
        total += h;
        const auto [row, column] = cellOf(day);
        auto* item = new QTableWidgetItem(QString::number(day) + QLatin1Char('\n')
                                          + (h > 0 ? batchlist::figureText(h) + QStringLiteral(" hrs") : QString()));
        // The day number is stored on the item, so pickCell reads it from the item's data and does
        // not have to parse the cell text.
        item->setData(Qt::UserRole, day);
        item->setTextAlignment(Qt::AlignCenter);
        if (h > 0) {
            item->setBackground(QBrush(QColor(0xFF, 0xF0, 0xA0)));
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            // Days are visited in order, so this keeps the first day that has hours; later days do
            // not replace it.
            if (busiest < 0)
                busiest = day;
        }
        Calendar->setItem(row, column, item);
    }
    LabelTotal->setText(QStringLiteral("Total for the month: ") + batchlist::figureText(total) + QStringLiteral(" hours"));
    // Start on the first day with hours, else the first of the month.
    const auto [row, column] = cellOf(busiest > 0 ? busiest : 1);
    Calendar->setCurrentCell(row, column);
    Calendar->setFocus();
    // The result stays Rejected unless pickCell calls accept during this showing.
    setResult(QDialog::Rejected);
    // Accepted with no valid pick also returns nothing.
    if (runModal(runner, *this) != QDialog::Accepted || !m_picked.isValid())
        return std::nullopt;
    return m_picked;
}

void TMonthCalendarF::pickCell(int row, int column)
{
    const QTableWidgetItem* item = Calendar->item(row, column);
    if (!item)
        return;
    // The stored day is combined with m_month, so the date returned always lies in the month
    // shown.
    m_picked = QDate(m_month.year(), m_month.month(), item->data(Qt::UserRole).toInt());
    accept();
}

void TMonthCalendarF::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter pick the current cell here and are not passed on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pickCell(Calendar->currentRow(), Calendar->currentColumn());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qvw
