// The address of an AF_UNIX socket file, as the window's control socket and kvr4100-ctl's client of
// it both build it for the plain socket calls they make.
#pragma once

#include <QByteArrayView>

#include <sys/socket.h>
#include <sys/un.h>

namespace kvr {

// The address of the socket file at `path` (encoded as the file system names it). False when the
// path does not fit in a socket address.
bool unixSocketAddress(QByteArrayView path, sockaddr_un* address);

// The address in the form bind() and connect() take.
const sockaddr* asSocketAddress(const sockaddr_un* address);

}  // namespace kvr
