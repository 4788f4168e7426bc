// A serial port for the fuzz targets: hands out a fixed stream of received bytes in slices, answers
// each written line with a reply of its own when asked to, and keeps what was written. Its clock is
// the tests' fake clock, which moves only when a wait moves it, so a silent port times out without
// sleeping.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "link/null_serial_port.h"
#include "link/serial_port.h"
#include "support/fake_clock.h"

namespace kvr::fuzz {

using FuzzClock = test::FakeClock;

class FuzzPort final : public SerialPort {
public:
    explicit FuzzPort(FuzzClock& clock) : m_clock(clock) {}

    // Received bytes, made readable slice by slice: one slice per wait.
    std::deque<std::string> slices;
    // Made readable after every write (empty: nothing).
    std::string replyToEachWrite;
    std::vector<std::string> writes;

    std::vector<std::string> portNames() override { return {"fuzz"}; }
    void bind(int) override {}
    void setBaudRate(int) override {}
    bool open() override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    void flush() override { m_readable.clear(); }
    void reset() override {}
    void write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        m_readable.append(replyToEachWrite);
    }
    void drain() override {}
    std::optional<char> readChar() override {
        if (m_next == m_readable.size()) {
            return std::nullopt;
        }
        ++consumed;
        return m_readable[m_next++];
    }
    WaitResult waitForData(std::chrono::milliseconds timeout) override {
        if (slices.empty()) {
            m_clock.sleepFor(timeout);
            return WaitResult::TimedOut;
        }
        m_clock.sleepFor(Clock::kTick);
        m_readable.append(slices.front());
        slices.pop_front();
        return WaitResult::DataReady;
    }
    // The fuzz targets drive the channel, not the scan.
    std::unique_ptr<PortProbes> probes() override { return std::make_unique<NoPortProbes>(); }

    std::size_t unread() const { return m_readable.size() - m_next; }
    std::size_t consumed = 0;

private:
    FuzzClock& m_clock;
    bool m_open = false;
    std::string m_readable;
    std::size_t m_next = 0;
};

}  // namespace kvr::fuzz
