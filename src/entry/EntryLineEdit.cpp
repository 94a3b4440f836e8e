// Entering and leaving the entry controls (see EntryLineEdit.h).
#include "entry/EntryLineEdit.h"

#include "platform/Abort.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <exception>

namespace qvw {

// The control whose leave() is running, or null; focusInEvent and focusOutEvent read it to tell
// focus moves under that control's message boxes from real moves, and exitCheckRunning() reports
// it.
EntryLineEdit* EntryLineEdit::s_checking = nullptr;

EntryLineEdit::EntryLineEdit(QWidget* parent) : QLineEdit(parent) {}

EntryLineEdit::~EntryLineEdit()
{
    // A control destroyed during its own exit checks must not stay named as the checking one, or
    // every other control would keep ignoring focus events.
    if (s_checking == this)
        s_checking = nullptr;
}

QPoint EntryLineEdit::messagePosition() const
{
    const bool right = m_msgPos == MsgPlacement::DownRight || m_msgPos == MsgPlacement::UpRight;
    const bool down = m_msgPos == MsgPlacement::DownRight || m_msgPos == MsgPlacement::DownLeft;
    // For DownRight the box goes to the field's screen origin plus (99, 25); for UpLeft the offset
    // is (-199, -140).
    return mapToGlobal(QPoint(0, 0)) + QPoint(right ? 99 : -199, down ? 25 : -140);
}

MsgButton EntryLineEdit::ask(MsgKind kind, const QString& text, MsgButtons buttons)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.buttons = buttons;
    r.position = messagePosition();
    return prompter().ask(r);
}

void EntryLineEdit::moveOnAsTab()
{
    // Only a key press is sent, to this control itself, so the window's Tab handling picks the
    // next control just as for the user's key.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &tab);
}

void EntryLineEdit::enterField(Qt::FocusReason reason)
{
    // A click already put the caret where the user wanted it, so neither selection nor caret is
    // touched.
    if (reason == Qt::MouseFocusReason)
        return;
    if (m_autoSelect) {
        selectAll();
    } else {
        deselect();
        setCursorPosition(static_cast<int>(text().size()));
    }
}

void EntryLineEdit::setRightWidget(QWidget* w, int width)
{
    m_right = w;
    m_rightWidth = width;
    // The widget takes no focus, so clicking it does not move the focus out of the field; the
    // right text margin keeps typed text from running under it.
    w->setParent(this);
    w->setFocusPolicy(Qt::NoFocus);
    setTextMargins(0, 0, width, 0);
    w->show();
    // A resize event to the current size places the widget at once, before the field is next
    // resized.
    QResizeEvent e(size(), size());
    resizeEvent(&e);
}

bool EntryLineEdit::focusForButton()
{
    // Taking the focus can start another field's leave(); if that field refuses, it takes the
    // focus back and this returns false.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    return hasFocus();
}

void EntryLineEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    if (!m_right)
        return;
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    // With a frame of 2, a width of 100 and a right width of 17, the widget spans x 81 to 98 and
    // the full height less 4.
    m_right->setGeometry(width() - frame - m_rightWidth, frame, m_rightWidth, height() - 2 * frame);
}

void EntryLineEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    const Qt::FocusReason reason = e->reason();
    // A drop-down list closing gives the focus back with this reason; that is not an entry.
    if (reason == Qt::PopupFocusReason)
        return;
    if (s_checking == this) {
        // The field's own exit put the focus back: it was never left.
        m_inside = true;
        return;
    }
    // Another control is running its exit checks.
    if (s_checking) {
        // Focus handed over under another field's message boxes; entered once they end.
        if (!m_inside) {
            m_missedEnter = true;
            // The entry is deferred to enterNow(), called from the end of that control's leave().
            m_missedReason = reason == Qt::ActiveWindowFocusReason ? Qt::OtherFocusReason : reason;
        }
        return;
    }
    if (m_inside)
        return; // the window was activated again
    enterNow(reason);
}

void EntryLineEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    const Qt::FocusReason reason = e->reason();
    // Opening a list or switching windows is not a leave.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (s_checking) {
        // The checking field's own loss of focus only ends its entered state; any other field
        // losing the focus here drops an entry it was still owed.
        if (s_checking == this)
            m_inside = false;
        else
            m_missedEnter = false;
        return;
    }
    if (!m_inside)
        return; // focus passed through without entering (a refused move elsewhere)
    m_inside = false;
    // A field hidden, disabled or closed with its window is not left by the user.
    if (!isVisible() || !isEnabled() || !window()->isVisible())
        return;
    leave();
}

void EntryLineEdit::enterNow(Qt::FocusReason reason)
{
    m_inside = true;
    m_missedEnter = false;
    enterField(reason);
    emit entered();
}

void EntryLineEdit::leave()
{
    // Exit checks or exited() handlers may delete this control; the guard shows whether it still
    // exists afterwards.
    QPointer<EntryLineEdit> self(this);
    s_checking = this;
    bool stay = false;
    try {
        // Cleared first so that a keepFocus() left over from an earlier leave cannot hold the
        // focus now.
        m_keepFocus = false;
        stay = !exitChecks();
        if (!stay) {
            emit exited();
            stay = self && m_keepFocus;
        }
    } catch (const Abort& a) {
        // An Abort with an empty message keeps the focus without any message box.
        if (self && !a.message().isEmpty())
            ask(MsgKind::Error, a.message(), kOk);
        stay = true;
    } catch (const std::exception& ex) {
        if (self)
            ask(MsgKind::Error, QString::fromLocal8Bit(ex.what()), kOk);
        stay = true;
    }
    if (!self) {
        s_checking = nullptr;
        return;
    }
    // Refocusing happens while this is still the checking field, so its focus-in only marks it
    // entered, and the field that lost the focus drops its owed entry.
    if (stay)
        refocus();
    s_checking = nullptr;
    // The field left normally, so the control now holding the focus, given it during the checks,
    // gets its entry with the reason recorded then.
    if (auto* next = qobject_cast<EntryLineEdit*>(QApplication::focusWidget()); next && next->m_missedEnter &&
                                                                                 !next->m_inside)
        next->enterNow(next->m_missedReason);
}

void EntryLineEdit::refocus()
{
    // This is set here and not only by the focus-in, because no focus-in may arrive when the field
    // already has the focus.
    m_inside = true;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace qvw
