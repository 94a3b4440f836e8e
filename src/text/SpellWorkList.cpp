// The batch spell check's walk over the work list; see SpellWorkList.h.
#include "text/SpellWorkList.h"

namespace qvw::text {

namespace {

// `from1` counts from 1. For example, column(line, 10, 4) reads indices 9..12 and trims them; a
// short line gives a shorter or empty string.
QString column(const QString& line, int from1, int width) { return line.mid(from1 - 1, width).trimmed(); }

} // namespace

QString kindWord(QChar kind)
{
    switch (kind.unicode()) {
    case 'F': return QStringLiteral("fee");
    case 'D': return QStringLiteral("direct cost");
    case 'I': return QStringLiteral("indirect cost");
    case 'X': return QStringLiteral("trust credit");
    case 'Y': return QStringLiteral("trust debit");
    default: return QString();
    }
}

int billingPrefixCodes(QChar kind)
{
    // These counts become SkipRules::prefixCodes for the narrative of a transaction of this kind.
    if (kind == QLatin1Char('F'))
        return 2;
    if (kind == QLatin1Char('D') || kind == QLatin1Char('I'))
        return 1;
    return 0;
}

bool isTransactionLine(const QString& line)
{
    const int close = int(line.indexOf(QLatin1Char(')')));
    // The ")" must sit at index 0..5; a line without one gives -1 and is not a transaction.
    return close >= 0 && close < 6;
}

SpellTransaction readTransaction(const QString& first, const QString& second)
{
    SpellTransaction t;
    const int close = int(first.indexOf(QLatin1Char(')')));
    // The text before ")" is trimmed and padded on the left to eight characters. For example, "
    // 12" becomes six blanks then "12".
    t.key = first.left(close).trimmed().rightJustified(8, QLatin1Char(' '));
    // The kind is column 7 (index 6); a shorter line gives a null QChar, and kindWord returns ""
    // for it.
    t.kind = first.size() > 6 ? first.at(6) : QChar();
    t.kindWord = kindWord(t.kind);
    t.employee = column(first, 10, 4);
    t.date = column(first, 15, 8);
    t.clientCase = column(first, 24, 15);
    t.group = column(first, 43, 4);
    t.hours = column(first, 48, 10);
    t.dollars = column(first, 59, 14);
    t.narrative = first.mid(74).trimmed();
    // An all-blank second line means the billable values equal the actual ones.
    if (second.trimmed().isEmpty()) {
        t.billEmployee = t.employee;
        t.billHours = t.hours;
        t.billDollars = t.dollars;
    } else {
        // Each billable field is read as it stands, so a blank field inside a non-blank second
        // line stays empty.
        t.billEmployee = column(second, 11, 4);
        t.billHours = column(second, 49, 10);
        t.billDollars = column(second, 60, 14);
    }
    return t;
}

int walkSpellWorkList(QStringList& workList, const SpellWalkSteps& steps, bool* cancelled)
{
    int corrections = 0;
    int counter = 0;
    if (cancelled)
        *cancelled = false;
    // The count is fixed before the walk, because the walk writes corrections into the same list.
    const int lines = int(workList.size());
    for (int i = 0; i < lines; ++i) {
        const QString line = workList.at(i);
        if (!isTransactionLine(line))
            continue;
        const SpellTransaction t = readTransaction(line, i + 1 < lines ? workList.at(i + 1) : QString());
        ++counter;
        if (steps.show)
            steps.show(t, counter);
        // A transaction is still counted and shown when it has an empty narrative or when there is
        // no check step.
        if (t.narrative.isEmpty() || !steps.check)
            continue;
        QString text = t.narrative;
        // Only kSpellCancelled ends the walk, and the corrections stored so far are still counted
        // in the result.
        if (steps.check(t, text) == kSpellCancelled) {
            if (cancelled)
                *cancelled = true;
            break;
        }
        if (text != t.narrative)
            workList[corrections++] = t.key + text;
    }
    return corrections;
}

} // namespace qvw::text
