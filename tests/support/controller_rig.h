// The controller as the program wires it, on a scripted unit behind a fake port, connected on port
// 0 without a scan and with the start-up marks, so every panel keeps its initial contents.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "app/controller.h"
#include "calibration/posix_tcp/posix_tcp_connection.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

namespace kvr::test {

struct ControllerRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    FakeDialogs dialogs;
    QTemporaryDir preferences;
    Controller controller{port, clock, dialogs, preferences.path().toStdString(),
                          makePosixTcpConnection(CalibrationClient::kReadBufferBytes)};
    GeneratorState& state = controller.state;

    explicit ControllerRig(bool authorized = true) {
        port.bind(0);
        port.open();
        controller.channel.setAuthorized(authorized);
        controller.state.setDefaultMarks();
    }

    QStringList transcript() const { return qsList(unit.transcript); }
};

}  // namespace kvr::test
