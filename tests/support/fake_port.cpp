#include "support/fake_port.h"

namespace kvr::test {

void FakePort::feed(std::string_view bytes) {
    m_incoming.insert(m_incoming.end(), bytes.begin(), bytes.end());
}

void FakePort::feedAfter(Clock::Duration delay, std::string_view bytes) {
    m_scheduled.emplace(m_clock.now() + delay, std::string(bytes));
}

void FakePort::deliverDue() {
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= m_clock.now()) {
        feed(m_scheduled.begin()->second);
        m_scheduled.erase(m_scheduled.begin());
    }
}

void FakePort::bind(int index) {
    boundIndex = index;
}

void FakePort::setBaudRate(int baudRate) {
    baud = baudRate;
    events.push_back("baud " + std::to_string(baudRate));
}

bool FakePort::open() {
    const bool exists = boundIndex >= 0 && boundIndex < static_cast<int>(names.size());
    m_open = exists && !refuseOpen.contains(boundIndex);
    m_openFailure = {};
    if (!m_open && openFailures.contains(boundIndex)) {
        m_openFailure = openFailures.at(boundIndex);
    }
    events.push_back((m_open ? "open " : "open failed ") + std::to_string(boundIndex));
    return m_open;
}

void FakePort::close() {
    m_open = false;
    events.emplace_back("close");
}

void FakePort::flush() {
    m_incoming.clear();
    m_scheduled.clear();
    events.emplace_back("flush");
}

void FakePort::reset() {
    ++resets;
    events.emplace_back("reset");
}

void FakePort::write(std::string_view bytes) {
    written.append(bytes);
    if (onWrite) {
        onWrite(m_open ? boundIndex : -1, bytes);
    }
}

std::optional<char> FakePort::readChar() {
    if (!stream.empty()) {
        m_clock.advance(streamCharTime);
        return stream[streamed++ % stream.size()];
    }
    deliverDue();
    if (m_incoming.empty()) {
        return std::nullopt;
    }
    const char c = m_incoming.front();
    m_incoming.pop_front();
    return c;
}

SerialPort::WaitResult FakePort::waitForData(std::chrono::milliseconds timeout) {
    ++waitCalls;
    if (!stream.empty()) {
        return WaitResult::DataReady;
    }
    deliverDue();
    if (!m_incoming.empty()) {
        return WaitResult::DataReady;
    }
    if (failWaits) {
        if (onError) {
            onError();
        }
        return WaitResult::PortError;
    }
    const auto deadline = m_clock.now() + timeout;
    if (!m_scheduled.empty() && m_scheduled.begin()->first <= deadline) {
        m_clock.advance(m_scheduled.begin()->first - m_clock.now());
        deliverDue();
        return WaitResult::DataReady;
    }
    m_clock.advance(timeout);
    return WaitResult::TimedOut;
}

}  // namespace kvr::test
