// Starting the companion program qvwrem2, which keeps this station's entry in the
// tracking file fresh. The entry program starts it while its main window is created,
// after every settings command and from the companion watchdog, and never waits for it.
//
// The original passes the command line "Qvwrem2 " + count + " " + ID + " " + '"' + user
// name + '"'; here the same three values go to the program as an argument list, so a
// blank or a quote in the user name cannot change what runs.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace qvw {

// Kept for the companion watchdog (WorkstationTracker::SendPresence); every successful
// start resets the first three.
struct CompanionStartRecord {
    std::uint32_t CompanionLastContactTick = 0; // last start (or attempt) or message from the companion; 0 = never tried
    bool CompanionExecutingSeen = false;        // "Executing" arrived since the last start
    std::uint32_t CompanionLastCheckTick = 0;   // the watchdog's last look
    int NumLaunchChecks = 0;                    // restarts by the watchdog
};

// The program's start record.
CompanionStartRecord& companionStartRecord();

// The count the companion is given; it only checks that it is an integer.
inline constexpr int kCompanionCount = 1;
// The companion's name as the system gives it; found beside the entry program with or
// without ".exe", in any letter case.
inline const char* const kCompanionExecutable = "QVWREM2.EXE";

// The companion's arguments: count, workstation ID, user name (empty when none).
QStringList companionArguments(const QString& workstationId, const QString& userName);

struct CompanionLaunch {
    QString programDir;    // where the companion is found and runs
    QString workstationId; // the current workstation ID
    QString userName;      // this workstation's name in the remote users list, or empty
};

// Makes the program folder current and starts the companion. On success the start record
// is reset (last contact := now, no "Executing" seen, no check yet) and true returned; on
// failure the error "Cannot access QVWREM2.  ..." is shown, the last contact becomes now
// (so the watchdog tries again two minutes later, the first start included) and the
// program goes on without the companion. Bringing the entry program back
// to the front afterwards is the caller's (its window's) part.
bool StartCompanion(const CompanionLaunch& launch, CompanionStartRecord& record = companionStartRecord());

} // namespace qvw
