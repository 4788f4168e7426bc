/*
 * Sits between the program and a real port: calls go down to the inner port, its notices come back
 * up through two forwarding handlers, and writes of the port and its probes are stored in one list
 * in call order.
 */
#include "support/recording_port.h"

namespace kvr::test {

namespace {

class RecordingProbes final : public PortProbes {
public:
    // The list belongs to the RecordingPort, which must therefore outlive its probes.
    RecordingProbes(std::unique_ptr<PortProbes> inner, std::vector<RecordingPort::Write>& writes)
        : m_inner(std::move(inner)), m_writes(writes) {}

    bool open(int index) override { return m_inner->open(index); }
    OpenFailure lastOpenFailure() const override { return m_inner->lastOpenFailure(); }
    void write(int index, std::string_view bytes) override {
        m_writes.push_back({std::string(bytes), false});
        m_inner->write(index, bytes);
    }
    std::optional<char> readChar(int index) override { return m_inner->readChar(index); }
    bool failed(int index) const override { return m_inner->failed(index); }
    void waitForAny(std::chrono::milliseconds timeout) override { m_inner->waitForAny(timeout); }
    void close(int index) override { m_inner->close(index); }

private:
    std::unique_ptr<PortProbes> m_inner;
    std::vector<RecordingPort::Write>& m_writes;
};

}  // namespace

RecordingPort::RecordingPort(SerialPort& inner) : m_inner(inner) {
    // The channel installs its handlers on this port; the binding reports to them through here.
    m_inner.onError = [this] {
        // Looked up at each notice, so a handler may be installed or replaced after construction.
        if (onError) {
            onError();
        }
    };
    m_inner.onDataWaiting = [this] {
        if (onDataWaiting) {
            onDataWaiting();
        }
    };
}

RecordingPort::~RecordingPort() {
    // Both handlers capture this object, and the inner port lives on after it.
    m_inner.onError = nullptr;
    m_inner.onDataWaiting = nullptr;
}

std::unique_ptr<PortProbes> RecordingPort::probes() {
    return std::make_unique<RecordingProbes>(m_inner.probes(), m_writes);
}

void RecordingPort::write(std::string_view bytes) {
    // The link state is asked before the bytes are passed on, so a write that itself brings the
    // link down is stored as false. Without a linkDown callback the flag is false too.
    m_writes.push_back({std::string(bytes), linkDown && linkDown()});
    m_inner.write(bytes);
}

}  // namespace kvr::test
