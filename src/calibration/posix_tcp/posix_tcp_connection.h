// A NetworkConnection on a plain non-blocking POSIX socket watched by the event loop, for
// kvr4100-ctl: it talks to the calibration software as the window's QTcpSocket does (the same
// events, the same failure kinds), with Qt Core only, so the command-line program loads no network
// library and starts as fast as before.
#pragma once

#include <memory>

#include "calibration/network_connection.h"

namespace kvr {

// Reads take at most what is asked; the rest waits in the socket, so what the program holds stays
// bounded. The host name is resolved in open(), which waits for it (a numeric address does not).
std::unique_ptr<NetworkConnection> makePosixTcpConnection();

}  // namespace kvr
