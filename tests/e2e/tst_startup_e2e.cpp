// Start-up over the real serial path: the controller's opening sequence through the QtSerialPort
// binding to the emulator, which logs what the unit received.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "app/controller.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/emulator_process.h"
#include "support/fake_dialogs.h"
#include "support/qt_text.h"

using kvr::QtSerialPortBinding;
using kvr::test::EmulatorProcess;
using kvr::test::FakeDialogs;

using kvr::test::qsList;

namespace {

// The window's controller on the emulator's pty alone, so the machine's own ports play no part.
struct Launch {
    explicit Launch(const std::string& devicePath, const QString& preferencesFolder)
        : port({devicePath}, QtSerialPortBinding::SystemPorts::Skip),
          controller(port, clock, dialogs, preferencesFolder.toStdString()) {}

    void run() { controller.start(); }

    QtSerialPortBinding port;
    kvr::SteadyClock clock;
    FakeDialogs dialogs;
    kvr::Controller controller;
};

}  // namespace

class TestStartupE2e : public QObject {
    Q_OBJECT

private slots:
    void launch_queriesUnitAndDecidesDemoMode_data();
    void launch_queriesUnitAndDecidesDemoMode();
    void unitStopsAnsweringMidScan_demoModeWithoutHang();
    void patternChoice_reachesUnitInOrder();

private:
    QTemporaryDir m_preferences;
};

void TestStartupE2e::launch_queriesUnitAndDecidesDemoMode_data() {
    QTest::addColumn<QStringList>("emulatorOptions");
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<bool>("summit");
    QTest::addColumn<QString>("messageStart");  // empty: no message box

    const QStringList found{"ver?", "ver?", "Model?"};
    QTest::newRow("firmware 30, Summit")
        << QStringList{"--firmware", "30"} << found << "True" << true << true << "";
    QTest::newRow("firmware 28, Kestrel") << QStringList{"--firmware", "28", "--edition", "kestrel"}
                                          << found << "True" << true << false << "";
    QTest::newRow("firmware 32") << QStringList{"--firmware", "32"} << found << "True" << true
                                 << true << "";
    QTest::newRow("firmware 27: old-firmware message")
        << QStringList{"--firmware", "27"} << found << "True" << false << true
        << "KVR-4100 v1.27\n\nThis program requires a later KVR-4100 firmware version.";
    QTest::newRow("firmware 33: new-firmware message")
        << QStringList{"--firmware", "33", "--edition", "kestrel"} << found << "True" << false
        << false << "KVR-4100 v1.33\n\nThis KVR-4100 requires a later KVR-4100 Desktop version.";
    QTest::newRow("no unit answers: Model? still goes out")
        << QStringList{"--silent"} << QStringList{"ver?", "Model?"} << "False" << false << false
        << "No KVR-4100 Connected - Check Connections and Power, then Restart this Program";
}

void TestStartupE2e::launch_queriesUnitAndDecidesDemoMode() {
    QFETCH(QStringList, emulatorOptions);
    QFETCH(QStringList, received);
    QFETCH(QString, connected);
    QFETCH(bool, authorized);
    QFETCH(bool, summit);
    QFETCH(QString, messageStart);

    EmulatorProcess emulator(emulatorOptions);
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    Launch launch(emulator.devicePath(), m_preferences.path());
    launch.run();

    QCOMPARE(qsList(emulator.transcript()), received);
    QCOMPARE(QString::fromStdString(launch.controller.link.Connected_Text.text()), connected);
    QCOMPARE(launch.controller.channel.Authorized(), authorized);
    QCOMPARE(launch.controller.state.KestrelSummit, summit);
    if (messageStart.isEmpty()) {
        QCOMPARE(launch.dialogs.messages.size(), std::size_t{0});
    } else {
        QCOMPARE(launch.dialogs.messages.size(), std::size_t{1});
        QVERIFY2(QString::fromStdString(launch.dialogs.messages.front()).startsWith(messageStart),
                 launch.dialogs.messages.front().c_str());
    }
    QCOMPARE(launch.controller.link.PortPopup.row(0), "0  " + emulator.devicePath());
}

void TestStartupE2e::unitStopsAnsweringMidScan_demoModeWithoutHang() {
    // The unit answers the scan's "ver?" and then hangs up before the firmware gate's own query.
    EmulatorProcess emulator({"--hangup-after", "1"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    Launch launch(emulator.devicePath(), m_preferences.path());
    QElapsedTimer elapsed;
    elapsed.start();
    launch.run();

    // At most the firmware gate's 5 s and the model query's 1 s, never a hang. Whether the reopen
    // still finds the vanishing device decides between the not-connected message and a silent
    // "False"; either way the connection label tells the user the unit is gone.
    QVERIFY2(elapsed.elapsed() < 8000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("False"));
    QVERIFY(launch.dialogs.messages.size() <= 1);
    QCOMPARE(launch.controller.state.KestrelSummit, false);
}

void TestStartupE2e::patternChoice_reachesUnitInOrder() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    Launch launch(emulator.devicePath(), m_preferences.path());
    launch.run();

    launch.controller.state.pattern(kvr::PatternArray::Grayscale100).trigger(7);
    launch.controller.state.WSize.trigger(4);

    QCOMPARE(qsList(emulator.transcript()),
             (QStringList{"ver?", "ver?", "Model?", "NormalGS", "GS50", "WSize12.5"}));
    QCOMPARE(launch.controller.channel.Reply(), std::string("OK\r\n"));
    QCOMPARE(launch.controller.history.User_LB.cell(0, 0), std::string("GSWindow50"));
}

QTEST_GUILESS_MAIN(TestStartupE2e)
#include "tst_startup_e2e.moc"
