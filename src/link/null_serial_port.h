// A serial facility that lists no port: nothing opens, nothing arrives, and a wait sleeps out its
// time on the clock as a closed port does. For running the controller without any device.
#pragma once

#include "link/clock.h"
#include "link/port_probes.h"
#include "link/serial_port.h"

namespace kvr {

// No port to probe: nothing opens.
class NoPortProbes final : public PortProbes {
public:
    bool open(int /*index*/) override { return false; }
    OpenFailure lastOpenFailure() const override { return {}; }
    void write(int /*index*/, std::string_view /*bytes*/) override {}
    std::optional<char> readChar(int /*index*/) override { return std::nullopt; }
    bool failed(int /*index*/) const override { return false; }
    void waitForAny(std::chrono::milliseconds /*timeout*/) override {}
    void close(int /*index*/) override {}
};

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
    std::unique_ptr<PortProbes> probes() override { return std::make_unique<NoPortProbes>(); }

private:
    Clock& m_clock;
};

}  // namespace kvr
