// Running pkunzip and waiting for it; see UnzipRunner.h.
#include "validation/UnzipRunner.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace qvw::validation {

UnzipRun runUnzip(const QString& program, const QString& archive, const QString& targetDir,
                  const std::function<bool()>& programEnding, std::uint32_t waitMs)
{
    UnzipRun run;
    QProcess p;
    p.setProgram(program);
    p.setArguments({QStringLiteral("-o"), archive, targetDir});
    // Its notes go where this program's own go.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Killed with this program, it never goes on writing into a folder nobody watches.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start();
    if (!p.waitForStarted()) {
        run.error = p.errorString();
        return run;
    }
    run.started = true;
    const std::uint32_t begin = clock().tickCount();
    for (;;) {
        // Each look reaps the program when it has ended; a short block between repaints.
        if (p.waitForFinished(20) || p.state() == QProcess::NotRunning)
            break;
        if (deadlinePassed(begin, waitMs, clock().tickCount()) || (programEnding && programEnding())) {
            p.kill();
            p.waitForFinished(5000);
            run.exitCode = kStillActive;
            return run;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // A program that died of a signal is PKUNZIP's "interrupted".
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 255;
    return run;
}

} // namespace qvw::validation
