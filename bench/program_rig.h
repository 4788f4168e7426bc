// The program's core on an emulated unit as the window and kvr4100-ctl set it up: the QtSerialPort
// binding on that one device (no system ports), the steady clock, console dialogs and the
// controller, its preferences in a temporary folder of its own.
#pragma once

#include <memory>
#include <string>

#include <QTemporaryDir>

#include "app/console_dialogs.h"
#include "app/controller.h"
#include "calibration/network_connection.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"

namespace bench {

struct ProgramRig {
    // `calibration`: the connection to calibration software the program's main would hand in;
    // none leaves the controller offline there, as kvr4100-ctl is.
    explicit ProgramRig(const std::string& devicePath, bool quietDialogs = false,
                        std::unique_ptr<kvr::NetworkConnection> calibration = nullptr)
        : port({devicePath}, kvr::QtSerialPortBinding::SystemPorts::Skip),
          dialogs(quietDialogs),
          controller(port, clock, dialogs, preferences.path().toStdString(),
                     std::move(calibration)) {}

    QTemporaryDir preferences;
    kvr::QtSerialPortBinding port;
    kvr::SteadyClock clock;
    kvr::ConsoleDialogs dialogs;
    kvr::Controller controller;
};

}  // namespace bench
