// The byte stream to the calibration software as the client sees it: open, read, drop, and what
// happened to it. Production runs it on a TCP socket (posix_tcp/posix_tcp_connection.h); tests
// script a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kvr {

class NetworkConnection {
public:
    enum class Failure {
        // Refused, timed out, no network or no such host: while connecting, the server may simply
        // not be up yet.
        Unreachable,
        // The peer closed the connection; `closedByPeer` follows.
        PeerClosed,
        // Anything else; the description says what.
        Other,
    };

    // Called from the event loop, never from within the connection's own calls below except
    // `open`, which may fail at once.
    struct Events {
        std::function<void()> connected;
        std::function<void(Failure failure, const std::string& description)> failed;
        // Bytes have arrived.
        std::function<void()> readable;
        std::function<void()> closedByPeer;
    };

    virtual ~NetworkConnection() = default;

    virtual void setEvents(Events events) = 0;
    // Starts connecting; `connected` or `failed` tells how it went.
    virtual void open(const std::string& host, std::uint16_t port) = 0;
    // Drops the connection, or the attempt, at once, and reports nothing of that closing: it was
    // the program's own.
    virtual void abort() = 0;
    virtual std::size_t bytesAvailable() const = 0;
    // Takes up to `maxBytes` of what has arrived.
    virtual std::string read(std::size_t maxBytes) = 0;
};

}  // namespace kvr
