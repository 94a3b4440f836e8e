// The companion program's main routine: checks its arguments, keeps its start-up apart
// from the entry program's with the shared mutex "SingleInstanceProgramHMutex", ends at
// once when another companion runs on this desktop, and otherwise runs its hidden
// window's message loop until the window asks to end.
#pragma once

#include <QStringList>

namespace qvw::companion {

inline const char* const kStartupMutexName = "SingleInstanceProgramHMutex";
inline constexpr int kStartupMutexWaitMs = 10000;

// Exit codes. Nobody waits for the companion; they tell a reader of a log why it ended.
enum ExitCode : int {
    kEnded = 0,          // ran and ended
    kBadArguments = 2,   // ended at once: count or workstation ID unusable
    kStartupBusy = 3,    // ended at once: another start-up held the mutex for 10 seconds
    kAlreadyRunning = 4, // ended at once: another companion's window exists
};

// Runs the companion with the arguments after the program name; the application object
// (a QApplication: the form is a window and failures are shown in message boxes) must
// exist. `programDir` is the companion's own folder (where the tracking file is).
int runCompanion(const QStringList& args, const QString& programDir);

} // namespace qvw::companion
