// The dump command: every record of a record file, field by field by its layout (texts
// quoted as stored, dates with their calendar reading, packed decimals with their value
// and bytes), or as raw bytes in hexadecimal when the layout is not known.
#pragma once

#include <QString>
#include <QTextStream>

namespace qvw::qvwhost {

// Dumps the file at `path` to `out`. Problems (missing, not a record file, damaged) are
// written to `err`. Returns the exit status: 0 when every record was shown, 1 otherwise.
int dumpFile(const QString& path, QTextStream& out, QTextStream& err);

} // namespace qvw::qvwhost
