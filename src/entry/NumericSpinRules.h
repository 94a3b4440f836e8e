// The rules of the program's numeric spin edit, free of widgets: typing into a number
// that stays right-justified in its field (digits enter from the right like a
// calculator), Backspace and Del, the caret kept out of the leading blanks, stepping by
// an increment given in ten-thousandths, and the form the number takes when the field is
// left. TQVNumericSpinEdit (QVNumericSpinEditU) wires keys and focus to them.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

namespace qvw::numspin {

// A field's text with its caret and selection (selLength 0: no selection).
struct EditState {
    QString text;
    int cursor = 0;
    int selStart = 0;
    int selLength = 0;
};

struct TypingResult {
    bool accepted = false; // false: refused (beep), the field unchanged
    EditState state;       // the field after the key (no selection)
    bool movesOn = false;  // the last decimal digit was typed at the end: move on as Tab
};

// The field's shape.
struct FieldShape {
    int maxLength = 8; // MaxNumLength
    int decimals = 2;  // NumDecPlace
};

// The position of the first character after the leading blanks.
int firstDigitPos(const QString& text);

// A printable character typed into the field. Digits, "." and "-" are taken; any other
// character counts as ".". Refused: a second "." or "-", a "." or "-" without room, a
// digit into a full field, a decimal digit beyond `decimals`, and a whole digit or "-"
// that would leave no room for the point and the decimals added when the field is left
// (an hours field of 8 takes at most 99999.99). A selection is replaced.
TypingResult typeChar(const EditState& s, QChar c, const FieldShape& shape);
// Backspace and Del: the character before (after) the caret, or the selection, goes; the
// number stays right-justified.
TypingResult backspace(const EditState& s, const FieldShape& shape);
TypingResult deleteForward(const EditState& s, const FieldShape& shape);

// The value of a text in ten-thousandths: blanks removed, a trailing "-" taken as the
// sign; digits with at most one "." (decimals past the fourth rounded half away from
// zero). nullopt when the text is not such a number or is too long to hold.
std::optional<std::int64_t> readTenThousandths(const QString& text);

// A value in ten-thousandths with `decimals` decimals (halves away from zero), "-" in
// front of a negative value, none on a zero.
QString formatTenThousandths(std::int64_t value, int decimals);

// The text after adding `increment` ten-thousandths to the field's number, right-justified
// in the field; nullopt when the text is no number or the result does not fit.
std::optional<QString> stepText(const QString& text, std::int64_t increment, const FieldShape& shape);

// The text a field takes when it is left: blanks removed, a trailing "-" taken as the
// sign; the number gets a decimal point and its missing decimals, a negative number its
// minus sign at the end, and is right-justified in the field. nullopt when the text does
// not read as a number or is then longer than the field (the caller shows "<text> is not
// valid.").
std::optional<QString> exitText(const QString& text, const FieldShape& shape);
// The text the not-valid message names: the field's text without blanks.
QString withoutBlanks(const QString& text);

} // namespace qvw::numspin
