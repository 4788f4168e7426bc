// The production serial facility: binds the SerialPort interface to QtSerialPort, with device paths
// from the command line (ptys, virtual ports) listed ahead of the enumerated ports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QtGlobal>

#include "link/qt/ports_opened_ahead.h"
#include "link/serial_port.h"
#include "system/background_thread.h"

QT_BEGIN_NAMESPACE
class QSerialPort;
QT_END_NAMESPACE

namespace kvr {

class QtSerialPortBinding final : public SerialPort {
public:
    static constexpr int kBuiltInBaudRate = 230400;

    enum class SystemPorts { Enumerate, Skip };

    // Skip: only the given devices, so a test's port list does not depend on the machine.
    explicit QtSerialPortBinding(std::vector<std::string> extraDevicePaths = {},
                                 SystemPorts systemPorts = SystemPorts::Enumerate);
    QtSerialPortBinding(const QtSerialPortBinding&) = delete;
    QtSerialPortBinding& operator=(const QtSerialPortBinding&) = delete;
    ~QtSerialPortBinding() override;

    std::vector<std::string> portNames() override;
    void bind(int index) override;
    void setBaudRate(int baud) override;
    bool open() override;
    OpenFailure lastOpenFailure() const override { return m_openFailure; }
    bool isOpen() const override { return m_open; }
    void close() override;
    void flush() override;
    void reset() override;
    void write(std::string_view bytes) override;
    void drain() override;
    std::optional<char> readChar() override;
    WaitResult waitForData(std::chrono::milliseconds timeout) override;
    std::unique_ptr<PortProbes> probes() override;
    void openAhead() override;

private:
    // Polls the descriptors of its own bindings' ports.
    friend class QtPortProbes;

    struct PortEntry {
        std::string displayName;
        std::string location;
        bool named = false;  // given on the command line
    };
    // What the binding is doing while Qt runs: Quiet is closing or clearing.
    enum class Activity { Idle, Opening, Quiet, Transfer };
    class ActivityScope;

    // The ports the system has now; from any thread.
    static std::vector<PortEntry> listSystemPorts();
    // The ports in the order the scan asks them: the named ones first, then the system's.
    std::vector<PortEntry> listedWith(std::vector<PortEntry> system) const;
    // Routes the port's errors and arrivals to this binding.
    void connectPort();
    // A probe's open port, kept for this binding's next open of the same device; the probe is left
    // with a closed port of its own. Closed at the next turn of the event loop if not taken.
    void takeOpenPort(QtSerialPortBinding& probe);
    // Keeps an open port for this binding's next open of `location`, which takes it as it is.
    void keepForNextOpen(std::unique_ptr<QSerialPort> port, std::string location);
    // The port opened ahead for this location, if any; see openAhead().
    std::unique_ptr<QSerialPort> takeOpenedAhead(const std::string& location);
    // Makes a kept port this binding's open port, as open() would have left a port it opened.
    void adoptHandedOverPort();
    void applySettings();
    // Received bytes not yet handed out, in the binding or still inside Qt.
    bool hasBufferedData() const;
    void handleQtError(int error);
    void handleReadyRead();
    // Runs the idle collector again on the next turn of the event loop while characters remain.
    void scheduleIdleRead();
    void reportPortFault();
    void releaseLostDevice();
    bool pullFromQt();

    std::vector<std::string> m_extraPaths;
    SystemPorts m_systemPorts;
    std::vector<PortEntry> m_ports;
    // The system's list taken on a thread of its own as the binding is made, for the first
    // portNames(): the program's start-up scan then need not wait for it. Written by that thread,
    // read once it is done; the thread is declared after the list, so that it ends first.
    std::vector<PortEntry> m_firstSystemPorts;
    std::unique_ptr<BackgroundThread> m_firstSystemPortsListing;
    // The first scan's ports, opened while the window is built. Its thread waits for the listing
    // itself: while it exists, only it waits for the listing thread. Declared after it, so that it
    // ends first.
    std::unique_ptr<PortsOpenedAhead> m_openedAhead;
    std::unique_ptr<QSerialPort> m_port;
    QMetaObject::Connection m_errorConnection;
    QMetaObject::Connection m_readyReadConnection;
    std::unique_ptr<QSerialPort> m_handedOver;
    std::string m_handedOverLocation;
    std::string m_boundLocation;
    bool m_boundNamed = false;
    int m_baud = kBuiltInBaudRate;
    bool m_open = false;
    // The device failed under an open port (unplugged, hung up): Qt's port is released so its
    // notifier cannot spin on the dead descriptor, while the program still sees the port open.
    bool m_lost = false;
    // A fault Qt reported during drain or a wait, reported once by the wait that follows.
    bool m_faultPending = false;
    unsigned m_generation = 0;
    bool m_idleReadScheduled = false;
    OpenFailure m_openFailure;
    Activity m_activity = Activity::Idle;
    // Received bytes taken from Qt in pieces of at most kPullLimit and handed out one character at
    // a time.
    std::string m_received;
    std::size_t m_receivedPos = 0;
};

}  // namespace kvr
