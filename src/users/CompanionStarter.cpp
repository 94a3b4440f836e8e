// Starting the companion program.
#include "users/CompanionStarter.h"

#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "users/TrackingFile.h"

namespace qvw {

CompanionStartRecord& companionStartRecord()
{
    static CompanionStartRecord record;
    return record;
}

QStringList companionArguments(const QString& workstationId, const QString& userName)
{
    return {QString::number(kCompanionCount), workstationId, userName};
}

bool StartCompanion(const CompanionLaunch& launch, CompanionStartRecord& record)
{
    tracking::makeCurrent(launch.programDir);
    const QString program = findExecutable(launch.programDir, QString::fromLatin1(kCompanionExecutable));
    bool started = false;
    if (!program.isEmpty())
        started = startProgram(program, companionArguments(launch.workstationId, launch.userName), launch.programDir).ok;
    if (!started) {
        showError(QStringLiteral("Cannot access QVWREM2.  ") + supportSuffix());
        // The watchdog tries again two minutes after this attempt: also after a first
        // start that failed, whose record would otherwise say "never started" and keep
        // the watchdog from ever looking.
        record.CompanionLastContactTick = clock().tickCount();
        return false;
    }
    record.CompanionLastContactTick = clock().tickCount();
    record.CompanionExecutingSeen = false;
    record.CompanionLastCheckTick = 0;
    return true;
}

} // namespace qvw
