// The texts of the transaction timer: the three-character time codes under which a time
// segment's start and stop are stored, their display form in the segment list, the
// elapsed-time text "hh:mm:ss" and the clock text of the time of day.
//
// Time code: the 24-hour reading HHMM taken as a decimal number (12:10 AM is 10, 9:15 AM
// is 915, 1:05 PM is 1305), written as three upper-case hexadecimal digits (915 is "393").
// Decoding gives the time in ten-thousandths of an hour and a display text such as
// " 9:15a" or "12:30p"; a code that is not three characters long shows "XX:XXa".
#pragma once

#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

namespace qvw::timer {

// The code of a time of day (seconds ignored).
QString timeCode(const QTime& time);

// The code of a time picker's text ("9:15a", "9:15 PM", "9:15:30 AM"): a text with
// seconds keeps everything up to the minutes and its A or P; separators go; "p" makes an
// afternoon time. Empty when the text holds no time.
QString timeCodeFromText(const QString& text);

struct DecodedTime {
    bool ok = false;
    int hhmm = 0;            // the decimal reading (915 for 9:15 AM)
    int tenThousandths = 0;  // hours x 10000 since midnight
    QString display;         // " 9:15a"; "XX:XXa" when the code is unreadable
};
DecodedTime decodeTimeCode(const QString& code);

// The time of day a code stands for; nothing when it is unreadable.
std::optional<QTime> timeOfCode(const QString& code);

// FormatElapsed: hh:mm:ss of `seconds` (hours may pass 99); "00:00:00" for a negative
// count.
QString FormatElapsed(std::int64_t seconds);

// The clock's time-of-day text: the long time text ("9:15:30 AM") with the colon and the
// seconds taken out ("9:15 AM").
QString clockText(const QTime& time);

} // namespace qvw::timer
