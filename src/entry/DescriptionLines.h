// The stored form of a transaction's description: lines of 78 characters in the batch
// description table (REMBATCHD, data/BatchLayouts.h), linked to the transaction by its
// "SequenceNumber" and ordered by "SequenceSuffix", one character of "0".."9" followed
// by "A".."Z" (the first line "0", the eleventh "A", the thirty-sixth "Z").
//
// Cutting (the save): the text of the description field, line breaks included, is cut
// into pieces of 78 characters from the front, each blank-padded to 78, while the rest,
// trimmed, is not empty and the line limit is not reached; text beyond the limit is not
// stored. The electronic-billing code prefix goes in front of the first line; the
// characters it pushes past the 78th open the next line, so no narrative is lost, and
// chosen codes are stored even without a narrative.
//
// Joining (ReadDescription): the lines of the transaction in key order, each taken as the
// table returns it (trailing blanks removed) and followed by one blank when shorter than
// 78. Time segments of the day picture live under other sequence numbers and are not read.
//
// Limits: 2808 characters in 36 lines; 780 in 10 with the older host format.
#pragma once

#include "data/TitanTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace qvw::entry {

inline constexpr int DescriptionLineLength = 78;

// DescriptionMaxChars and DescriptionMaxLines.
struct DescriptionLimits {
    int maxChars = 36 * DescriptionLineLength;
    int maxLines = 36;
};
DescriptionLimits descriptionLimits(bool olderHostFormat);

// "SequenceSuffix" of the line at `index` (from 0); a null QChar outside 0..35.
QChar sequenceSuffix(int index);

struct DescriptionLine {
    QChar suffix; // "SequenceSuffix"
    QString text; // "Description": 78 characters
};

// The lines the save writes for `text`, at most `maxLines`, with `prefix` (the
// electronic-billing codes) in front of the first.
std::vector<DescriptionLine> descriptionLines(const QString& text, int maxLines, const QString& prefix = {});

// The narrative not yet taken into lines after the first `linesTaken` lines.
QString descriptionNotTaken(const QString& text, int linesTaken, const QString& prefix = {});

// Joins stored line texts as ReadDescription does.
QString joinDescriptionLines(const QStringList& lines);

// The warning for a description longer than `maxChars` (DescriptionMaxChars).
QString descriptionTooLongMessage(int maxChars);

// ReadDescription: the stored description of `batch`'s current transaction; empty when a
// table is closed, the batch is empty or the transaction has no lines.
QString ReadDescription(TitanTable& batch, TitanTable& desc);
// The stored description of the sequence number (8 characters as stored).
QString ReadDescription(TitanTable& desc, const QByteArray& sequenceNumber);

} // namespace qvw::entry
