// The rules of the description search and replace, without a window: where a text to be
// replaced occurs in a description, how one occurrence is replaced, when the case buttons
// of the replace window may change a selection, the header labels of the replace window
// read from a transaction's assembled line, and the search through the review rows.
//
// Narrative codes ("+" and three characters) are protected: an occurrence that starts
// within the three characters after a "+" is inside a code and is not offered, the text
// to be replaced may not contain "+", and the case buttons leave a selection with a "+"
// in it or just before it alone.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qvw::text {

// The checks of "&Proceed with changes": the refusal's message, or empty when the text
// may be replaced.
QString replaceTextRefusal(const QString& find);

// The occurrences of `find` in `text` in text order: from position 0 each next occurrence
// (whole words only when `wholeWords`: no letter or digit just before or after it;
// letters compared without regard to case unless `caseSensitive`), the search going on
// after it, so occurrences do not overlap. Those inside a narrative code are left out.
std::vector<int> findOccurrences(const QString& text, const QString& find, bool wholeWords, bool caseSensitive);

// Replaces the `length` characters at `position` of `text` by `replacement`. When the
// replacement is empty and the first pair of blanks in the new text begins with the
// character just before the removed text, that pair becomes one blank. Returns how much
// the text after the replaced part moved (negative when it moved left).
int replaceAt(QString& text, int position, int length, const QString& replacement);

// The case buttons' rule: the selection holds no "+" and no "+" stands among the three
// characters before it.
bool caseChangeAllowed(const QString& text, int selectionStart, int selectionLength);
// The text with the selection in upper (`upper`) or lower case, when the rule allows it.
QString changeSelectionCase(const QString& text, int selectionStart, int selectionLength, bool upper);

// The replace window's header labels from the first 73 characters of an assembled row.
struct HeaderLabels {
    QString date;       // characters 1-8
    QString employee;   // 10-13
    QString clientCase; // client (15-21) and case (24-30), trimmed, joined by " - "
    QString group;      // 32-33
    QString hours;      // 35-43
    QString actual;     // 44-58
    QString billable;   // 59-73
};
HeaderLabels headerLabels(const QString& header);
// A figure without a decimal point gets ".00"; one ending in a point and one digit, "0".
QString completeFigure(const QString& figure);

// Which way a search walks the rows.
enum class SearchDirection {
    Forward,  // from `from` to the last row
    Backward, // from `from` back to the first row
};

// The search through the expanded descriptions (review column 12): the first row from
// `from` on in `direction` whose text contains `find`, both upper-cased unless
// `caseSensitive`; -1 when none. A `from` outside the rows (after the last going forward,
// before the first going back) finds nothing.
int searchRows(const QStringList& descriptions, const QString& find, bool caseSensitive, int from,
               SearchDirection direction);

// The messages of the search and of the end of a replace run.
QString foundMessage(const QString& find);
QString notFoundMessage(const QString& find);
QString replaceSummary(int searched, int changed);

} // namespace qvw::text
