// The production Timer, on a QTimer of the GUI thread's event loop.
#pragma once

#include <QTimer>

#include "link/timer.h"

namespace kvr {

class QtTimer final : public Timer {
public:
    QtTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> due) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

}  // namespace kvr
