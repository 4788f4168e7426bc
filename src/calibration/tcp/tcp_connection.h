// The production NetworkConnection, on a TCP socket of the event loop. Only its .cpp sees
// QtNetwork, so the layers above build without its headers.
#pragma once

#include <cstddef>
#include <memory>

#include "calibration/network_connection.h"

namespace kvr {

// `readBufferBytes` bounds what the socket holds for the program; the rest waits in the network.
std::unique_ptr<NetworkConnection> makeTcpConnection(std::size_t readBufferBytes);

}  // namespace kvr
