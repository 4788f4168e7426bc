// A serial facility that lists no port: nothing opens, nothing arrives, and a wait sleeps out its
// time on the clock as a closed port does. For running the controller without any device.
#pragma once

#include "link/clock.h"
#include "link/serial_port.h"

namespace kvr {

class NullSerialPort final : public SerialPort {
public:
    explicit NullSerialPort(Clock& clock) : m_clock(clock) {}

    std::vector<std::string> portNames() override { return {}; }
    void bind(int /*index*/) override {}
    void setBaudRate(int /*rate*/) override {}
    bool open() override { return false; }
    bool isOpen() const override { return false; }
    void close() override {}
    void flush() override {}
    void reset() override {}
    void write(std::string_view /*bytes*/) override {}
    void drain() override {}
    std::optional<char> readChar() override { return std::nullopt; }
    WaitResult waitForData(std::chrono::milliseconds timeout) override {
        m_clock.sleepFor(timeout);
        return WaitResult::TimedOut;
    }

private:
    Clock& m_clock;
};

}  // namespace kvr
