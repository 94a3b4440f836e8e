// Print files: a file report is saved as a text file in the folder "REMPRINT" of the data
// directory, named <WSID><date>.B<n>, where <date> is the working date as a QV file date
// and <n> the first hexadecimal number from 0 to FF (no leading zeros) that names no
// existing file. Each line ends in CR LF, as the host's text files do; a page is 66
// lines, padded with " ".
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace qvw {

// The folder's name inside the data directory.
QString printFolderName(); // "REMPRINT"

// The folder `folderName` of `dataDir`, created when missing. Empty after the warning
// "Unable to create the folder ..." ending in `reason` when it cannot be made. The batch
// print's REMPRINT and the export's REMAUDIT are both made this way.
QString ensureReportFolder(const QString& dataDir, const QString& folderName, const QString& reason);

// The print folder of `dataDir`, created when missing. Empty after the warning "Unable
// to create the folder ..." when it cannot be made.
QString ensurePrintFolder(const QString& dataDir);

// The first free print file name in `folder`; empty when all 256 are taken.
QString nextPrintFileName(const QString& folder, const QString& workstationId, const QDate& workingDate);
// The same for any report kind: <WSID><date>.<kind><n> ("B" print, "A" audit report).
QString nextReportFileName(const QString& folder, const QString& workstationId, const QDate& workingDate,
                           QChar kind);

// Writes `lines` to `path` whole or not at all (a temporary file renamed into place).
bool savePrintFile(const QString& path, const QStringList& lines);

// Obtains a name and saves the report there. Every failure is shown ("Unable to print
// the batch at this time.  (Print file name:  " ...); returns the file written, or empty.
QString writePrintFile(const QString& dataDir, const QString& workstationId, const QDate& workingDate,
                       const QStringList& lines);

} // namespace qvw
