// The entry program's side of the workstation tracking: registering this station in the
// tracking file at start, refusing (unless the user overrides) a workstation ID that is
// already listed, the presence messages to the companion with its watchdog, removing the
// station at exit, checking a change of workstation ID, and clearing the tracking from
// the "A&ll Users" menu.
//
// The main window owns one tracker and calls it from its own handlers:
//   creation            RegisterWorkstation (Cancelled: the program ends)
//   first activation    CloseTrackingFile once it is done
//   Timer tick          SendPresence, after the shutdown and timer steps
//   default handler     ReceiveCompanionMessage
//   destruction         UnregisterWorkstation, the other exit work, FinishUnregistration
//   settings command    CheckWorkstationIdChange when the ID changed
//   "&Refresh concurrent users"  Refreshconcurrentusers1Click
// What the window itself must do (start the companion, show the hourglass, say whether
// the program is ending) comes in as hooks.
#pragma once

#include "platform/MessageBus.h"
#include "users/CompanionStarter.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace qvw {

class WorkstationTracker {
public:
    struct Hooks {
        // The main window's StartCompanion (CompanionStarter's with the current ID and
        // user name, then the window back to the front).
        std::function<void()> startCompanion;
        // The hourglass cursor on (true) and off.
        std::function<void(bool)> busyCursor;
        // True once the program is ending; messages are then ignored.
        std::function<bool()> programEnding;
    };

    // The main window timer's interval during the start-up phase; the watchdog's
    // "Executing" check waits until it has changed.
    static constexpr int kStartupTimerInterval = 10001;
    // The longest silence of a started companion, and the watchdog's look interval.
    static constexpr std::uint32_t kContactTimeoutMs = 120000;
    static constexpr std::uint32_t kCheckIntervalMs = 90000;
    // Retry on the duplicate warning; waits at exit and before clearing the tracking.
    static constexpr std::uint32_t kRetryWaitMs = 30000;
    static constexpr std::uint32_t kExitWaitMs = 1500;
    static constexpr std::uint32_t kRefreshWaitMs = 3000;

    explicit WorkstationTracker(QString programDir, CompanionStartRecord& record = companionStartRecord());

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The main window's handle, sent as parameter 1 of its messages.
    void setWindowHandle(quint64 handle) { m_windowHandle = handle; }
    const QString& programDir() const { return m_programDir; }

    enum class Registration {
        Registered, // listed (or the listing failed after the file opened); companion started
        NotTracked, // the tracking file could not be opened: no check, no companion
        Cancelled,  // the user chose Cancel on the duplicate warning: the program ends
    };
    // Registers station `id` with `userName` (this workstation's name in the remote
    // users list). Leaves the tracking file open for the first activation.
    Registration RegisterWorkstation(const QString& id, const QString& userName);

    // Closes the tracking file (end of the first activation; also at exit).
    void CloseTrackingFile();

    // The presence step of the main window's timer (`timerIntervalMs` is its current
    // interval): restarts a silent companion, watches for its "Executing", posts "Here".
    void SendPresence(int timerIntervalMs);

    // Every message that reaches the main window's default handler.
    void ReceiveCompanionMessage(const WindowMessage& message);

    // At exit, steps 1-3: removes the station's record; when it was the last station,
    // removes the header too and marks the station as the last one.
    void UnregisterWorkstation(const QString& id);
    // At exit, after the window's other exit work: deletes the file when this was the
    // last station and tells the companion "Gone" + " " + ID, or "Gone - cleanup needed"
    // + " " + ID when the file is still there. Returns the text posted.
    QString FinishUnregistration(const QString& id);
    bool lastStation() const { return m_lastStation; }

    enum class IdChange {
        Accepted,  // the old ID's entry is gone and "Halt" posted; start the companion again
        Refused,   // the new ID is in active use: `workstationId` is the old one again
        Terminate, // refused, and the old ID could not be stored: the program ends
    };
    // The settings dialog ended with the new ID in `workstationId` (old ID `oldId`).
    IdChange CheckWorkstationIdChange(const QString& oldId, QString& workstationId);

    // "&Refresh concurrent users": stops the companions and clears the tracking file.
    void Refreshconcurrentusers1Click();

private:
    void busy(bool on) const;
    bool ending() const;
    void startCompanion();
    // The duplicate check of RegisterWorkstation; false when the user chose Cancel.
    bool duplicateCheck(const QString& id);
    void listStation(const QString& id, const QString& userName);
    bool openQuietly();
    // openQuietly; for a damaged file (the first time in this run) the warning and the
    // offer of a new file, which is then opened.
    bool openOrReplaceDamaged();

    QString m_programDir;
    CompanionStartRecord& m_record;
    Hooks m_hooks;
    quint64 m_windowHandle = 0;
    bool m_lastStation = false;
    bool m_damageReported = false;
};

} // namespace qvw
