// The host program's command line; see TransRequest.h.
#include "TransRequest.h"

#include "ImportMark.h"

#include <QRegularExpression>

namespace qvw::trans {

namespace {

// ok stays false and the request stays default, so callers act on `problem` alone.
ParsedRequest refuse(const QString& problem)
{
    ParsedRequest p;
    p.problem = problem;
    return p;
}

// An empty string passes, so callers must check the length as well.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Each field must be exactly two digits. Years 80-99 map to the 1900s and 00-79 to the 2000s, so
// "12/31/79" is the last day of 2079. A day that does not exist, such as 02/30, makes the QDate
// invalid.
QDate parseHostDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDate();
    const int yy = m.captured(3).toInt();
    const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

ParsedRequest parseTransArguments(const QStringList& args)
{
    TransRequest r;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Help returns at once, before the count or any value is checked. Only the words before it
        // have been looked at, and only for unknown options.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            ParsedRequest p;
            p.ok = true;
            p.request.help = true;
            return p;
        }
        if (a == QLatin1String("--list")) {
            r.list = true;
        } else if (a == QLatin1String("--data")) {
            // A missing value and an empty value are refused alike.
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return refuse(QStringLiteral("--data needs the folder of the host files."));
            r.dataDir = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("Unknown option %1.").arg(a));
        } else {
            plain << a;
        }
    }
    if (plain.size() != 4)
        return refuse(QStringLiteral("Expected 4 arguments (period, workstation ID, first and last date), got %1.")
                          .arg(plain.size()));

    r.period = plain[0];
    // Month and day are read before the length check. On a short period, mid gives empty text that
    // converts to 0, which is refused below anyway.
    const int month = r.period.mid(2, 2).toInt();
    const int day = r.period.mid(4, 2).toInt();
    if (r.period.size() != 6 || !allDigits(r.period) || month < 1 || month > 12 || day < 1 || day > 31)
        return refuse(QStringLiteral("The period \"%1\" is not a file date (six digits: year minus 1980, month 01-12, "
                                     "day 01-31).")
                          .arg(r.period));
    // The year is 1980 plus the first two digits, and the day digits are otherwise ignored. For
    // example, "460331" gives March 2026, and the first of the month plus one month minus one day
    // gives periodEnd as the 31st.
    const QDate first(1980 + r.period.left(2).toInt(), month, 1);
    r.periodEnd = first.addMonths(1).addDays(-1);

    r.workstationId = plain[1];
    if (!hostimport::isWorkstationId(r.workstationId))
        return refuse(QStringLiteral("The workstation ID \"%1\" is not two characters A-Z or 0-9.").arg(r.workstationId));

    r.from = parseHostDate(plain[2]);
    if (!r.from.isValid())
        return refuse(QStringLiteral("The first date \"%1\" is not a date MM/DD/YY.").arg(plain[2]));
    r.to = parseHostDate(plain[3]);
    if (!r.to.isValid())
        return refuse(QStringLiteral("The last date \"%1\" is not a date MM/DD/YY.").arg(plain[3]));
    // Equal first and last dates are allowed, giving a one-day range.
    if (r.to < r.from)
        return refuse(QStringLiteral("The last date %1 lies before the first date %2.").arg(plain[3], plain[2]));

    ParsedRequest p;
    p.ok = true;
    p.request = r;
    return p;
}

QString transHelpText()
{
    return QStringLiteral(
        "usage: trans PERIOD WSID FROM TO [--data DIR] [--list]\n"
        "\n"
        "Stands in for the host's transaction program: lists the fee and history-fee\n"
        "transactions the host received from one workstation, with their descriptions.\n"
        "\n"
        "  PERIOD  a file date (six digits: year minus 1980, month, day); the listing runs\n"
        "          through the end of that month (the entry program sends day 31)\n"
        "  WSID    the workstation: two characters A-Z or 0-9\n"
        "  FROM TO transaction dates MM/DD/YY, years 1980-2079 (01/01/81 12/31/79: all)\n"
        "  --data DIR  the folder of Fee.lf, HFee.lf and TrDesc.lf; without it the folder\n"
        "          the program was started from, then the folder of the program itself\n"
        "  --list  print the listing instead of showing the window\n"
        "\n"
        "Which records belong to a workstation: the host's fee records carry no\n"
        "workstation ID, so \"qvwhost import\" numbers every transaction it takes from a\n"
        "workstation's exported batch with the Sequence \"R\" + workstation ID + a\n"
        "five-digit import number (RDM00012); its description lines in TrDesc.lf carry the\n"
        "same number. trans lists the records of Fee.lf (current) and HFee.lf (history)\n"
        "whose Sequence has that form for the workstation, dated FROM to TO and entered no\n"
        "later than the end of the period's month.\n"
        "\n"
        "Exit status: 0 done, 1 the host files cannot be read, 2 bad arguments.\n");
}

} // namespace qvw::trans
