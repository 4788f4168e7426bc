// The tick clock (1/60 second) the command channel times its waits with; tests use a fake one.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace kvr {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    static constexpr Duration kTick = std::chrono::nanoseconds(1'000'000'000LL / 60);

    virtual ~Clock() = default;
    // Time since an arbitrary fixed start.
    virtual Duration now() const = 0;
    // Sleeps in the operating system; a fake clock just advances.
    virtual void sleepFor(Duration duration) = 0;

    std::int64_t ticks() const { return now() / kTick; }
};

// The operating-system wait from `now` to `deadline` in whole milliseconds, rounded up and at
// least one: a wait rounded down would wake just before the deadline and ask again at once.
inline std::chrono::milliseconds waitUntil(Clock::Duration deadline, Clock::Duration now) {
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
}

// The production clock, on the monotonic system clock.
class SteadyClock final : public Clock {
public:
    Duration now() const override;
    void sleepFor(Duration duration) override;
};

}  // namespace kvr
