/*
 * Works out the program's folders and date settings. Each public function first reads its own QVW_
 * environment variable; an empty or unset value falls through to an XDG variable or a fixed
 * default.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <unistd.h>

namespace qvw::env {

namespace {

QString fromEnv(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString xdg(const char* name, const QString& fallbackUnderHome)
{
    QString v = fromEnv(name);
    // An XDG variable set to an empty string counts as unset, so "$HOME/.config" is used.
    if (v.isEmpty())
        v = QDir::homePath() + fallbackUnderHome;
    return v;
}

} // namespace

QString registryPath()
{
    const QString v = fromEnv("QVW_REGISTRY");
    if (!v.isEmpty())
        return v;
    return xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/quorvel/registry.reg");
}

QString windowsDir()
{
    const QString v = fromEnv("QVW_WINDIR");
    return v.isEmpty() ? QStringLiteral("/etc/quorvel") : v;
}

QString runtimeDir()
{
    QString v = fromEnv("QVW_RUNTIME_DIR");
    if (v.isEmpty()) {
        const QString xr = fromEnv("XDG_RUNTIME_DIR");
        // Without XDG_RUNTIME_DIR the folder name carries the user id: uid 1000 gives
        // /tmp/quorvel-1000.
        v = xr.isEmpty() ? QStringLiteral("/tmp/quorvel-%1").arg(::getuid()) : xr + QStringLiteral("/quorvel");
    }
    // Mutexes and message endpoints live here: private to this user from the start.
    if (!QDir(v).exists() && QDir().mkpath(v))
        QFile::setPermissions(v, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return v;
}

QString shortDateFormat()
{
    const QString v = fromEnv("QVW_SHORT_DATE_FORMAT");
    if (!v.isEmpty())
        return v;
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QChar dateSeparator()
{
    // For "dd.MM.yyyy" the first non-letter is '.'. A format made only of letters falls back to
    // '/'.
    for (const QChar c : shortDateFormat())
        if (!c.isLetter())
            return c;
    return QLatin1Char('/');
}

QString helpDir()
{
    return xdg("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/quorvel/QVWHelp");
}

} // namespace qvw::env
