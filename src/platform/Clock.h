// The one clock of the program: date and time, and the millisecond tick counter that
// wraps at 2^32 like the original's. Everything that waits or stamps time reads it
// through clock(), so tests swap in a FakeClock and never wait real seconds.
#pragma once

#include <QDateTime>
#include <cstdint>

namespace qvw {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now.
    virtual QDateTime now() const = 0;
    // Milliseconds of a monotonic clock, truncated to 32 bits.
    virtual std::uint32_t tickCount() const = 0;
    // Lets the rest of the program run while a busy wait spins (processes pending events
    // in the real clock; a fake clock advances its time instead).
    virtual void idle(std::uint32_t ms) = 0;
};

// Milliseconds from `start` to `now` on the wrapping tick counter.
inline std::uint32_t ticksSince(std::uint32_t start, std::uint32_t now) { return now - start; }

// True once `ms` milliseconds have passed since `start`, across a wrap of the counter.
inline bool deadlinePassed(std::uint32_t start, std::uint32_t ms, std::uint32_t now)
{
    return ticksSince(start, now) >= ms;
}

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::uint32_t tickCount() const override;
    void idle(std::uint32_t ms) override;
};

// A clock for tests: time stands still unless advanced; each tickCount() read may move
// it on by `autoAdvanceMs` so busy waits end without real time passing.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                       std::uint32_t startTick = 1000);
    QDateTime now() const override;
    std::uint32_t tickCount() const override;
    void idle(std::uint32_t ms) override;

    void advance(std::int64_t ms);
    void setNow(const QDateTime& t);
    void setTick(std::uint32_t tick) { m_tick = tick; }
    void setAutoAdvance(std::uint32_t ms) { m_autoAdvanceMs = ms; }

private:
    QDateTime m_now;
    mutable std::uint32_t m_tick;
    std::uint32_t m_autoAdvanceMs = 0;
};

// The program-wide clock; a SystemClock unless a test installed another.
Clock& clock();
// Installs `c` (not owned) as the program-wide clock; nullptr restores the system clock.
void setClock(Clock* c);

// Spins on the tick counter for `ms` milliseconds, letting events run meanwhile.
void busyWait(std::uint32_t ms);

} // namespace qvw
