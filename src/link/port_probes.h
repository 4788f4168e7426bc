// Several ports of the serial facility open at once, each written to on its own and all waited on
// together: how the scan asks every port for the unit's identity without waiting for each in turn.
// Ports are addressed by their index in the facility's last enumeration.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "link/open_failure.h"

namespace kvr {

class PortProbes {
public:
    virtual ~PortProbes() = default;

    // Opens the port with the facility's settings; false when it will not open, and
    // lastOpenFailure() then says why.
    virtual bool open(int index) = 0;
    virtual OpenFailure lastOpenFailure() const = 0;
    // Writes and waits until the bytes have left (bounded by the port's own limits).
    virtual void write(int index, std::string_view bytes) = 0;
    // The port's next received character that is already buffered, if any; never blocks.
    virtual std::optional<char> readChar(int index) = 0;
    // The port failed (hang-up, device removed) since it opened.
    virtual bool failed(int index) const = 0;
    // Blocks in the operating system until one of the open ports has characters or fails, or the
    // time runs out.
    virtual void waitForAny(std::chrono::milliseconds timeout) = 0;
    // Nothing more is written to the port or read from it.
    virtual void close(int index) = 0;
    // As close(), but the port stays open, unread and unwaited, until handOver() passes it on or
    // the probes end: a unit's port that may be chosen.
    virtual void setAside(int index) { close(index); }
    // The port set aside as the unit's stays open for the facility's next open of that port, so the
    // unit's port is not closed and opened again between the scan and the session. A facility
    // that cannot keep it lets it close with the others; the next open then opens it anew.
    virtual void handOver(int /*index*/) {}
};

}  // namespace kvr
