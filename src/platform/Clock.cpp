/*
 * Implements the real clock over local time and the steady monotonic clock, a test clock whose
 * time moves only when told, and the program-wide clock pointer; busyWait reads ticks through that
 * pointer and calls idle() between reads, so the fake clock ends waits without real time passing.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace qvw {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::uint32_t SystemClock::tickCount() const
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps about every 49.7 days; deadlinePassed works on the
    // unsigned difference, so a wait across the wrap still ends on time.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void SystemClock::idle(std::uint32_t ms)
{
    // processEvents needs an application object; without one only the sleep happens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(ms));
    if (ms > 0)
        QThread::msleep(ms < 10 ? ms : 10);
}

FakeClock::FakeClock(QDateTime start, std::uint32_t startTick)
    : m_now(std::move(start)), m_tick(startTick)
{
}

QDateTime FakeClock::now() const { return m_now; }

std::uint32_t FakeClock::tickCount() const
{
    // Returns the tick before moving it on: the first read gives the start tick.
    const std::uint32_t t = m_tick;
    m_tick += m_autoAdvanceMs;
    return t;
}

// A zero wait still advances 1 ms, so a busy wait cannot spin forever on a fake clock.
void FakeClock::idle(std::uint32_t ms) { advance(ms == 0 ? 1 : ms); }

void FakeClock::advance(std::int64_t ms)
{
    m_tick += static_cast<std::uint32_t>(ms);
    m_now = m_now.addMSecs(ms);
}

void FakeClock::setNow(const QDateTime& t) { m_now = t; }

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
} // namespace

Clock& clock() { return *g_clock; }

void setClock(Clock* c) { g_clock = c ? c : &g_systemClock; }

void busyWait(std::uint32_t ms)
{
    Clock& c = clock();
    const std::uint32_t start = c.tickCount();
    while (!deadlinePassed(start, ms, c.tickCount()))
        c.idle(1);
}

} // namespace qvw
