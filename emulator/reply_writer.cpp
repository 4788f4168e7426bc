/*
 * Sends a reply as the latency, then the stray text and the reply joined into one run of bytes,
 * written whole or byte by byte. Every wait also watches the stop signal, so send can end with
 * Stopped after part of the reply has gone out.
 */
#include "reply_writer.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace emu {
namespace {

constexpr int kByteGapMs = 2;

}  // namespace

ReplyWriter::ReplyWriter(int masterFd, const StopSignal& stop, ReplyStyle style)
    : m_fd(masterFd), m_stop(stop), m_style(std::move(style)) {}

ReplyWriter::Outcome ReplyWriter::send(const std::string& reply) {
    if (m_style.latencyMs > 0 && !m_stop.sleepFor(m_style.latencyMs))
        return Outcome::Stopped;
    const std::string bytes = m_style.stray + reply;
    if (!m_style.byteByByte)
        return writeAll(bytes.data(), bytes.size());
    // "OK\r\n" alone takes three gaps, 6 ms in all, as no gap precedes the first byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && !m_stop.sleepFor(kByteGapMs))
            return Outcome::Stopped;
        if (auto outcome = writeAll(bytes.data() + i, 1); outcome != Outcome::Sent)
            return outcome;
    }
    return Outcome::Sent;
}

ReplyWriter::Outcome ReplyWriter::writeAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n > 0) {
            // write may take only part of the data; the next pass goes on from there.
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Outcome::Failed;
        // The client is not reading and the terminal's buffer is full: wait
        // for room without becoming deaf to a stop request.
        pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_stop.fd(), POLLIN, 0}};
        // An interrupted poll leaves both revents at 0, so the loop tries the write again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return Outcome::Failed;
        if (fds[1].revents & POLLIN)
            return Outcome::Stopped;
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return Outcome::Failed;
    }
    return Outcome::Sent;
}

}  // namespace emu
