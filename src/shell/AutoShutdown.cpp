/*
 * Works out the nightly shutdown time from the chosen hour and decides on each tick whether the
 * shutdown is armed, whether the one warning is due and whether the program may close.
 * SetAutoShutdownHour fills in the times that armIfDue and CheckAutoShutdown read, all on the
 * single state object that autoShutdown() returns. SecondaryWindowCheck runs the same arming test
 * so that other windows can close themselves.
 */
#include "shell/AutoShutdown.h"

#include "platform/Clock.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace qvw {

namespace {

constexpr qint64 ArmLeadSeconds = 45 * 60;
// 0.00347 day: the warning comes 299.808 seconds before the hour.
constexpr qint64 WarningLeadMs = 299808;
constexpr std::uint32_t IdleBeforeShutdownMs = 60000;
constexpr std::uint32_t SecondaryIdleMs = 1800000;

} // namespace

bool AutoShutdown::validHour(int hour) { return (hour >= 1 && hour <= 6) || hour == 10 || hour == 11 || hour == 12; }

QDateTime AutoShutdown::shutdownTimeFor(int hour, const QDateTime& now)
{
    if (!validHour(hour))
        hour = 12;
    // Turns the menu hour into a clock hour: 12 becomes 24, the end of today; 10 and 11 become 22
    // and 23; 1 to 6 stay as they are. For example, hour 2 chosen at 23:30 gives 02:00 today,
    // which is already past, so the next step adds a day.
    const int clockHour = hour == 12 ? 24 : (hour == 10 || hour == 11) ? hour + 12 : hour;
    QDateTime candidate(now.date(), QTime(0, 0));
    candidate = candidate.addSecs(qint64(clockHour) * 3600);
    // A candidate 45 minutes ahead or less moves to tomorrow, so the arm time is never already
    // behind. For example, hour 12 chosen at 23:20 gives 24:00, only 40 minutes ahead, so it
    // becomes midnight a day later.
    if (candidate <= now.addSecs(ArmLeadSeconds))
        candidate = candidate.addDays(1);
    return candidate;
}

void AutoShutdown::SetAutoShutdownHour(int hour, const QDateTime& now)
{
    AutoShutdownHour = validHour(hour) ? hour : 12;
    AutoShutdownTime = shutdownTimeFor(AutoShutdownHour, now);
    AutoShutdownArmTime = AutoShutdownTime.addSecs(-ArmLeadSeconds);
}

bool AutoShutdown::armIfDue(const QDateTime& now)
{
    // Only an unarmed state is tested, so once the flag is set it stays set. An invalid arm time,
    // meaning no hour has been set yet, keeps the state unarmed.
    if (!AutoShutdownArmed && AutoShutdownArmTime.isValid())
        AutoShutdownArmed = now > AutoShutdownArmTime;
    return AutoShutdownArmed;
}

AutoShutdown::Step AutoShutdown::CheckAutoShutdown(const QDateTime& now, std::uint32_t tick,
                                                   std::uint32_t lastActivityTick, bool warningShowing)
{
    if (!armIfDue(now))
        return Step::NotArmed;
    if (warningShowing)
        return Step::WarningShowing;
    // The pending flag is cleared before the return, so ShowWarning comes out once and every later
    // tick goes on to the shutdown test.
    if (ShutdownWarningPending && now > AutoShutdownTime.addMSecs(-WarningLeadMs)) {
        ShutdownWarningPending = false;
        return Step::ShowWarning;
    }
    // Both conditions must hold: the hour has passed, and more than 60000 ms have gone by since
    // the last key or mouse activity.
    if (now > AutoShutdownTime && ticksSince(lastActivityTick, tick) > IdleBeforeShutdownMs)
        return Step::Shutdown;
    return Step::Wait;
}

AutoShutdown& autoShutdown()
{
    static AutoShutdown state;
    return state;
}

bool SecondaryWindowCheck(QWidget* self, QWidget* main, std::uint32_t ownLastActivityTick)
{
    if (!self || !autoShutdown().armIfDue(clock().now()))
        return false;
    if (ticksSince(ownLastActivityTick, clock().tickCount()) <= SecondaryIdleMs)
        return false;
    // The windows are gathered first and held as QPointers, because closing one of them can delete
    // another; each pointer is checked before its close.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w != main && w->isVisible())
            others << w;
    for (const QPointer<QWidget>& w : others)
        if (w)
            w->close();
    self->close();
    return true;
}

} // namespace qvw
