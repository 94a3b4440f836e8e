// The changes the batch review makes to the batch files: new dates for chosen
// transactions (written through the record-file layer, as the host-file reader sees
// them), the record-manager dates rebuilt from them once the review has closed, a
// transaction deleted with its description lines, and a transaction's description lines
// written anew (the description editor and the replace).
//
// A description is rewritten inside one record-manager transaction on the description
// file: either all its new lines are there or the old ones still are.
#pragma once

#include "data/TitanTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qvw::review {

// The record-file slot the date change opens the transaction file in.
inline constexpr int ReviewTrinSlot = 121;

// How the date change went for one transaction.
enum class DateChange {
    Changed,  // both dates rewritten
    NotFound, // no record with that sequence number
    Failed,   // the file could not be opened or the record not written
};
struct DateChangeResult {
    QString sequenceNumber;
    DateChange outcome = DateChange::Failed;
    QString error; // the layer's text for Failed
};

// For each sequence number (as stored, 8 characters): the transaction record of the file
// at `trinPath` with that "SequenceNumber" (characters 104-111) gets the QV file date of
// `date` in "StringTransDate" and "StringEntryDate"; every other byte stays as it was.
std::vector<DateChangeResult> changeTransactionDates(const QString& trinPath, const QStringList& sequenceNumbers,
                                                     const QDate& date);

// After dates were changed: every record's "TransactionDate" becomes the date its
// "StringTransDate" encodes and "Unassigned2" "+++++++" (a record whose date cannot be
// read keeps its "TransactionDate"); the table is positioned back on the record that was
// current. All records are written in one transaction. Failures are raised.
void applyChangedDates(TitanTable& batch);

// Deletes the transaction with this record number (its description lines and time
// segments go with it through the table's before-delete rule). False when there is no
// such record. Failures are raised.
bool deleteTransaction(TitanTable& batch, std::uint32_t autoInc);

// The "Description" of the first line stored for the sequence number; empty when none.
QString firstDescriptionLine(TitanTable& desc, const QString& sequenceNumber);

// The description lines of a text: for line numbers 0 to 35 while text remains, 78
// characters blank-padded ("%-78s"); text beyond 36 lines is dropped.
QStringList descriptionLineTexts(const QString& text);

// Deletes the description lines stored for the sequence number and writes `text` as new
// lines with the suffixes "0"-"9", "A"-"Z". Day-picture lines (stored under other numbers)
// stay. On failure nothing changes and the failure is raised. Inside a transaction on the
// table the lines go in under a savepoint of their own, so a failure undoes this
// description only and the transaction goes on.
void rewriteDescription(TitanTable& desc, const QString& sequenceNumber, const QString& text);

// A run of many description writes (the replace over the batch) made lasting together:
// the first write starts a transaction on the table, commitDescriptionWrites commits
// every description written since, in one durable write instead of one per description.
// A failed commit has undone them all and is raised.
void beginDescriptionWrites(TitanTable& desc);
void commitDescriptionWrites(TitanTable& desc);

} // namespace qvw::review
