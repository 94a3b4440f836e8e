/*
 * Checks the 32-bit millisecond tick helpers across the counter's wrap, and that busyWait can run
 * on a FakeClock put in with setClock instead of on real time.
 */
#include "platform/Clock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qvw;

TEST(Clock, DeadlineSurvivesTickWrap)
{
    struct Row {
        const char* name;
        std::uint32_t start, now, ms;
        bool passed;
    } rows[] = {
        {"plain before", 1000, 3999, 3000, false},
        {"plain at", 1000, 4000, 3000, true},
        {"wrap before", 0xFFFFFF00u, 0x00000A00u, 3000, false}, // 2816 ms on
        {"wrap after", 0xFFFFFF00u, 0x00000C00u, 3000, true},   // 3328 ms on
    };
    for (const auto& r : rows)
        EXPECT_EQ(deadlinePassed(r.start, r.ms, r.now), r.passed) << r.name;
}

TEST(Clock, FakeClockDrivesBusyWaitWithoutRealTime)
{
    FakeClock fake(QDateTime(QDate(2026, 1, 5), QTime(8, 0)), 0xFFFFF000u);
    setClock(&fake);
    busyWait(8000); // across the wrap of the counter
    // The fake is a local that dies with this test, so the clock is reset before anything else can
    // reach it.
    setClock(nullptr);
    EXPECT_GE(fake.now(), QDateTime(QDate(2026, 1, 5), QTime(8, 0, 8)));
    // The fake starts 4096 ms before the wrap, so 8000 ms on puts it near 3904; that is below
    // 0x10000 only if the counter wrapped at 32 bits.
    EXPECT_LT(fake.tickCount(), 0x00010000u);
}

TEST(Clock, SystemTickIsMonotonicMilliseconds)
{
    SystemClock c;
    const auto a = c.tickCount();
    const auto b = c.tickCount();
    EXPECT_LE(ticksSince(a, b), 1000u);
}
