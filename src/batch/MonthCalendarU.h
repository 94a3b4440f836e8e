// TMonthCalendarF, the month calendar window of Time at a Glance: one employee's batch
// hours on each day of a month, laid out as a wall calendar (weeks from Sunday), days
// with hours shaded, the month's total below. Picking a day (double-click, Enter, or
// "Show this day") closes it with that day; "Close" without one.
#pragma once

#include "batch/ModalRunner.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <map>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qvw {

class TMonthCalendarF : public QDialog {
    Q_OBJECT
public:
    explicit TMonthCalendarF(QWidget* parent = nullptr);

    // The caption: "  Remote hours for " + employee + twelve blanks + month + ", " + year.
    static QString captionFor(const QString& employee, const QDate& month);

    // Shows the month of `month` with `hours` (hundredths per day) and returns the day
    // picked.
    std::optional<QDate> Execute(const QString& employee, const QDate& month,
                                 const std::map<int, std::int64_t>& hours, const ModalRunner& runner = {});

    // The grid cell of a day of the month shown (row, column); (-1, -1) when none.
    std::pair<int, int> cellOf(int day) const;
    // Picks the day at a cell (nothing for an empty cell).
    void pickCell(int row, int column);

    QLabel* LabelTitle;
    QTableWidget* Calendar;
    QLabel* LabelTotal;
    QPushButton* ShowDayBtn;
    QPushButton* CloseBtn;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate m_month;
    QDate m_picked;
};

} // namespace qvw
