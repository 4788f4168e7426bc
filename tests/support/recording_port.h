// A serial port that passes everything to the real binding and keeps every line the program
// wrote, with whether the channel already held the link for down when it was written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/port_probes.h"
#include "link/serial_port.h"

namespace kvr::test {

class RecordingPort final : public SerialPort {
public:
    struct Write {
        std::string bytes;
        bool afterLinkDown = false;
    };

    explicit RecordingPort(SerialPort& inner);
    RecordingPort(const RecordingPort&) = delete;
    RecordingPort& operator=(const RecordingPort&) = delete;
    ~RecordingPort() override;

    // Asked at every write: is the link already known to be down?
    std::function<bool()> linkDown;
    const std::vector<Write>& writes() const { return m_writes; }

    std::vector<std::string> portNames() override { return m_inner.portNames(); }
    void bind(int index) override { m_inner.bind(index); }
    void setBaudRate(int baud) override { m_inner.setBaudRate(baud); }
    bool open() override { return m_inner.open(); }
    OpenFailure lastOpenFailure() const override { return m_inner.lastOpenFailure(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void close() override { m_inner.close(); }
    void flush() override { m_inner.flush(); }
    void reset() override { m_inner.reset(); }
    void write(std::string_view bytes) override;
    void drain() override { m_inner.drain(); }
    std::optional<char> readChar() override { return m_inner.readChar(); }
    WaitResult waitForData(std::chrono::milliseconds timeout) override {
        return m_inner.waitForData(timeout);
    }
    // The scan's ports, each a fresh one of its own: their writes are kept too, never after the
    // link went down.
    std::unique_ptr<PortProbes> probes() override;

private:
    SerialPort& m_inner;
    std::vector<Write> m_writes;
};

}  // namespace kvr::test
