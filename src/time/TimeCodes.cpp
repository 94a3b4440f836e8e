// The timer's time codes and texts; see TimeCodes.h.
#include "time/TimeCodes.h"

namespace qvw::timer {

QString timeCode(const QTime& time)
{
    if (!time.isValid())
        return {};
    // The decimal reading HHMM is what gets hex-encoded: 0:10 gives 10, written "00A"; 21:15 gives
    // 2115, written "843".
    const int hhmm = time.hour() * 100 + time.minute();
    return QString::number(hhmm, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

QString timeCodeFromText(const QString& input)
{
    QString text = input.trimmed();
    const int first = text.indexOf(QLatin1Char(':'));
    if (first < 0)
        return {};
    // With seconds: up to the minutes, then the A or P of "AM"/"PM".
    if (text.size() > first + 3 && text.at(first + 3) == QLatin1Char(':') && text.size() >= 2)
        text = text.left(first + 3) + text.at(text.size() - 2);
    // Trace of "9:15:30 PM": the seconds step leaves "9:15P", the colons go, the P marks the
    // afternoon, and "915" reads as 915.
    text.remove(QLatin1Char(':'));
    text.replace(QLatin1Char('A'), QLatin1Char('a'));
    text.replace(QLatin1Char('P'), QLatin1Char('p'));
    const bool afternoon = text.contains(QLatin1Char('p'));
    text.remove(QLatin1Char('a'));
    text.remove(QLatin1Char('p'));
    // "AM"/"PM" without seconds leaves its M.
    text.remove(QLatin1Char('m'));
    text.remove(QLatin1Char('M'));
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 2400)
        return {};
    // Afternoon adds 12 hours below noon. Without it, readings of 1160 and up lose 12 hours, so
    // "12:30 AM" becomes 30 and 1160 to 1199 fall below zero and are refused.
    if (afternoon && n < 1200)
        n += 1200;
    else if (!afternoon && n >= 1160)
        n -= 1200;
    if (n < 0 || n % 100 >= 60)
        return {};
    return QString::number(n, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

DecodedTime decodeTimeCode(const QString& code)
{
    DecodedTime d;
    d.display = QStringLiteral("XX:XXa");
    if (code.size() != 3)
        return d;
    bool ok = false;
    const int n = code.toInt(&ok, 16);
    if (!ok || n > 2400 || n % 100 >= 60)
        return d;
    d.ok = true;
    d.hhmm = n;
    // Minutes scale to ten-thousandths: 915 gives 90000 + 15 × 10000 / 60 = 92500, and 30 (12:30
    // AM) gives 5000.
    d.tenThousandths = n < 100 ? n * 10000 / 60 : (n / 100) * 10000 + (n % 100) * 10000 / 60;
    const int shown = n >= 1260 ? n - 1200 : (n < 100 ? n + 1200 : n);
    QString digits = QString::number(shown).rightJustified(4, QLatin1Char(' '));
    digits.insert(2, QLatin1Char(':'));
    // The reading is right-aligned to four places before the colon goes in, so 915 shows " 9:15a",
    // 1305 shows " 1:05p" and 2400 shows "12:00a".
    d.display = digits + (n >= 1160 && n != 2400 ? QLatin1Char('p') : QLatin1Char('a'));
    return d;
}

std::optional<QTime> timeOfCode(const QString& code)
{
    const DecodedTime d = decodeTimeCode(code);
    if (!d.ok)
        return std::nullopt;
    // The modulo turns 2400 into midnight.
    return QTime((d.hhmm / 100) % 24, d.hhmm % 100);
}

QString FormatElapsed(std::int64_t seconds)
{
    if (seconds < 0)
        return QStringLiteral("00:00:00");
    const auto two = [](std::int64_t v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // Hours are not capped: 3725 seconds give "01:02:05" and 360000 give "100:00:00".
    return two(seconds / 3600) + QLatin1Char(':') + two((seconds % 3600) / 60) + QLatin1Char(':') + two(seconds % 60);
}

QString clockText(const QTime& time)
{
    QString text = time.toString(QStringLiteral("h:mm:ss AP"));
    // Removing three characters six from the end drops ":30" from "9:15:30 AM".
    if (text.size() >= 6)
        text.remove(text.size() - 6, 3);
    return text;
}

} // namespace qvw::timer
