// The companion's hidden window `TForm1` ("Quorvel Task List") and its rules. Every 5
// seconds it keeps this station's record in the tracking file fresh; with the companions
// of the other stations sharing the program folder it keeps the file's cycle going and
// removes the records of stations that stopped without saying so; and it ends itself
// when its entry program is gone.
//
// The cycle. The header holds a cycle number. One companion, the gatekeeper, advances it
// every 4 ticks (20 seconds) and then deletes every station record stamped 4 or more
// cycles back. Every companion stamps its own record with the cycle every 8 ticks (40
// seconds). A companion that sees the cycle stand still between two of its looks takes
// over as gatekeeper; a gatekeeper that sees someone else advance the cycle steps down.
//
// Counters (each tick that gets far enough adds one to each):
//   MinuteTicks     reaching 4: look at the header (step 10), back to 0
//   TwoMinuteTicks  reaching 8: refresh the own record (step 11), back to 0
// A tick that stops early leaves a counter that has reached its count to fire at the
// next tick that gets that far.
//
// The form is a real window that is never shown: other programs find it through the
// window registry (class, caption, owner), and its message boxes appear on the desktop.
// The program's main creates one form, runs the event loop until endRequested, then
// calls FormDestroy. Tests drive Timer1Timer and DefaultHandler directly on a FakeClock.
#pragma once

#include "platform/MessageBus.h"
#include "platform/WindowRegistry.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace qvw::companion {

// The command line: a count (an integer the companion makes no further use of), the
// workstation ID (exactly two characters), the user name and, optionally, "X" to skip
// the single-instance check.
struct CompanionArgs {
    int count = 0;
    QString workstationId;
    QString userName;
    bool skipSingleInstance = false;
};

// The arguments after the program name; nothing when the program must end at once (the
// first is blank or no integer, the second is not two characters).
std::optional<CompanionArgs> parseArguments(const QStringList& args);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kClassName = "TForm1";
    static constexpr const char* kCaption = "Quorvel Task List";
    // The application window's caption; the entry program's begins "Quorvel Remote".
    static constexpr const char* kApplicationTitle = "Qvwrem2";
    static constexpr const char* kEntryTitlePrefix = "Quorvel Remote";

    static constexpr int kFirstTickMs = 1;
    static constexpr int kTickMs = 5000;
    static constexpr int kCycleTicks = 4;
    static constexpr int kRefreshTicks = 8;
    static constexpr int kStaleCycles = 4;
    static constexpr std::uint32_t kHereTimeoutMs = 60000;
    static constexpr std::uint32_t kGoneWaitMs = 2500;
    static constexpr std::uint32_t kDeleteWaitMs = 1500;

    // The tick interval: 5000 ms, or QVW_COMPANION_TICK_MS when that is set to a positive
    // number (tests run the cycle faster through it).
    static int tickIntervalMs();

    // FormCreate: keeps the arguments, registers both messages and the windows (the
    // application window and this form, owned by it, created minimized and showing),
    // and notes the current tick as the last "Here".
    TForm1(const CompanionArgs& args, QString programDir, QWidget* parent = nullptr);
    // Runs FormDestroy when the program's main has not.
    ~TForm1() override;

    // The window others find; false when it could not be registered.
    bool windowExists() const { return m_form.isOpen(); }
    quint64 handle() const { return m_form.handle(); }

    // Starts Timer1: the first tick 1 ms from now, then every tickIntervalMs().
    void start();

    void Timer1Timer();
    void DefaultHandler(const qvw::WindowMessage& message);
    // The exit clean-up, with the companion's folder current; runs once. Removes the
    // station's record (opening the file first when this companion never had it open or
    // closed it) and, the last one out, the file; after "Halt" it leaves the file to the
    // entry program that said it.
    void FormDestroy();

    // State, for the program's main and for tests.
    bool ending() const { return m_ending; }
    bool showing() const { return m_showing; }
    bool Gatekeeper() const { return m_gatekeeper; }
    long long LastSeenCycle() const { return m_lastSeenCycle; }
    bool GoneReceived() const { return m_goneReceived; }
    bool CleanupNeeded() const { return m_cleanupNeeded; }
    int MinuteTicks() const { return m_minuteTicks; }
    int TwoMinuteTicks() const { return m_twoMinuteTicks; }
    std::uint32_t LastHereTick() const { return m_lastHereTick; }
    int timerInterval() const { return Timer1.interval(); }

signals:
    // The program is to end: the main leaves its event loop.
    void endRequested();

private:
    void endProgram();
    bool entryProgramRunning() const;
    void trackingStep();
    std::optional<long long> lookAtCycle(bool headerJustWritten, bool& stepDown);
    void registerStation();
    void refreshOwnRecord(long long cycle);
    void removeStaleRecords(long long limit);
    void deleteFileAfterWait();
    // Opens the file for the exit clean-up; false (after the failure message when a
    // record may be left behind) when it cannot be opened.
    bool openForCleanUp();
    void showUnableToRemove(const QString& failure) const;
    QString headerId() const;

    CompanionArgs m_args;
    QString m_programDir;
    RegisteredWindow m_application;
    RegisteredWindow m_form;
    QTimer Timer1;
    quint32 m_entryMessage = 0;
    quint32 m_companionMessage = 0;

    std::uint32_t m_lastHereTick = 0;
    int m_minuteTicks = 0;
    int m_twoMinuteTicks = 0;
    bool m_gatekeeper = false;
    long long m_lastSeenCycle = -1;
    bool m_goneReceived = false;
    bool m_cleanupNeeded = true;
    bool m_halted = false; // "Halt" ended it: the entry program deals with the file
    int m_failedRegistrations = 0;

    bool m_firstTick = true;
    bool m_showing = true;
    bool m_inTick = false;
    bool m_ending = false;
    bool m_destroyed = false;
};

} // namespace qvw::companion
