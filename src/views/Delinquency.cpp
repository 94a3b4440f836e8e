// Delinquent accounts; see Delinquency.h.
#include "views/Delinquency.h"

#include "data/DateFmtu.h"

#include <algorithm>

namespace qvw::views {

// Anything that is not a whole number from 1 to kMaxDelinquentDays falls back to the default; for
// example " 45 " gives 45, while "", "0", "1000" and "abc" all give 90.
int delinquentDays(const QString& setting)
{
    bool ok = false;
    const int days = setting.trimmed().toInt(&ok);
    return ok && days >= 1 && days <= kMaxDelinquentDays ? days : kDefaultDelinquentDays;
}

Delinquency assessDelinquency(const std::vector<InvoiceBalance>& invoices, const QDate& today, int days)
{
    Delinquency d;
    d.days = days;
    std::int64_t overdue = 0;
    for (const InvoiceBalance& i : invoices) {
        const QDate billed = QVFileDateToDate(i.billDate, true);
        // DateConversionFailed is a shared flag that the conversion sets. It is cleared here so
        // that one unreadable date does not cause the invoices after it to be skipped as well.
        if (DateConversionFailed) {
            DateConversionFailed = false;
            continue;
        }
        d.balanceCents += i.cents;
        // The age is floored at 1, so bills dated today or later count as one day old and are
        // never overdue for any valid day count.
        const qint64 age = std::max<qint64>(1, billed.daysTo(today));
        if (age > days)
            overdue += i.cents;
    }
    // The overdue sum is capped by the whole balance, so credits on newer invoices reduce it, and
    // it never goes below zero. For example, 500 overdue with a balance of 300 gives 300, and a
    // balance of -100 gives 0.
    d.overdueCents = std::max<std::int64_t>(0, std::min(overdue, d.balanceCents));
    d.delinquent = d.overdueCents > 0;
    return d;
}

} // namespace qvw::views
