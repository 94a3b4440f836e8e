// The batch spell check's walk over the work list the print routine fills (three lines a
// transaction), and the corrections it leaves in the same list.
//
// First line of a transaction (columns from 1):
//    1-5  sequence number, right-aligned     6  ")"     7  kind letter
//   10-13 employee   15-22 date   24-38 client-case   40-41 HNDR   43-46 group
//   48-57 hours   59-72 amount   75-  the stored narrative (codes not expanded)
// Second line: billing employee in 11-14 (blank when it is the employee), billable hours
// in 49-58 and amount in 60-73 (both blank when equal to the actual ones); all blank when
// nothing differs.
// A correction: the sequence number right-aligned in eight ("%8s") and the corrected text;
// corrections overwrite entries the walk has passed (each transaction takes three lines
// and gives at most one correction).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

namespace qvw::text {

// What the window shows of one transaction.
struct SpellTransaction {
    QString key;        // "%8s" sequence number
    QChar kind;         // F, D, I, X, Y
    QString kindWord;   // "fee", "direct cost", ...
    QString clientCase, date, group;
    QString employee, hours, dollars;                        // "Actual"
    QString billEmployee, billHours, billDollars;            // "Billable"
    QString narrative;  // trimmed
};

// "fee", "direct cost", "indirect cost", "trust credit", "trust debit"; "" for others.
QString kindWord(QChar kind);
// The billing-code groups a narrative of this kind may begin with (2 fees, 1 costs).
int billingPrefixCodes(QChar kind);

// True when the line is the first line of a transaction: its first ")" stands within the
// first six characters.
bool isTransactionLine(const QString& line);
// Reads a first line and the line after it.
SpellTransaction readTransaction(const QString& first, const QString& second);

// The result the check gives back when the user cancelled.
inline constexpr int kSpellCancelled = -17;

// The walk: for each transaction of `workList` (as it was when the walk began) `show` is
// called with it and its counter (from 1); a non-empty narrative goes to `check`, which
// returns the engine's result and leaves the corrected text in `text`. A changed text is
// stored as a correction; a cancelled check ends the walk. Returns the correction count.
struct SpellWalkSteps {
    std::function<void(const SpellTransaction& t, int counter)> show;
    std::function<int(const SpellTransaction& t, QString& text)> check;
};
int walkSpellWorkList(QStringList& workList, const SpellWalkSteps& steps, bool* cancelled = nullptr);

} // namespace qvw::text
