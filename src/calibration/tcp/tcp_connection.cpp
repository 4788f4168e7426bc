/*
 * Carries a NetworkConnection over a QTcpSocket, turning the socket's signals into calls of the
 * client's Events. open() only starts connecting; the outcome arrives later through connected or
 * failed, and received bytes are announced by readable and fetched with read(). The m_aborting
 * flag, shared by the signal handlers, keeps the client from being told of a close it asked for
 * itself.
 */
#include "calibration/tcp/tcp_connection.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

namespace kvr {

namespace {

// Refusals, timeouts, network errors and unknown hosts are grouped as Unreachable, so the client
// can tell a server that cannot be reached from a peer that ended an existing connection.
NetworkConnection::Failure failureOf(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
        case QAbstractSocket::SocketTimeoutError:
        case QAbstractSocket::NetworkError:
        case QAbstractSocket::HostNotFoundError:
            return NetworkConnection::Failure::Unreachable;
        case QAbstractSocket::RemoteHostClosedError:
            return NetworkConnection::Failure::PeerClosed;
        default:
            return NetworkConnection::Failure::Other;
    }
}

class TcpConnection final : public NetworkConnection {
public:
    explicit TcpConnection(std::size_t readBufferBytes) {
        // Qt takes a size of 0 as no limit, so a bound needs a positive value.
        m_socket.setReadBufferSize(static_cast<qint64>(readBufferBytes));
        QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
            if (!m_aborting && m_events.connected) {
                m_events.connected();
            }
        });
        QObject::connect(
            &m_socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
                if (!m_aborting && m_events.failed) {
                    m_events.failed(failureOf(error), m_socket.errorString().toStdString());
                }
            });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            if (!m_aborting && m_events.readable) {
                m_events.readable();
            }
        });
        // When the peer closes, Qt emits errorOccurred first, so the client gets failed with
        // PeerClosed before closedByPeer.
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
            if (!m_aborting && m_events.closedByPeer) {
                m_events.closedByPeer();
            }
        });
    }

    ~TcpConnection() override {
        // The socket's last signals must not reach an owner that is going away.
        QObject::disconnect(&m_socket, nullptr, nullptr, nullptr);
        m_socket.abort();
    }

    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void setEvents(Events events) override { m_events = std::move(events); }

    void open(const std::string& host, std::uint16_t port) override {
        m_socket.connectToHost(QString::fromStdString(host), port);
    }

    void abort() override {
        // abort() emits disconnected (and may emit an error) on the spot.
        m_aborting = true;
        m_socket.abort();
        // The handlers run directly inside the socket's abort(), so the flag can drop as soon as
        // it returns; left set, it would silence the next connection as well.
        m_aborting = false;
    }

    std::size_t bytesAvailable() const override {
        return static_cast<std::size_t>(m_socket.bytesAvailable());
    }

    std::string read(std::size_t maxBytes) override {
        const QByteArray bytes = m_socket.read(static_cast<qint64>(maxBytes));
        // The length is passed explicitly so that zero bytes in the data survive; with nothing to
        // read the result is an empty string.
        return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
    }

private:
    QTcpSocket m_socket;
    Events m_events;
    bool m_aborting = false;
};

}  // namespace

std::unique_ptr<NetworkConnection> makeTcpConnection(std::size_t readBufferBytes) {
    return std::make_unique<TcpConnection>(readBufferBytes);
}

}  // namespace kvr
