// The connection to the calibration software: a client that keeps trying every second until the
// software's server is up, and again after the software closes the connection, until the user
// chooses Disconnect; it cuts what arrives into messages and hands them to the patch source. A
// connection that stays silent stays up: nothing times it out. Runs on the event loop; never blocks
// the window. It talks TCP in the program and a scripted connection in tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "calibration/message_framer.h"
#include "calibration/network_connection.h"
#include "calibration/patch_source.h"
#include "link/timer.h"

namespace kvr {

class CalibrationClient {
public:
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr std::uint16_t kDefaultPort = 20002;
    static constexpr std::chrono::milliseconds kRetry{1000};
    // What one turn of the event loop takes from the socket; while patches are being sent the rest
    // waits in the network. What was taken waits in the patch source, at most
    // PatchSource::kMaxWaiting patches.
    static constexpr std::size_t kReadBufferBytes = 2 * MessageFramer::kMaxMessageBytes;

    enum class Status { Idle, Waiting, Connected };

    // Installs the handler of the panel's Disconnect and keeps it enabled while there is something
    // to disconnect. `retry` paces the attempts while the server is not up. The connection is TCP
    // in the programs (posix_tcp/posix_tcp_connection.h); tests hand in a scripted one.
    CalibrationClient(CalibrationPanel& panel, PatchSource& source, Timer& retry,
                      std::unique_ptr<NetworkConnection> connection);
    ~CalibrationClient();
    CalibrationClient(const CalibrationClient&) = delete;
    CalibrationClient& operator=(const CalibrationClient&) = delete;

    // Drops any connection and starts trying host:port.
    void connectTo(const std::string& host, std::uint16_t port);
    // Ends the connection or stops the retrying.
    void disconnect();

    Status status() const { return m_status; }
    // Each change of status: Waiting after Connected is the software closing the connection, Idle
    // the program's own Disconnect or a connection given up.
    Notifier<Status> statusChanged;
    const std::string& peer() const { return m_peer; }

private:
    void setStatus(Status status);
    void attempt();
    void onConnected();
    void onFailure(NetworkConnection::Failure failure, const std::string& description);
    void onReadyRead();
    void onPeerClosed();
    // Closes the connection for good with `reason` in the status area and the log.
    void fail(const std::string& reason);

    CalibrationPanel& m_panel;
    PatchSource& m_source;
    Timer& m_retry;
    std::unique_ptr<NetworkConnection> m_connection;
    MessageFramer m_framer;
    Status m_status = Status::Idle;
    std::string m_host;
    std::uint16_t m_port = kDefaultPort;
    std::string m_peer;
    // The status line while the server is not up: why the program is waiting for it.
    std::string m_waitingText;
};

}  // namespace kvr
