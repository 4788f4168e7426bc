#include "link/qt/ports_opened_ahead.h"

#include <utility>

#include <QEventLoop>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include "link/qt/unit_line.h"

namespace kvr {

PortsOpenedAhead::PortsOpenedAhead(std::function<std::vector<std::string>()> locations, int baud)
    : m_opening([this, locations = std::move(locations), baud, owner = QThread::currentThread()] {
          openAll(locations(), baud, owner);
      }) {}

void PortsOpenedAhead::wait() {
    m_opening.wait();
}

std::unique_ptr<QSerialPort> PortsOpenedAhead::take(const std::string& location) {
    m_opening.wait();
    const auto it = m_open.find(location);
    if (it == m_open.end()) {
        return nullptr;
    }
    std::unique_ptr<QSerialPort> port = std::move(it->second);
    m_open.erase(it);
    return port;
}

void PortsOpenedAhead::openAll(const std::vector<std::string>& locations, int baud,
                               QThread* owner) {
    // An open port has a notifier for what arrives, which needs an event dispatcher in the thread
    // that opens it: making an event loop gives this thread one. It never runs.
    const QEventLoop dispatcher;
    for (const std::string& location : locations) {
        if (m_open.contains(location)) {
            // Listed twice: the scan's second open of it fails, as it would without this.
            continue;
        }
        auto port = std::make_unique<QSerialPort>();
        port->setPortName(QString::fromStdString(location));
        setUnitLine(*port, baud);
        if (!port->open(QIODevice::ReadWrite)) {
            continue;
        }
        lowerDataTerminalReady(*port);
        // Its notifier goes with it and is enabled again by the owner's event loop; until then
        // the scan reads the port by waiting on it, as it always does.
        port->moveToThread(owner);
        m_open.emplace(location, std::move(port));
    }
}

}  // namespace kvr
