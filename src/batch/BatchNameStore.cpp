// The per-workstation segments of "BatchName" and "BatchDate".
#include "batch/BatchNameStore.h"

#include "data/DateFmtu.h"
#include "shell/Settings.h"

#include <QStringList>

namespace qvw::batchname {

namespace {

constexpr QChar kAccent = QLatin1Char('`');

// The marker is "`" followed by the WSID, so "01" gives "`01".
QString marker(const QString& wsid) { return QString(kAccent) + wsid; }

// A segment as start-up leaves it: a "/" date in its text becomes a QV file date.
QString convertSegment(const QString& segment, const QDate& today)
{
    // The segment is the text after a split on "`", so it holds the WSID and the date. Its first
    // two characters are kept as the WSID, for example "0112/28/2000" becomes "01" followed by the
    // file date. DateConversionFailed is read right after the conversion call.
    if (segment.size() < 2 || !segment.mid(2).contains(QLatin1Char('/')))
        return segment;
    QString fileDate = DisplayDateToQVFileDate(segment.mid(2).trimmed(), true);
    if (DateConversionFailed)
        fileDate = DateToQVFileDate(today, true);
    return segment.left(2) + fileDate;
}

} // namespace

QString batchNameSetting() { return QStringLiteral("BatchName"); }
QString batchDateSetting() { return QStringLiteral("BatchDate"); }

// For "`01First batch`02Second`", WSID "01" gives "First batch". A blank text restarts the search
// one character past the marker. Text without a closing "`" is still cut off at 38 characters.
QString readSegment(const QString& value, const QString& wsid)
{
    const QString m = marker(wsid);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = value.indexOf(m, from);
        if (at < 0)
            return QString();
        const qsizetype start = at + m.size();
        qsizetype end = start;
        while (end < value.size() && end - start < SegmentWindow && value[end] != kAccent)
            ++end;
        const QString text = value.mid(start, end - start);
        if (!text.trimmed().isEmpty())
            return text;
        from = at + 1;
    }
}

// "" with WSID "01" and text "X" gives "`01X`"; "`01A`" with WSID "02" and text "B" gives
// "`01A`02B`"; "`01Old`02B`" with WSID "01" and text "New" gives "`01New`02B`". Only the first
// marker found is rewritten.
QString writeSegment(const QString& value, const QString& wsid, const QString& text)
{
    const QString m = marker(wsid);
    const qsizetype at = value.indexOf(m);
    if (at < 0) {
        if (value.trimmed().isEmpty())
            return QString(kAccent) + wsid + text + kAccent;
        const QString closed = value.endsWith(kAccent) ? value : value + kAccent;
        return closed + wsid + text + kAccent;
    }
    const qsizetype start = at + m.size();
    const qsizetype end = value.indexOf(kAccent, start);
    if (end < 0 || end - start >= SegmentWindow)
        return value.left(start) + text + kAccent;
    return value.left(start) + text + value.mid(end);
}

QString storedName(const QString& name)
{
    // For example, "  a`b  " is stored as "a'b". The second trim removes spaces that truncation
    // left at the end.
    QString n = name.trimmed().left(MaxNameLength);
    n.replace(kAccent, QLatin1Char('\''));
    return n.trimmed();
}

QString convertSlashDates(const QString& value, const QDate& today)
{
    if (!value.contains(QLatin1Char('/')))
        return value;
    // For "`0112/28/2000`" the parts are "", "0112/28/2000" and "", and the trailing empty part is
    // dropped.
    QStringList parts = value.split(kAccent);
    // parts[0] is whatever precedes the first "`" (normally nothing); a value that ends
    // with "`" leaves an empty last part, which is its closing accent.
    if (value.endsWith(kAccent))
        parts.removeLast();
    QString out = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        out += kAccent + convertSegment(parts[i], today);
    return out + kAccent;
}

QString dateLabelText(const QString& fileDate, const QString& shortDateFormat)
{
    bool ok = false;
    qlonglong n = fileDate.toLongLong(&ok);
    if (!ok)
        n = 999999;
    // For "1231", adding 800000 gives 801231, which yields "12/31/80" month first. An unreadable
    // value gives 1799999, whose last six digits are "799999".
    const QString digits = QString::number(n + 800000).rightJustified(6, QLatin1Char('0')).right(6);
    const QString yy = digits.mid(0, 2);
    const QString mm = digits.mid(2, 2);
    const QString dd = digits.mid(4, 2);
    if (shortDateFormat.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yy;
    return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yy;
}

QString dialogDateText(const QDate& date)
{
    return QVFileDateToShortDisplayDate(DateToQVFileDate(date, true), true);
}

QString ReadBatchName(const QString& wsid) { return readSegment(ReadSetting(batchNameSetting()), wsid); }

QString ReadBatchDate(const QString& wsid) { return readSegment(ReadSetting(batchDateSetting()), wsid); }

bool WriteBatchName(const QString& wsid, const QString& name)
{
    const QString old = ReadSetting(batchNameSetting());
    // The whole value is read and written back, so other workstations' segments are kept.
    return WriteSetting(batchNameSetting(), writeSegment(old, wsid, storedName(name)));
}

bool WriteBatchDate(const QString& wsid, const QString& dateText)
{
    const QString old = ReadSetting(batchDateSetting());
    return WriteSetting(batchDateSetting(), writeSegment(old, wsid, dateText));
}

bool ConvertStoredBatchDates(const QDate& today)
{
    const QString old = ReadSetting(batchDateSetting());
    const QString converted = convertSlashDates(old, today);
    // An unchanged value is not written, so a value without "/" costs no store.
    if (converted == old)
        return true;
    return WriteSetting(batchDateSetting(), converted);
}

} // namespace qvw::batchname
