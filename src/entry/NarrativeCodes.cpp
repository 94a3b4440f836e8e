// Narrative-code expansion and the narrative lists; see NarrativeCodes.h.
#include "entry/NarrativeCodes.h"

namespace qvw::entry {

namespace {

// Not owned: set by setNarrativeCodeSource and read only by the one-argument ExpandNarrativeCodes,
// which falls back to an empty list while this is null.
const FixedRows* g_narrativeCodes = nullptr;

constexpr int kCodeLength = 3;

// Only trailing spaces are cut; leading blanks and other whitespace stay, so "  ab  " becomes "
// ab".
QString withoutTrailingBlanks(QLatin1StringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return QString(text.first(n));
}

bool endsSentence(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char(')');
}

// The marks after which an expansion needs no blank of its own.
bool closesPhrase(QChar c)
{
    static const QString marks = QStringLiteral("',;:.!?)");
    return marks.contains(c);
}

// The first row whose code column is exactly `code` (three characters).
int firstExactCode(const FixedRows& list, const QString& code)
{
    // A linear scan over the raw three-character column, so the first match in list order wins
    // whether or not the list is sorted, and a two-letter code matches only when the query is
    // blank-padded the same way ("CL ").
    for (int i = 0; i < list.size(); ++i)
        if (list.text(i, NarrativeCodeRow.Code) == code)
            return i;
    return -1;
}

} // namespace

QString ExpandNarrativeCodes(const QString& text, const FixedRows& narrativeCodeList)
{
    const qsizetype length = text.size();
    QString result;
    result.reserve(length);
    bool sentenceStart = true;
    qsizetype consumedUntil = 0; // characters before this belong to a replaced code

    for (qsizetype i = 0; i < length; ++i) {
        if (i < consumedUntil)
            continue;
        const QChar c = text[i];
        // A "+" leaves the flag set, so a code written right after ". " still gets the capital and
        // the leading blank.
        if (sentenceStart && c != QLatin1Char(' ') && c != QLatin1Char('+'))
            sentenceStart = false;
        if (c != QLatin1Char('+')) {
            result += c;
            if (endsSentence(c))
                sentenceStart = true;
            continue;
        }

        // Near the end of the text mid returns fewer than three characters, and they are padded
        // with blanks: "x+AB" looks up "AB ".
        const QString code = text.mid(i + 1, kCodeLength).leftJustified(kCodeLength, QLatin1Char(' '));
        const int row = firstExactCode(narrativeCodeList, code);
        // An unmatched "+" is copied alone; the characters after it are then read as ordinary text
        // on the next turns of the loop.
        if (row < 0) {
            result += c;
            continue;
        }

        QString replacement = narrativeDescriptionOf(narrativeCodeList, NarrativeCodeRow, row);
        // True only when the "+" is the very first character of the text, not merely when the
        // result is still empty.
        const bool first = i == 0;
        if (sentenceStart) {
            if (!replacement.isEmpty() && replacement[0] >= QLatin1Char('a') && replacement[0] <= QLatin1Char('z'))
                replacement[0] = replacement[0].toUpper();
            if (!first)
                replacement.prepend(QLatin1Char(' '));
            sentenceStart = false;
        }
        // An empty result so far counts as not ending in a blank.
        if (!first && text[i - 1] != QLatin1Char(' ') && !result.endsWith(QLatin1Char(' '))
            && !replacement.startsWith(QLatin1Char(' ')))
            replacement.prepend(QLatin1Char(' '));
        result += replacement;
        // Skips the three code characters; the value may pass the end of the text, which simply
        // ends the loop.
        consumedUntil = i + 1 + kCodeLength;

        if (i != length - 1) {
            const qsizetype after = i + 1 + kCodeLength;
            // Example: in "Met +CLT." the code's "+" is at 4, so after is 8 and "." closes the
            // phrase: no blank is added. In "Call +CLT" after equals the length, so a blank is
            // appended at the end.
            const bool needsBlank = after >= length || (text[after] != QLatin1Char(' ') && !closesPhrase(text[after]));
            if (needsBlank)
                result += QLatin1Char(' ');
        }
    }
    return result;
}

void setNarrativeCodeSource(const FixedRows* narrativeCodeList) { g_narrativeCodes = narrativeCodeList; }

const FixedRows* narrativeCodeSource() { return g_narrativeCodes; }

QString ExpandNarrativeCodes(const QString& text)
{
    // An empty list matches no code, so the text comes back with its codes unchanged.
    static const FixedRows none(NarrativeCodeRow.Width);
    return ExpandNarrativeCodes(text, g_narrativeCodes ? *g_narrativeCodes : none);
}

bool narrativeCodesApply(TransactionType type) { return !isTrust(type); }

FixedRows buildNarrativeDescList(const FixedRows& narrativeCodeList)
{
    // Each row is rebuilt column by column in the NarrativeDescRow layout, so sorting whole rows
    // orders by description first (columns 0 to 119), then by code.
    FixedRows out(NarrativeDescRow.Width);
    out.reserve(narrativeCodeList.size());
    for (int i = 0; i < narrativeCodeList.size(); ++i) {
        char* row = out.appendRow();
        FixedRows::put(row, NarrativeDescRow.Description, narrativeCodeList.column(i, NarrativeCodeRow.Description));
        FixedRows::put(row, NarrativeDescRow.Code, narrativeCodeList.column(i, NarrativeCodeRow.Code));
        FixedRows::put(row, NarrativeDescRow.Letter, narrativeCodeList.column(i, NarrativeCodeRow.Letter));
    }
    out.sortAlphabetically();
    return out;
}

int findNarrativeCode(const FixedRows& narrativeCodeList, const QString& code)
{
    // A shorter code is padded before the search ("CL" becomes "CL "); a longer one can never
    // equal a three-character column.
    if (code.size() > kCodeLength)
        return -1;
    return firstExactCode(narrativeCodeList, code.leftJustified(kCodeLength, QLatin1Char(' ')));
}

int findNarrativeDescription(const FixedRows& narrativeCodeList, const QString& description)
{
    const int width = NarrativeCodeRow.Description.length;
    if (description.size() > width)
        return -1;
    const QString wanted = description.leftJustified(width, QLatin1Char(' '));
    for (int i = 0; i < narrativeCodeList.size(); ++i)
        if (narrativeCodeList.text(i, NarrativeCodeRow.Description) == wanted)
            return i;
    return -1;
}

QString narrativeCodeOf(const FixedRows& list, const CodeRowLayout& layout, int row)
{
    // Trailing blanks are kept, unlike the description, so a two-letter code comes back as "CL ".
    return QString(list.text(row, layout.Code));
}

QString narrativeDescriptionOf(const FixedRows& list, const CodeRowLayout& layout, int row)
{
    return withoutTrailingBlanks(list.text(row, layout.Description));
}

} // namespace qvw::entry
