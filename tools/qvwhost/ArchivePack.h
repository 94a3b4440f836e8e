// The zip command: packs a validation file set into a zip archive the way the host
// delivers it for "Restore Master Validation Files": the six files of the set
// ("YClient.LF", "YCase.LF", "YTable.LF", "YEmpl.LF", "YEmrt.LF", "YGrate.LF") at the
// archive's top level under their names as found in the folder. With `all`, the other
// files of a master validation directory found there go in too (the transaction files
// "Fee.lf" and "bill.lf" among them, which make the restore refuse the directory that
// receives them; the host's own archive leaves them out).
//
// Every file is checked to be a record file with its layout's record length before the
// archive is written; the archive is written to a temporary name and renamed, so a
// failure leaves an existing archive as it was.
#pragma once

#include <QString>
#include <QStringList>

namespace qvw::qvwhost {

struct PackResult {
    bool ok = false;
    QString message;   // why it failed
    QStringList files; // the names packed, in archive order
};

PackResult packValidationSet(const QString& dir, const QString& archive, bool all);

} // namespace qvw::qvwhost
