/*
 * Reads the monotonic system clock, which changes to the wall time do not move, and skips
 * non-positive sleeps.
 */
#include "clock.h"

#include <thread>

namespace kvr {

Clock::Duration SteadyClock::now() const {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::sleepFor(Duration duration) {
    if (duration > Duration::zero()) {
        std::this_thread::sleep_for(duration);
    }
}

}  // namespace kvr
