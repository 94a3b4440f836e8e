/*
 * Finds files by name without regard to letter case. findNoCase scans a folder when the exact
 * spelling is missing. resolveNoCase and findExecutable build on it for whole paths and
 * executables. A missing file keeps the spelling asked for, so callers can create it under that
 * name.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace qvw {

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

QString findNoCase(const QString& dir, const QString& name)
{
    const QString exact = joinPath(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder is scanned as the working directory, but the returned path stays relative,
    // without "./".
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, e);
    return exact;
}

bool existsNoCase(const QString& dir, const QString& name)
{
    return QFileInfo::exists(findNoCase(dir, name));
}

QString resolveNoCase(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    // Once a part is not found it keeps its spelling, and every later part is looked up in a
    // folder that does not exist, so those keep theirs too.
    for (const QString& part : parts) {
        if (cur.isEmpty())
            cur = QFileInfo::exists(part) ? part : findNoCase(QString(), part);
        else
            cur = findNoCase(cur, part);
    }
    return cur;
}

QString findExecutable(const QString& dir, const QString& exeName)
{
    QString base = exeName;
    if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    // Both "trans.exe" and "trans" try "trans" first, then "trans.exe". Only a regular file
    // counts.
    for (const QString& candidate : {base, base + QStringLiteral(".exe")}) {
        const QString p = findNoCase(dir, candidate);
        const QFileInfo fi(p);
        if (fi.exists() && fi.isFile())
            return p;
    }
    return QString();
}

} // namespace qvw
