// The program's controller on the emulator's pty alone, so the machine's own ports play no part;
// not yet started, so a test can arrange what the scan will meet. For e2e and ui tests only: they
// link the serial binding.
#pragma once

#include <QString>
#include <string>

#include "app/controller.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/fake_dialogs.h"

namespace kvr::test {

struct ControllerOnEmulator {
    ControllerOnEmulator(const std::string& devicePath, const QString& preferencesFolder)
        : port({devicePath}, QtSerialPortBinding::SystemPorts::Skip),
          controller(port, clock, dialogs, preferencesFolder.toStdString()) {}

    QtSerialPortBinding port;
    SteadyClock clock;
    FakeDialogs dialogs;
    Controller controller;
};

}  // namespace kvr::test
