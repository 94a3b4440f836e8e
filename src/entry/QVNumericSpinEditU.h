// TQVNumericSpinEdit: the program's number field (hours, rates, amounts). The number
// stands right-justified in MaxNumLength characters; digits enter from the right like a
// calculator, "." and "-" at most once, any other character counts as "."; a refused key
// beeps. With AutoExit, the last decimal digit typed at the end moves on as Tab. Up and
// Down (and the spin buttons) add or subtract SmallIncrement, PgUp and PgDn (and Shift
// with the buttons) LargeIncrement, both in ten-thousandths. The caret stays out of the
// leading blanks. Leaving checks that the text is a number ("<text> is not valid.", the
// focus stays) and shows it with its decimals, a negative one with the minus at the end.
// The rules themselves are in NumericSpinRules.
#pragma once

#include "entry/EntryLineEdit.h"
#include "entry/NumericSpinRules.h"

#include <cstdint>

namespace qvw {

class SpinButtons;

class TQVNumericSpinEdit : public EntryLineEdit {
    Q_OBJECT
public:
    explicit TQVNumericSpinEdit(QWidget* parent = nullptr);

    int MaxNumLength() const { return m_shape.maxLength; }
    void setMaxNumLength(int length);
    int NumDecPlace() const { return m_shape.decimals; }
    void setNumDecPlace(int decimals) { m_shape.decimals = decimals; }
    // Increments in ten-thousandths (1000 is 0.10).
    std::int64_t SmallIncrement() const { return m_small; }
    void setSmallIncrement(std::int64_t v) { m_small = v; }
    std::int64_t LargeIncrement() const { return m_large; }
    void setLargeIncrement(std::int64_t v) { m_large = v; }
    // A field left blank passes the control's own check and is left to the field's exit
    // rule, which asks for a value ("Please enter a value here." for hours and rates);
    // otherwise a blank is " is not valid." like any text that is no number.
    bool blankToExitRule() const { return m_blankToExitRule; }
    void setBlankToExitRule(bool on) { m_blankToExitRule = on; }

    // Adds `increment` ten-thousandths to the number (the arrows and spin buttons); beeps
    // and changes nothing when the text is no number or the result does not fit.
    void stepBy(std::int64_t increment);

protected:
    bool exitChecks() override;
    void enterField(Qt::FocusReason reason) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    numspin::EditState editState() const;
    // Applies a typing result; false when it was refused.
    bool apply(const numspin::TypingResult& r);
    // Types `text` character by character (a paste); stops with a beep at a refused one.
    void typeText(const QString& text);
    void cutSelection();
    void spin(int direction, Qt::KeyboardModifiers modifiers);

    numspin::FieldShape m_shape;
    std::int64_t m_small = 1000;
    std::int64_t m_large = 10000;
    bool m_blankToExitRule = false;
    SpinButtons* m_buttons;
};

} // namespace qvw
