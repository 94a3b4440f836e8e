// TQVDateSpinEdit: the program's date field. Up arrow or keypad "+" gives the next day,
// Down arrow or keypad "-" the previous one, PgUp and PgDn the same day of the next or
// previous month; the spin buttons step a day, with Shift a month. Typed Enter, "+" and
// "-" are swallowed, any character but a digit is typed as the date separator, and with
// AutoExit a digit completing the year (two or four digits, as the short-date format
// shows it) or the sixth digit typed without separators moves on as Tab. Leaving
// completes digits typed without separators and
// checks the date: required unless BlankOkay, within BaseYear to BaseYear + 98, and,
// when enabled, the past, future and weekday questions. A refusal keeps the focus in the
// field. The rules themselves are in DateSpinRules.
//
// TQVDBDateSpinEdit is the data-aware form: it shows a date field of a table's current
// record and writes the accepted date back into it.
//
// A read-only field cannot be typed into but still spins (the print range's start date).
#pragma once

#include "entry/DateSpinRules.h"
#include "entry/EntryLineEdit.h"

#include <QDate>
#include <QPointer>
#include <QString>

namespace qvw {

class SpinButtons;
class TitanTable;

class TQVDateSpinEdit : public EntryLineEdit {
    Q_OBJECT
public:
    explicit TQVDateSpinEdit(QWidget* parent = nullptr);

    int BaseYear() const { return m_settings.baseYear; }
    void setBaseYear(int year) { m_settings.baseYear = year; }
    bool BlankOkay() const { return m_settings.blankOkay; }
    void setBlankOkay(bool on) { m_settings.blankOkay = on; }
    int NumDaysPast() const { return m_settings.warnings.numDaysPast; }
    void setNumDaysPast(int days) { m_settings.warnings.numDaysPast = days; }
    bool PastWarning() const { return m_settings.warnings.warnPast; }
    void setPastWarning(bool on) { m_settings.warnings.warnPast = on; }
    int NumDaysFuture() const { return m_settings.warnings.numDaysFuture; }
    void setNumDaysFuture(int days) { m_settings.warnings.numDaysFuture = days; }
    bool FutureWarning() const { return m_settings.warnings.warnFuture; }
    void setFutureWarning(bool on) { m_settings.warnings.warnFuture = on; }
    // The weekdays to warn about as tag digits, Sunday 1 to Saturday 7 ("17").
    QString DaysToWarn() const { return datespin::digitsFromWeekdays(m_settings.warnings.daysToWarn); }
    void setDaysToWarn(const QString& digits) { m_settings.warnings.daysToWarn = datespin::weekdaysFromDigits(digits); }
    // The date warnings as one setting: the weekdays, and the past and future day counts,
    // each warning off when its count is 0.
    void setDateWarnings(const QString& days, int past, int future);

    // The date the text names now (digits completed against the field's current date), an
    // invalid date when it names none.
    QDate date() const;
    // The field's current date: the one last set, stepped to or accepted on leaving (null
    // when none); digits typed alone complete against it.
    QDate currentDate() const { return m_date; }
    // Shows `date` (an empty field for a null date) and makes it the current date.
    void setDate(const QDate& date);
    // The long weekday name of the date the text names, "" when it names none or one
    // outside the allowable range.
    QString dayOfWeekText() const;

protected:
    bool exitChecks() override;
    void keyPressEvent(QKeyEvent* e) override;
    // Writes an accepted date where the field keeps it; false keeps the focus in the
    // field (after telling the user why).
    virtual bool storeDate(const QDate& date);

private:
    void spin(int direction, Qt::KeyboardModifiers modifiers);
    void step(int days, int months);

    datespin::ExitSettings m_settings;
    QDate m_date;
    SpinButtons* m_buttons;
};

class TQVDBDateSpinEdit : public TQVDateSpinEdit {
    Q_OBJECT
public:
    explicit TQVDBDateSpinEdit(QWidget* parent = nullptr);

    // Binds the field to `field` of `table`'s current record (nullptr unbinds). The field
    // follows the table as it moves to another record.
    void setDataSource(TitanTable* table, const QString& field);
    TitanTable* dataTable() const;
    const QString& DataField() const { return m_field; }

    // Shows the bound field's date (an empty field when there is no record).
    void loadFromRecord();
    // Writes the date the field shows into the record when it differs from the stored one
    // (the table goes into edit state from browsing). For the save, which posts a record
    // whose date was set without the field being left. False after telling the user why
    // (no readable date, or the table refused).
    bool updateRecord();

protected:
    bool storeDate(const QDate& date) override;

private:
    QPointer<TitanTable> m_table;
    QString m_field;
    bool m_storing = false;
};

} // namespace qvw
