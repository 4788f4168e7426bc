#include "calibration/calibration_client.h"

#include <QByteArray>
#include <QString>

namespace kvr {

namespace {

bool serverNotUpYet(QAbstractSocket::SocketError error) {
    return error == QAbstractSocket::ConnectionRefusedError ||
           error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::NetworkError ||
           error == QAbstractSocket::HostNotFoundError;
}

}  // namespace

CalibrationClient::CalibrationClient(CalibrationPanel& panel, PatchSource& source)
    : m_panel(panel), m_source(source) {
    m_panel.DisconnectCalibration.setHandler([this] { disconnect(); });
    setStatus(Status::Idle);
    // Bounded: while a patch is being sent the rest waits in the network, not in memory.
    m_socket.setReadBufferSize(2 * static_cast<qint64>(MessageFramer::kMaxMessageBytes));
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { attempt(); });
    QObject::connect(&m_socket, &QTcpSocket::connected, [this] { onConnected(); });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) { onError(e); });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { onReadyRead(); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { onPeerClosed(); });
}

CalibrationClient::~CalibrationClient() {
    // The socket outlives the members declared after it; its last signals must not reach them.
    QObject::disconnect(&m_socket, nullptr, nullptr, nullptr);
    m_retry.stop();
    m_socket.abort();
}

void CalibrationClient::setStatus(Status status) {
    m_status = status;
    m_panel.DisconnectCalibration.setEnabled(status != Status::Idle);
}

void CalibrationClient::connectTo(const std::string& host, std::uint16_t port) {
    disconnect();
    m_host = host;
    m_port = port;
    m_peer = host + ":" + std::to_string(port);
    m_source.resetCount();
    setStatus(Status::Waiting);
    m_source.setConnectionText("connecting to " + m_peer, true);
    attempt();
}

void CalibrationClient::disconnect() {
    m_retry.stop();
    if (m_status == Status::Idle) {
        return;
    }
    setStatus(Status::Idle);
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_framer.reset();
    m_source.setConnectionText("disconnected from " + m_peer, true);
}

void CalibrationClient::attempt() {
    if (m_status != Status::Waiting) {
        return;
    }
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_framer.reset();
    m_socket.connectToHost(QString::fromStdString(m_host), m_port);
}

void CalibrationClient::onConnected() {
    setStatus(Status::Connected);
    m_source.setConnectionText("connected to " + m_peer, true);
}

void CalibrationClient::onError(QAbstractSocket::SocketError error) {
    if (m_closing || m_status == Status::Idle) {
        return;
    }
    if (m_status == Status::Waiting && serverNotUpYet(error)) {
        m_source.setConnectionText(
            "waiting for the calibration software at " + m_peer + " (trying every second)", false);
        m_retry.start();
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // The disconnected signal follows and says what was left unfinished.
        return;
    }
    fail("the connection failed (" + m_socket.errorString().toStdString() + ")");
}

void CalibrationClient::onReadyRead() {
    while (m_status == Status::Connected && m_socket.bytesAvailable() > 0) {
        // Read in pieces: the framer refuses an oversized length before more than its four bytes
        // of it are looked at.
        const QByteArray bytes = m_socket.read(MessageFramer::kMaxMessageBytes);
        MessageFramer::Result result = m_framer.feed(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        for (auto& message : result.messages) {
            m_source.receive(std::move(message));
        }
        if (!result.error.empty()) {
            fail(result.error);
            return;
        }
    }
}

void CalibrationClient::onPeerClosed() {
    if (m_closing || m_status != Status::Connected) {
        return;
    }
    onReadyRead();
    if (m_status != Status::Connected) {
        return;
    }
    const std::size_t unfinished = m_framer.pendingBytes();
    setStatus(Status::Idle);
    m_framer.reset();
    if (unfinished > 0) {
        m_source.setConnectionText("the calibration software at " + m_peer +
                                       " closed the connection in the middle of a message (" +
                                       std::to_string(unfinished) +
                                       " bytes of it unfinished, dropped)",
                                   true);
    } else {
        m_source.setConnectionText(
            "the calibration software at " + m_peer + " closed the connection", true);
    }
}

void CalibrationClient::fail(const std::string& reason) {
    setStatus(Status::Idle);
    m_retry.stop();
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_framer.reset();
    m_source.setConnectionText("disconnected from " + m_peer + ": " + reason, true);
}

}  // namespace kvr
