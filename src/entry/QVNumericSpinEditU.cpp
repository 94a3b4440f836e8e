// The program's number field (see QVNumericSpinEditU.h).
#include "entry/QVNumericSpinEditU.h"

#include "entry/SpinButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace qvw {

namespace {

constexpr int kButtonWidth = 16;

// Control characters below space and DEL are not printable, so the text of keys like Tab or Escape
// never reaches typeChar.
bool printable(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; }

} // namespace

TQVNumericSpinEdit::TQVNumericSpinEdit(QWidget* parent) : EntryLineEdit(parent), m_buttons(new SpinButtons)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With drops disabled, dragged text cannot enter without passing through the typing rules.
    setAcceptDrops(false);
    setRightWidget(m_buttons, kButtonWidth);
    connect(m_buttons, &SpinButtons::stepRequested, this, &TQVNumericSpinEdit::spin);
}

void TQVNumericSpinEdit::setMaxNumLength(int length) { m_shape.maxLength = length; }

// The selection is copied only when there is one; otherwise selStart and selLength stay 0.
numspin::EditState TQVNumericSpinEdit::editState() const
{
    numspin::EditState s;
    s.text = text();
    s.cursor = cursorPosition();
    if (hasSelectedText()) {
        s.selStart = selectionStart();
        s.selLength = selectionLength();
    }
    return s;
}

// A refused result leaves the field as it was; the caller decides whether to beep.
bool TQVNumericSpinEdit::apply(const numspin::TypingResult& r)
{
    if (!r.accepted)
        return false;
    setText(r.state.text);
    setCursorPosition(r.state.cursor);
    return true;
}

// For example, with increment 1000 (0.10), a field showing 12.50 becomes 12.60, right-justified,
// with the caret at the end; unreadable text or a result that does not fit beeps instead.
void TQVNumericSpinEdit::stepBy(std::int64_t increment)
{
    if (isReadOnly())
        return;
    const std::optional<QString> t = numspin::stepText(text(), increment, m_shape);
    if (!t) {
        QApplication::beep();
        return;
    }
    setText(*t);
    setCursorPosition(static_cast<int>(t->size()));
}

void TQVNumericSpinEdit::spin(int direction, Qt::KeyboardModifiers modifiers)
{
    if (!isEnabled() || !focusForButton())
        return;
    stepBy(direction * ((modifiers & Qt::ShiftModifier) ? m_large : m_small));
}

// Each character works on the state left by the one before it, and the field is set once at the
// end, so a paste keeps the accepted prefix. For example, pasting "1.2.3" into an empty field with
// 2 decimals takes "1", "." and "2", beeps at the second ".", and leaves 1.2. Spaces are skipped,
// and movesOn is not acted on.
void TQVNumericSpinEdit::typeText(const QString& typed)
{
    numspin::EditState s = editState();
    bool any = false;
    for (QChar c : typed) {
        if (!printable(c) || c == QLatin1Char(' '))
            continue;
        const numspin::TypingResult r = numspin::typeChar(s, c, m_shape);
        if (!r.accepted) {
            QApplication::beep();
            break;
        }
        s = r.state;
        any = true;
    }
    if (any) {
        setText(s.text);
        setCursorPosition(s.cursor);
    }
}

void TQVNumericSpinEdit::cutSelection()
{
    if (!hasSelectedText())
        return;
    QApplication::clipboard()->setText(selectedText());
    // The selection is removed through the backspace rule, so the number stays right-justified.
    apply(numspin::backspace(editState(), m_shape));
}

void TQVNumericSpinEdit::enterField(Qt::FocusReason reason)
{
    // With mouse focus, the caret stays where the user clicked.
    if (reason == Qt::MouseFocusReason)
        return;
    const int length = static_cast<int>(text().size());
    const int first = numspin::firstDigitPos(text());
    if (AutoSelect()) {
        // The number selected with the caret before its first digit.
        setSelection(length, first - length);
    } else {
        deselect();
        setCursorPosition(first);
    }
}

void TQVNumericSpinEdit::keyPressEvent(QKeyEvent* e)
{
    // Paste and cut are checked before the modifier filter because their shortcuts use Ctrl; both
    // go through the typing rules.
    if (e->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            typeText(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (!isReadOnly())
            cutSelection();
        return;
    }
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        switch (e->key()) {
        case Qt::Key_Up:
            stepBy(m_small);
            return;
        case Qt::Key_Down:
            stepBy(-m_small);
            return;
        case Qt::Key_PageUp:
            stepBy(m_large);
            return;
        case Qt::Key_PageDown:
            stepBy(-m_large);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            e->ignore(); // for the window (default button, Enter moves on)
            return;
        case Qt::Key_Backspace:
            if (!isReadOnly())
                apply(numspin::backspace(editState(), m_shape));
            return;
        case Qt::Key_Delete:
            if (!isReadOnly())
                apply(numspin::deleteForward(editState(), m_shape));
            return;
        default:
            break;
        }
        const QString typed = e->text();
        if (typed.size() == 1 && printable(typed[0]) && !isReadOnly()) {
            const numspin::TypingResult r = numspin::typeChar(editState(), typed[0], m_shape);
            if (!apply(r))
                QApplication::beep();
            else if (r.movesOn && AutoExit())
                moveOnAsTab();
            return;
        }
    }
    EntryLineEdit::keyPressEvent(e);
    // Left, Home and the like stop at the first digit.
    const int first = numspin::firstDigitPos(text());
    // A caret with a selection is left alone, so Shift+Home can still select the leading blanks.
    if (!hasSelectedText() && cursorPosition() < first)
        setCursorPosition(first);
}

// This menu replaces the standard one, so there are no undo, redo or delete entries to bypass the
// rules.
void TQVNumericSpinEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // Cut and paste go through the typing rules, so the number stays in its form.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    menu.addAction(tr("Cu&t"), this, &TQVNumericSpinEdit::cutSelection)->setEnabled(editable && hasSelectedText());
    menu.addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(tr("&Paste"), this, [this] { typeText(QApplication::clipboard()->text()); })
        ->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    menu.exec(e->globalPos());
}

bool TQVNumericSpinEdit::exitChecks()
{
    // With the rule on, a field holding only blanks passes here and is judged by the field's exit
    // rule.
    if (m_blankToExitRule && text().trimmed().isEmpty())
        return true;
    // For example, with 2 decimals, "  12" becomes 12.00 and "5-" becomes 5.00-, each
    // right-justified; the message names the text with its blanks removed.
    const std::optional<QString> t = numspin::exitText(text(), m_shape);
    if (!t) {
        ask(MsgKind::Error, numspin::withoutBlanks(text()) + QStringLiteral(" is not valid."), BtnRetry);
        return false;
    }
    if (*t != text())
        setText(*t);
    return true;
}

} // namespace qvw
