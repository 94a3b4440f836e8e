// The calculated cells of the client and case views; see ViewCells.h.
#include "views/ViewCells.h"

#include "data/DateFmtu.h"
#include "data/HostLayouts.h"

#include <QStringList>
#include <array>

namespace qvw::views {

namespace {

namespace C = layout::YClient;
namespace K = layout::YCase;

// Gives a blank when the record ends before the field's offset, so short records read as blanks.
QChar charAt(const QByteArray& record, const layout::Field& f)
{
    return f.offset() < record.size() ? QChar::fromLatin1(record[f.offset()]) : QLatin1Char(' ');
}

QString trimmed(const QByteArray& record, const layout::Field& f) { return layout::fieldTrimmed(record, f); }

// The field's text without the blanks that pad it on the right.
QString rightTrimmed(const QByteArray& record, const layout::Field& f)
{
    // Only the blanks on the right are removed; leading blanks are kept, unlike `trimmed`.
    QString t = layout::fieldText(record, f);
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

// Empty parts still take their line, so each value stays on its own line of the cell.
QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(QLatin1Char('\n')); }

QString wholeNumber(double v) { return formatDecimal(v, 0); }

} // namespace

// ---- the codes -----------------------------------------------------------------------

QString billingLetters(int value)
{
    // The bits of the index give the letters: 1 is "E", 2 is "A", 4 is "T"; for example 5 gives "T
    // E". Values outside 0 to 7 give an empty text.
    static const std::array<const char*, 8> letters{"", "E", "A", "A E", "T", "T E", "T A", "T A E"};
    return value >= 0 && value < 8 ? QLatin1String(letters[static_cast<size_t>(value)]) : QString();
}

int hexValue(QChar c)
{
    // Returns -1 for any character that is not a hex digit.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString clientSalesTaxText(QChar code)
{
    switch (code.unicode()) {
    // The bits of the digit give the text: 1 is IC, 2 is DC, 4 is F; for example '6' gives
    // "F\nDC". Any other character gives an empty text.
    case '0': return QStringLiteral("No");
    case '1': return QStringLiteral("IC");
    case '2': return QStringLiteral("DC");
    case '3': return QStringLiteral("DC\nIC");
    case '4': return QStringLiteral("F");
    case '5': return QStringLiteral("F\nIC");
    case '6': return QStringLiteral("F\nDC");
    case '7': return QStringLiteral("All");
    default: return QString();
    }
}

QString caseSalesTaxText(QChar code)
{
    // A blank or '0' gives "None"; any other code gives the client text on one line, for example
    // '3' gives "DC IC".
    if (code == QLatin1Char('0') || code == QLatin1Char(' '))
        return QStringLiteral("None");
    return clientSalesTaxText(code).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString clientActiveText(QChar code)
{
    const int v = hexValue(code);
    // A hex value of 8 or more gives "N"; a value below 8, or a code that is not hex (-1), gives
    // "Y". For example 'A' (10) gives "N".
    return v >= 8 ? QStringLiteral("N") : QStringLiteral("Y");
}

QString clientBillingLetters(QChar code)
{
    const int v = hexValue(code);
    // Only the low three bits give letters; for example 'B' (11) gives 3, which is "A E". A code
    // that is not hex gives an empty text.
    return v < 0 ? QString() : billingLetters(v % 8);
}

QString caseFinanceChargeText(QChar code)
{
    if (code == QLatin1Char('Y'))
        return QStringLiteral("Y");
    // Besides 'Y', any hex value of 8 or more gives "Y"; every other code, including a code that
    // is not hex, gives "N".
    return hexValue(code) >= 8 ? QStringLiteral("Y") : QStringLiteral("N");
}

QString caseBillingLetters(QChar code)
{
    // 'N' and 'Y' give nothing, and a blank gives "None". Hex codes use their low three bits: for
    // example '9' gives "E" and '8' gives "None".
    if (code == QLatin1Char('N') || code == QLatin1Char('Y'))
        return QString();
    const int v = hexValue(code);
    if (v < 0)
        return code == QLatin1Char(' ') ? QStringLiteral("None") : QString();
    return v % 8 == 0 ? QStringLiteral("None") : billingLetters(v % 8);
}

QString retainerTransferText(QChar code)
{
    if (code == QLatin1Char(' '))
        return QStringLiteral("None");
    int value = 0;
    const char16_t u = code.unicode();
    // A to Z stand for 1 to 26 and the five signs for 27 to 31. The bits name the kinds; for
    // example 'K' (11 = 8 + 2 + 1) gives "DC FC ST".
    if (u >= 'A' && u <= 'Z')
        value = u - 'A' + 1;
    else if (u == '!')
        value = 27;
    else if (u == '@')
        value = 28;
    else if (u == '#')
        value = 29;
    else if (u == '$')
        value = 30;
    else if (u == '%')
        value = 31;
    else
        return QString();
    if (value == 31)
        return QStringLiteral("All");
    static const std::array<std::pair<int, const char*>, 5> kinds{
        {{16, "F"}, {8, "DC"}, {4, "IC"}, {2, "FC"}, {1, "ST"}}};
    QStringList out;
    for (const auto& [bit, name] : kinds)
        if (value & bit)
            out << QLatin1String(name);
    return out.join(QLatin1Char(' '));
}

// ---- client cells ----------------------------------------------------------------------

QString clientLastCommaFirst(const QByteArray& r)
{
    // The first line is the trimmed last name, two blanks and the first name; the second line is
    // the second name line.
    return lines({trimmed(r, C::LastName) + QStringLiteral("  ") + rightTrimmed(r, C::FirstName),
                  rightTrimmed(r, C::SecondNameLine)});
}

QString clientAddress(const QByteArray& r)
{
    // ", " and the state are added only when the state is not empty; the two address lines are
    // joined by three blanks.
    const QString state = trimmed(r, C::StateZip);
    QString second = trimmed(r, C::City);
    if (!state.isEmpty())
        second += QStringLiteral(", ") + state;
    return lines({trimmed(r, C::AddLine1) + QStringLiteral("   ") + trimmed(r, C::AddLine2), second});
}

QString clientPhones(const QByteArray& r) { return lines({trimmed(r, C::Phone1), rightTrimmed(r, C::Phone2)}); }

QString clientTypes(const QByteArray& r) { return lines({trimmed(r, C::Type1Code), rightTrimmed(r, C::Type2Code)}); }

QString clientSalesTax(const QByteArray& r) { return clientSalesTaxText(charAt(r, C::SalesTax)); }

QString clientActive(const QByteArray& r) { return clientActiveText(charAt(r, C::Active)); }

QString clientFirst6LastEbc(const QByteArray& r)
{
    const QString first6 = trimmed(r, C::LastName).left(6).toUpper();
    // The letters come from the same Active field that clientActive reads, and they go on a second
    // line only when there are any.
    const QString letters = clientBillingLetters(charAt(r, C::Active));
    return letters.isEmpty() ? first6 : first6 + QLatin1Char('\n') + letters;
}

QString clientThreshold(const QByteArray& r) { return wholeNumber(layout::fieldPacked(r, C::Threshhold)); }

// ---- case cells ------------------------------------------------------------------------

QString caseAltIdDescLine1(const QByteArray& r)
{
    QStringList attorneys;
    for (const layout::Field* f : {&K::RespAtty1, &K::RespAtty2, &K::RespAtty3})
        attorneys << rightTrimmed(r, *f);
    // The attorneys are joined by two blanks and padded to 29 characters; leftJustified does not
    // cut longer text.
    return lines({rightTrimmed(r, K::DescLine1), rightTrimmed(r, K::AltID),
                  attorneys.join(QStringLiteral("  ")).leftJustified(29)});
}

QString caseTypes(const QByteArray& r)
{
    return lines({rightTrimmed(r, K::Type1Code), rightTrimmed(r, K::Type2Code), rightTrimmed(r, K::Type3Code)});
}

QString caseBccRate(const QByteArray& r)
{
    return lines({rightTrimmed(r, K::FeeBCC), rightTrimmed(r, K::CostBCC), rightTrimmed(r, K::BillRateCode)});
}

QString caseStatCodesMsg(const QByteArray& r)
{
    return lines({rightTrimmed(r, K::Status1), rightTrimmed(r, K::Status2), rightTrimmed(r, K::MsgCode)});
}

QString caseFinChgAltFmt(const QByteArray& r)
{
    // The middle line is left empty so that the alternate format stays on the third line.
    return lines({caseFinanceChargeText(charAt(r, K::FinanceCharge)), QString(), rightTrimmed(r, K::AltFmt)});
}

QString caseSalesTax(const QByteArray& r)
{
    // The FinanceCharge field feeds both this cell's second line and caseFinChgAltFmt.
    return lines({caseSalesTaxText(charAt(r, K::SalesTax)), caseBillingLetters(charAt(r, K::FinanceCharge)),
                  retainerTransferText(charAt(r, K::RTCode))});
}

QString caseDeptCca(const QByteArray& r)
{
    return lines({rightTrimmed(r, K::DeptCode), rightTrimmed(r, K::CCACode),
                  wholeNumber(layout::fieldPacked(r, K::Threshhold))});
}

QString caseBudget(const QByteArray& r)
{
    return lines({formatDecimal(layout::fieldPacked(r, K::FeeBudget), 2),
                  formatDecimal(layout::fieldPacked(r, K::CostBudget), 2),
                  wholeNumber(layout::fieldPacked(r, K::RetainerMin))});
}

QString caseDates(const QByteArray& r)
{
    QStringList out;
    for (const layout::Field* f : {&K::DateOpened, &K::DateClosed, &K::DateLastUpdate}) {
        const QString text = layout::fieldText(r, *f);
        // Blank dates stay empty instead of being converted.
        out << (text.trimmed().isEmpty() ? QString() : QVFileDateToShortDisplayDate(text, true));
    }
    return out.join(QLatin1Char('\n'));
}

QString formatAmount(double value)
{
    // For example -1234567.5 becomes "-1234567.50"; the sign is removed and put back after the
    // grouping, giving "-1,234,567.50".
    QString text = formatDecimal(value, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = text.left(dot);
    // Commas are inserted from the right towards the left, so each insertion leaves the positions
    // still to come unchanged: "1234567" becomes "1234,567" and then "1,234,567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + text.mid(dot);
}

} // namespace qvw::views
