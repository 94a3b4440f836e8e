// What the cells of the client and case views show: the calculated fields that pack
// several values of a master record into one cell (lines separated by "\n"), and the
// one-character codes the host keeps in client and case records, spelled out.
//
// Client codes packed in one character (YClient.lf):
//   Sales Tax    "0" No, "1" IC, "2" DC, "3" DC/IC, "4" F, "5" F/IC, "6" F/DC, "7" All
//                (two-part texts on two lines); blank: empty
//   385 (the first byte of "Unassigned")  "0"-"7" active, "8"-"F" not active; the value
//                mod 8 names the electronic billing codes: 1 E, 2 A, 3 A E, 4 T, 5 T E,
//                6 T A, 7 T A E; blank: active, no codes
// Case codes (YCase.lf):
//   Sales Tax    as for clients, "None" for "0" and blank, two-part texts on one line
//   Finance Charge  "0"-"7" and "N" no charge, "8"-"F" and "Y" charge; the value mod 8
//                names the billing codes ("0" and "8": "None"; "N" and "Y": nothing);
//                blank: no charge, "None"
//   Ret Transfer Code  "A"-"Z" 1-26, "!" 27, "@" 28, "#" 29, "$" 30, "%" 31: a set of
//                F 16, DC 8, IC 4, FC 2, ST 1, listed in that order; 31 "All"; blank "None"
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace qvw::views {

// ---- the codes
// Electronic billing letters of a code value 0-7 ("" for 0).
QString billingLetters(int value);
// A hexadecimal digit's value (either case); -1 for anything else.
int hexValue(QChar c);
QString clientSalesTaxText(QChar code);
QString caseSalesTaxText(QChar code);
// The client's active mark "Y" or "N" from the byte at position 385.
QString clientActiveText(QChar code);
// The client's electronic billing letters from the byte at position 385.
QString clientBillingLetters(QChar code);
// "Y" or "N": does the case's finance charge code charge?
QString caseFinanceChargeText(QChar code);
// The case's electronic billing letters from its finance charge code.
QString caseBillingLetters(QChar code);
// The transaction kinds of a retainer transfer code; "" for a character that is no code.
QString retainerTransferText(QChar code);

// ---- the client view's calculated cells (a YClient.lf record)
QString clientLastCommaFirst(const QByteArray& record);
QString clientAddress(const QByteArray& record);
QString clientPhones(const QByteArray& record);
QString clientTypes(const QByteArray& record);
QString clientSalesTax(const QByteArray& record);
QString clientActive(const QByteArray& record);
QString clientFirst6LastEbc(const QByteArray& record);
QString clientThreshold(const QByteArray& record);

// ---- the case view's calculated cells (a YCase.lf record), three lines each
QString caseAltIdDescLine1(const QByteArray& record);
QString caseTypes(const QByteArray& record);
QString caseBccRate(const QByteArray& record);
QString caseStatCodesMsg(const QByteArray& record);
QString caseFinChgAltFmt(const QByteArray& record);
QString caseSalesTax(const QByteArray& record);
QString caseDeptCca(const QByteArray& record);
QString caseBudget(const QByteArray& record);
QString caseDates(const QByteArray& record);

// A number with thousands separators and two decimals, as "%15n" writes it, trimmed
// ("-1,234.50").
QString formatAmount(double value);

} // namespace qvw::views
