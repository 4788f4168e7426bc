#include "calibration/posix_tcp/posix_tcp_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include <QObject>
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

using Addresses = std::shared_ptr<addrinfo>;

addrinfo streamHints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | flags;
    return hints;
}

std::string notFound(const std::string& host, int error) {
    return "host " + host + " not found (" + ::gai_strerror(error) + ")";
}

// What a name lookup's thread shares with the connection that started it. The thread holds its
// own share and touches nothing else of the connection's: it hands the result to `receiver`, in
// the connection's thread, only while the connection still waits for it (the connection clears
// `receiver` under the lock before it destroys that object, which drops a result already posted).
struct NameLookup {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

class PosixTcpConnection final : public NetworkConnection {
public:
    explicit PosixTcpConnection(std::size_t readBufferBytes)
        : m_readBufferBytes(readBufferBytes), m_readBudget(readBufferBytes) {}
    ~PosixTcpConnection() override { closeSocket(); }
    PosixTcpConnection(const PosixTcpConnection&) = delete;
    PosixTcpConnection& operator=(const PosixTcpConnection&) = delete;
    PosixTcpConnection(PosixTcpConnection&&) = delete;
    PosixTcpConnection& operator=(PosixTcpConnection&&) = delete;

    void setEvents(Events events) override { m_events = std::move(events); }

    void open(const std::string& host, std::uint16_t port) override {
        closeSocket();
        const std::string service = std::to_string(port);
        // A numeric address needs no name service: it is taken apart here and now.
        const addrinfo hints = streamHints(AI_NUMERICHOST);
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
            connectToAny(Addresses(found, &::freeaddrinfo));
            return;
        }
        lookUp(host, service);
    }

    void abort() override { closeSocket(); }

    std::size_t bytesAvailable() const override {
        int count = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &count) != 0 || count < 0) {
            return 0;
        }
        return std::min(static_cast<std::size_t>(count), m_readBudget);
    }

    std::string read(std::size_t maxBytes) override {
        std::string bytes(std::min(maxBytes, bytesAvailable()), '\0');
        if (bytes.empty()) {
            return bytes;
        }
        const ssize_t got = ::recv(m_fd, bytes.data(), bytes.size(), 0);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        m_readBudget -= bytes.size();
        return bytes;
    }

private:
    // The name service may take seconds (or a timeout's worth when it is down), so it is asked on
    // a thread of its own; the answer comes back through the event loop.
    void lookUp(const std::string& host, const std::string& service) {
        m_lookupReceiver = std::make_unique<QObject>();
        auto lookup = std::make_shared<NameLookup>();
        lookup->receiver = m_lookupReceiver.get();
        m_lookup = lookup;
        // `connection` is only passed back, never used on the lookup's thread: the result reaches
        // it only while the receiver, which it owns, is alive.
        std::thread([lookup, host, service, connection = this] {
            const addrinfo hints = streamHints(0);
            addrinfo* found = nullptr;
            const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            const Addresses addresses =
                error == 0 ? Addresses(found, &::freeaddrinfo) : Addresses();
            const std::lock_guard lock(lookup->mutex);
            if (lookup->receiver != nullptr) {
                QMetaObject::invokeMethod(
                    lookup->receiver,
                    [connection, addresses, error, host] {
                        connection->onLookedUp(addresses, error, host);
                    },
                    Qt::QueuedConnection);
            }
        }).detach();
    }

    void onLookedUp(const Addresses& addresses, int error, const std::string& host) {
        // Called from the receiver's own event: it goes once that is over.
        if (QObject* receiver = forgetLookup().release()) {
            receiver->deleteLater();
        }
        if (error != 0) {
            report(Failure::Unreachable, notFound(host, error));
            return;
        }
        connectToAny(addresses);
    }

    // The lookup, if any, no longer reaches this connection; its receiver is the caller's.
    std::unique_ptr<QObject> forgetLookup() {
        if (m_lookup) {
            const std::lock_guard lock(m_lookup->mutex);
            m_lookup->receiver = nullptr;
        }
        m_lookup.reset();
        return std::move(m_lookupReceiver);
    }

    void connectToAny(Addresses addresses) {
        m_addresses = std::move(addresses);
        m_next = m_addresses.get();
        tryNextAddress(0);
    }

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
        m_readBudget = m_readBufferBytes;
        m_readable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_readable.get(), &QSocketNotifier::activated, [this] { onReadable(); });
        if (m_events.connected) {
            m_events.connected();
        }
    }

    void onReadable() {
        // Each arrival offers at most the read buffer's worth, as QTcpSocket's bounded buffer
        // does; what is left is told of by the next activation.
        m_readBudget = m_readBufferBytes;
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
        // No more is coming: what is left is all there is, and the client reads it when told.
        m_readBudget = std::numeric_limits<std::size_t>::max();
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
        // Destroyed at once, which also drops a result already on its way.
        forgetLookup().reset();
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
    const std::size_t m_readBufferBytes;
    std::size_t m_readBudget;
    int m_fd = -1;
    std::shared_ptr<NameLookup> m_lookup;
    std::unique_ptr<QObject> m_lookupReceiver;
    Addresses m_addresses;
    addrinfo* m_next = nullptr;
    std::unique_ptr<QSocketNotifier> m_writable;
    std::unique_ptr<QSocketNotifier> m_readable;
};

}  // namespace

std::unique_ptr<NetworkConnection> makePosixTcpConnection(std::size_t readBufferBytes) {
    return std::make_unique<PosixTcpConnection>(readBufferBytes);
}

}  // namespace kvr
