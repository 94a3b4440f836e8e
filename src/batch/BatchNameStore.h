// The batch name and batch date of each workstation, kept in the settings values
// "BatchName" and "BatchDate". Several workstations may share one machine's settings, so
// each value holds one segment per workstation:
//
//   "`" WSID text "`" WSID text "`" ...      e.g. "`01First batch`02Second`"
//
// A reader looks at most 38 characters past the WSID and skips a segment whose text is
// blank (an older, emptied segment of the same workstation may precede the live one). A
// writer replaces only its own segment and keeps every other character of the value.
// "BatchDate" segments hold a QV file date; older versions stored a "/" display date,
// which start-up rewrites in place.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace qvw::batchname {

// How far past the WSID a segment's text is looked for.
inline constexpr int SegmentWindow = 38;
// Both name editors take at most this many characters; the stored name never exceeds it.
inline constexpr int MaxNameLength = 33;

// The settings values.
QString batchNameSetting(); // "BatchName"
QString batchDateSetting(); // "BatchDate"

// ---- the segment rules (pure) ---------------------------------------------------------

// The text of `wsid`'s segment: the characters after the first "`"+WSID up to the next
// "`", at most 38; a blank text sends the search on to the next "`"+WSID. "" when none.
QString readSegment(const QString& value, const QString& wsid);

// `value` with `wsid`'s segment holding `text`. An absent segment is appended (a blank
// value starts with "`"; a value that lost its closing "`" gets one first, so the new
// segment does not run into the last one). A present segment keeps everything up to its
// WSID and from the "`" that ended its old text, when that "`" lies within the 38
// characters after the WSID; otherwise the segment runs to the end of the value and is
// closed with "`".
QString writeSegment(const QString& value, const QString& wsid, const QString& text);

// A name as it is stored: trimmed, at most 33 characters, with any "`" turned into "'"
// so a name can never open a segment of its own.
QString storedName(const QString& name);

// The "BatchDate" value with every segment whose text contains "/" turned from a display
// date into a QV file date (`today` when it is no readable date); the result ends with
// "`". A value without "/" is returned unchanged.
QString convertSlashDates(const QString& value, const QDate& today);

// The date label text of a stored QV file date: 800000 is added to it as a number (an
// unreadable value counts as 999999) and the last six digits kept, giving two-digit
// year, month and day. Month first ("MM/DD/YY") when `shortDateFormat` starts with "M",
// otherwise day first.
QString dateLabelText(const QString& fileDate, const QString& shortDateFormat);

// The display text of a date the name dialog gives the label: the display date with a
// two-digit year.
QString dialogDateText(const QDate& date);

// ---- the stored values (through the settings store, which reports its own failures) --

// This workstation's name and its stored QV file date ("" when none).
QString ReadBatchName(const QString& wsid);
QString ReadBatchDate(const QString& wsid);
// Stores `name` (as storedName) in this workstation's segment; false when the store
// refused (the value is then unchanged).
bool WriteBatchName(const QString& wsid, const QString& name);
// Stores a date text in this workstation's "BatchDate" segment.
bool WriteBatchDate(const QString& wsid, const QString& dateText);

// Start-up: rewrites a "BatchDate" value that still holds "/" dates. True when nothing
// needed doing or the rewrite was stored.
bool ConvertStoredBatchDates(const QDate& today);

} // namespace qvw::batchname
