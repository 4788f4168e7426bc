// The serial facility the command channel and the connection need; QtSerialPort binds it in
// production, tests bind a byte-level fake.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/open_failure.h"

namespace kvr {

class PortProbes;

class SerialPort {
public:
    enum class WaitResult { DataReady, TimedOut, PortError };

    virtual ~SerialPort() = default;

    // Display names of the serial ports, by index from 0; re-enumerates each time.
    virtual std::vector<std::string> portNames() = 0;
    // Binds the port object to the port with the given index of the last enumeration.
    virtual void bind(int index) = 0;
    virtual void setBaudRate(int baud) = 0;
    virtual bool open() = 0;
    // Why the last open() failed; reason None after one that succeeded.
    virtual OpenFailure lastOpenFailure() const { return {}; }
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Clears the port object's buffers, so nothing carries over to the next connection.
    virtual void flush() = 0;
    // Re-initialises the open port with the current settings (after a baud change).
    virtual void reset() = 0;
    virtual void write(std::string_view bytes) = 0;
    // Blocks until everything written has been transmitted (bounded by the port's own limits).
    virtual void drain() = 0;
    // The next received character that is already buffered, if any; never blocks.
    virtual std::optional<char> readChar() = 0;
    // Blocks in the operating system until characters arrive, the time runs out or the port fails.
    virtual WaitResult waitForData(std::chrono::milliseconds timeout) = 0;
    // Port objects of their own, beside this one, on the ports of the last enumeration and with
    // this one's settings: for asking several ports at once.
    virtual std::unique_ptr<PortProbes> probes() = 0;
    // Starts opening, in the background, the ports the next enumeration will list, with the
    // settings set now, for the probes of the scan that follows to take open. Nothing is written
    // to them. A facility that cannot does nothing, and the probes open the ports themselves.
    virtual void openAhead() {}

    // Called when the facility reports a real port error (not a time-out, not an unsupported
    // setting), and when received characters are waiting while the program is idle; the facility
    // calls onDataWaiting again, from the event loop, as long as received characters remain.
    std::function<void()> onError;
    std::function<void()> onDataWaiting;
};

}  // namespace kvr
