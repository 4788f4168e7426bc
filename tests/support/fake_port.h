// A byte-level fake serial port: bytes fed in now or at a later fake time, every write recorded,
// ports that refuse to open, and a port that fails like an unplugged cable.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "support/fake_clock.h"

namespace kvr::test {

class FakePort final : public SerialPort {
public:
    explicit FakePort(FakeClock& clock, std::vector<std::string> names = {"ttyFAKE0"})
        : names(std::move(names)), m_clock(clock) {}

    // The port list the operating system reports.
    std::vector<std::string> names;
    // Port indexes whose open() fails, and the reason reported for some of them.
    std::set<int> refuseOpen;
    std::map<int, OpenFailure> openFailures;
    // Every wait fails at once, as after a hang-up.
    bool failWaits = false;
    // A device that never stops sending: once set, readChar hands out this pattern over and over,
    // each character costing `streamCharTime` on the fake clock.
    std::string stream;
    Clock::Duration streamCharTime{};
    std::size_t streamed = 0;
    // Called with each write, with the index of the bound port.
    std::function<void(int port, std::string_view bytes)> onWrite;

    // What happened.
    int boundIndex = -1;
    int baud = 0;
    int resets = 0;
    int waitCalls = 0;
    int listings = 0;  // calls of portNames()
    std::string written;
    std::vector<std::string> events;  // "open 1", "close", "flush", "baud 115200", "reset"

    // Bytes readable now.
    void feed(std::string_view bytes);
    // During onWrite: bytes for the port object that is writing, this one or one of its probes,
    // readable now or once the fake clock has moved on by `delay`.
    void feedWriter(std::string_view bytes);
    void feedWriterAfter(Clock::Duration delay, std::string_view bytes);
    // Bytes that arrive once the fake clock has moved on by `delay`.
    void feedAfter(Clock::Duration delay, std::string_view bytes);
    std::size_t unreadCount() const { return m_incoming.size(); }

    std::vector<std::string> portNames() override {
        ++listings;
        return names;
    }
    void bind(int index) override;
    void setBaudRate(int baudRate) override;
    bool open() override;
    OpenFailure lastOpenFailure() const override { return m_openFailure; }
    bool isOpen() const override { return m_open; }
    void close() override;
    void flush() override;
    void reset() override;
    void write(std::string_view bytes) override;
    void drain() override {}
    std::optional<char> readChar() override;
    WaitResult waitForData(std::chrono::milliseconds timeout) override;
    // Probes on the same port list, refusals and unit: each probe write calls onWrite with its
    // index, and events records "probe open 1", "probe open failed 1", "probe close 1", "probe set
    // aside 1" and "probe hand over 1".
    std::unique_ptr<PortProbes> probes() override;

private:
    class Probes;
    friend class Probes;

    void deliverDue();

    FakeClock& m_clock;
    bool m_open = false;
    OpenFailure m_openFailure;
    std::deque<char> m_incoming;
    std::multimap<Clock::Duration, std::string> m_scheduled;
    // The probe whose write is in progress, and its port; null while this object itself writes.
    Probes* m_writingProbes = nullptr;
    int m_writingIndex = -1;
};

}  // namespace kvr::test
