// Starting another program (the companion, the unzip program, the help viewer, the
// host's transaction program) with an argument list, never through a shell, so a quote
// or blank in a user name or path cannot change what runs.
#pragma once

#include <QString>
#include <QStringList>

namespace qvw {

struct StartResult {
    bool ok = false;
    qint64 pid = 0;
    QString error; // the system's text when the start failed
};

// Starts `program` detached (nobody waits for it) in `workingDir` (empty: the current one).
StartResult startProgram(const QString& program, const QStringList& args, const QString& workingDir = QString());

// Runs `program` and waits for it to end; returns its exit code, or -1 when it could not
// be started or crashed (error filled in).
int runProgram(const QString& program, const QStringList& args, QString* error = nullptr,
               const QString& workingDir = QString(), int timeoutMs = -1);

// The folder of the running executable (the program folder).
QString programDir();

// True when a process with this id is alive.
bool processAlive(qint64 pid);

} // namespace qvw
