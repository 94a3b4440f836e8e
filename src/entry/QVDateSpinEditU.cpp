// The program's date field and its data-aware form (see QVDateSpinEditU.h).
#include "entry/QVDateSpinEditU.h"

#include "data/TitanTable.h"
#include "entry/SpinButtons.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Environment.h"

#include <QKeyEvent>

namespace qvw {

namespace {

constexpr int kButtonWidth = 16;

QDate today() { return clock().now().date(); }

} // namespace

// The buttons' stepRequested goes to spin, which steps a day, or a month with Shift, only when the
// field is enabled and focusForButton agrees.
TQVDateSpinEdit::TQVDateSpinEdit(QWidget* parent) : EntryLineEdit(parent), m_buttons(new SpinButtons)
{
    setRightWidget(m_buttons, kButtonWidth);
    connect(m_buttons, &SpinButtons::stepRequested, this, &TQVDateSpinEdit::spin);
}

// For example, setDateWarnings("17", 30, 0) warns on Sundays and Saturdays, turns the past warning
// on with a count of 30, and turns the future warning off because its count is 0.
void TQVDateSpinEdit::setDateWarnings(const QString& days, int past, int future)
{
    setDaysToWarn(days);
    setNumDaysPast(past);
    setPastWarning(past > 0);
    setNumDaysFuture(future);
    setFutureWarning(future > 0);
}

// Reads the text without changing m_date: digits typed alone are completed against the current
// date and today, so calling this has no side effects.
QDate TQVDateSpinEdit::date() const { return datespin::readDateText(text(), m_date, today()); }

void TQVDateSpinEdit::setDate(const QDate& date)
{
    // An invalid date is stored as a null QDate, so currentDate() reports none and the text shown
    // is the display form of no date.
    m_date = date.isValid() ? date : QDate();
    setText(datespin::displayText(m_date));
}

QString TQVDateSpinEdit::dayOfWeekText() const
{
    return datespin::dayOfWeekText(text(), m_date, today(), m_settings.baseYear);
}

// Starts from the date the text names; when the text names none, it starts from the current date,
// and failing that from today. Days are stepped before months, though each caller passes only one
// of them as nonzero.
void TQVDateSpinEdit::step(int days, int months)
{
    QDate from = date();
    if (!from.isValid())
        from = m_date.isValid() ? m_date : today();
    setDate(datespin::stepMonths(datespin::stepDays(from, days), months));
    // The caret goes to the end because setDate replaced the whole text.
    setCursorPosition(static_cast<int>(text().size()));
}

void TQVDateSpinEdit::spin(int direction, Qt::KeyboardModifiers modifiers)
{
    if (!isEnabled() || !focusForButton())
        return;
    // The sign of direction gives the sense of the step; Shift turns a day step into a month step.
    if (modifiers & Qt::ShiftModifier)
        step(0, direction);
    else
        step(direction, 0);
}

void TQVDateSpinEdit::keyPressEvent(QKeyEvent* e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Ctrl, Alt and Meta combinations bypass the stepping and character rules entirely, so
    // shortcuts reach the base class unchanged.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        EntryLineEdit::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
        step(1, 0);
        return;
    case Qt::Key_Down:
        step(-1, 0);
        return;
    case Qt::Key_PageUp:
        step(0, 1);
        return;
    case Qt::Key_PageDown:
        step(0, -1);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Only the keypad's "+" and "-" spin; typed ones are swallowed.
        if (keypad)
            step(e->key() == Qt::Key_Plus ? 1 : -1, 0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ignoring the event lets it propagate to the parent widget.
        e->ignore(); // for the window (default button, Enter moves on)
        return;
    default:
        break;
    }
    const QString typed = e->text();
    // Keys without exactly one character of text, such as Left, Home or Backspace, get the base
    // class's normal editing.
    if (typed.size() != 1) {
        EntryLineEdit::keyPressEvent(e);
        return;
    }
    switch (datespin::classifyTypedChar(typed[0])) {
    case datespin::CharAction::Ignore:
        return;
    case datespin::CharAction::Separator: {
        // A separator character is retyped as a copy of the event that carries
        // env::dateSeparator() as its text, so any separator the user types becomes the program's
        // own.
        QKeyEvent separator(e->type(), e->key(), e->modifiers(), QString(env::dateSeparator()));
        EntryLineEdit::keyPressEvent(&separator);
        return;
    }
    case datespin::CharAction::Pass:
        break;
    }
    // Characters that are not digits, and all typing into a read-only field, are left to the base
    // class.
    if (!typed[0].isDigit() || isReadOnly()) {
        EntryLineEdit::keyPressEvent(e);
        return;
    }
    // The text the digit is appended to, and whether it goes at its end.
    QString before = text();
    // The selection is removed from the copy because the typed digit replaces it; the at-end test
    // must see the text as it will be before the digit lands.
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        before.remove(at, selectionLength());
    }
    // This is taken before the base class inserts the digit, because afterwards the text has
    // changed.
    const bool atEnd = at == before.size();
    EntryLineEdit::keyPressEvent(e);
    if (AutoExit() && atEnd && datespin::digitMovesOn(before, datespin::yearDigitsShown()))
        moveOnAsTab();
}

// The steps run in order: an error keeps the focus with Retry, then the completed digits are
// written, then each question must be answered Yes, then the date is stored. Any refusal returns
// false with m_date untouched.
bool TQVDateSpinEdit::exitChecks()
{
    const datespin::ExitCheck check = datespin::checkOnExit(text(), m_settings, m_date, today());
    if (!check.error.isEmpty()) {
        ask(MsgKind::Error, check.error, BtnRetry);
        return false;
    }
    if (check.completedText != text())
        setText(check.completedText);
    for (const QString& question : check.questions)
        if (ask(MsgKind::Information, question, kYesNo) != BtnYes)
            return false;
    if (!storeDate(check.date))
        return false;
    // m_date is set only after storeDate succeeds, so a refused store leaves the previous current
    // date in place.
    m_date = check.date;
    return true;
}

// The plain field keeps its date only in m_date, so every date is accepted here.
bool TQVDateSpinEdit::storeDate(const QDate&) { return true; }

// ---------------------------------------------------------------------------------------

TQVDBDateSpinEdit::TQVDBDateSpinEdit(QWidget* parent) : TQVDateSpinEdit(parent) {}

// Signals from the previously bound table are disconnected first, so a rebound field no longer
// follows the old table.
void TQVDBDateSpinEdit::setDataSource(TitanTable* table, const QString& field)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    m_field = field;
    if (table) {
        connect(table, &TitanTable::recordChanged, this, &TQVDBDateSpinEdit::loadFromRecord);
        connect(table, &TitanTable::dataSetChanged, this, &TQVDBDateSpinEdit::loadFromRecord);
    }
    loadFromRecord();
}

TitanTable* TQVDBDateSpinEdit::dataTable() const { return m_table; }

void TQVDBDateSpinEdit::loadFromRecord()
{
    // While storeDate is writing, the table's change signals are ignored, so the field is not
    // reloaded from the record it is writing.
    if (m_storing)
        return;
    // An unbound or inactive table, an empty table, or an unknown field name all show an empty
    // field.
    if (!m_table || !m_table->active() || m_table->isEmpty() || m_table->fieldIndex(m_field) < 0) {
        setDate(QDate());
        return;
    }
    setDate(m_table->field(m_field).asDate());
}

bool TQVDBDateSpinEdit::storeDate(const QDate& date)
{
    // Nothing to write into: no table, no record, or a field that cannot be typed into.
    if (!m_table || !m_table->active() || m_table->fieldIndex(m_field) < 0 || isReadOnly())
        return true;
    // A browsing table that is empty has no record to write into.
    if (m_table->state() == TableState::Browse && m_table->isEmpty())
        return true;
    m_storing = true;
    try {
        // Writing only a changed date keeps an unchanged field from putting the table into edit
        // state.
        if (m_table->field(m_field).asDate() != date) {
            if (m_table->state() == TableState::Browse)
                m_table->edit();
            m_table->field(m_field).setAsDate(date);
        }
    } catch (const Abort& a) {
        m_storing = false;
        if (!a.message().isEmpty())
            ask(MsgKind::Error, a.message(), kOk);
        return false;
    }
    m_storing = false;
    return true;
}

bool TQVDBDateSpinEdit::updateRecord()
{
    // Only the base year and blank-okay are copied into default settings, so this check asks none
    // of the past, future or weekday questions. It also leaves m_date unchanged.
    datespin::ExitSettings noQuestions;
    noQuestions.baseYear = BaseYear();
    noQuestions.blankOkay = BlankOkay();
    const datespin::ExitCheck check = datespin::checkOnExit(text(), noQuestions, currentDate(), today());
    if (!check.error.isEmpty()) {
        ask(MsgKind::Error, check.error, BtnRetry);
        return false;
    }
    return storeDate(check.date);
}

} // namespace qvw
