/*
 * Opens the master side of a pseudo-terminal and plays a script on it from a thread of its own:
 * wait for a carriage return, send the answer, then the flood, then the ending. The byte count and
 * the finished flag are atomics because the test reads them while the thread runs.
 */
#include "support/hostile_peer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kvr::test {

namespace {
// Upper limit of one poll, and so roughly how long a stop request can go unnoticed.
constexpr int kPollMs = 50;
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

HostilePeer::HostilePeer(Script script) : m_script(std::move(script)) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        return;
    }
    if (const char* name = ::ptsname(m_master)) {
        m_path = name;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Started last, when the descriptor and path are set; after a failed setup there is no thread
    // to join.
    m_thread = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

HostilePeer::~HostilePeer() {
    m_thread.request_stop();
    if (m_thread.joinable()) {
        // The thread uses the descriptor until it ends, so the join has to come before the close.
        m_thread.join();
    }
    if (m_master >= 0) {
        ::close(m_master);
    }
}

bool HostilePeer::writeAll(const std::stop_token& stop, const char* data, std::size_t size) {
    while (size > 0) {
        if (stop.stop_requested()) {
            return false;
        }
        const ssize_t n = ::write(m_master, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            m_sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;  // the program closed its side
        }
        // The terminal's buffer is full or the call was interrupted: wait for room, then check for
        // a stop again.
        pollfd out{m_master, POLLOUT, 0};
        ::poll(&out, 1, kPollMs);
    }
    return true;
}

void HostilePeer::run(const std::stop_token& stop) {
    // Wait for the first command line.
    char buffer[256];
    for (bool gotLine = false; !gotLine;) {
        if (stop.stop_requested()) {
            return;
        }
        pollfd in{m_master, POLLIN, 0};
        if (::poll(&in, 1, kPollMs) <= 0) {
            continue;
        }
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            gotLine = std::string_view(buffer, static_cast<std::size_t>(n)).find('\r') !=
                      std::string_view::npos;
        }
    }
    if (!writeAll(stop, m_script.answer.data(), m_script.answer.size())) {
        return;
    }
    const std::string block(kBlock, m_script.fill);
    const bool endless = m_script.floodBytes == kEndless;
    std::size_t left = m_script.floodBytes;
    while (endless || left > 0) {
        // A flood of 100000 bytes goes out as 65536 and then 34464; an endless one repeats whole
        // blocks.
        const std::size_t size = endless ? kBlock : std::min(left, kBlock);
        if (!writeAll(stop, block.data(), size)) {
            return;
        }
        left -= endless ? 0 : size;
    }
    if (writeAll(stop, m_script.ending.data(), m_script.ending.size())) {
        m_finished = true;
    }
}

}  // namespace kvr::test
