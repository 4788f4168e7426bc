// The Calibration menu as panel-model controls, without a window: Disconnect is enabled exactly
// while a connection is up or being tried, and choosing it ends either.
#include <QtTest>

#include "fake_calibration_server.h"
#include "support/control_text.h"
#include "support/controller_rig.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::FakeCalibrationServer;

// These tests use the controller's own client. Where a server takes part, events have to be
// processed before the client learns of a connection or a close, which the QTRY macros do while
// they wait.
class TestCalibrationMenu : public QObject {
    Q_OBJECT

private slots:
    void disconnect_enabledWhileConnectedAndEndsIt();
    void disconnect_chosenWhileTrying_stopsTrying();
    void peerHangsUp_disconnectStaysEnabledWhileTryingAgain();
};

void TestCalibrationMenu::disconnect_enabledWhileConnectedAndEndsIt() {
    ControllerRig rig;
    // A reference to the panel's own button, so later isEnabled() calls see what the client did to
    // it.
    PushButton& disconnect = rig.controller.calibrationPanel.DisconnectCalibration;
    QVERIFY(!disconnect.isEnabled());
    FakeCalibrationServer server;
    // Port 0 lets the system pick a free port, so a port in use elsewhere cannot fail the test.
    // The client is then given server.port().
    QVERIFY2(server.listen(0), qPrintable(server.errorString()));
    server.setScript({}, 0, false);

    rig.controller.calibration.connectTo("127.0.0.1", server.port());
    // Checked before any event is processed: the button is enabled by connectTo itself, not by the
    // connection coming up.
    QVERIFY(disconnect.isEnabled());
    QTRY_COMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Connected);
    QVERIFY(disconnect.isEnabled());
    disconnect.click();
    // No waiting here: the click has to end the connection before it returns.
    QCOMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Idle);
    QVERIFY(!disconnect.isEnabled());
}

void TestCalibrationMenu::disconnect_chosenWhileTrying_stopsTrying() {
    ControllerRig rig;
    PushButton& disconnect = rig.controller.calibrationPanel.DisconnectCalibration;
    // No event loop runs: the first attempt is still under way.
    rig.controller.calibration.connectTo("127.0.0.1", 20002);
    // Waiting also covers an attempt under way, not just the pause between two attempts.
    QCOMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Waiting);
    QVERIFY(disconnect.isEnabled());
    disconnect.click();
    QCOMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Idle);
    QVERIFY(!disconnect.isEnabled());
    QCOMPARE(textOf(rig.controller.calibrationPanel.Calibration_LBL),
             QStringLiteral("disconnected from 127.0.0.1:20002"));
}

void TestCalibrationMenu::peerHangsUp_disconnectStaysEnabledWhileTryingAgain() {
    ControllerRig rig;
    FakeCalibrationServer server;
    QVERIFY2(server.listen(0), qPrintable(server.errorString()));
    server.setScript({}, 0, true);
    PushButton& disconnect = rig.controller.calibrationPanel.DisconnectCalibration;

    rig.controller.calibration.connectTo("127.0.0.1", server.port());
    // The text is awaited, not the status. Waiting is already the status during the first attempt,
    // so a check on it could pass before the server had accepted and closed anything.
    QTRY_VERIFY(textOf(rig.controller.calibrationPanel.Calibration_LBL)
                    .endsWith("closed the connection; trying again every second"));
    QCOMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Waiting);
    QVERIFY(disconnect.isEnabled());
    // With the peer gone there is no connection to close, so here the click has to end the
    // retrying.
    disconnect.click();
    QCOMPARE(rig.controller.calibration.status(), CalibrationClient::Status::Idle);
    QVERIFY(!disconnect.isEnabled());
}

QTEST_MAIN(TestCalibrationMenu)
#include "tst_calibration_menu.moc"
