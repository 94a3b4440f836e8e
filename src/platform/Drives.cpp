#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qvw {

QChar driveLetter(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    return onNetworkFileSystem(QFile::encodeName(abs).toStdString()) ? QLatin1Char('N') : QLatin1Char('C');
}

bool isDriveRoot(const QString& path)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (abs == QStringLiteral("/"))
        return true;
    const QStorageInfo si(abs);
    return si.isValid() && QDir::cleanPath(si.rootPath()) == abs;
}

} // namespace qvw
