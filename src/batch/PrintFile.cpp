// Saving a file report into REMPRINT.
#include "batch/PrintFile.h"

#include "data/DateFmtu.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qvw {

QString printFolderName() { return QStringLiteral("REMPRINT"); }

QString ensureReportFolder(const QString& dataDir, const QString& folderName, const QString& reason)
{
    // The existing folder is looked up under any letter case first, so a folder named in different
    // case is reused instead of a second one being made.
    const QString existing = findNoCase(dataDir, folderName);
    if (QFileInfo(existing).isDir())
        return existing;
    const QString folder = joinPath(dataDir, folderName);
    // mkpath also creates any missing parent folders on the way.
    if (QDir().mkpath(folder))
        return folder;
    showWarning(QStringLiteral("Unable to create the folder ") + dataDir + QStringLiteral("/") + folderName
                + QStringLiteral(".  ") + reason);
    // Empty tells the caller there is no folder; the warning has already been shown.
    return QString();
}

QString ensurePrintFolder(const QString& dataDir)
{
    return ensureReportFolder(dataDir, printFolderName(),
                              QStringLiteral("You will not be able to print your Remote batches to file until this "
                                             "folder can be created."));
}

QString nextPrintFileName(const QString& folder, const QString& workstationId, const QDate& workingDate)
{
    return nextReportFileName(folder, workstationId, workingDate, QLatin1Char('B'));
}

QString nextReportFileName(const QString& folder, const QString& workstationId, const QDate& workingDate, QChar kind)
{
    // The stem is WSID plus the file date, a dot and the kind letter; the loop then tries kind
    // plus 0 through 9, then A, and so on up to FF.
    const QString stem = workstationId + DateToQVFileDate(workingDate, true) + QLatin1Char('.') + kind;
    // 256 candidates, hexadecimal 0 through FF.
    for (int n = 0; n <= 0xFF; ++n) {
        const QString name = stem + QString::number(n, 16).toUpper();
        // The lookup ignores letter case, so a file whose name differs only in case still counts
        // as taken.
        const QString found = findNoCase(folder, name);
        if (!QFileInfo::exists(found))
            return joinPath(folder, name);
    }
    // Empty when all 256 names already exist.
    return QString();
}

bool savePrintFile(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines) {
        // Each line is converted to the local 8-bit encoding and ends in CR LF, the last line
        // included.
        bytes += line.toLocal8Bit();
        bytes += "\r\n";
    }
    // On a short write the temporary file is dropped, and whatever was already at path is left as
    // it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // commit moves the temporary file into place; a failure there is reported as false.
    return file.commit();
}

QString writePrintFile(const QString& dataDir, const QString& workstationId, const QDate& workingDate,
                       const QStringList& lines)
{
    const QString folder = ensurePrintFolder(dataDir);
    if (folder.isEmpty())
        return QString();
    const QString name = nextPrintFileName(folder, workstationId, workingDate);
    if (name.isEmpty()) {
        // Every name of the day is taken: say so rather than end as if it had printed.
        showError(QStringLiteral("Unable to print the batch at this time.  (Print file name:  ")
                  + joinPath(folder, workstationId + DateToQVFileDate(workingDate, true) + QStringLiteral(".BFF"))
                  + QStringLiteral("."));
        return QString();
    }
    if (!savePrintFile(name, lines)) {
        showError(QStringLiteral("Unable to print the batch at this time.  (Print file name:  ") + name
                  + QStringLiteral("."));
        return QString();
    }
    // The path written, so the caller can report it.
    return name;
}

} // namespace qvw
