// A NetworkConnection the test plays the calibration software on: it accepts, refuses, sends bytes
// and hangs up when told, each event delivered at once as the event loop would, and it records what
// the client asked of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calibration/network_connection.h"

namespace kvr::test {

class FakeNetworkConnection final : public NetworkConnection {
public:
    // "open HOST:PORT" and "abort", in the order the client called them.
    std::vector<std::string> calls;

    void setEvents(Events events) override { m_events = std::move(events); }
    void open(const std::string& host, std::uint16_t port) override {
        calls.push_back("open " + host + ":" + std::to_string(port));
    }
    void abort() override {
        calls.emplace_back("abort");
        m_incoming.clear();
    }
    std::size_t bytesAvailable() const override { return m_incoming.size(); }
    std::string read(std::size_t maxBytes) override {
        std::string bytes = m_incoming.substr(0, maxBytes);
        m_incoming.erase(0, bytes.size());
        return bytes;
    }

    // The peer's side.
    void accept() { m_events.connected(); }
    void fail(Failure failure, const std::string& description) {
        m_events.failed(failure, description);
    }
    void send(std::string_view bytes) {
        m_incoming.append(bytes);
        m_events.readable();
    }
    // Bytes that arrive together with the close, before any notice of them.
    void sendUnannounced(std::string_view bytes) { m_incoming.append(bytes); }
    // As a socket reports it: the error first, then the close.
    void hangUp() {
        m_events.failed(Failure::PeerClosed, "The remote host closed the connection");
        m_events.closedByPeer();
    }

    int opens() const {
        int count = 0;
        for (const std::string& call : calls) {
            count += call.starts_with("open ") ? 1 : 0;
        }
        return count;
    }

private:
    Events m_events;
    std::string m_incoming;
};

}  // namespace kvr::test
