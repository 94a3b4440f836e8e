// A workstation batch for trying out and measuring the review, the printing, the export
// and the spelling on a full batch: N transactions of every type (fees, direct and
// indirect costs, trust credits and debits) with their description lines, written as
// the entry program saves them, and valid against a master validation directory: every
// client, case, employee and grouping code is taken from it (open matters of active
// clients that require no electronic-billing codes, active employees, grouping codes of
// the transaction's type), and descriptions use its narrative codes.
//
// The batch is generated from a fixed seed, so the same master directory, count, line
// count and date give the same batch. Both files are written under temporary names and
// moved into place when complete, so a failure leaves no half-written batch.
#pragma once

#include <QDate>
#include <QString>

namespace qvw::qvwhost {

struct BatchOptions {
    QString dataDir;       // where trin<WSID>.rm and desc<WSID>.rm go
    QString workstationId; // two characters, A-Z and 0-9
    QString masterDir;     // the validation set the transactions are valid against
    int count = 100;       // transactions, 1 to 1000
    int lines = 0;         // description lines of each transaction (1-36); 0: 1 to 10, varied
    QDate today;           // the entry date; transactions are dated in the 30 days up to it
    bool replace = false;  // replace a batch that is already there
};

struct BatchResult {
    bool ok = false;
    QString message; // why it failed
    int transactions = 0;
    int descriptionLines = 0;
    int fees = 0, directCosts = 0, indirectCosts = 0, trustCredits = 0, trustDebits = 0;
};

BatchResult writeBatch(const BatchOptions& options);

} // namespace qvw::qvwhost
