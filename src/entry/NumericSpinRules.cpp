// The numeric spin edit's rules (see NumericSpinRules.h).
#include "entry/NumericSpinRules.h"

#include <algorithm>

namespace qvw::numspin {

namespace {

// The number without its leading blanks, with the caret (and the selection removed)
// counted inside it. Nothing here assumes the text is well formed: a pasted text may hold
// anything.
struct Content {
    QString text;
    int caret = 0;
};

Content contentOf(const EditState& s, bool dropSelection)
{
    const int lead = firstDigitPos(s.text);
    Content c{s.text.mid(lead), 0};
    const auto clampIn = [&](int pos) { return std::clamp(pos - lead, 0, static_cast<int>(c.text.size())); };
    if (dropSelection && s.selLength > 0) {
        const int a = clampIn(s.selStart);
        const int b = clampIn(s.selStart + s.selLength);
        c.text.remove(a, b - a);
        c.caret = a;
    } else {
        c.caret = clampIn(s.cursor);
    }
    return c;
}

TypingResult result(const Content& c, const FieldShape& shape, bool movesOn = false)
{
    TypingResult r;
    r.accepted = true;
    r.state.text = c.text.rightJustified(shape.maxLength, QLatin1Char(' '));
    r.state.cursor = static_cast<int>(r.state.text.size() - c.text.size()) + c.caret;
    r.state.selStart = r.state.cursor;
    r.movesOn = movesOn;
    return r;
}

TypingResult refused(const EditState& s)
{
    TypingResult r;
    r.state = s;
    return r;
}

int digitsAfter(const QString& text, int pos)
{
    int n = 0;
    for (int i = pos + 1; i < text.size(); ++i)
        n += text[i].isDigit() ? 1 : 0;
    return n;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text with blanks removed and a trailing "-" moved to the front.
QString signFirst(const QString& text)
{
    QString s = withoutBlanks(text);
    if (s.size() > 1 && s.endsWith(QLatin1Char('-')))
        s = QLatin1Char('-') + s.chopped(1);
    return s;
}

// Digits with at most one "." and at least one digit.
bool plainNumber(const QString& body)
{
    int dots = 0;
    int digits = 0;
    for (QChar c : body) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return false;
    }
    return dots <= 1 && digits > 0;
}

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Integer digits a value in ten-thousandths can carry without overflow.
constexpr int kMaxIntegerDigits = 14;

// The width the number being typed takes once the field is left: its whole digits, the
// point and the decimals the field adds, and the sign.
int widthWhenLeft(const QString& content, const FieldShape& shape)
{
    const qsizetype dot = content.indexOf(QLatin1Char('.'));
    int whole = 0;
    for (qsizetype i = 0; i < (dot < 0 ? content.size() : dot); ++i)
        whole += isAsciiDigit(content[i]) ? 1 : 0;
    const int decimals = shape.decimals > 0 ? shape.decimals + 1 : 0;
    return whole + decimals + (content.contains(QLatin1Char('-')) ? 1 : 0);
}

} // namespace

int firstDigitPos(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return i;
}

TypingResult typeChar(const EditState& s, QChar typed, const FieldShape& shape)
{
    const QChar ch = isAsciiDigit(typed) || typed == QLatin1Char('-') ? typed : QChar(QLatin1Char('.'));
    Content c = contentOf(s, true);
    const bool room = c.text.size() < shape.maxLength;
    const int dot = static_cast<int>(c.text.indexOf(QLatin1Char('.')));
    if (!room)
        return refused(s);
    if (ch == QLatin1Char('.') && (dot >= 0 || shape.decimals <= 0))
        return refused(s);
    if (ch == QLatin1Char('-') && c.text.contains(QLatin1Char('-')))
        return refused(s);
    const bool digit = isAsciiDigit(ch);
    if (digit && dot >= 0 && c.caret > dot && digitsAfter(c.text, dot) >= shape.decimals)
        return refused(s);
    c.text.insert(c.caret, ch);
    ++c.caret;
    // A whole digit or a sign the field could not show with its decimals is refused here,
    // not found out when the number no longer fits (99999.99 in an hours field).
    if (ch != QLatin1Char('.') && widthWhenLeft(c.text, shape) > shape.maxLength)
        return refused(s);
    const bool movesOn = digit && dot >= 0 && c.caret > dot && c.caret == c.text.size() && shape.decimals > 0 &&
                         digitsAfter(c.text, dot) == shape.decimals;
    return result(c, shape, movesOn);
}

TypingResult backspace(const EditState& s, const FieldShape& shape)
{
    Content c = contentOf(s, true);
    if (s.selLength <= 0) {
        if (c.caret == 0)
            return refused(s);
        c.text.remove(--c.caret, 1);
    }
    return result(c, shape);
}

TypingResult deleteForward(const EditState& s, const FieldShape& shape)
{
    Content c = contentOf(s, true);
    if (s.selLength <= 0) {
        if (c.caret >= c.text.size())
            return refused(s);
        c.text.remove(c.caret, 1);
    }
    return result(c, shape);
}

QString withoutBlanks(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

std::optional<std::int64_t> readTenThousandths(const QString& text)
{
    const QString s = signFirst(text);
    const bool negative = s.startsWith(QLatin1Char('-'));
    const QString body = negative ? s.mid(1) : s;
    if (!plainNumber(body))
        return std::nullopt;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > kMaxIntegerDigits)
        return std::nullopt;
    std::int64_t value = whole.isEmpty() ? 0 : whole.toLongLong() * 10000;
    for (int i = 0; i < 4; ++i)
        value += (i < fraction.size() ? fraction[i].unicode() - '0' : 0) * pow10(3 - i);
    if (fraction.size() > 4 && fraction[4] >= QLatin1Char('5'))
        ++value;
    return negative ? -value : value;
}

QString formatTenThousandths(std::int64_t value, int decimals)
{
    decimals = std::max(decimals, 0);
    const bool negative = value < 0;
    std::int64_t magnitude = negative ? -value : value;
    if (decimals < 4) {
        const std::int64_t q = pow10(4 - decimals);
        magnitude = (magnitude + q / 2) / q;
    } else {
        magnitude *= pow10(std::min(decimals, 8) - 4);
    }
    const std::int64_t unit = pow10(std::min(decimals, 8));
    QString out = QString::number(magnitude / unit);
    if (decimals > 0)
        out += QLatin1Char('.') +
               QString::number(magnitude % unit).rightJustified(std::min(decimals, 8), QLatin1Char('0')) +
               QString(std::max(decimals - 8, 0), QLatin1Char('0'));
    if (negative && magnitude != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

std::optional<QString> stepText(const QString& text, std::int64_t increment, const FieldShape& shape)
{
    const std::optional<std::int64_t> value = readTenThousandths(text);
    if (!value)
        return std::nullopt;
    const QString out = formatTenThousandths(*value + increment, shape.decimals);
    if (out.size() > shape.maxLength)
        return std::nullopt;
    return out.rightJustified(shape.maxLength, QLatin1Char(' '));
}

std::optional<QString> exitText(const QString& text, const FieldShape& shape)
{
    const std::optional<std::int64_t> value = readTenThousandths(text);
    if (!value)
        return std::nullopt;
    const QString s = signFirst(text);
    // A zero keeps no sign: "0.00-" would read as negative hours further on.
    const bool negative = s.startsWith(QLatin1Char('-')) && *value != 0;
    QString body = s.startsWith(QLatin1Char('-')) ? s.mid(1) : s;
    if (shape.decimals > 0) {
        qsizetype dot = body.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            dot = body.size();
            body += QLatin1Char('.');
        }
        const qsizetype have = body.size() - dot - 1;
        if (have < shape.decimals)
            body += QString(shape.decimals - have, QLatin1Char('0'));
    }
    if (negative)
        body += QLatin1Char('-');
    // A number the field cannot show whole is not valid in it.
    if (body.size() > shape.maxLength)
        return std::nullopt;
    return body.rightJustified(shape.maxLength, QLatin1Char(' '));
}

} // namespace qvw::numspin
