#include "pty_device.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace emu {
namespace {

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

PtyDevice::~PtyDevice() {
    hangUp();
}

std::string PtyDevice::open() {
    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_masterFd < 0)
        return failure("cannot open a pseudo-terminal");
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0)
        return failure("cannot unlock the pseudo-terminal");
    const char* name = ::ptsname(m_masterFd);
    if (!name)
        return failure("cannot name the pseudo-terminal");
    m_slavePath = name;

    const int flags = ::fcntl(m_masterFd, F_GETFL);
    if (flags < 0 || ::fcntl(m_masterFd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(m_masterFd, F_SETFD, FD_CLOEXEC) != 0)
        return failure("cannot configure the pseudo-terminal");

    // Holding a slave descriptor for our whole life keeps master reads from
    // failing with EIO whenever the client closes the port between uses.
    m_slaveFd = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveFd < 0)
        return failure("cannot open the pseudo-terminal device");
    termios settings{};
    if (::tcgetattr(m_slaveFd, &settings) != 0)
        return failure("cannot read the terminal settings");
    ::cfmakeraw(&settings);
    if (::tcsetattr(m_slaveFd, TCSANOW, &settings) != 0)
        return failure("cannot make the terminal raw");
    return {};
}

bool PtyDevice::clientHasUnread() const {
    // Polling (unlike FIONREAD) also sees bytes the kernel has not moved into
    // the input queue yet, so a reply written a moment ago counts.
    if (m_slaveFd < 0)
        return false;
    pollfd pfd{m_slaveFd, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);
}

void PtyDevice::hangUp() {
    if (m_masterFd >= 0) {
        ::close(m_masterFd);
        m_masterFd = -1;
    }
    if (m_slaveFd >= 0) {
        ::close(m_slaveFd);
        m_slaveFd = -1;
    }
}

}  // namespace emu
