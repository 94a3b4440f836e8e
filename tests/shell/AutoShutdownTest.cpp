// The automatic shutdown: the shutdown time of each hour, arming and the single warning,
// activity postponing the close, the close without the exit question, and the secondary
// window check.
#include "MainWindowFixture.h"

#include "platform/Clock.h"
#include "shell/AutoShutdown.h"
#include "shell/Settings.h"
#include "shell/ShutdownLinks.h"
#include "shell/Startup.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

// Local date-time on a given day of one fixed month, so cases can cross midnight by changing the
// day.
QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

TEST(AutoShutdownTimeTest, TheNextHourMoreThan45MinutesAhead)
{
    // hour is the menu number: 1 and 6 mean AM, 10 and 11 mean PM, and 12 means midnight. Any
    // other value, such as 7 in the last case, falls back to midnight.
    struct Case {
        const char* name;
        int hour;
        QDateTime now;
        QDateTime expected;
    };
    // The rule is the next occurrence more than 45 minutes ahead. For 06:00, 05:14 is 46 minutes
    // ahead and gives the same day, while 05:15 (exactly 45) gives the next day. At 23:20 midnight
    // is 40 minutes ahead, so the result is the midnight after next.
    const Case cases[] = {
        {"midnight at 23:20 is the one after next", 12, at(2, 23, 20), at(4, 0, 0)},
        {"midnight at 23:30", 12, at(2, 23, 30), at(4, 0, 0)},
        {"midnight in the morning", 12, at(2, 9, 0), at(3, 0, 0)},
        {"6 AM at 05:00 is the same morning", 6, at(2, 5, 0), at(2, 6, 0)},
        {"6 AM at 05:30 is the next morning", 6, at(2, 5, 30), at(3, 6, 0)},
        {"6 AM exactly 45 minutes ahead", 6, at(2, 5, 15), at(3, 6, 0)},
        {"6 AM 44 minutes 59 ahead", 6, at(2, 5, 16), at(3, 6, 0)},
        {"6 AM 46 minutes ahead", 6, at(2, 5, 14), at(2, 6, 0)},
        {"1 AM at 00:30", 1, at(2, 0, 30), at(3, 1, 0)},
        {"1 AM in the evening", 1, at(2, 20, 0), at(3, 1, 0)},
        {"10 PM at 21:30", 10, at(2, 21, 30), at(3, 22, 0)},
        {"10 PM in the morning", 10, at(2, 9, 0), at(2, 22, 0)},
        {"11 PM at 22:00", 11, at(2, 22, 0), at(2, 23, 0)},
        {"an unknown hour is midnight", 7, at(2, 9, 0), at(3, 0, 0)},
    };
    for (const Case& c : cases) {
        // A fresh object per case, so no arming carries over between cases.
        AutoShutdown s;
        s.SetAutoShutdownHour(c.hour, c.now);
        EXPECT_EQ(s.AutoShutdownTime, c.expected) << c.name;
        // The arm time is always 45 minutes before the shutdown time; for example, midnight gives
        // 23:15 the evening before.
        EXPECT_EQ(s.AutoShutdownArmTime, c.expected.addSecs(-45 * 60)) << c.name;
    }
}

TEST(AutoShutdownRulesTest, ArmsOnceWarnsOnceAndWaitsForAQuietMinute)
{
    AutoShutdown s;
    s.SetAutoShutdownHour(12, at(2, 20, 0)); // 3 March 00:00, armed after 23:15
    // The current tick equals the last activity tick in these calls, so no idle time has passed.
    const std::uint32_t tick = 500000;
    using Step = AutoShutdown::Step;
    // Arming needs the current time to be strictly after the arm time: 23:15 gives NotArmed, while
    // 23:16 arms and waits.
    EXPECT_EQ(s.CheckAutoShutdown(at(2, 23, 15), tick, tick, false), Step::NotArmed) << "not later than the arm time";
    EXPECT_EQ(s.CheckAutoShutdown(at(2, 23, 16), tick, tick, false), Step::Wait);
    EXPECT_TRUE(s.AutoShutdownArmed);
    EXPECT_EQ(s.CheckAutoShutdown(at(2, 23, 55), tick, tick, false), Step::Wait)
        << "300 seconds before is too early for the warning";
    // The warning comes when fewer than 300 seconds remain, at 23:55:01. While the last flag says
    // a warning is on screen, the call returns WarningShowing, and the next call still gets
    // ShowWarning.
    EXPECT_EQ(s.CheckAutoShutdown(QDateTime(QDate(2026, 3, 2), QTime(23, 55, 1)), tick, tick, true),
              Step::WarningShowing);
    EXPECT_EQ(s.CheckAutoShutdown(QDateTime(QDate(2026, 3, 2), QTime(23, 55, 1)), tick, tick, false),
              Step::ShowWarning);
    EXPECT_EQ(s.CheckAutoShutdown(at(2, 23, 57), tick, tick, false), Step::Wait) << "the warning comes once";

    // A later change of hour moves the time but keeps the arming and the shown warning.
    s.SetAutoShutdownHour(1, at(2, 23, 58));
    // At 23:58, 01:00 the next day is more than 45 minutes ahead, so it is taken.
    EXPECT_EQ(s.AutoShutdownTime, at(3, 1, 0));
    EXPECT_TRUE(s.AutoShutdownArmed);
    // Even within the last minutes before 01:00 there is no new warning, because it was already
    // shown.
    EXPECT_EQ(s.CheckAutoShutdown(at(3, 0, 58), tick, tick, false), Step::Wait);
    // Past the hour: activity within the minute holds the close off, a quiet minute lets it go.
    EXPECT_EQ(s.CheckAutoShutdown(at(3, 1, 1), tick + 60000, tick, false), Step::Wait);
    EXPECT_EQ(s.CheckAutoShutdown(at(3, 1, 1), tick + 60001, tick, false), Step::Shutdown);
    // Across the wrap of the tick counter.
    EXPECT_EQ(s.CheckAutoShutdown(at(3, 1, 2), 1000, 0xFFFFFFFFu - 70000, false), Step::Shutdown);
}

class AutoShutdownWindowTest : public MainWindowFixture {
protected:
    // "Warn on Exit" is on, so the test can show that the automatic close skips its question.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setUpWorkstation({{"WarnOnExit", "Y"}});
        // autoShutdown() is shared by the whole process, so it is reset before and after each
        // test.
        autoShutdown() = AutoShutdown();
    }
    void TearDown() override
    {
        autoShutdown() = AutoShutdown();
        MainWindowFixture::TearDown();
    }
};

TEST_F(AutoShutdownWindowTest, TheWindowWarnsOnceAndClosesAfterAQuietMinuteWithoutTheQuestion)
{
    fakeClock.setNow(at(2, 22, 0));
    StartupOptions o;
    o.programDir = programDir;
    Startup startup(o);
    // After the link, the callable from mainWindowReady() hooks the shutdown into the window it is
    // given.
    linkAutoShutdown(startup);
    auto main = makeWindow();
    startup.mainWindowReady()(*main);
    main->show();

    // The 11 PM item checks itself, unchecks midnight, stores "11" and sets 23:00 the same day,
    // which is more than 45 minutes after 22:00.
    main->action(QStringLiteral("Shutdown11PM1"))->trigger();
    EXPECT_TRUE(main->action(QStringLiteral("Shutdown11PM1"))->isChecked());
    EXPECT_FALSE(main->action(QStringLiteral("Shutdown12Midnight1"))->isChecked());
    EXPECT_EQ(ReadSetting(QStringLiteral("AutoShutTime")), QStringLiteral("11"));
    EXPECT_EQ(autoShutdown().AutoShutdownTime, at(2, 23, 0));

    // The warning blocks six seconds of the clock, then gives the buttons back.
    fakeClock.setNow(at(2, 22, 56));
    const std::uint32_t before = fakeClock.tickCount();
    main->TimerTimer();
    EXPECT_GE(fakeClock.tickCount() - before, 6000u);
    EXPECT_FALSE(autoShutdown().ShutdownWarningPending);
    EXPECT_FALSE(main->LabelShutWarnTop->isVisible());
    EXPECT_TRUE(main->NotesBitBtn->isVisible());
    EXPECT_TRUE(main->SBExport->isVisible());
    const std::uint32_t after = fakeClock.tickCount();
    main->TimerTimer();
    // A second tick passes under a second on the clock, so the warning is not shown again.
    EXPECT_LT(fakeClock.tickCount() - after, 1000u) << "no second warning";

    // Past the hour while the user keeps working: still running.
    fakeClock.setNow(at(2, 23, 1));
    // Activity right at 23:01, then 30 seconds idle: still open.
    main->LastActivityTick = fakeClock.tickCount();
    fakeClock.advance(30000);
    main->TimerTimer();
    EXPECT_TRUE(main->isVisible());
    // A full minute without activity: closed, with "Warn on Exit" on but no question.
    fakeClock.advance(31000);
    main->TimerTimer();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->AutoShutdownInProgress);
    // The timer is stopped, so no tick runs after the close.
    EXPECT_FALSE(main->Timer->isActive());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(AutoShutdownWindowTest, AForgottenSecondaryWindowClosesItselfAndTheOthers)
{
    // Three plain top-level windows: the main one, the secondary view and one more.
    QWidget main, view, other;
    main.show();
    view.show();
    other.show();
    fakeClock.setNow(at(2, 22, 0));
    autoShutdown().SetAutoShutdownHour(12, fakeClock.now()); // armed after 23:15
    const std::uint32_t lastTouched = fakeClock.tickCount();
    // 1800001 ms idle is more than 30 minutes, but 22:30 is before the 23:15 arm time, so nothing
    // closes.
    fakeClock.advance(1800001); // 22:30: untouched for long, but not armed
    EXPECT_FALSE(SecondaryWindowCheck(&view, &main, lastTouched));
    EXPECT_TRUE(view.isVisible());

    fakeClock.setNow(at(2, 23, 50));
    // At 23:50 the check is armed, but exactly 1800000 ms of idle time does not pass it.
    EXPECT_FALSE(SecondaryWindowCheck(&view, &main, fakeClock.tickCount() - 1800000))
        << "30 minutes exactly is not more";
    EXPECT_TRUE(view.isVisible());
    // lastTouched is more than 30 minutes back, so the check arms the shutdown and hides the view
    // and every other window except the main one.
    EXPECT_TRUE(SecondaryWindowCheck(&view, &main, lastTouched));
    EXPECT_TRUE(autoShutdown().AutoShutdownArmed);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(main.isVisible());
    main.hide();
}

} // namespace
} // namespace qvw::test
