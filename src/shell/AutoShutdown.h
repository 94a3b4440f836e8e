// The automatic shutdown: the program ends itself every night at the chosen hour. It arms
// 45 minutes before, warns once about five minutes before, and closes at the hour once
// nobody has touched it for a minute.
//
// Times (now = the clock's date and time, hour H one of 10, 11, 12, 1-6):
//   candidate  = H o'clock today (12 is 24:00 at the end of today, 10 and 11 are 22:00
//                and 23:00); one day later when it is not more than 45 minutes ahead
//   AutoShutdownArmTime = candidate - 45 minutes
// The state survives a change of hour: once armed it stays armed, and the one warning is
// not shown again.
//
// The rules below decide; the main window's links (ShutdownLinks) show the warning and
// close the windows.
#pragma once

#include <QDateTime>
#include <cstdint>

class QWidget;

namespace qvw {

class AutoShutdown {
public:
    // The hours the menu offers; anything else is midnight.
    static bool validHour(int hour);
    // When the program shuts down for `hour` chosen at `now`.
    static QDateTime shutdownTimeFor(int hour, const QDateTime& now);

    // Sets the hour and computes the times (the armed flag and the warning stay as they are).
    void SetAutoShutdownHour(int hour, const QDateTime& now);

    // What the main window's tick must do.
    enum class Step {
        NotArmed,       // nothing yet
        WarningShowing, // the warning is on display: the tick ends here
        ShowWarning,    // show the warning now (it is marked shown)
        Shutdown,       // close the program without the exit question
        Wait,           // armed; the hour has not come, or somebody is still working
    };
    // `warningShowing`: the warning is on display. `tick` and `lastActivityTick` are the
    // millisecond counter now and at the last key or mouse activity.
    Step CheckAutoShutdown(const QDateTime& now, std::uint32_t tick, std::uint32_t lastActivityTick,
                           bool warningShowing);
    // The arming test alone (the secondary windows run it too).
    bool armIfDue(const QDateTime& now);

    int AutoShutdownHour = 12;
    QDateTime AutoShutdownTime;
    QDateTime AutoShutdownArmTime;
    bool AutoShutdownArmed = false;
    bool ShutdownWarningPending = true;
};

// The program's shutdown state; tests reset it with `autoShutdown() = AutoShutdown()`.
AutoShutdown& autoShutdown();

// The secondary window check of the batch view and the day picture: once the shutdown is
// armed and `self` has seen no activity of its own for more than 30 minutes, every other
// showing top-level window except `main` is closed, then `self`. True when it closed.
bool SecondaryWindowCheck(QWidget* self, QWidget* main, std::uint32_t ownLastActivityTick);

} // namespace qvw
