// The NetworkConnection on a plain non-blocking POSIX socket watched by the event loop: the window
// and kvr4100-ctl talk to the calibration software through it with Qt Core only, so neither loads a
// network library (and the libraries that one pulls in) at start-up.
#pragma once

#include <cstddef>
#include <memory>

#include "calibration/network_connection.h"

namespace kvr {

// `readBufferBytes` bounds what one arrival offers the program: bytesAvailable() says no more than
// that until the event loop tells of the next arrival, and the rest waits in the socket. A host
// name is looked up on a thread of its own, so open() never holds the event loop for as long as
// the name service takes; a numeric address is connected to at once.
std::unique_ptr<NetworkConnection> makePosixTcpConnection(std::size_t readBufferBytes);

}  // namespace kvr
