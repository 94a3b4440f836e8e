// Opening record files for the commands; see RecordFileOpen.h.
#include "RecordFileOpen.h"

#include "platform/FileNames.h"

#include <QFileInfo>

namespace qvw::qvwhost {

QString statusPhrase(int status)
{
    // Gives "status N, " followed by the record manager's text for that status.
    return QStringLiteral("status %1, %2").arg(status).arg(QLatin1String(recman::statusText(status)));
}

std::unique_ptr<recman::RecordFile> openForReading(const QString& given, QString& problem)
{
    // Names are found without regard to case, as the host's file names are.
    const QString path = QFileInfo::exists(given) ? given : resolveNoCase(given);
    const QFileInfo info(path);
    if (!info.exists()) {
        problem = QStringLiteral("%1: no such file.").arg(given);
        return nullptr;
    }
    if (info.isDir()) {
        problem = QStringLiteral("%1 is a folder, not a record file.").arg(path);
        return nullptr;
    }
    std::unique_ptr<recman::RecordFile> file;
    const int status = recman::engine().open(path.toStdString(), file);
    // A status of Ok with no file object is treated as a failure and gets the "cannot be opened"
    // message.
    if (status == recman::Ok && file)
        return file;
    // Picks one of three messages: not a record file, damaged or unreadable, or any other status.
    if (status == recman::NotARecordFile)
        problem = QStringLiteral("%1 is not a record file (%2).").arg(path, statusPhrase(status));
    else if (status == recman::IoError)
        problem = QStringLiteral("%1 is damaged or unreadable (%2).").arg(path, statusPhrase(status));
    else
        problem = QStringLiteral("%1 cannot be opened (%2).").arg(path, statusPhrase(status));
    return nullptr;
}

} // namespace qvw::qvwhost
