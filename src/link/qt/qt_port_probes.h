// The scan's ports asked at once over QtSerialPort: one binding per port, all waited on together by
// one poll() in the operating system, on the thread that asks. No event loop turns meanwhile, so
// nothing else in the program runs during the scan, as during any send.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/port_probes.h"

namespace kvr {

class QtSerialPortBinding;

class QtPortProbes final : public PortProbes {
public:
    struct Port {
        std::string location;
        bool named = false;  // given on the command line
    };

    // The ports of the facility's last enumeration, by index, its baud rate, and the facility
    // itself, which takes a handed-over port for its next open.
    QtPortProbes(std::vector<Port> ports, int baud, QtSerialPortBinding& facility);
    QtPortProbes(const QtPortProbes&) = delete;
    QtPortProbes& operator=(const QtPortProbes&) = delete;
    ~QtPortProbes() override;

    bool open(int index) override;
    OpenFailure lastOpenFailure() const override { return m_lastFailure; }
    void write(int index, std::string_view bytes) override;
    std::optional<char> readChar(int index) override;
    bool failed(int index) const override;
    void waitForAny(std::chrono::milliseconds timeout) override;
    void close(int index) override;
    void setAside(int index) override;
    void handOver(int index) override;

private:
    struct Probe {
        std::unique_ptr<QtSerialPortBinding> binding;
        bool failed = false;
    };

    std::vector<Port> m_ports;
    int m_baud;
    QtSerialPortBinding& m_facility;
    // By port index; map nodes stay put, so a binding's error callback may hold its probe.
    std::map<int, Probe> m_probes;
    // Open, neither read nor polled, until handed over or the probes end.
    std::map<int, std::unique_ptr<QtSerialPortBinding>> m_setAside;
    OpenFailure m_lastFailure;
};

}  // namespace kvr
