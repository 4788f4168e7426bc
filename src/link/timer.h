// A single-shot timer the core can arm without an event loop of its own: production runs it on
// Qt's event loop, tests fire it by hand.
#pragma once

#include <chrono>
#include <functional>

namespace kvr {

class Timer {
public:
    virtual ~Timer() = default;
    // Calls `due` once, `delay` from now, from the event loop; arming again replaces the earlier
    // call.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

}  // namespace kvr
