// The words a spelling check looks at; see SpellText.h.
#include "text/SpellText.h"

namespace qvw::text {

namespace {

// Both the ASCII apostrophe and U+2019, the typographic right quote, can join the parts of a word.
bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool isWordChar(QChar c) { return c.isLetterOrNumber(); }

// A code passes only if every character is a letter or digit and at least one is a digit. For
// example, "L110" passes, while "ABCD" and "L-10" fail.
bool defaultBillingCode(const QString& code)
{
    bool digit = false;
    for (QChar c : code) {
        if (!c.isLetterOrNumber())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// The piece of non-blank text around `pos`.
bool inAddress(const QString& text, int start, int end)
{
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    const QStringView piece = QStringView(text).mid(start, end - start);
    return piece.contains(QLatin1Char('@')) || piece.contains(QLatin1String("://"))
           || piece.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// Only the options decide here. Digits win regardless of case. All-caps needs more than one
// character, so "I" is still checked. Mixed case needs a capital after the first letter plus a
// lowercase letter: "McDonald" is skipped, "Smith" and "ABC" are not.
bool skippedByOptions(const QString& word, const SpellOptions& o)
{
    bool digit = false, upper = false, lower = false, innerUpper = false;
    for (int i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c.isDigit())
            digit = true;
        else if (c.isUpper()) {
            upper = true;
            if (i > 0)
                innerUpper = true;
        } else if (c.isLower())
            lower = true;
    }
    if (digit && o.ignoreWithDigits)
        return true;
    if (upper && !lower && word.size() > 1 && o.ignoreCapitals)
        return true;
    if (innerUpper && lower && o.ignoreMixedCase)
        return true;
    return false;
}

// Calls `visit(start, end)` for each word from `from` on that is not skipped by position
// (codes, prefix, addresses); stops when `visit` returns false.
template <typename Visit>
void forEachWord(const QString& text, int from, const SkipRules& rules, Visit visit)
{
    const int prefix = billingPrefixLength(text, rules);
    // Starting at max(from, prefix) means the billing prefix is never visited, even when from is
    // 0.
    int i = std::max(from, prefix);
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            // If fewer than three characters follow the "+", i passes n and the walk ends.
            i += 4; // the code's three characters go with it
            continue;
        }
        if (!isWordChar(c)) {
            ++i;
            continue;
        }
        // The word grows over letters and digits, and over an apostrophe only when a word
        // character follows it. So "client's" is one word, and "clients'" ends before its
        // apostrophe.
        int end = i + 1;
        while (end < n) {
            if (isWordChar(text.at(end))) {
                ++end;
            } else if (isApostrophe(text.at(end)) && end + 1 < n && isWordChar(text.at(end + 1))) {
                end += 2;
            } else {
                break;
            }
        }
        // A word that began before `from` (the caller resumes inside it) is not revisited.
        const bool started = i > 0 && isWordChar(text.at(i - 1)) && i == from;
        // Words in address pieces are passed over without calling visit; visit returning false
        // ends the whole walk.
        if (!started && !inAddress(text, i, end) && !visit(i, end))
            return;
        i = end;
    }
}

} // namespace

int billingPrefixLength(const QString& text, const SkipRules& rules)
{
    // Each group must be four non-blank characters then a blank, and must be accepted by the code
    // test. The first failure stops the count, so groups only count from offset 0 onward. For
    // example, "L110 A101 Drafted" gives 10 with two groups and 5 with one, while "L110A101 x"
    // gives 0.
    int at = 0;
    for (int group = 0; group < rules.prefixCodes; ++group) {
        if (text.size() < at + 5 || text.at(at + 4) != QLatin1Char(' '))
            break;
        const QString code = text.mid(at, 4);
        if (code.contains(QLatin1Char(' ')))
            break;
        // An empty isBillingCode falls back to defaultBillingCode.
        if (!(rules.isBillingCode ? rules.isBillingCode(code) : defaultBillingCode(code)))
            break;
        at += 5;
    }
    return at;
}

std::optional<FlaggedWord> nextFlaggedWord(const QString& text, int from, const SpellEngine& engine,
                                           const SkipRules& rules)
{
    std::optional<FlaggedWord> found;
    forEachWord(text, from, rules, [&](int start, int end) {
        const QString word = text.mid(start, end - start);
        // A change-list entry is flagged, with its replacement, before the options or the
        // dictionary are consulted. So the entry applies even to a known or option-skipped word.
        if (auto change = engine.changeFor(word)) {
            found = FlaggedWord{start, end - start, word, change};
            return false;
        }
        if (skippedByOptions(word, engine.options) || engine.known(word))
            return true;
        found = FlaggedWord{start, end - start, word, std::nullopt};
        return false;
    });
    return found;
}

QList<FlaggedWord> flaggedWords(const QString& text, const SpellEngine& engine, const SkipRules& rules)
{
    QList<FlaggedWord> out;
    int from = 0;
    // Each find has a length of at least one, so `from` strictly grows and the loop ends. A word
    // cut at `from` is not visited again because of the resume rule in forEachWord.
    while (auto w = nextFlaggedWord(text, from, engine, rules)) {
        from = w->start + w->length;
        out << *w;
    }
    return out;
}

int replaceWholeWord(QString& text, const QString& word, const QString& replacement, const SkipRules& rules)
{
    // All matching spans are collected first, then replaced from the last to the first, so earlier
    // offsets stay valid when the replacement's length differs. For example, with "teh cat teh",
    // "teh" and "the", both spans are replaced and 2 is returned. The comparison is
    // case-sensitive.
    QList<std::pair<int, int>> spans;
    forEachWord(text, 0, rules, [&](int start, int end) {
        if (QStringView(text).mid(start, end - start) == word)
            spans.append({start, end});
        return true;
    });
    for (auto it = spans.crbegin(); it != spans.crend(); ++it)
        text.replace(it->first, it->second - it->first, replacement);
    return int(spans.size());
}

} // namespace qvw::text
