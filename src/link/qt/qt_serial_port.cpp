#include "qt_serial_port.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QString>
#include <QTimer>

#include "link/qt/qt_port_probes.h"
#include "link/qt/sysfs_serial_ports.h"
#include "link/qt/unit_line.h"

namespace kvr {

namespace {

using SteadyTime = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDrainLimit{1000};
// What Qt may hold of received bytes, and what the binding takes from it at once: a device that
// floods the port fills these and then waits in the operating system, instead of in our memory.
constexpr qint64 kQtReadBuffer = qint64{64} * 1024;
constexpr qint64 kPullLimit = qint64{16} * 1024;

// Not faults of the device: the end of a wait, a setting a pseudo-terminal cannot take (DTR), the
// all-clear Qt sends on open and on clearError, and a call on a closed port.
bool isPortFault(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
        case QSerialPort::UnsupportedOperationError:
        case QSerialPort::NotOpenError:
            return false;
        default:
            return true;
    }
}

int millisecondsUntil(SteadyTime::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyTime::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

// Marks what the binding is doing while Qt runs, so that Qt's signals are routed by the
// binding's own state: a fault inside a wait is the wait's to report, one during open is the
// open's failure, and readyRead inside a wait is the channel's own data.
class QtSerialPortBinding::ActivityScope {
public:
    ActivityScope(QtSerialPortBinding& binding, Activity activity)
        : m_binding(binding), m_previous(binding.m_activity) {
        m_binding.m_activity = activity;
    }
    ~ActivityScope() { m_binding.m_activity = m_previous; }
    ActivityScope(const ActivityScope&) = delete;
    ActivityScope& operator=(const ActivityScope&) = delete;

private:
    QtSerialPortBinding& m_binding;
    Activity m_previous;
};

QtSerialPortBinding::QtSerialPortBinding(std::vector<std::string> extraDevicePaths,
                                         SystemPorts systemPorts)
    : m_extraPaths(std::move(extraDevicePaths)),
      m_systemPorts(systemPorts),
      m_port(std::make_unique<QSerialPort>()) {
    if (m_systemPorts == SystemPorts::Enumerate) {
        // Listing the system's ports reads the device tree: a hundred or so system calls, each
        // slow on a virtual machine. On another CPU, while this one goes on starting the program.
        m_firstSystemPortsListing =
            std::make_unique<BackgroundThread>([this] { m_firstSystemPorts = listSystemPorts(); });
    }
    m_port->setReadBufferSize(kQtReadBuffer);
    applySettings();
    connectPort();
}

void QtSerialPortBinding::connectPort() {
    m_errorConnection =
        QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                         [this](QSerialPort::SerialPortError error) { handleQtError(error); });
    m_readyReadConnection = QObject::connect(m_port.get(), &QSerialPort::readyRead, m_port.get(),
                                             [this] { handleReadyRead(); });
}

void QtSerialPortBinding::takeOpenPort(QtSerialPortBinding& probe) {
    if (!probe.m_open || probe.m_lost || !probe.m_port->isOpen()) {
        return;
    }
    QObject::disconnect(probe.m_errorConnection);
    QObject::disconnect(probe.m_readyReadConnection);
    keepForNextOpen(std::exchange(probe.m_port, std::make_unique<QSerialPort>()),
                    probe.m_boundLocation);
    probe.m_open = false;
    probe.connectPort();
    // Taken by the open that follows the scan, before the event loop turns; a port nobody took is
    // not held any longer than that.
    QTimer::singleShot(0, m_handedOver.get(), [this, kept = m_handedOver.get()] {
        if (m_handedOver.get() == kept) {
            m_handedOver.reset();
        }
    });
}

void QtSerialPortBinding::keepForNextOpen(std::unique_ptr<QSerialPort> port, std::string location) {
    m_handedOver = std::move(port);
    m_handedOverLocation = std::move(location);
}

void QtSerialPortBinding::openAhead() {
    if (m_openedAhead || QCoreApplication::instance() == nullptr) {
        return;
    }
    m_openedAhead = std::make_unique<PortsOpenedAhead>(
        [this] {
            std::vector<PortEntry> system;
            if (m_firstSystemPortsListing) {
                m_firstSystemPortsListing->wait();
                system = m_firstSystemPorts;
            }
            std::vector<std::string> locations;
            for (const PortEntry& entry : listedWith(std::move(system))) {
                locations.push_back(entry.location);
            }
            return locations;
        },
        m_baud);
}

std::unique_ptr<QSerialPort> QtSerialPortBinding::takeOpenedAhead(const std::string& location) {
    return m_openedAhead ? m_openedAhead->take(location) : nullptr;
}

void QtSerialPortBinding::adoptHandedOverPort() {
    QObject::disconnect(m_errorConnection);
    QObject::disconnect(m_readyReadConnection);
    m_port = std::move(m_handedOver);
    m_port->setReadBufferSize(kQtReadBuffer);
    connectPort();
}

QtSerialPortBinding::~QtSerialPortBinding() {
    // Closing must not call back into a channel that may already be gone.
    onError = nullptr;
    onDataWaiting = nullptr;
    ActivityScope scope(*this, Activity::Quiet);
    if (m_port->isOpen()) {
        m_port->close();
    }
}

std::vector<QtSerialPortBinding::PortEntry> QtSerialPortBinding::listSystemPorts() {
    std::vector<PortEntry> ports;
    // The device tree gives the same ports as Qt's way through udev, at a fraction of the cost.
    if (const auto fromSysfs = sysfsSerialPorts()) {
        for (const SysfsSerialPort& port : *fromSysfs) {
            ports.push_back({port.name, port.location, false});
        }
        return ports;
    }
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.push_back(
            {info.portName().toStdString(), info.systemLocation().toStdString(), false});
    }
    return ports;
}

std::vector<QtSerialPortBinding::PortEntry> QtSerialPortBinding::listedWith(
    std::vector<PortEntry> system) const {
    std::vector<PortEntry> ports;
    ports.reserve(m_extraPaths.size() + system.size());
    for (const std::string& path : m_extraPaths) {
        ports.push_back({path, path, true});
    }
    ports.insert(ports.end(), system.begin(), system.end());
    return ports;
}

std::vector<std::string> QtSerialPortBinding::portNames() {
    if (m_openedAhead) {
        // Once it has tried every port the list it waited for is there, and the ports it opened
        // are held.
        m_openedAhead->wait();
    }
    std::vector<PortEntry> system;
    if (m_systemPorts == SystemPorts::Enumerate) {
        if (m_firstSystemPortsListing) {
            m_firstSystemPortsListing->wait();
            m_firstSystemPortsListing.reset();
            system = std::move(m_firstSystemPorts);
        } else {
            system = listSystemPorts();
        }
    }
    m_ports = listedWith(std::move(system));
    std::vector<std::string> names;
    names.reserve(m_ports.size());
    for (const PortEntry& entry : m_ports) {
        names.push_back(entry.displayName);
    }
    return names;
}

std::unique_ptr<PortProbes> QtSerialPortBinding::probes() {
    if (m_ports.empty()) {
        portNames();
    }
    std::vector<QtPortProbes::Port> ports;
    ports.reserve(m_ports.size());
    for (const PortEntry& entry : m_ports) {
        ports.push_back({entry.location, entry.named});
    }
    return std::make_unique<QtPortProbes>(std::move(ports), m_baud, *this);
}

void QtSerialPortBinding::bind(int index) {
    if (m_ports.empty()) {
        portNames();
    }
    const bool valid = index >= 0 && index < static_cast<int>(m_ports.size());
    // An empty name makes the next open fail instead of opening some other port.
    m_boundLocation = valid ? m_ports[index].location : std::string();
    m_boundNamed = valid && m_ports[index].named;
    m_port->setPortName(QString::fromStdString(m_boundLocation));
}

void QtSerialPortBinding::setBaudRate(int baud) {
    // Stored only: an open port takes it at the next reset, a closed one at the next open.
    m_baud = baud;
}

void QtSerialPortBinding::applySettings() {
    setUnitLine(*m_port, m_baud);
}

bool QtSerialPortBinding::open() {
    if (m_port->isOpen()) {
        ActivityScope scope(*this, Activity::Quiet);
        m_port->close();
    }
    ++m_generation;
    m_lost = false;
    m_faultPending = false;
    m_received.clear();
    m_receivedPos = 0;
    m_open = false;
    m_openFailure = {};
    if (m_port->portName().isEmpty()) {
        m_openFailure.reason = OpenFailure::Reason::NoSuchFile;
        return false;
    }

    ActivityScope scope(*this, Activity::Opening);
    // The scan's probe of this device is still open, or the port was opened ahead for the probe:
    // it is taken as it is, instead of being closed and opened again. Any other device's kept
    // port is let go, and so are the ports opened ahead once the scan is over.
    if (m_handedOver && m_handedOverLocation == m_boundLocation) {
        adoptHandedOverPort();
    }
    m_handedOver.reset();
    m_openedAhead.reset();
    if (!m_port->isOpen() || !hasUnitLine(*m_port, m_baud)) {
        applySettings();
    }
    if (!m_port->isOpen() && !m_port->open(QIODevice::ReadWrite)) {
        // Qt shortens /dev paths to the device's name; the user gave or saw the whole path.
        m_openFailure = diagnoseOpenFailure(m_boundLocation, m_port->errorString().toStdString());
        m_openFailure.named = m_boundNamed;
        return false;
    }
    lowerDataTerminalReady(*m_port);
    // Qt keeps what the device held before we opened it; the unit's answer to our first command
    // must not be mixed with it.
    m_port->clear();
    m_open = true;
    return true;
}

void QtSerialPortBinding::close() {
    ++m_generation;
    if (m_port->isOpen()) {
        ActivityScope scope(*this, Activity::Quiet);
        m_port->close();
    }
    m_open = false;
    m_lost = false;
    m_faultPending = false;
}

void QtSerialPortBinding::flush() {
    m_received.clear();
    m_receivedPos = 0;
    if (m_port->isOpen() && !m_lost) {
        ActivityScope scope(*this, Activity::Quiet);
        m_port->clear();
    }
}

void QtSerialPortBinding::reset() {
    if (m_open && !m_lost) {
        applySettings();
    }
}

void QtSerialPortBinding::write(std::string_view bytes) {
    if (!m_open || m_lost || bytes.empty()) {
        return;
    }
    ActivityScope scope(*this, Activity::Transfer);
    m_port->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtSerialPortBinding::drain() {
    if (!m_open || m_lost) {
        return;
    }
    ActivityScope scope(*this, Activity::Transfer);
    // Qt only queues a write for its notifier; write it out now, and wait for the device only if
    // it could not take everything at once.
    m_port->flush();
    if (m_port->bytesToWrite() == 0) {
        return;
    }
    const auto deadline = SteadyTime::now() + kDrainLimit;
    // A fault here is left pending for the wait that follows, which reports it once.
    while (m_port->bytesToWrite() > 0 && !m_faultPending) {
        const int left = millisecondsUntil(deadline);
        if (left <= 0 || !m_port->waitForBytesWritten(left)) {
            break;
        }
    }
}

bool QtSerialPortBinding::pullFromQt() {
    if (m_lost || !m_port->isOpen() || m_port->bytesAvailable() <= 0) {
        return false;
    }
    // Into the binding's own buffer, sized to what is there: a reply is a few dozen characters,
    // and a fresh block of kPullLimit for each would cost more than the reply.
    const qint64 wanted = std::min(m_port->bytesAvailable(), kPullLimit);
    m_received.resize(static_cast<std::size_t>(wanted));
    const qint64 got = m_port->read(m_received.data(), wanted);
    m_received.resize(static_cast<std::size_t>(std::max<qint64>(0, got)));
    m_receivedPos = 0;
    return !m_received.empty();
}

std::optional<char> QtSerialPortBinding::readChar() {
    if (m_receivedPos >= m_received.size() && !pullFromQt()) {
        return std::nullopt;
    }
    return m_received[m_receivedPos++];
}

bool QtSerialPortBinding::hasBufferedData() const {
    return m_receivedPos < m_received.size() ||
           (!m_lost && m_port->isOpen() && m_port->bytesAvailable() > 0);
}

SerialPort::WaitResult QtSerialPortBinding::waitForData(std::chrono::milliseconds timeout) {
    // Qt's wait only looks at the device, not at what Qt has read already.
    if (hasBufferedData()) {
        return WaitResult::DataReady;
    }
    if (m_lost || m_faultPending) {
        reportPortFault();
        return WaitResult::PortError;
    }
    if (!m_open) {
        // Nothing can arrive on a closed port; the wait still takes its time, asleep.
        std::this_thread::sleep_for(timeout);
        return WaitResult::TimedOut;
    }

    const auto deadline = SteadyTime::now() + timeout;
    ActivityScope scope(*this, Activity::Transfer);
    // The first round waits the whole time without reading the clock again.
    int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
    for (;; left = millisecondsUntil(deadline)) {
        if (left <= 0) {
            return WaitResult::TimedOut;
        }
        const bool arrived = m_port->waitForReadyRead(left);
        if (m_faultPending) {
            reportPortFault();
            return WaitResult::PortError;
        }
        if (arrived || hasBufferedData()) {
            return WaitResult::DataReady;
        }
        // False without a fault: the time ran out, or Qt finished a pending write and gave up
        // early; the next round waits for what is left.
    }
}

void QtSerialPortBinding::handleQtError(int error) {
    if (!isPortFault(static_cast<QSerialPort::SerialPortError>(error))) {
        return;
    }
    switch (m_activity) {
        case Activity::Opening:
        case Activity::Quiet:
            // An open that fails says so by its result; closing or clearing a dead device may
            // complain, which changes nothing.
            return;
        case Activity::Transfer:
            m_faultPending = true;
            return;
        case Activity::Idle:
            // After a hang-up Qt reports again on every turn of the event loop until the port is
            // released; the first report is the one that counts.
            if (m_open && !m_lost) {
                reportPortFault();
            }
            return;
    }
}

void QtSerialPortBinding::handleReadyRead() {
    if (m_activity == Activity::Idle && m_open && !m_lost && onDataWaiting) {
        onDataWaiting();
        scheduleIdleRead();
    }
}

void QtSerialPortBinding::scheduleIdleRead() {
    // The collector takes a bounded piece per turn so the window stays responsive under a flood;
    // Qt signals only new arrivals, so what it left is offered again from the event loop.
    if (m_idleReadScheduled || !hasBufferedData()) {
        return;
    }
    m_idleReadScheduled = true;
    const unsigned generation = m_generation;
    QMetaObject::invokeMethod(
        m_port.get(),
        [this, generation] {
            m_idleReadScheduled = false;
            if (generation == m_generation) {
                handleReadyRead();
            }
        },
        Qt::QueuedConnection);
}

void QtSerialPortBinding::reportPortFault() {
    m_faultPending = false;
    if (!m_lost) {
        m_lost = true;
        // Keep what arrived before the fault: the collector may still want it.
        if (m_port->bytesAvailable() > 0) {
            const QByteArray bytes = m_port->readAll();
            m_received.erase(0, m_receivedPos);
            m_receivedPos = 0;
            m_received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        // Qt's port is released from the event loop, not from inside its own notification,
        // which may be what is reporting this fault.
        const unsigned generation = m_generation;
        QMetaObject::invokeMethod(
            m_port.get(),
            [this, generation] {
                if (generation == m_generation && m_lost) {
                    releaseLostDevice();
                }
            },
            Qt::QueuedConnection);
    }
    if (onError) {
        onError();
    }
}

void QtSerialPortBinding::releaseLostDevice() {
    if (m_port->isOpen()) {
        ActivityScope scope(*this, Activity::Quiet);
        m_port->close();
    }
}

}  // namespace kvr
