// The base of the entry screen's own controls (date and numeric spin edits, lookup
// combo): a line edit that knows when the user enters and leaves it.
//
// Entering and leaving count only real moves of the focus between controls: a window
// losing and regaining activation, or a drop-down list opening and closing, is neither.
// Leaving runs the control's own exit checks; when they refuse (or a handler of exited()
// calls keepFocus()), the focus goes straight back to the field with its text selected,
// and the control the user was heading for is never entered. While exit checks and the
// exited() handlers run, QApplication::focusWidget() is the control receiving the focus,
// and the other entry controls ignore the focus coming and going under the message boxes
// (exitCheckRunning()); one that was given the focus meanwhile is entered once they end.
//
// Message boxes of a control are placed next to it (MsgPos): 99 pixels right or 199 left
// and 25 below or 140 above its origin. A control "moves on as Tab" by sending itself a
// Tab key, so the window sees it as the user's Tab.
#pragma once

#include "platform/Prompter.h"

#include <QLineEdit>
#include <QPoint>
#include <QString>

namespace qvw {

// Where a control's message boxes appear, relative to its origin.
enum class MsgPlacement {
    DownLeft,  // 199 left, 25 below
    DownRight, // 99 right, 25 below
    UpLeft,    // 199 left, 140 above
    UpRight,   // 99 right, 140 above
};

class EntryLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryLineEdit(QWidget* parent = nullptr);
    ~EntryLineEdit() override;

    MsgPlacement MsgPos() const { return m_msgPos; }
    void setMsgPos(MsgPlacement p) { m_msgPos = p; }
    // The screen position of this control's message boxes.
    QPoint messagePosition() const;
    // Shows a message box placed by MsgPos and returns the button pressed.
    MsgButton ask(MsgKind kind, const QString& text, MsgButtons buttons);

    bool AutoExit() const { return m_autoExit; }
    void setAutoExit(bool on) { m_autoExit = on; }
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // Called from a handler of exited(): the field is not left after all; the focus
    // comes back to it with its text selected.
    void keepFocus() { m_keepFocus = true; }
    // True while some entry control runs its exit checks or exited() handlers.
    static bool exitCheckRunning() { return s_checking != nullptr; }

    // Moves the focus on as the Tab key does.
    void moveOnAsTab();

signals:
    // The user entered the field (after the control's own entering behaviour).
    void entered();
    // The user left the field and its exit checks passed.
    void exited();

protected:
    // The control's own checks on leaving; false keeps the focus in the field (the control
    // has told the user why).
    virtual bool exitChecks() { return true; }
    // The control's own behaviour on entering (selection, caret).
    virtual void enterField(Qt::FocusReason reason);
    // Reserves the right edge of the field for `w` (spin or drop-down buttons), `width`
    // pixels wide, and keeps it there as the field resizes.
    void setRightWidget(QWidget* w, int width);
    QWidget* rightWidget() const { return m_right; }
    // Gives the field the focus for a click on one of its buttons; false when it could not
    // take it (another field refused to be left).
    bool focusForButton();

    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void leave();
    void refocus();
    void enterNow(Qt::FocusReason reason);

    static EntryLineEdit* s_checking;

    MsgPlacement m_msgPos = MsgPlacement::DownRight;
    bool m_autoExit = true;
    bool m_autoSelect = true;
    bool m_inside = false;      // the field counts as entered
    bool m_missedEnter = false; // given the focus while another field's exit ran
    Qt::FocusReason m_missedReason = Qt::OtherFocusReason;
    bool m_refocusing = false;
    bool m_keepFocus = false;
    QWidget* m_right = nullptr;
    int m_rightWidth = 0;
};

} // namespace qvw
