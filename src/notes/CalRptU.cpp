// The appointments window of the calendar reminders.
#include "notes/CalRptU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvw {

namespace {

// The headers in display order. showAppointments fills each row's cells in this same order, and
// index 5, "Appointment", is the column set to stretch.
const QStringList kColumns{QStringLiteral("Date"),   QStringLiteral("Time"), QStringLiteral("Timekeeper"),
                           QStringLiteral("Client"), QStringLiteral("Case"), QStringLiteral("Appointment"),
                           QStringLiteral("Place")};

// The abbreviated weekday and a space, then the short date, both taken from the default locale at
// the time of the call.
QString dateText(const QDate& d)
{
    return QLocale().toString(d, QStringLiteral("ddd ")) + QLocale().toString(d, QLocale::ShortFormat);
}

} // namespace

// Qt::Window makes this a separate top-level window even when it has a parent, which still owns
// it.
TCalRptF::TCalRptF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CalRptF"));
    setWindowTitle(notes::reportCaption(QString()));
    resize(820, 420);

    LabelRange = new QLabel(this);
    LabelRange->setObjectName(QStringLiteral("LabelRange"));
    Grid = new QTableWidget(0, kColumns.size(), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(kColumns);
    // The grid is display only, with one whole row selected at a time. Sorting is left off, so
    // grid row r always stands for m_items[r], which showDetail relies on.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    Detail = new QPlainTextEdit(this);
    Detail->setObjectName(QStringLiteral("Detail"));
    Detail->setReadOnly(true);
    Detail->setMaximumHeight(110);
    CloseBitBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBitBtn->setObjectName(QStringLiteral("CloseBitBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelRange);
    layout->addWidget(Grid, 1);
    layout->addWidget(Detail);
    layout->addLayout(buttons);

    connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
    // currentCellChanged passes the new row first, and the lambda takes just that; the row is -1
    // when no cell is current.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) { showDetail(row); });
}

void TCalRptF::showAppointments(const QString& timekeeper, const QDate& from, int days,
                                const std::vector<notes::Appointment>& items)
{
    // A copy is kept so that showDetail can look up a row after the caller's vector is gone.
    m_items = items;
    setWindowTitle(notes::reportCaption(timekeeper));
    // The inclusive last day is from plus days - 1, so 3 days from a Monday ends on the Wednesday.
    const QDate last = from.addDays(days - 1);
    LabelRange->setText(days == 1 ? QStringLiteral("Appointments on %1").arg(dateText(from))
                                  : QStringLiteral("Appointments from %1 through %2").arg(dateText(from), dateText(last)));
    Grid->clearContents();
    Grid->setRowCount(static_cast<int>(m_items.size()));
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const notes::Appointment& a = m_items[static_cast<std::size_t>(r)];
        // The cell reads "9:30 AM - 10:30 AM" when the item has an end time. Otherwise it holds
        // the start alone, which is empty for an untimed item.
        const QString time = a.endTime.isEmpty() ? a.time : a.time + QStringLiteral(" - ") + a.endTime;
        const QStringList cells{dateText(a.date), time, a.timekeeper, a.clientCode, a.caseSuffix, a.text, a.place};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            Grid->setItem(r, c, item);
        }
    }
    Grid->resizeColumnsToContents();
    // Set again after the columns are fitted, so that the Appointment column still takes the width
    // left over.
    Grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    // Selecting the first row emits currentCellChanged and so fills the detail pane. The direct
    // call after it also clears the pane when the list is empty and no row is current.
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
    showDetail(Grid->currentRow());
    // Set before show() so the window appears without taking focus from the entry field. raise()
    // brings it to the front when it was already open behind other windows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    raise();
}

void TCalRptF::showDetail(int row)
{
    // Rows out of range, including -1 for no selection, clear the pane instead of indexing
    // m_items.
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        Detail->clear();
        return;
    }
    const notes::Appointment& a = m_items[static_cast<std::size_t>(row)];
    // The description always comes first, even when empty. Place, note and opposing counsel each
    // add a labelled line only when not empty.
    QStringList lines{a.text};
    if (!a.place.isEmpty())
        lines << QStringLiteral("Place: ") + a.place;
    if (!a.note.isEmpty())
        lines << QStringLiteral("Note: ") + a.note;
    if (!a.opposingCounsel.isEmpty())
        lines << QStringLiteral("Opposing counsel: ") + a.opposingCounsel;
    Detail->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace qvw
