// The day picture's settings in the entry program's settings key, each created with its
// default the first time it is missing:
//   "TimeGridSort"  "Y" grid sorted by clock time, "N" by transaction;
//   "TimeGridLines" rows of the upper grid, 0 (hidden) to 20, default 6;
//   "TimeScale"     pixels per quarter hour, 10, 15, 20, 25 or 30, default 20;
//   "TimeColors"    six colours, each a decimal number right-aligned in 11 characters
//                   (calendar background, calendar lines, odd item background, odd item
//                   font, even item background, even item font); a seventh field is
//                   carried over unchanged on every rewrite.
// A value that cannot be read or written shows "Unable to set or read the registry value
// <name>.  The default value will be used." ("... TimeColors.  The default values will be
// used.") and the default is used.
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace qvw::timeaids {

struct DayPictureSettings {
    bool sortByClock = true;
    int gridLines = 6;
    int scale = 20;
    std::array<QColor, 6> colours; // in the order of "TimeColors"
    QString seventhField;          // carried over unchanged

    static DayPictureSettings defaults();
    // Reads the four values (creating missing ones).
    static DayPictureSettings load();

    bool storeSort(bool byClock);
    bool storeGridLines(int lines);
    bool storeScale(int scale);
    bool storeColours();
    // "TimeColors" text of the colours ("%11s" each, then the seventh field).
    QString coloursText() const;
};

// A colour from its stored decimal number (Windows order: red in the low byte).
QColor colourOfNumber(qint64 number);
qint64 numberOfColour(const QColor& c);
// The colours of a "TimeColors" text; false when it does not hold six numbers.
bool parseColours(const QString& text, std::array<QColor, 6>& out, QString* seventh);

// The track bar position of a scale (scale = position x 5 + 10).
inline int scalePosition(int scale) { return (scale - 10) / 5; }
inline int scaleOfPosition(int position) { return position * 5 + 10; }

} // namespace qvw::timeaids
