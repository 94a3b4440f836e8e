// Narrative codes: the host's three-character codes that a timekeeper writes into a
// description as "+" and the code ("+CLT"), and the expansion that replaces each by the
// code's description wherever a description is shown in full or printed (the case
// description label, the batch list pop-up, the review window and its search, the
// print). The stored description keeps the codes.
//
// The codes come from NarrativeCodeList, built with the other lookup lists at start-up
// (LookupLists.h: code in 3, description in 120, transaction-type letter; sorted). The
// description box of the entry screen lists the same entries by description:
// NarrativeDescList, built here from NarrativeCodeList.
#pragma once

#include "entry/EntryTypes.h"
#include "entry/FixedRows.h"
#include "entry/LookupLists.h"

#include <QString>

namespace qvw::entry {

// A NarrativeDescList row: description (120), code (3), transaction-type letter.
inline constexpr CodeRowLayout NarrativeDescRow{{120, 3}, {0, 120}, {123, 1}, 124};

// ExpandNarrativeCodes over `narrativeCodeList` (rows laid out as NarrativeCodeRow).
// Walking the text with a sentence-start flag (true at the start, set after ".", "!",
// "?" or ")", cleared by any character other than a blank or "+"):
//  - "+" and the next three characters (blank-padded at the end of the text) that equal
//    a code of the list (case-sensitive, first entry in list order) are replaced by the
//    code's description without trailing blanks; any other "+" stays as it is;
//  - at a sentence start the description's first letter becomes upper case (a-z) and,
//    unless the code opens the text, a blank goes in front;
//  - a blank goes in front when the code follows a non-blank character and neither the
//    result so far ends with a blank nor the description begins with one;
//  - a blank follows unless the code's "+" ends the text or the next character is a
//    blank or one of ' , ; : . ! ? ) (the end of the text counts as neither).
QString ExpandNarrativeCodes(const QString& text, const FixedRows& narrativeCodeList);

// The program's narrative codes for the one-argument form: the lookup lists' list,
// installed by whoever builds them (nullptr: none, so no code matches and the text
// comes back unchanged). Not owned; must outlive its use.
void setNarrativeCodeSource(const FixedRows* narrativeCodeList);
const FixedRows* narrativeCodeSource();
// ExpandNarrativeCodes over the installed list.
QString ExpandNarrativeCodes(const QString& text);

// The narrative codes a transaction type may use: every entry for fees and for direct
// and indirect costs (the transaction-type letter does not restrict them), none for
// trust credits and debits.
bool narrativeCodesApply(TransactionType type);

// NarrativeDescList from NarrativeCodeList: the same entries as description, code,
// letter, sorted.
FixedRows buildNarrativeDescList(const FixedRows& narrativeCodeList);

// The first row of NarrativeCodeList whose code equals `code` left-justified in 3 (a
// longer text never matches); -1 when none.
int findNarrativeCode(const FixedRows& narrativeCodeList, const QString& code);
// The first row of NarrativeCodeList whose description (characters 4 to 123) equals
// `description` left-justified in 120; -1 when none.
int findNarrativeDescription(const FixedRows& narrativeCodeList, const QString& description);

// A row's code (3 characters as stored) and its description without trailing blanks.
QString narrativeCodeOf(const FixedRows& list, const CodeRowLayout& layout, int row);
QString narrativeDescriptionOf(const FixedRows& list, const CodeRowLayout& layout, int row);

} // namespace qvw::entry
