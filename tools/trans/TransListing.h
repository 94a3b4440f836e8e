// What the host stand-in's transaction program lists: the records of Fee.lf (current)
// and HFee.lf (history) that were imported from one workstation (ImportMark.h), dated in
// the request's range and entered by the end of its period, each with its description
// lines from TrDesc.lf. Reading only; a missing or damaged file is reported, never
// guessed around. HFee.lf and TrDesc.lf may be absent (no history yet, no descriptions).
#pragma once

#include "TransRequest.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qvw::trans {

struct TransRow {
    bool history = false;      // from HFee.lf
    QString sequence;          // "RDM00012"
    QDate date;                // TrDate
    QDate entryDate;
    QString clientCode;
    QString caseSuffix;
    QString typeText;          // "Fee", "Direct Cost", "Indirect Cost", "Trust Credit", "Trust Debit"
    QString employee;          // ActEmp
    QString hndr;              // "H", "N" or ""
    QString groupCode;
    std::int64_t hours = 0;    // ActHrs in hundredths
    std::int64_t amount = 0;   // ActAmt in cents
    QStringList description;   // the lines in order, trailing blanks removed
};

struct TransListing {
    bool ok = false;
    QString problem;
    QString dataDir;           // where the files were read
    std::vector<TransRow> rows; // current before history, each by date then sequence
    std::int64_t hours = 0;
    std::int64_t amount = 0;
};

// Reads the listing from the host files in `dataDir`.
TransListing readTransListing(const QString& dataDir, const TransRequest& request);

// The folder whose Fee.lf the program reads: `--data` when given, else the folder the
// program was started from (`invokedPath`, argv[0] as given, links not followed), else
// the program's own folder. Empty when none of them holds Fee.lf.
QString findHostDataDir(const TransRequest& request, const QString& invokedPath, const QString& programDir);

// "Fee", "Direct Cost", ... from a record's TrType and SubType.
QString transactionTypeText(QChar trType, QChar subType);
// Hundredths as "1,234.56" (negative with a leading "-").
QString formatHundredths(std::int64_t value);
// The listing as text, one line a transaction and its description lines below, then the
// totals (for --list).
QString listingText(const TransListing& listing, const TransRequest& request);

} // namespace qvw::trans
