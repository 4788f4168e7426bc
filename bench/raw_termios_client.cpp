/*
 * Sends one command line at a time over a nonblocking descriptor and gathers bytes until the
 * reply's ending shows it is whole. open() must succeed before exchange() is called.
 * sumOfRoundTripsUs() runs one exchange per line and gives up at the first that fails.
 */
#include "raw_termios_client.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace bench {

namespace {

bool complete(const std::string& reply) {
    // The ending alone decides: "ER5\r\n" and "1\r\nOK\r\n" are complete, while "1\r\n" keeps the
    // caller reading.
    return reply.ends_with("OK\r\n") || (reply.starts_with("ER") && reply.ends_with("\r\n"));
}

}  // namespace

std::string RawTermiosClient::open(const std::string& devicePath) {
    close();
    // O_NOCTTY stops the device from becoming the controlling terminal, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    m_fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return devicePath + ": " + std::strerror(errno);
    }
    termios settings{};
    // From here on a failure leaves the descriptor open; the next close(), open() or the
    // destructor releases it.
    if (::tcgetattr(m_fd, &settings) != 0) {
        return devicePath + ": " + std::strerror(errno);
    }
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B115200);
    if (::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        return devicePath + ": " + std::strerror(errno);
    }
    ::tcflush(m_fd, TCIOFLUSH);
    return {};
}

void RawTermiosClient::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // The -1 makes a repeated close() do nothing, which open() and the destructor rely on.
        m_fd = -1;
    }
}

bool RawTermiosClient::exchange(std::string_view commandLine, std::chrono::milliseconds timeout,
                                std::string& reply) {
    reply.clear();
    std::size_t done = 0;
    while (done < commandLine.size()) {
        const ssize_t n = ::write(m_fd, commandLine.data() + done, commandLine.size() - done);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // A short write moves on by the bytes taken; EAGAIN and EINTR add 0, so the same bytes are
        // tried again.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // The timeout starts once the whole command is written and covers the reply as a whole, not
    // each read.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (!complete(reply)) {
        // Rounding up keeps the last fraction usable: 0.4 ms left becomes 1, where truncation
        // would give 0 and end the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            // Going round again recomputes the time left, so interruptions do not extend the
            // deadline.
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<double> sumOfRoundTripsUs(RawTermiosClient& client,
                                        const std::vector<std::string>& lines,
                                        std::chrono::milliseconds timeout, const char* benchName) {
    using Clock = std::chrono::steady_clock;
    double sum = 0.0;
    for (const std::string& line : lines) {
        std::string reply;
        const auto start = Clock::now();
        const bool ok = client.exchange(line + '\r', timeout, reply);
        sum += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (!ok) {
            std::fprintf(stderr, "%s: a raw reply to %s was missing\n", benchName, line.c_str());
            return std::nullopt;
        }
    }
    return sum;
}

}  // namespace bench
