// A Timer that fires only when the test says so, and counts how often it was armed.
#pragma once

#include <chrono>
#include <functional>

#include "link/timer.h"

namespace kvr::test {

class FakeTimer final : public Timer {
public:
    std::chrono::milliseconds delay{0};
    int starts = 0;

    void start(std::chrono::milliseconds d, std::function<void()> due) override {
        delay = d;
        m_due = std::move(due);
        ++starts;
    }
    void stop() override { m_due = nullptr; }
    bool isActive() const override { return static_cast<bool>(m_due); }

    // Runs the pending call as the event loop would; false when nothing was pending.
    bool fire() {
        auto due = std::move(m_due);
        m_due = nullptr;
        if (!due) {
            return false;
        }
        due();
        return true;
    }

private:
    std::function<void()> m_due;
};

}  // namespace kvr::test
