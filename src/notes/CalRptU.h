// TCalRptF, "Upcoming Appointments for": the calendar reminders of one timekeeper (or of
// all) for the coming days. A window of its own beside the entry screen: it is shown
// without taking the keyboard from the field the timekeeper is typing in, lists the
// appointments by date and time, and shows the whole of the one selected (text, place,
// note, opposing counsel) below the list.
#pragma once

#include "notes/CalendarReminders.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qvw {

class TCalRptF : public QWidget {
    Q_OBJECT
public:
    explicit TCalRptF(QWidget* parent = nullptr);

    // Fills the window with `items` of `timekeeper` from `from` for `days` days and shows
    // it in front, without activating it.
    void showAppointments(const QString& timekeeper, const QDate& from, int days,
                          const std::vector<notes::Appointment>& items);

    QLabel* LabelRange = nullptr;
    QTableWidget* Grid = nullptr;
    QPlainTextEdit* Detail = nullptr;
    QPushButton* CloseBitBtn = nullptr;

private:
    void showDetail(int row);

    std::vector<notes::Appointment> m_items;
};

} // namespace qvw
