/*
 * Runs other programs through QProcess with an explicit argument list, either detached
 * (startProgram) or waiting for the exit code (runProgram), and offers two small helpers: the
 * program folder and a liveness check on a process id.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>

namespace qvw {

StartResult startProgram(const QString& program, const QStringList& args, const QString& workingDir)
{
    StartResult r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    r.ok = p.startDetached(&r.pid);
    if (!r.ok)
        r.error = p.errorString();
    return r;
}

int runProgram(const QString& program, const QStringList& args, QString* error, const QString& workingDir,
               int timeoutMs)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    if (!p.waitForStarted()) {
        if (error)
            *error = p.errorString();
        return -1;
    }
    // On timeout the child is killed and waited for before returning -1; a `timeoutMs` of -1 makes
    // QProcess wait without limit.
    if (!p.waitForFinished(timeoutMs)) {
        if (error)
            *error = p.errorString();
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = p.errorString();
        return -1;
    }
    return p.exitCode();
}

QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a Qt application object, the folder comes from resolving the kernel's /proc/self/exe
    // link.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only checks that the process exists; EPERM means it exists but belongs to another
    // user, so it still counts as alive.
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno == EPERM;
}

} // namespace qvw
