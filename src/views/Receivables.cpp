// Accounts receivable aging; see Receivables.h.
#include "views/Receivables.h"

#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "data/TitanTable.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"

#include <QStringList>
#include <algorithm>
#include <exception>

namespace qvw::views {

namespace {

namespace B = layout::Bill;

// The table names the computation opens, relative to the master directory.
const QString kCaseTableName = QStringLiteral("Bill.lf;RES:BILLS");
const QString kInvoiceTableName = QStringLiteral("bill.lf;RES:BILLS");

// The table name and the error text are put into a fixed message whose lines are separated by
// "\r".
QString openFailure(const QString& tableName, const QString& error)
{
    return QStringLiteral("Unable to open the ") + QStringLiteral("current period") + QStringLiteral(" billing file.  (")
        + tableName + QStringLiteral(").") + QStringLiteral("\r") + QStringLiteral("The following error was encountered:  ")
        + QStringLiteral("\r") + error + QStringLiteral("\r\r") + QStringLiteral("Please contact NVX, Inc. for assistance.");
}

// Must be called with an exception that has been caught. An Abort gives its own message and a
// std::exception gives what() in the local 8-bit encoding; an exception of any other type is
// thrown out of this function unchanged.
QString errorText(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const Abort& a) {
        return a.message();
    } catch (const std::exception& x) {
        return QString::fromLocal8Bit(x.what());
    }
}

// The bill table open on `index` with `name`; an empty text, or the failure's text.
QString openBill(TitanTable& bill, const QString& masterDir, const QString& name, const QString& index)
{
    // Closed first so that a table left open by an earlier step is opened again with this step's
    // name and index.
    bill.close();
    try {
        bill.setDatabaseDir(masterDir);
        bill.setTableName(name);
        bill.setIndexName(index);
        bill.open();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        // Closed again so that a table that failed half-way is not left open. An empty error text
        // is replaced because callers treat an empty return as success.
        bill.close();
        return text.isEmpty() ? QStringLiteral("The table could not be opened.") : text;
    }
    return QString();
}

// The invoice list of the records of index "1" from `start` to `end`: one entry per
// invoice billed (invoice number, "C", case suffix), sorted, each once.
QStringList invoiceList(TitanTable& bill, const QVariantList& start, const QVariantList& end, const QString& caseSuffix)
{
    QStringList list;
    bill.setRange(start, end);
    bill.forEachRecord([&](const TableRecord& r) {
        const QByteArray& rec = r.bytes();
        // Only bill records whose date text is not above "999999" in text order are kept. The
        // entry begins with the invoice number, and callers take its first 8 characters back as
        // that number.
        if (layout::fieldText(rec, B::Type) == QLatin1String("B")
            && layout::fieldText(rec, B::TransactionDate) <= QLatin1String("999999"))
            list << layout::fieldText(rec, B::InvoiceNumber) + QLatin1Char('C') + caseSuffix;
        return true;
    });
    // The list is sorted before duplicates are removed, and it stays sorted: computeAging relies
    // on that order for std::binary_search.
    list.sort();
    list.removeDuplicates();
    return list;
}

// The aging amount of `invoice` read through index "3"; `billDate` is the date of its
// last bill record, empty when it has none.
std::int64_t invoiceAmount(TitanTable& bill, const QString& invoice, QString& billDate)
{
    // Cleared first so that an invoice with no "B" record returns an empty date, which tells
    // callers to leave it out.
    billDate.clear();
    std::int64_t amount = 0;
    bill.setRange({invoice, QStringLiteral("A")}, {invoice, QStringLiteral("R")});
    bill.forEachRecord([&](const TableRecord& r) {
        const QByteArray& rec = r.bytes();
        const QString type = layout::fieldText(rec, B::Type);
        const QString date = layout::fieldText(rec, B::TransactionDate);
        if (type == QLatin1String("B"))
            billDate = date.isEmpty() ? QStringLiteral(" ") : date;
        // The bill date has already been taken at this point, so a bill record dated above
        // "999999" still gives the date, though its amount is not added.
        if (date > QLatin1String("999999"))
            return true;
        const QString status = layout::fieldText(rec, B::Status);
        const bool counted = status == QLatin1String("H") || status == QLatin1String("B")
            || type == QLatin1String("B") || type == QLatin1String("P") || type == QLatin1String("A")
            || type == QLatin1String("R");
        if (!counted)
            return true;
        amount += layout::fieldPackedInteger(rec, B::Fees) + layout::fieldPackedInteger(rec, B::DirectCosts)
            + layout::fieldPackedInteger(rec, B::IndirectCosts) + layout::fieldPackedInteger(rec, B::FinanceCharges)
            + layout::fieldPackedInteger(rec, B::SalesTax);
        // A retainer record "R" adds every amount except its own retainer.
        if (type != QLatin1String("R"))
            amount += layout::fieldPackedInteger(rec, B::Retainer);
        return true;
    });
    return amount;
}

// Adds the aging amount of each invoice of `entries` to its bucket of `row`.
void ageInvoices(TitanTable& bill, const QStringList& entries, const QDate& today, AgingRow& row)
{
    for (const QString& entry : entries) {
        QString billDate;
        // left(8) removes the "C" and the case suffix from the entry.
        const std::int64_t amount = invoiceAmount(bill, entry.left(8), billDate);
        if (billDate.isEmpty())
            continue;
        const int bucket = BillAgeBucket(billDate, today);
        // A bucket of -1 (an unreadable date) is skipped; buckets 1 to 5 go to indexes 0 to 4.
        if (bucket >= 1)
            row[static_cast<std::size_t>(bucket - 1)] += amount;
    }
    // The total is rebuilt from all five buckets. When the client row runs this again over the
    // case's buckets, the total then covers both the case and the other cases.
    row[5] = 0;
    for (int b = 0; b < 5; ++b)
        row[5] += row[static_cast<std::size_t>(b)];
}

} // namespace

int BillAgeBucket(const QString& billDate, const QDate& today)
{
    const QDate date = QVFileDateToDate(billDate, true);
    // The conversion reports failure through this flag, so it is cleared here before the next
    // conversion.
    if (DateConversionFailed) {
        DateConversionFailed = false;
        return -1;
    }
    // The age is at least 1 day, so a bill dated today or later falls in bucket 1. Adding 29
    // rounds up: 30 days gives 1, 31 gives 2, 121 gives 5, and 200 is held at 5.
    const qint64 days = std::max<qint64>(1, date.daysTo(today));
    return static_cast<int>(std::min<qint64>(5, (days + 29) / 30));
}

AgingResult computeAging(TitanTable& bill, const QString& masterDir, const QString& clientCode,
                         const QString& caseSuffix, const QDate& today)
{
    AgingResult result;
    const QString client = clientCode.trimmed();
    const QString suffixText = caseSuffix.trimmed();
    // With an empty client or case, the result keeps its NoCase outcome and no table is touched.
    if (client.isEmpty() || suffixText.isEmpty())
        return result;
    // The suffix is padded on the left to 7 characters so that it matches the key; for example
    // "12" becomes five blanks followed by "12".
    const QString suffix = suffixText.rightJustified(7);

    if (!existsNoCase(masterDir, QStringLiteral("Bill.lf"))) {
        result.outcome = AgingResult::Outcome::MissingFile;
        result.message = QStringLiteral("Bill.lf could not be located in ") + masterDir + QStringLiteral(".")
            + QStringLiteral("  You will not be able to access A/R Aging information at this time.")
            + QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");
        return result;
    }
    // The lambda closes the table and returns a copy of `result` marked OpenFailed, with the
    // message filled in.
    const auto failed = [&](const QString& name, const QString& error) {
        bill.close();
        result.outcome = AgingResult::Outcome::OpenFailed;
        result.message = openFailure(name, error);
        return result;
    };

    try {
        // The case row.
        if (QString error = openBill(bill, masterDir, kCaseTableName, QStringLiteral("1")); !error.isEmpty())
            return failed(kCaseTableName, error);
        const QStringList caseList = invoiceList(bill, {client, suffix},
                                                 {client, suffix, QStringLiteral("B"), QStringLiteral("999999")}, suffix);
        bill.close();
        // Zeroed once and shared by both rows, so the case's figures carry over into the client
        // row.
        AgingRow buckets{};
        if (!caseList.isEmpty()) {
            // Index "3" is opened only when the case has invoices to age.
            if (QString error = openBill(bill, masterDir, kInvoiceTableName, QStringLiteral("3")); !error.isEmpty())
                return failed(kInvoiceTableName + QStringLiteral(" - Invoice key"), error);
            ageInvoices(bill, caseList, today, buckets);
            bill.close();
            result.caseRow = buckets;
            result.caseRowComputed = true;
        }

        // The client row: the case's buckets and the invoices of the client's other cases.
        if (QString error = openBill(bill, masterDir, kCaseTableName, QStringLiteral("1")); !error.isEmpty())
            return failed(kCaseTableName, error);
        const QStringList clientList =
            invoiceList(bill, {client}, {client, QStringLiteral("ZZZZZZZ"), QStringLiteral("B"), QStringLiteral("999999")},
                        suffix);
        bill.close();
        QStringList others;
        // The search needs caseList sorted, which invoiceList provides. Leaving out the case's own
        // invoices keeps each invoice counted once in the client row.
        for (const QString& entry : clientList)
            if (!std::binary_search(caseList.begin(), caseList.end(), entry))
                others << entry;
        if (!others.isEmpty()) {
            if (QString error = openBill(bill, masterDir, kInvoiceTableName, QStringLiteral("3")); !error.isEmpty())
                return failed(kInvoiceTableName + QStringLiteral(" - Invoice key"), error);
            ageInvoices(bill, others, today, buckets);
            bill.close();
        } else {
            // ageInvoices is not run on this path, so the total is worked out here.
            buckets[5] = buckets[0] + buckets[1] + buckets[2] + buckets[3] + buckets[4];
        }
        result.clientRow = buckets;
        result.clientRowComputed = true;
        result.outcome = AgingResult::Outcome::Computed;
    } catch (const std::exception&) {
        // A read that fails half-way: the error is the user's to see, the rows stay as
        // they were shown.
        const QString error = errorText(std::current_exception());
        bill.close();
        result.outcome = AgingResult::Outcome::OpenFailed;
        result.message = error;
        // Both flags are cleared so the panel writes neither row and its zeros stay.
        result.caseRowComputed = result.clientRowComputed = false;
    }
    return result;
}

ClientInvoices readClientInvoices(TitanTable& bill, const QString& masterDir, const QString& clientCode)
{
    ClientInvoices result;
    const QString client = clientCode.trimmed();
    if (client.isEmpty())
        return result;
    if (!existsNoCase(masterDir, QStringLiteral("Bill.lf"))) {
        result.outcome = AgingResult::Outcome::MissingFile;
        return result;
    }
    try {
        if (QString error = openBill(bill, masterDir, kCaseTableName, QStringLiteral("1")); !error.isEmpty()) {
            result.outcome = AgingResult::Outcome::OpenFailed;
            result.message = openFailure(kCaseTableName, error);
            return result;
        }
        // The suffix is empty, so each entry is the invoice number followed only by "C".
        const QStringList entries = invoiceList(
            bill, {client}, {client, QStringLiteral("ZZZZZZZ"), QStringLiteral("B"), QStringLiteral("999999")}, QString());
        bill.close();
        if (!entries.isEmpty()) {
            if (QString error = openBill(bill, masterDir, kInvoiceTableName, QStringLiteral("3")); !error.isEmpty()) {
                result.outcome = AgingResult::Outcome::OpenFailed;
                result.message = openFailure(kInvoiceTableName + QStringLiteral(" - Invoice key"), error);
                return result;
            }
            for (const QString& entry : entries) {
                InvoiceBalance i;
                i.invoice = entry.left(8);
                i.cents = invoiceAmount(bill, i.invoice, i.billDate);
                // Invoices with no bill record are left out; the rest keep the sorted order of
                // `entries`.
                if (!i.billDate.isEmpty())
                    result.invoices.push_back(i);
            }
            bill.close();
        }
        result.outcome = AgingResult::Outcome::Computed;
    } catch (const std::exception&) {
        const QString error = errorText(std::current_exception());
        bill.close();
        result.outcome = AgingResult::Outcome::OpenFailed;
        result.message = error;
        // Drops whatever invoices had been gathered before the failure.
        result.invoices.clear();
    }
    return result;
}

} // namespace qvw::views
