/*
 * Simulates a serial port and its scan probes on a shared fake clock, so that waits cost no real
 * time. Bytes sit in a queue of readable characters or in a map ordered by due time, and move from
 * the map to the queue when a read or wait finds them due. A write calls the test's onWrite, which
 * can answer through feedWriter; the bytes then reach whichever object is writing. Port and probes
 * append to one event list, which therefore shows the order of actions across both.
 */
#include "support/fake_port.h"

#include <set>

#include "link/port_probes.h"

namespace kvr::test {

// Each probe has its own received bytes, some due at a later fake time; the fake clock moves only
// when a wait finds nothing due.
class FakePort::Probes final : public PortProbes {
public:
    explicit Probes(FakePort& port) : m_port(port) {}
    Probes(const Probes&) = delete;
    Probes& operator=(const Probes&) = delete;
    // A port set aside and never handed over closes with the probes.
    ~Probes() override {
        for (const int index : m_setAside) {
            m_port.events.push_back("probe close " + std::to_string(index));
        }
    }

    // The multimap keeps entries with the same due time in the order they were fed, so an answer
    // given in several pieces arrives in sequence.
    void feed(int index, Clock::Duration due, std::string_view bytes) {
        m_open[index].scheduled.emplace(due, std::string(bytes));
    }

    bool open(int index) override {
        const bool exists = index >= 0 && index < static_cast<int>(m_port.names.size());
        const bool opened = exists && !m_port.refuseOpen.contains(index);
        // Cleared on each attempt, so that an earlier reason never shows up for a port that opened
        // or was refused without an entry in openFailures.
        m_failure = {};
        if (!opened && m_port.openFailures.contains(index)) {
            m_failure = m_port.openFailures.at(index);
        }
        m_port.events.push_back((opened ? "probe open " : "probe open failed ") +
                                std::to_string(index));
        if (opened) {
            // A fresh Probe replaces any earlier one, which drops bytes still unread or scheduled
            // from the previous opening.
            m_open[index] = {};
        }
        return opened;
    }
    OpenFailure lastOpenFailure() const override { return m_failure; }
    void write(int index, std::string_view bytes) override {
        if (!m_open.contains(index) || !m_port.onWrite) {
            return;
        }
        // Marks this probe as the writer while onWrite runs, so that feedWriter sends the answer
        // here. The mark is cleared afterwards; otherwise later feeds meant for the port itself
        // would land in the probe.
        m_port.m_writingProbes = this;
        m_port.m_writingIndex = index;
        m_port.onWrite(index, bytes);
        m_port.m_writingProbes = nullptr;
    }
    std::optional<char> readChar(int index) override {
        const auto it = m_open.find(index);
        if (it == m_open.end()) {
            return std::nullopt;
        }
        deliverDue(it->second);
        std::deque<char>& incoming = it->second.incoming;
        if (incoming.empty()) {
            return std::nullopt;
        }
        const char c = incoming.front();
        incoming.pop_front();
        return c;
    }
    bool failed(int /*index*/) const override { return false; }
    void waitForAny(std::chrono::milliseconds timeout) override {
        ++m_port.waitCalls;
        // The clock moves to the earliest due time among the open probes, or by the full timeout
        // if nothing is due sooner. With a timeout of 50 ms and bytes due in 20 ms it moves 20 ms,
        // and the next readChar delivers them. Bytes already readable end the wait without moving
        // the clock.
        Clock::Duration next = m_port.m_clock.now() + timeout;
        for (auto& [index, probe] : m_open) {
            deliverDue(probe);
            if (!probe.incoming.empty()) {
                return;
            }
            if (!probe.scheduled.empty()) {
                next = std::min(next, probe.scheduled.begin()->first);
            }
        }
        m_port.m_clock.advance(next - m_port.m_clock.now());
    }
    void close(int index) override {
        // An index is in at most one of the two containers after setAside moves it, and closing
        // one that is in neither records nothing.
        if (m_open.erase(index) + m_setAside.erase(index) > 0) {
            m_port.events.push_back("probe close " + std::to_string(index));
        }
    }
    void setAside(int index) override {
        // Leaving m_open discards the probe's unread and scheduled bytes, and further reads of
        // this index find nothing.
        if (m_open.erase(index) > 0) {
            m_setAside.insert(index);
            m_port.events.push_back("probe set aside " + std::to_string(index));
        }
    }
    void handOver(int index) override {
        // Once handed over, the index is no longer held here, so the destructor records no close
        // for it.
        if (m_setAside.erase(index) > 0) {
            m_port.events.push_back("probe hand over " + std::to_string(index));
        }
    }

private:
    struct Probe {
        std::deque<char> incoming;
        std::multimap<Clock::Duration, std::string> scheduled;
    };

    void deliverDue(Probe& probe) const {
        while (!probe.scheduled.empty() && probe.scheduled.begin()->first <= m_port.m_clock.now()) {
            const std::string& bytes = probe.scheduled.begin()->second;
            probe.incoming.insert(probe.incoming.end(), bytes.begin(), bytes.end());
            probe.scheduled.erase(probe.scheduled.begin());
        }
    }

    FakePort& m_port;
    std::set<int> m_setAside;
    std::map<int, Probe> m_open;
    OpenFailure m_failure;
};

std::unique_ptr<PortProbes> FakePort::probes() {
    return std::make_unique<Probes>(*this);
}

void FakePort::feedWriter(std::string_view bytes) {
    feedWriterAfter(Clock::Duration::zero(), bytes);
}

void FakePort::feedWriterAfter(Clock::Duration delay, std::string_view bytes) {
    // Outside a probe's write the bytes go to the port itself. A zero delay takes the direct path,
    // which makes them readable without waiting for deliverDue.
    if (m_writingProbes != nullptr) {
        m_writingProbes->feed(m_writingIndex, m_clock.now() + delay, bytes);
    } else if (delay == Clock::Duration::zero()) {
        feed(bytes);
    } else {
        feedAfter(delay, bytes);
    }
}

void FakePort::feed(std::string_view bytes) {
    m_incoming.insert(m_incoming.end(), bytes.begin(), bytes.end());
}

void FakePort::feedAfter(Clock::Duration delay, std::string_view bytes) {
    m_scheduled.emplace(m_clock.now() + delay, std::string(bytes));
}

void FakePort::deliverDue() {
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= m_clock.now()) {
        // The text is copied into m_incoming before its map entry is erased, since feed only gets
        // a view of it.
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
    // Scheduled bytes go too, so an answer still on its way at the time of the flush never
    // arrives.
    m_incoming.clear();
    m_scheduled.clear();
    events.emplace_back("flush");
}

void FakePort::reset() {
    // Only counted and recorded: the open state, the unread bytes and the schedule stay as they
    // were.
    ++resets;
    events.emplace_back("reset");
}

void FakePort::write(std::string_view bytes) {
    written.append(bytes);
    if (onWrite) {
        // A write on a closed port is still recorded and reported, with -1 as its index.
        onWrite(m_open ? boundIndex : -1, bytes);
    }
}

std::optional<char> FakePort::readChar() {
    if (!stream.empty()) {
        m_clock.advance(streamCharTime);
        // The index wraps at the pattern's length: "ab" reads as a, b, a, b, while streamed keeps
        // the total handed out. The clock advances per character, so a reader with a time limit
        // gets to its deadline even though the data never ends.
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
    // Checked after the due bytes, so data that arrived before the failure can still be read. The
    // error is reported without moving the clock.
    if (failWaits) {
        if (onError) {
            onError();
        }
        return WaitResult::PortError;
    }
    const auto deadline = m_clock.now() + timeout;
    // The deadline itself still counts. With bytes due in 20 and 70 ms, a 50 ms wait returns after
    // 20 ms, and a second one, once the first bytes are read, ends exactly at 70 ms with data
    // ready.
    if (!m_scheduled.empty() && m_scheduled.begin()->first <= deadline) {
        m_clock.advance(m_scheduled.begin()->first - m_clock.now());
        deliverDue();
        return WaitResult::DataReady;
    }
    m_clock.advance(timeout);
    return WaitResult::TimedOut;
}

}  // namespace kvr::test
