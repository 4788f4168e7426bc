#include "link/qt/qt_port_probes.h"

#include <thread>

#include <QSerialPort>

#include <poll.h>

#include "link/qt/qt_serial_port.h"

namespace kvr {

namespace {

// Long enough for Qt to take what poll() saw arrive; it is there already, so this is no real wait.
constexpr std::chrono::milliseconds kTakeArrived{1};

}  // namespace

QtPortProbes::QtPortProbes(std::vector<Port> ports, int baud, QtSerialPortBinding& facility)
    : m_ports(std::move(ports)), m_baud(baud), m_facility(facility) {}

QtPortProbes::~QtPortProbes() = default;

bool QtPortProbes::open(int index) {
    close(index);
    m_lastFailure = {};
    if (index < 0 || index >= static_cast<int>(m_ports.size())) {
        m_lastFailure.reason = OpenFailure::Reason::NoSuchFile;
        return false;
    }
    const Port& port = m_ports[static_cast<std::size_t>(index)];
    // A binding of its own that lists only this port, so it opens it with all the binding's care
    // (settings, DTR, stale input, faults).
    auto binding = std::make_unique<QtSerialPortBinding>(std::vector<std::string>{port.location},
                                                         QtSerialPortBinding::SystemPorts::Skip);
    binding->setBaudRate(m_baud);
    binding->bind(0);
    if (auto openedAhead = m_facility.takeOpenedAhead(port.location)) {
        binding->keepForNextOpen(std::move(openedAhead), port.location);
    }
    if (!binding->open()) {
        m_lastFailure = binding->lastOpenFailure();
        m_lastFailure.named = port.named;
        return false;
    }
    Probe& probe = m_probes[index];
    probe.binding = std::move(binding);
    probe.binding->onError = [&probe] { probe.failed = true; };
    return true;
}

void QtPortProbes::write(int index, std::string_view bytes) {
    if (const auto it = m_probes.find(index); it != m_probes.end()) {
        it->second.binding->write(bytes);
        it->second.binding->drain();
    }
}

std::optional<char> QtPortProbes::readChar(int index) {
    const auto it = m_probes.find(index);
    return it == m_probes.end() ? std::nullopt : it->second.binding->readChar();
}

bool QtPortProbes::failed(int index) const {
    const auto it = m_probes.find(index);
    return it != m_probes.end() && it->second.failed;
}

void QtPortProbes::waitForAny(std::chrono::milliseconds timeout) {
    std::vector<pollfd> descriptors;
    std::vector<Probe*> polled;
    for (auto& [index, probe] : m_probes) {
        if (probe.failed) {
            continue;
        }
        // What Qt holds already, or a fault it has noted, ends the wait at once.
        if (probe.binding->waitForData(std::chrono::milliseconds::zero()) !=
            SerialPort::WaitResult::TimedOut) {
            return;
        }
        const int handle = probe.binding->m_port->handle();
        if (handle >= 0) {
            descriptors.push_back({handle, POLLIN, 0});
            polled.push_back(&probe);
        }
    }
    if (descriptors.empty()) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    // Interrupted or not, the caller looks at its ports and its clock again.
    if (::poll(descriptors.data(), descriptors.size(), static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        const short events = descriptors[i].revents;
        if (events == 0) {
            continue;
        }
        Probe& probe = *polled[i];
        const SerialPort::WaitResult taken = probe.binding->waitForData(kTakeArrived);
        // A hung-up device with nothing left to read would make every poll() return at once.
        if (taken == SerialPort::WaitResult::TimedOut &&
            (events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            probe.failed = true;
        }
    }
}

void QtPortProbes::close(int index) {
    if (const auto it = m_probes.find(index); it != m_probes.end()) {
        it->second.binding->onError = nullptr;
        it->second.binding->close();
        m_probes.erase(it);
    }
    m_setAside.erase(index);
}

void QtPortProbes::setAside(int index) {
    if (const auto it = m_probes.find(index); it != m_probes.end()) {
        it->second.binding->onError = nullptr;
        m_setAside[index] = std::move(it->second.binding);
        m_probes.erase(it);
    }
}

void QtPortProbes::handOver(int index) {
    if (const auto it = m_setAside.find(index); it != m_setAside.end()) {
        m_facility.takeOpenPort(*it->second);
        m_setAside.erase(it);
    }
}

}  // namespace kvr
