// What the batch list on the main window shows: the header texts of its 11 columns, the
// share of the grid's width each column gets under the "Default View Batch Format"
// choice, and the cell texts of the newest transactions, computed from the batch table.
//
// Columns: 0 date, 1 employee, 2 client, 3 case, 4 alternate ID, 5 client name, 6 type,
// 7 grouping code, 8 hours/units, 9 amount, 10 the hidden sequence number (zero width).
// Figures have two decimals, cut rather than rounded; a trust debit shows its amount
// negated and no hours.
#pragma once

#include "data/TitanTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace qvw::batchlist {

inline constexpr int ColumnCount = 11;

enum Column {
    ColDate = 0,
    ColEmployee = 1,
    ColClient = 2,
    ColCase = 3,
    ColAltId = 4,
    ColClientName = 5,
    ColType = 6,
    ColGroup = 7,
    ColHours = 8,
    ColAmount = 9,
    ColSequence = 10,
};

// The Options menu's "&Default View Batch Format" items, by their stored number.
enum class DisplayFormat {
    ClientCase = 1,  // "&Client code - Case Suffix": client and case
    AlternateId = 2, // "&Alternate Identifier"
    ClientName = 3,  // "Client &Name"
};
// The format of a stored "DefaultDisplay" value; anything but "2" and "3" shows client
// and case.
DisplayFormat displayFormatOf(const QString& stored);

// The header row at the default screen size.
QStringList headerTexts();

// Each column's share of the grid width. Client and case are shown whenever validation
// is off; otherwise only the chosen view's columns get a width (a quarter of the grid
// for the alternate ID or client name), the others none.
std::array<double, ColumnCount> columnFractions(DisplayFormat format, bool validationOn);

// A figure in hundredths as the list shows it, before padding: "-1234.50", "0.00".
QString figureText(std::int64_t hundredths);

struct Row {
    std::array<QString, ColumnCount> cells;
};

// The cells of one transaction record of the batch table.
Row rowOf(const TableRecord& record);

// The newest transactions of the batch, newest first, at most `wanted`; records still
// marked "-1" were never saved and are left out. Does not move the table.
std::vector<Row> newestRows(TitanTable& batch, int wanted);

// The saved description of a listed transaction, read from the description file itself
// (record-file slot 120, opened and closed here) rather than through the open table, so
// only saved lines are seen: the "Description" texts of the first record whose
// "SequenceNumber" equals `sequenceNumber` and of the records right after it with the
// same number, joined, trailing blanks removed. Failures are raised.
QString readSavedDescription(const QString& descFilePath, const QString& sequenceNumber);

// The record-file slot of the workstation's own description file.
inline constexpr int OwnDescSlot = 120;

} // namespace qvw::batchlist
