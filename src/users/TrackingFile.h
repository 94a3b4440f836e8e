// The tracking file "WSUsers.Trk" in the program folder: the list of stations running
// the entry program from that folder, shared by the entry program and every companion.
// Both programs read and write it through this unit, so the record formats live in one
// place.
//
// Record layout (54 bytes; key 0 = positions 1-4 autoincrement, key 1 = 5-6 unique,
// key 2 = 7-46 duplicates allowed, modifiable):
//
//   header (exactly one)           station (one per running station)
//   pos    len  content            pos    len  content
//   1-4    4    record number      1-4    4    record number
//   5-6    2    "!!"               5-6    2    workstation ID
//   7-14   8    cycle, decimal     7-46   40   user name, left-aligned, cut at 40
//   15-54  40   blanks             47-54  8    stamp: cycle of the last refresh
//
// A stamp is right-aligned when the companion refreshes it and left-aligned when it is
// copied from the header, so readers trim it; a blank stamp reads as 0.
//
// The file is opened in slot 99 of the record-file layer with key 1 current. While a
// program has it open it also holds a shared "in use" lock on the file, and the file
// is deleted only under the matching exclusive lock: a station still using the file
// makes the deletion fail, as an open file cannot be deleted on the original's file
// systems, instead of leaving that station writing to a file nobody else can see.
#pragma once

#include "data/BFilesU2.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qvw::tracking {

inline constexpr int kSlot = 99;
inline constexpr int kRecordLength = 54;
inline constexpr int kDataLength = 50;     // what InsertRecord and UpdateRecord take
inline constexpr int kStationKey = 1;      // key 1: the workstation ID
inline const char* const kFileName = "WSUsers.Trk";
inline const char* const kHeaderId = "!!";
// The lowest key 1 of a station record; the header sorts before it.
inline const char* const kFirstStationKey = "00";

// The data formats, as the programs build them (arguments in order).
inline const char* const kNewHeaderFormat = "%-2s%-48s";           // "!!", "       1"
inline const char* const kAdvancedHeaderFormat = "%-2s%8s%-40s";   // "!!", cycle, " "
inline const char* const kEntryStationFormat = "%-2s%-40.40s%-8s"; // ID, name, header's 8
inline const char* const kEntryFirstFormat = "%-2s%-40.40s%8s";    // ID, name, "1"
inline const char* const kRegistrationFormat = "%2s%-40.40s%-8s";  // ID, name, S
inline const char* const kRefreshFormat = "%2s%-40.40s%8s";        // ID, name, cycle
inline const char* const kFirstCycle = "       1";                 // a new header's cycle

// Formats `args` by a printf-style format made only of "%[-][width][.precision]s"
// items and literal text; the result is cut or padded with blanks to `length` bytes
// (a record's data never grows past its place). Texts go in as Latin-1.
QByteArray formatData(const char* format, const QStringList& args, int length = kDataLength);

QByteArray newHeader();
QByteArray advancedHeader(long long cycle);

// Reading a record (the whole 54 bytes as the layer returns it).
// `length` bytes from `position` (counted from 1); blanks for what the record lacks.
QByteArray recordField(const QByteArray& record, int position, int length);
QString recordId(const QByteArray& record);
bool isHeader(const QByteArray& record);
// The header's 8 characters from position 7, as stored.
QByteArray headerStamp(const QByteArray& record);
// A decimal number of a trimmed field: blank is 0; nothing when it is no number.
std::optional<long long> readNumber(const QByteArray& field);
// The header's cycle number (positions 7-14) and a station's stamp (47-54).
std::optional<long long> headerCycle(const QByteArray& record);
std::optional<long long> stationStamp(const QByteArray& record);

// ---- the file --------------------------------------------------------------------

// The file's path in `programDir`, found without regard to case (the spelling above
// when it does not exist yet).
QString trackingFilePath(const QString& programDir);
bool trackingFileExists(const QString& programDir);
// The key segments the file is created with.
std::vector<TKeySegment> keySegments();

// Creates the file when missing. The file may appear between a caller's check and this
// call (another station started at the same moment): it is then taken as it is rather
// than replaced under that station. False with the record manager's text otherwise.
bool createTrackingFile(const QString& programDir, QString& errorText);

// What an existing file is, looked at through the record manager without keeping it
// open (never while slot 99 holds it).
enum class FileCondition {
    Missing, // there is no file
    Usable,  // a record file laid out as the tracking file
    Busy,    // another station holds it locked for the moment
    Damaged, // no record file, unreadable, or laid out otherwise (`error` says how)
};
FileCondition examineTrackingFile(const QString& programDir, QString* error = nullptr);

// True when a station (this program included) has the file open.
bool trackingFileInUse(const QString& programDir);

enum class Replacement {
    Replaced, // a new, empty file has taken the old one's place
    InUse,    // a station has the file open: nothing changed
    Failed,   // the record manager refused (`error`); nothing changed
};
// Puts a new, empty tracking file in place of a damaged one, through the record manager,
// unless a station has it open.
Replacement replaceTrackingFile(const QString& programDir, QString& error);

// Opens the file in slot 99 with key 1 current and takes the "in use" lock. Raises
// Abort with the layer's text when it cannot be opened (a missing file included).
void openTrackingFile(const QString& programDir);
// Closes slot 99 when open and gives up the "in use" lock. Reports nothing.
void closeTrackingFile();
bool trackingFileOpen();

enum class Removal {
    Deleted, // the file is gone
    Missing, // there was no file
    InUse,   // a station (this program included) has it open; nothing changed
    Failed,  // the system refused (error text)
};
// Deletes the file unless someone has it open.
Removal deleteTrackingFile(const QString& programDir, QString* error = nullptr);

// Makes `programDir` the current directory when it is not (the programs' habit before
// touching the file; paths here are absolute all the same).
void makeCurrent(const QString& programDir);

} // namespace qvw::tracking
