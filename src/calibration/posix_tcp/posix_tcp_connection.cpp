#include "calibration/posix_tcp/posix_tcp_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <QSocketNotifier>

#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvr {

namespace {

// What connect() or a read can fail with while the server is simply not there (yet).
bool unreachable(int error) {
    return error == ECONNREFUSED || error == ETIMEDOUT || error == ENETUNREACH ||
           error == EHOSTUNREACH || error == ENETDOWN || error == EHOSTDOWN;
}

class PosixTcpConnection final : public NetworkConnection {
public:
    PosixTcpConnection() = default;
    ~PosixTcpConnection() override { closeSocket(); }
    PosixTcpConnection(const PosixTcpConnection&) = delete;
    PosixTcpConnection& operator=(const PosixTcpConnection&) = delete;
    PosixTcpConnection(PosixTcpConnection&&) = delete;
    PosixTcpConnection& operator=(PosixTcpConnection&&) = delete;

    void setEvents(Events events) override { m_events = std::move(events); }

    void open(const std::string& host, std::uint16_t port) override {
        closeSocket();
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            error != 0) {
            report(Failure::Unreachable,
                   "host " + host + " not found (" + ::gai_strerror(error) + ")");
            return;
        }
        m_addresses = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>(found, &::freeaddrinfo);
        m_next = found;
        tryNextAddress(0);
    }

    void abort() override { closeSocket(); }

    std::size_t bytesAvailable() const override {
        int count = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &count) != 0 || count < 0) {
            return 0;
        }
        return static_cast<std::size_t>(count);
    }

    std::string read(std::size_t maxBytes) override {
        std::string bytes(std::min(maxBytes, bytesAvailable()), '\0');
        if (bytes.empty()) {
            return bytes;
        }
        const ssize_t got = ::recv(m_fd, bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }

private:
    // Tries the addresses the name gave, one after another; `lastError` is why the one before
    // failed, reported when none is left.
    void tryNextAddress(int lastError) {
        for (; m_next != nullptr; m_next = m_next->ai_next) {
            const int fd =
                ::socket(m_next->ai_family, m_next->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                         m_next->ai_protocol);
            if (fd < 0) {
                lastError = errno;
                continue;
            }
            if (::connect(fd, m_next->ai_addr, m_next->ai_addrlen) == 0) {
                m_fd = fd;
                m_next = nullptr;
                // Connected at once (a local server): told from the event loop all the same.
                watchWrite();
                return;
            }
            if (errno == EINPROGRESS) {
                m_fd = fd;
                m_next = m_next->ai_next;
                watchWrite();
                return;
            }
            lastError = errno;
            ::close(fd);
        }
        m_addresses.reset();
        report(unreachable(lastError) ? Failure::Unreachable : Failure::Other,
               lastError == 0 ? std::string("no address to connect to")
                              : std::string(std::strerror(lastError)));
    }

    void watchWrite() {
        m_writable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
        QObject::connect(m_writable.get(), &QSocketNotifier::activated, [this] { onWritable(); });
    }

    void onWritable() {
        dropNotifier(m_writable);
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error != 0) {
            ::close(m_fd);
            m_fd = -1;
            tryNextAddress(error);
            return;
        }
        m_addresses.reset();
        m_next = nullptr;
        m_readable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_readable.get(), &QSocketNotifier::activated, [this] { onReadable(); });
        if (m_events.connected) {
            m_events.connected();
        }
    }

    void onReadable() {
        if (bytesAvailable() > 0) {
            if (m_events.readable) {
                m_events.readable();
            }
            // A peer that closed right behind its last bytes is told of now, read or not, as the
            // window's socket tells it; the client reads what is left when told.
            if (m_fd < 0 || !peerHungUp()) {
                return;
            }
        } else {
            // Readable with nothing to read: the peer's end of the stream, or an error on it.
            char byte = 0;
            const ssize_t got = ::recv(m_fd, &byte, 1, MSG_PEEK);
            if (got > 0 ||
                (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) {
                return;
            }
            if (got < 0 && errno != ECONNRESET && errno != EPIPE) {
                const int error = errno;
                dropNotifier(m_readable);
                report(Failure::Other, std::strerror(error));
                return;
            }
        }
        dropNotifier(m_readable);
        report(Failure::PeerClosed, "the remote host closed the connection");
        if (m_fd >= 0 && m_events.closedByPeer) {
            m_events.closedByPeer();
        }
    }

    bool peerHungUp() const {
        pollfd watched{.fd = m_fd, .events = POLLRDHUP, .revents = 0};
        return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP)) != 0;
    }

    void report(Failure failure, const std::string& description) const {
        if (m_events.failed) {
            m_events.failed(failure, description);
        }
    }

    // A notifier may be dropped from within its own activation: it goes once that is over.
    static void dropNotifier(std::unique_ptr<QSocketNotifier>& notifier) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
    }

    void closeSocket() {
        dropNotifier(m_writable);
        dropNotifier(m_readable);
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_addresses.reset();
        m_next = nullptr;
    }

    Events m_events;
    int m_fd = -1;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> m_addresses{nullptr, &::freeaddrinfo};
    addrinfo* m_next = nullptr;
    std::unique_ptr<QSocketNotifier> m_writable;
    std::unique_ptr<QSocketNotifier> m_readable;
};

}  // namespace

std::unique_ptr<NetworkConnection> makePosixTcpConnection() {
    return std::make_unique<PosixTcpConnection>();
}

}  // namespace kvr
