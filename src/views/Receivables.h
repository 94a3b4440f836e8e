// Accounts receivable aged in five buckets, computed from the host's current-period
// billing file Bill.lf in the master validation directory: one row for the case on the
// entry screen, one for the client as a whole.
//
//   1. The case's invoices: the bills (type "B") among the records of index "1" from
//      (client, case) to (client, case, "B", "999999").
//   2. Each invoice's amount: the records of index "3" from (invoice, "A") to
//      (invoice, "R"), with a date not above "999999", that are held or billed (status
//      "H" or "B") or of type "B", "P", "A" or "R": fees + direct costs + indirect costs
//      + finance charges + sales tax + retainer (a retainer record "R" without its
//      retainer). Payments and adjustments lower it by their signed amounts. The bill
//      date is the date of its "B" record (the last one).
//   3. The amount goes to the bucket of the bill date: the age in days (today - bill
//      date, at least 1) divided by 30, rounded up, at most 5. An unreadable bill date
//      leaves the invoice out.
//   4. The client row adds to the case's buckets the invoices of the client's other cases
//      (index "1" from (client) to (client, "ZZZZZZZ", "B", "999999")).
// An invoice is counted once in a row however many bill records name it.
//
// Money is summed exactly in cents.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace qvw {
class TitanTable;
}

namespace qvw::views {

// The bucket (1-5) of a bill dated `billDate` (a QV file date) on `today`; -1 when the
// date cannot be read.
int BillAgeBucket(const QString& billDate, const QDate& today);

// Cents per bucket 1-5 and their total (index 5).
using AgingRow = std::array<std::int64_t, 6>;

struct AgingResult {
    enum class Outcome {
        NoCase,        // client or case empty: nothing read
        MissingFile,   // Bill.lf is not in the master directory
        OpenFailed,    // the billing table could not be opened (`message` says how)
        Computed,      // both rows computed
    };
    Outcome outcome = Outcome::NoCase;
    bool caseRowComputed = false; // the case had invoices and its row was computed
    bool clientRowComputed = false;
    AgingRow caseRow{};
    AgingRow clientRow{};
    QString message; // the error box's text for MissingFile and OpenFailed
};

// Computes both rows for `clientCode` and `caseSuffix` (trimmed or not) through `bill`
// (the data module's billing table, closed before and after), reading Bill.lf from
// `masterDir`.
AgingResult computeAging(TitanTable& bill, const QString& masterDir, const QString& clientCode,
                         const QString& caseSuffix, const QDate& today);

// One billed invoice of a client: its bill date (a QV file date) and its aging amount in
// cents, as the receivables count them.
struct InvoiceBalance {
    QString invoice;
    QString billDate;
    std::int64_t cents = 0;
};

struct ClientInvoices {
    AgingResult::Outcome outcome = AgingResult::Outcome::NoCase; // NoCase: no client code
    std::vector<InvoiceBalance> invoices; // in invoice order
    QString message; // the error's text for OpenFailed
};

// Every billed invoice of `clientCode`, over all its cases, read through `bill` as the
// client row reads them (closed before and after). Nothing is shown to the user.
ClientInvoices readClientInvoices(TitanTable& bill, const QString& masterDir, const QString& clientCode);

} // namespace qvw::views
