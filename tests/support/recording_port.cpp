#include "support/recording_port.h"

namespace kvr::test {

RecordingPort::RecordingPort(SerialPort& inner) : m_inner(inner) {
    // The channel installs its handlers on this port; the binding reports to them through here.
    m_inner.onError = [this] {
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
    m_inner.onError = nullptr;
    m_inner.onDataWaiting = nullptr;
}

void RecordingPort::write(std::string_view bytes) {
    m_writes.push_back({std::string(bytes), linkDown && linkDown()});
    m_inner.write(bytes);
}

}  // namespace kvr::test
