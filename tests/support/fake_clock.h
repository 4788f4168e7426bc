// A tick clock that only moves when a wait or a sleep moves it: tests of time-outs run instantly.
#pragma once

#include "link/clock.h"

namespace kvr::test {

class FakeClock final : public Clock {
public:
    Duration now() const override { return m_now; }
    void sleepFor(Duration duration) override {
        if (duration > Duration::zero()) {
            m_now += duration;
        }
    }
    void advance(Duration duration) { sleepFor(duration); }
    double elapsedTicksSince(Duration start) const {
        return static_cast<double>((m_now - start).count()) / static_cast<double>(kTick.count());
    }

private:
    Duration m_now{std::chrono::seconds(1000)};
};

}  // namespace kvr::test
