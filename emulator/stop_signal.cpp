/*
 * Turns signals into bytes in a pipe that waits can poll. The methods only poll and do not read
 * the byte, so a request stays set: requested remains true and later sleepFor calls return false
 * at once.
 */
#include "stop_signal.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace emu {
namespace {

// Global because a signal handler is handed no object; set before sigaction so that the handler
// finds a valid descriptor.
int g_writeFd = -1;

void onStopSignal(int) {
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int savedErrno = errno;
    const char byte = 's';
    // The pipe is non-blocking: a full pipe already holds a stop request.
    [[maybe_unused]] auto ignored = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

bool makeNonBlockingCloexec(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

bool StopSignal::install() {
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    if (!makeNonBlockingCloexec(fds[0]) || !makeNonBlockingCloexec(fds[1]))
        return false;
    m_readFd = fds[0];
    g_writeFd = fds[1];

    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool StopSignal::requested() const {
    pollfd pfd{m_readFd, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0;
}

bool StopSignal::sleepFor(int ms) const {
    pollfd pfd{m_readFd, POLLIN, 0};
    int rc;
    do
        rc = ::poll(&pfd, 1, ms);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace emu
