// The serial ports the program's first scan will ask, opened on another CPU while the window is
// built, for the scan to take as they are.
//
// Opening a port takes its lock file, which Qt writes and syncs to disk, and sets up the device
// (on a UART, register writes the hypervisor of a virtual machine traps): about a millisecond a
// port, which the window's thread no longer waits for. Nothing is written to a port here; what
// the scan sends, and when, is as before.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtGlobal>

#include "system/background_thread.h"

QT_BEGIN_NAMESPACE
class QSerialPort;
class QThread;
QT_END_NAMESPACE

namespace kvr {

class PortsOpenedAhead {
public:
    // Opens, on another CPU and in their order, the ports `locations` gives (called there, so it
    // may wait for a listing), set for the unit's line at `baud`. Each port that opens belongs to
    // the calling thread from then on, as if it had opened it; one that does not is left for the
    // scan to open, which then says why it would not. Needs a QCoreApplication.
    PortsOpenedAhead(std::function<std::vector<std::string>()> locations, int baud);
    PortsOpenedAhead(const PortsOpenedAhead&) = delete;
    PortsOpenedAhead& operator=(const PortsOpenedAhead&) = delete;
    // Closes the ports nobody took, once the thread has ended (it is declared after them).
    ~PortsOpenedAhead() = default;

    // Returns once every port has been tried.
    void wait();
    // The open port for this location, once every port has been tried; null when it did not open
    // or was taken already.
    std::unique_ptr<QSerialPort> take(const std::string& location);

private:
    void openAll(const std::vector<std::string>& locations, int baud, QThread* owner);

    std::map<std::string, std::unique_ptr<QSerialPort>> m_open;
    // Fills m_open while it runs; declared last, so that it ends before m_open goes.
    BackgroundThread m_opening;
};

}  // namespace kvr
