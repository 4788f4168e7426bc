#include "remote/unix_socket_address.h"

#include <algorithm>
#include <iterator>

namespace kvr {

bool unixSocketAddress(QByteArrayView path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    // Room for the terminating zero, which the zeroed address already holds.
    if (static_cast<std::size_t>(path.size()) >= sizeof address->sun_path) {
        return false;
    }
    std::copy(path.begin(), path.end(), std::begin(address->sun_path));
    return true;
}

const sockaddr* asSocketAddress(const sockaddr_un* address) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own form
    return reinterpret_cast<const sockaddr*>(address);
}

}  // namespace kvr
