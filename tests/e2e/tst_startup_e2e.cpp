// Start-up over the real serial path: the controller's opening sequence through the QtSerialPort
// binding to the emulator, which logs what the unit received.
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/controller_on_emulator.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;

namespace {

// The window's controller on the emulator's pty alone, so the machine's own ports play no part.
struct Launch : kvr::test::ControllerOnEmulator {
    using ControllerOnEmulator::ControllerOnEmulator;

    void run() { controller.start(); }
};

}  // namespace

class TestStartupE2e : public QObject {
    Q_OBJECT

private slots:
    void launch_queriesUnitAndDecidesDemoMode_data();
    void launch_queriesUnitAndDecidesDemoMode();
    void silentPortsAroundUnit_connectsAndTheyHearOnlyTheQuery();
    void unitStopsAnsweringMidScan_demoModeWithoutHang();
    void patternChoice_reachesUnitInOrder();
    void hangUpMidHandler_failsFastUntilReconnect();
    void portThatIsNoSerialDevice_scanSaysWhy_data();
    void portThatIsNoSerialDevice_scanSaysWhy();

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

void TestStartupE2e::silentPortsAroundUnit_connectsAndTheyHearOnlyTheQuery() {
    // Three silent devices before the unit and one after it, as on a computer with several
    // serial instruments; all of them are asked at once.
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    std::vector<std::string> paths;
    constexpr int kUnitAt = 3;
    for (int i = 0; i < 5; ++i) {
        emulators.push_back(std::make_unique<EmulatorProcess>(
            i == kUnitAt ? QStringList{"--firmware", "30"} : QStringList{"--silent"}));
        QVERIFY2(!emulators.back()->devicePath().empty(),
                 qPrintable(emulators.back()->errorText()));
        paths.push_back(emulators.back()->devicePath());
    }
    Launch launch(paths, m_preferences.path());
    launch.run();

    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("True"));
    QVERIFY(launch.controller.channel.Authorized());
    QCOMPARE(launch.controller.link.PortPopup.selected(), kUnitAt);
    QCOMPARE(launch.dialogs.messages.size(), std::size_t{0});
    QCOMPARE(qsList(emulators[kUnitAt]->transcript()), (QStringList{"ver?", "ver?", "Model?"}));
    for (int i = 0; i < 5; ++i) {
        if (i != kUnitAt) {
            // The port after the unit was not waited for: its emulator may log the line late.
            QTRY_COMPARE(qsList(emulators[static_cast<std::size_t>(i)]->transcript()),
                         QStringList{"ver?"});
        }
    }
    // Nothing more reaches them once the program works with the unit.
    launch.controller.state.pattern(kvr::PatternArray::Grayscale100).trigger(7);
    QCOMPARE(qsList(emulators[kUnitAt]->transcript()).mid(3), (QStringList{"NormalGS", "GS50"}));
    for (int i = 0; i < 5; ++i) {
        if (i != kUnitAt) {
            QCOMPARE(qsList(emulators[static_cast<std::size_t>(i)]->transcript()),
                     QStringList{"ver?"});
        }
    }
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

void TestStartupE2e::hangUpMidHandler_failsFastUntilReconnect() {
    // The port is reached through a link the test can point at a fresh emulator, as a user plugs
    // a power-cycled unit back into the same socket.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyKVR");
    // The scan's three lines are answered, then the unit hangs up.
    auto emulator = std::make_unique<EmulatorProcess>(QStringList{"--hangup-after", "3"});
    QVERIFY2(!emulator->devicePath().empty(), qPrintable(emulator->errorText()));
    QVERIFY(QFile::link(QString::fromStdString(emulator->devicePath()), device));
    Launch launch(device.toStdString(), m_preferences.path());
    launch.run();
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("True"));

    // A two-line pattern and a format-like run of lines: the first unanswered line ends the link.
    QElapsedTimer elapsed;
    elapsed.start();
    launch.controller.state.pattern(kvr::PatternArray::Grayscale100).trigger(7);
    for (int i = 0; i < 10; ++i) {
        launch.controller.state.WSize.trigger(i % 2 == 0 ? 4 : 3);
    }
    // Eleven lines to a dead port: each used to sleep out its 5-second time-out; now the first
    // failed line ends the link and the rest return at once.
    QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
    // The unit hung up right after the scan: nothing reached it afterwards.
    QCOMPARE(qsList(emulator->transcript()), (QStringList{"ver?", "ver?", "Model?"}));
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("False"));
    QCOMPARE(launch.controller.link.RxText.text(),
             std::string("Check USB Connection or Serial Port Selection"));
    // The screen still follows the user's choices.
    QCOMPARE(launch.controller.history.User_LB.cell(0, 0), std::string("GSWindow50"));

    // Picking the port does nothing; Reconnect against a fresh unit scans and opens afresh.
    launch.controller.link.PortPopup.select(0);
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("False"));
    emulator = std::make_unique<EmulatorProcess>(QStringList{"--firmware", "30"});
    QVERIFY2(!emulator->devicePath().empty(), qPrintable(emulator->errorText()));
    QVERIFY(QFile::remove(device));
    QVERIFY(QFile::link(QString::fromStdString(emulator->devicePath()), device));
    launch.controller.link.ConnectPB.click();
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("True"));
    QVERIFY(launch.controller.channel.Authorized());
    launch.controller.state.pattern(kvr::PatternArray::Grayscale100).trigger(7);
    QCOMPARE(qsList(emulator->transcript()),
             (QStringList{"ver?", "ver?", "Model?", "NormalGS", "GS50"}));
}

void TestStartupE2e::portThatIsNoSerialDevice_scanSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing path") << "missing"
                                  << "no such file or device.";
    QTest::newRow("regular file") << "file"
                                  << "not a terminal (not a serial device).";
}

void TestStartupE2e::portThatIsNoSerialDevice_scanSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(kind == "missing" ? "ttyKVR-missing" : "not-a-port.txt");
    if (kind == "file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    Launch launch(path.toStdString(), m_preferences.path());
    launch.run();

    const QString failure = "Cannot open serial port " + path + " (named with --port): " + reason;
    QCOMPARE(qsList(launch.dialogs.messages),
             QStringList{failure + "\n\nNo KVR-4100 Connected - Check Connections and Power, then "
                                   "Restart this Program"});
    QCOMPARE(QString::fromStdString(launch.controller.link.RxText.text()), failure);
    QCOMPARE(launch.controller.link.Connected_Text.text(), std::string("False"));
    QVERIFY(!launch.controller.channel.Authorized());
}

QTEST_GUILESS_MAIN(TestStartupE2e)
#include "tst_startup_e2e.moc"
