// Which words of a narrative the spelling check looks at, and the next one it flags.
//
// Never looked at, never changed:
//   - a narrative code: "+" and the three characters after it ("+CLT"), whatever they are;
//   - the electronic-billing codes a stored first line begins with: up to two groups of a
//     code of four characters and one blank ("L110 A101 Drafted ..."), each accepted by
//     the code test (the code lists of the entry screen; without lists, a code of letters
//     and digits with at least one digit);
//   - a piece with "@", "://" or "www." in it (addresses);
//   - by the options: words in capitals, words with digits, words with a capital inside.
// A word is a run of letters and digits with single apostrophes inside ("client's");
// hyphens and other marks separate words.
#pragma once

#include "text/SpellEngine.h"

#include <QString>
#include <functional>
#include <optional>

namespace qvw::text {

struct SkipRules {
    // Billing-code groups a narrative may begin with: 2 for fees, 1 for costs, 0 else.
    int prefixCodes = 0;
    // True for a billing code; empty: the pattern above.
    std::function<bool(const QString& code)> isBillingCode;
};

// A word of the text to ask the user about, or to change by itself.
struct FlaggedWord {
    int start = 0;
    int length = 0;
    QString word;
    std::optional<QString> change; // set: the change list or "Change All" replaces it unasked
};

// The length of the billing-code prefix at the start of `text` (0, 5 or 10).
int billingPrefixLength(const QString& text, const SkipRules& rules);

// The first word at or after `from` that is not known (or is to be changed); none when the
// rest of the text is clean.
std::optional<FlaggedWord> nextFlaggedWord(const QString& text, int from, const SpellEngine& engine,
                                           const SkipRules& rules);

// Every flagged word of `text` (the batch benchmark and the tests).
QList<FlaggedWord> flaggedWords(const QString& text, const SpellEngine& engine, const SkipRules& rules);

// Replaces every whole-word occurrence of `word` (same case) in `text`, leaving narrative
// codes and the billing prefix alone; returns how many were replaced.
int replaceWholeWord(QString& text, const QString& word, const QString& replacement, const SkipRules& rules);

} // namespace qvw::text
