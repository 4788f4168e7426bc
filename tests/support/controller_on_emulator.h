// The program's controller on the emulator's pty alone (or on several), so the machine's own ports
// play no part; not yet started, so a test can arrange what the scan will meet. Every line the
// program writes is recorded on the way, with whether the link was already down. For e2e and ui
// tests only: they link the serial binding.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "app/controller.h"
#include "calibration/posix_tcp/posix_tcp_connection.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/fake_dialogs.h"
#include "support/recording_port.h"

namespace kvr::test {

struct ControllerOnEmulator {
    ControllerOnEmulator(const std::string& devicePath, const QString& preferencesFolder)
        : ControllerOnEmulator(std::vector<std::string>{devicePath}, preferencesFolder) {}
    // Several emulators, listed in this order.
    ControllerOnEmulator(const std::vector<std::string>& devicePaths,
                         const QString& preferencesFolder)
        : binding(devicePaths, QtSerialPortBinding::SystemPorts::Skip),
          port(binding),
          controller(port, clock, dialogs, preferencesFolder.toStdString(),
                     makePosixTcpConnection(CalibrationClient::kReadBufferBytes)) {
        port.linkDown = [this] { return controller.channel.linkDown(); };
    }

    QtSerialPortBinding binding;
    RecordingPort port;
    SteadyClock clock;
    FakeDialogs dialogs;
    Controller controller;
};

}  // namespace kvr::test
