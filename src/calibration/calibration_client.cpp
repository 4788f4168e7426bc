#include "calibration/calibration_client.h"

namespace kvr {

CalibrationClient::CalibrationClient(CalibrationPanel& panel, PatchSource& source, Timer& retry,
                                     std::unique_ptr<NetworkConnection> connection)
    : m_panel(panel), m_source(source), m_retry(retry), m_connection(std::move(connection)) {
    m_panel.DisconnectCalibration.setHandler([this] { disconnect(); });
    setStatus(Status::Idle);
    m_connection->setEvents({
        .connected = [this] { onConnected(); },
        .failed = [this](NetworkConnection::Failure failure,
                         const std::string& description) { onFailure(failure, description); },
        .readable = [this] { onReadyRead(); },
        .closedByPeer = [this] { onPeerClosed(); },
    });
}

CalibrationClient::~CalibrationClient() {
    m_retry.stop();
    m_connection->setEvents({});
    m_connection->abort();
}

void CalibrationClient::setStatus(Status status) {
    const bool changed = status != m_status;
    m_status = status;
    m_panel.DisconnectCalibration.setEnabled(status != Status::Idle);
    if (changed) {
        statusChanged.notify(status);
    }
}

void CalibrationClient::connectTo(const std::string& host, std::uint16_t port) {
    disconnect();
    m_host = host;
    m_port = port;
    m_peer = host + ":" + std::to_string(port);
    m_source.resetCount();
    m_waitingText = "waiting for the calibration software at " + m_peer + " (trying every second)";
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
    m_connection->abort();
    m_framer.reset();
    m_source.setConnectionText("disconnected from " + m_peer, true);
}

void CalibrationClient::attempt() {
    if (m_status != Status::Waiting) {
        return;
    }
    m_connection->abort();
    m_framer.reset();
    m_connection->open(m_host, m_port);
}

void CalibrationClient::onConnected() {
    setStatus(Status::Connected);
    m_source.setConnectionText("connected to " + m_peer, true);
}

void CalibrationClient::onFailure(NetworkConnection::Failure failure,
                                  const std::string& description) {
    if (m_status == Status::Idle) {
        return;
    }
    if (m_status == Status::Waiting && failure == NetworkConnection::Failure::Unreachable) {
        m_source.setConnectionText(m_waitingText, false);
        m_retry.start(kRetry, [this] { attempt(); });
        return;
    }
    if (failure == NetworkConnection::Failure::PeerClosed) {
        // closedByPeer follows and says what was left unfinished.
        return;
    }
    fail("the connection failed (" + description + ")");
}

void CalibrationClient::onReadyRead() {
    std::string error;
    // Everything that arrived together is queued before any of it is shown, so the patch source's
    // bound on waiting patches holds for a burst however its bytes were cut.
    while (m_status == Status::Connected && error.empty() && m_connection->bytesAvailable() > 0) {
        // Read in pieces: the framer refuses an oversized length before more than its four bytes
        // of it are looked at.
        MessageFramer::Result result =
            m_framer.feed(m_connection->read(MessageFramer::kMaxMessageBytes));
        for (auto& message : result.messages) {
            m_source.enqueue(std::move(message));
        }
        error = std::move(result.error);
    }
    m_source.showWaiting();
    if (!error.empty() && m_status == Status::Connected) {
        fail(error);
    }
}

void CalibrationClient::onPeerClosed() {
    if (m_status != Status::Connected) {
        return;
    }
    onReadyRead();
    if (m_status != Status::Connected) {
        return;
    }
    const std::size_t unfinished = m_framer.pendingBytes();
    m_framer.reset();
    std::string closed = "the calibration software at " + m_peer + " closed the connection";
    if (unfinished > 0) {
        closed += " in the middle of a message (" + std::to_string(unfinished) +
                  " bytes of it unfinished, dropped)";
    }
    // The software may be restarted or begin its next run: wait for it as when connecting, and
    // keep saying why while its server is not back.
    m_waitingText = closed + "; trying again every second";
    setStatus(Status::Waiting);
    m_source.setConnectionText(m_waitingText, true);
    m_retry.start(kRetry, [this] { attempt(); });
}

void CalibrationClient::fail(const std::string& reason) {
    setStatus(Status::Idle);
    m_retry.stop();
    m_connection->abort();
    m_framer.reset();
    m_source.setConnectionText("disconnected from " + m_peer + ": " + reason, true);
}

}  // namespace kvr
