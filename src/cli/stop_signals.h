// SIGINT and SIGTERM turned into a call on the event loop, for a command that runs until it is
// told to stop: the handler only writes a byte to a pipe, and the loop reads it and calls back.
// The signals' earlier handlers come back when this goes.
#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace kvr {

class StopSignals {
public:
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    StopSignals(StopSignals&&) = delete;
    StopSignals& operator=(StopSignals&&) = delete;

private:
    std::function<void()> m_stop;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInterrupt {};
    struct sigaction m_oldTerminate {};
};

}  // namespace kvr
