// Whether a client's account is delinquent, from the receivables the aging counts.
//
// An invoice is overdue when its bill date lies more than the delinquency days before
// today (age in days as the aging counts it: today - bill date, at least 1). The account
// is delinquent when what is owed on overdue invoices, less any credit the client holds
// on its newer invoices, is above zero: a credit is applied to the oldest bills, as the
// firm would apply a payment. The days come from the setting "DelinquentDays" (1-999);
// blank or anything else means 90, the end of the aging's "61 - 90" column.
//
// Every case of the client counts: the account is the client's, not the matter's.
#pragma once

#include "views/Receivables.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace qvw::views {

constexpr int kDefaultDelinquentDays = 90;
constexpr int kMaxDelinquentDays = 999;

// The delinquency days a stored setting gives.
int delinquentDays(const QString& setting);

struct Delinquency {
    bool delinquent = false;
    int days = kDefaultDelinquentDays;
    std::int64_t overdueCents = 0; // owed beyond `days`, after the client's credits
    std::int64_t balanceCents = 0; // the client's whole balance
};

// The rule over a client's invoices; invoices whose bill date cannot be read are left out,
// as the aging leaves them out.
Delinquency assessDelinquency(const std::vector<InvoiceBalance>& invoices, const QDate& today, int days);

} // namespace qvw::views
