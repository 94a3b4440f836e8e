// The search and replace rules; see ReplaceRules.h.
#include "text/ReplaceRules.h"

namespace qvw::text {

namespace {

// Only letters and digits count as word characters, so an underscore or punctuation mark ends a
// word.
bool wordCharacter(QChar c) { return c.isLetterOrNumber(); }

// The occurrence at `position` starts within the three characters after a "+".
bool insideNarrativeCode(const QString& text, int position)
{
    // In "x+ABCd", "ABC" at 2 has the "+" one back, so it is inside a code. "d" at 5 looks back
    // only to indices 4, 3 and 2, finds no "+", and is offered.
    for (int back = 1; back <= 3; ++back)
        if (position - back >= 0 && text[position - back] == QLatin1Char('+'))
            return true;
    return false;
}

bool wholeWordAt(const QString& text, int position, int length)
{
    // The start or end of the text counts as a word boundary.
    const bool startsWord = position == 0 || !wordCharacter(text[position - 1]);
    const int after = position + length;
    const bool endsWord = after >= text.size() || !wordCharacter(text[after]);
    return startsWord && endsWord;
}

} // namespace

QString replaceTextRefusal(const QString& find)
{
    // Whitespace-only text is refused. Leading or trailing blanks on other text are kept.
    if (find.trimmed().isEmpty())
        return QStringLiteral("Text to be replaced cannot be blank.");
    if (find.contains(QLatin1Char('+')))
        return QStringLiteral("Text to be replaced cannot contain a '+'.");
    return {};
}

std::vector<int> findOccurrences(const QString& text, const QString& find, bool wholeWords, bool caseSensitive)
{
    std::vector<int> found;
    // An empty find would match at every position.
    if (find.isEmpty())
        return found;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int length = int(find.size());
    int from = 0;
    // The search stops once fewer than `length` characters remain from `from`.
    while (from <= text.size() - length) {
        const int at = int(text.indexOf(find, from, cs));
        if (at < 0)
            break;
        if (wholeWords && !wholeWordAt(text, at, length)) {
            // A failed whole-word match advances by only one, so a later match that overlaps it is
            // still tried. In "xab ab" with "ab", index 1 fails and index 4 is found.
            from = at + 1;
            continue;
        }
        // A match inside a narrative code is not listed, but the search still moves past it.
        if (!insideNarrativeCode(text, at))
            found.push_back(at);
        from = at + length;
    }
    return found;
}

int replaceAt(QString& text, int position, int length, const QString& replacement)
{
    text.replace(position, length, replacement);
    int moved = int(replacement.size()) - length;
    // Example: removing "two" at 4 from "one two three" leaves "one  three". The first pair of
    // blanks is at 3, which is position − 1, so one blank goes and moved = −3 − 1 = −4. Only the
    // first pair of blanks in the whole text is tested.
    if (replacement.isEmpty() && position > 0) {
        const int pair = int(text.indexOf(QStringLiteral("  ")));
        if (pair >= 0 && pair == position - 1) {
            text.remove(pair, 1);
            --moved;
        }
    }
    return moved;
}

bool caseChangeAllowed(const QString& text, int selectionStart, int selectionLength)
{
    // Out-of-range or empty selections are refused.
    if (selectionStart < 0 || selectionLength <= 0 || selectionStart + selectionLength > text.size())
        return false;
    if (text.mid(selectionStart, selectionLength).contains(QLatin1Char('+')))
        return false;
    // The selection's own "+" was tested above, so only the three characters before its start
    // remain.
    return !insideNarrativeCode(text, selectionStart);
}

QString changeSelectionCase(const QString& text, int selectionStart, int selectionLength, bool upper)
{
    // A refused change returns the text unchanged.
    if (!caseChangeAllowed(text, selectionStart, selectionLength))
        return text;
    QString out = text;
    const QString part = text.mid(selectionStart, selectionLength);
    out.replace(selectionStart, selectionLength, upper ? part.toUpper() : part.toLower());
    return out;
}

QString completeFigure(const QString& figure)
{
    // "12" becomes "12.00", "12.5" becomes "12.50", "12.25" and "12." stay as they are, and blank
    // stays blank.
    QString f = figure.trimmed();
    if (f.isEmpty())
        return f;
    const int point = int(f.indexOf(QLatin1Char('.')));
    if (point < 0)
        return f + QStringLiteral(".00");
    if (point == f.size() - 2)
        return f + QLatin1Char('0');
    return f;
}

HeaderLabels headerLabels(const QString& header)
{
    // Padding to 73 keeps every mid inside the text, so a short header gives empty labels.
    const QString h = header.leftJustified(73, QLatin1Char(' '));
    HeaderLabels l;
    // The offsets are 0-based. Indices 8, 13, 21-22, 30 and 33 fall between fields and are never
    // read.
    l.date = h.mid(0, 8).trimmed();
    l.employee = h.mid(9, 4).trimmed();
    // The " - " is always present, even when client and case are both blank.
    l.clientCase = h.mid(14, 7).trimmed() + QStringLiteral(" - ") + h.mid(23, 7).trimmed();
    l.group = h.mid(31, 2).trimmed();
    l.hours = completeFigure(h.mid(34, 9));
    l.actual = completeFigure(h.mid(43, 15));
    l.billable = completeFigure(h.mid(58, 15));
    return l;
}

int searchRows(const QStringList& descriptions, const QString& find, bool caseSensitive, int from,
               SearchDirection direction)
{
    if (find.isEmpty())
        return -1;
    // Case-insensitive matching is done by upper-casing both sides, not by a CaseInsensitive
    // compare.
    const QString wanted = caseSensitive ? find : find.toUpper();
    const int step = direction == SearchDirection::Forward ? 1 : -1;
    // The bounds test ends the walk at either end and skips the loop entirely for an out-of-range
    // `from`.
    for (int row = from; row >= 0 && row < descriptions.size(); row += step) {
        const QString& text = descriptions[row];
        if ((caseSensitive ? text : text.toUpper()).contains(wanted))
            return row;
    }
    return -1;
}

QString foundMessage(const QString& find)
{
    return QLatin1Char('\'') + find + QLatin1Char('\'') + QStringLiteral(" was found in the highlighted transaction.");
}

QString notFoundMessage(const QString& find)
{
    return QLatin1Char('\'') + find + QLatin1Char('\'') + QStringLiteral(" was not found.");
}

QString replaceSummary(int searched, int changed)
{
    // "\r" separates the two lines, and the extra blank before "changed" lines its colon up with
    // the one after "searched".
    return QStringLiteral("Transaction descriptions searched:  ") + QString::number(searched)
           + QStringLiteral("\rTransaction descriptions  changed:  ") + QString::number(changed);
}

} // namespace qvw::text
