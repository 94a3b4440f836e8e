// The day picture's settings; see DayPictureSettings.h.
#include "time/DayPictureSettings.h"

#include "platform/Prompter.h"
#include "shell/Settings.h"

namespace qvw::timeaids {

namespace {

// Six right-justified fields of 11 characters each, the layout parseColours reads and coloursText
// writes.
const char* const kDefaultColours = "   12632256   16777215   16776960    8388608   16777215    8421376";

void warnDefault(const QString& name)
{
    showWarning(QStringLiteral("Unable to set or read the registry value ") + name
                + QStringLiteral(".  The default value will be used."));
}

void warnDefaults()
{
    showWarning(QStringLiteral("Unable to set or read the registry value TimeColors.  The default values will be used."));
}

// The stored text, written with its default first when it is missing; none after a
// failure.
std::optional<QString> readOrCreate(const QString& name, const QString& fallback)
{
    // A missing value is written with its fallback and that fallback used; a failed write, or a
    // stored value that is blank, gives none so the caller warns and keeps its default.
    if (!SettingExists(name)) {
        if (!WriteSetting(name, fallback))
            return std::nullopt;
        return fallback;
    }
    const QString value = ReadSetting(name);
    if (value.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

QColor colourOfNumber(qint64 number)
{
    // Red is the low byte, green the next, blue the third; numberOfColour is the exact inverse for
    // 0..0xFFFFFF.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 numberOfColour(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

bool parseColours(const QString& text, std::array<QColor, 6>& out, QString* seventh)
{
    std::array<QColor, 6> colours;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // Field i covers characters i*11 to i*11+10; one bad, negative or over-0xFFFFFF field
        // rejects all six and leaves `out` untouched, since it is assigned only after every field
        // parses.
        const qint64 n = text.mid(i * 11, 11).trimmed().toLongLong(&ok);
        if (!ok || n < 0 || n > 0xFFFFFF)
            return false;
        colours[static_cast<std::size_t>(i)] = colourOfNumber(n);
    }
    out = colours;
    // Whatever follows the sixth field (11 characters from 66) is kept, so coloursText writes it
    // back unchanged.
    if (seventh)
        *seventh = text.mid(66, 11);
    return true;
}

DayPictureSettings DayPictureSettings::defaults()
{
    DayPictureSettings s;
    parseColours(QLatin1String(kDefaultColours), s.colours, nullptr);
    return s;
}

DayPictureSettings DayPictureSettings::load()
{
    // Starting from the defaults means each setting that fails to read keeps its default value.
    DayPictureSettings s = defaults();
    if (const auto v = readOrCreate(QStringLiteral("TimeGridSort"), QStringLiteral("Y")))
        s.sortByClock = v->trimmed() != QLatin1String("N");
    else
        warnDefault(QStringLiteral("TimeGridSort"));

    bool ok = false;
    // The comma expression stores the parsed value into gridLines, then tests ok; a bad or
    // out-of-range (0..20) value is replaced by 6.
    if (const auto v = readOrCreate(QStringLiteral("TimeGridLines"), QStringLiteral("6"));
        v && (s.gridLines = v->trimmed().toInt(&ok), ok) && s.gridLines >= 0 && s.gridLines <= 20) {
    } else {
        s.gridLines = 6;
        warnDefault(QStringLiteral("TimeGridLines"));
    }

    ok = false;
    // Accepts only 10 to 30 in steps of 5; anything else falls back to 20.
    if (const auto v = readOrCreate(QStringLiteral("TimeScale"), QStringLiteral("20"));
        v && (s.scale = v->trimmed().toInt(&ok), ok) && s.scale >= 10 && s.scale <= 30 && s.scale % 5 == 0) {
    } else {
        s.scale = 20;
        warnDefault(QStringLiteral("TimeScale"));
    }

    const auto colours = readOrCreate(QStringLiteral("TimeColors"), QLatin1String(kDefaultColours));
    if (!colours || !parseColours(*colours, s.colours, &s.seventhField)) {
        parseColours(QLatin1String(kDefaultColours), s.colours, nullptr);
        warnDefaults();
    }
    return s;
}

bool DayPictureSettings::storeSort(bool byClock)
{
    // The member changes before the write, so it keeps the new value even when the write fails and
    // false is returned.
    sortByClock = byClock;
    if (WriteSetting(QStringLiteral("TimeGridSort"), byClock ? QStringLiteral("Y") : QStringLiteral("N")))
        return true;
    warnDefault(QStringLiteral("TimeGridSort"));
    return false;
}

bool DayPictureSettings::storeGridLines(int lines)
{
    gridLines = lines;
    if (WriteSetting(QStringLiteral("TimeGridLines"), QString::number(lines)))
        return true;
    warnDefault(QStringLiteral("TimeGridLines"));
    return false;
}

bool DayPictureSettings::storeScale(int value)
{
    scale = value;
    if (WriteSetting(QStringLiteral("TimeScale"), QString::number(value)))
        return true;
    warnDefault(QStringLiteral("TimeScale"));
    return false;
}

QString DayPictureSettings::coloursText() const
{
    QString text;
    // Each colour is right-justified to 11 characters; values stay within 8 digits, so the fields
    // never overflow their width.
    for (const QColor& c : colours)
        text += QString::number(numberOfColour(c)).rightJustified(11, QLatin1Char(' '));
    return text + seventhField;
}

bool DayPictureSettings::storeColours()
{
    if (WriteSetting(QStringLiteral("TimeColors"), coloursText()))
        return true;
    warnDefaults();
    return false;
}

} // namespace qvw::timeaids
