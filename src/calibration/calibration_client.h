// The connection to the calibration software: a TCP client that keeps trying every second until
// the software's server is up (or the user cancels), cuts what arrives into messages and hands
// each to the patch source. Runs on the event loop; never blocks the window.
#pragma once

#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <string>

#include "calibration/message_framer.h"
#include "calibration/patch_source.h"

namespace kvr {

class CalibrationClient {
public:
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr std::uint16_t kDefaultPort = 20002;
    static constexpr int kRetryMs = 1000;

    enum class Status { Idle, Waiting, Connected };

    // Installs the handler of the panel's Disconnect and keeps it enabled while there is something
    // to disconnect.
    CalibrationClient(CalibrationPanel& panel, PatchSource& source);
    ~CalibrationClient();
    CalibrationClient(const CalibrationClient&) = delete;
    CalibrationClient& operator=(const CalibrationClient&) = delete;

    // Drops any connection and starts trying host:port.
    void connectTo(const std::string& host, std::uint16_t port);
    // Ends the connection or stops the retrying.
    void disconnect();

    Status status() const { return m_status; }
    const std::string& peer() const { return m_peer; }

private:
    void setStatus(Status status);
    void attempt();
    void onConnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();
    void onPeerClosed();
    // Closes the connection for good with `reason` in the status area and the log.
    void fail(const std::string& reason);

    CalibrationPanel& m_panel;
    PatchSource& m_source;
    QTcpSocket m_socket;
    QTimer m_retry;
    MessageFramer m_framer;
    Status m_status = Status::Idle;
    std::string m_host;
    std::uint16_t m_port = kDefaultPort;
    std::string m_peer;
    // Set while the program itself closes the socket, so that close is not read as the peer's.
    bool m_closing = false;
};

}  // namespace kvr
