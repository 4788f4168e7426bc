// The first scan's ports opened in the background while the window is built: each is held open
// before the scan writes anything, the scan's probes take them as they are and ask them as
// before, the unit's port goes on into the session, and a device that would not open ahead is
// opened by the scan, which says why it would not.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QSerialPort>
#include <QTest>

#include "link/clock.h"
#include "link/command_channel.h"
#include "link/open_failure.h"
#include "link/qt/qt_serial_port.h"
#include "link/unit_search.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"

using kvr::CommandChannel;
using kvr::QtSerialPortBinding;
using kvr::test::bytesList;
using kvr::test::bytesOf;
using kvr::test::EmulatorProcess;

namespace {

// How many of this process's descriptors are open on the device: the port opened ahead and the
// session's must be one and the same.
int descriptorsOn(const std::string& device) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == device) {
            ++count;
        }
    }
    return count;
}

bool opensElsewhere(const std::string& device) {
    QSerialPort other(QString::fromStdString(device));
    return other.open(QIODevice::ReadWrite);
}

}  // namespace

class TestPortsOpenedAheadE2e : public QObject {
    Q_OBJECT

private slots:
    void openedAhead_heldBeforeTheScanAskedAsBeforeAndTheUnitsPortGoesOn();
    void deviceMissing_scanSaysWhyAsWithoutOpeningAhead();
};

void TestPortsOpenedAheadE2e::openedAhead_heldBeforeTheScanAskedAsBeforeAndTheUnitsPortGoesOn() {
    EmulatorProcess silent({"--silent"});
    EmulatorProcess unit;
    QVERIFY2(!silent.devicePath().empty(), qPrintable(silent.errorText()));
    QVERIFY2(!unit.devicePath().empty(), qPrintable(unit.errorText()));
    QtSerialPortBinding port({silent.devicePath(), unit.devicePath()},
                             QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    CommandChannel channel(port, clock);
    int idleArrivals = 0;
    const auto channelOnDataWaiting = port.onDataWaiting;
    port.onDataWaiting = [&] {
        ++idleArrivals;
        channelOnDataWaiting();
    };

    port.setBaudRate(115200);
    port.openAhead();
    QCOMPARE(port.portNames().size(), std::size_t{2});
    // Held by the program before the scan has asked anything.
    QVERIFY(!opensElsewhere(silent.devicePath()));
    QVERIFY(!opensElsewhere(unit.devicePath()));
    QCOMPARE(bytesList(unit.transcript()), QByteArrayList{});

    {
        const std::unique_ptr<kvr::PortProbes> probes = port.probes();
        const kvr::UnitSearchResult search = kvr::searchForUnit(
            *probes, clock, 2, kvr::commandFrame("ver?"),
            CommandChannel::kSendCmdWOAuthTimeoutTicks, kvr::UnitSearchWait::UntilChosen);
        QCOMPARE(search.foundAt, 1);
        QVERIFY(search.notOpened.empty());
        probes->handOver(1);
    }
    QCOMPARE(bytesList(silent.transcript()), QByteArrayList{"ver?"});
    QCOMPARE(bytesList(unit.transcript()), QByteArrayList{"ver?"});
    // The silent port, not chosen, is let go; the unit's goes on open into the session.
    QVERIFY(opensElsewhere(silent.devicePath()));
    port.bind(1);
    QVERIFY(port.open());
    QCOMPARE(descriptorsOn(unit.devicePath()), 1);

    channel.setAuthorized(true);
    channel.SendCmdWOAuth("Model?");
    QCOMPARE(bytesOf(channel.Reply()), QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    // What arrives while the program is idle reaches it through the port's notifier, which came
    // over with the port from the thread that opened it.
    port.write("ver?\r");
    port.drain();
    QTRY_VERIFY(idleArrivals > 0);
    port.close();
    QVERIFY(opensElsewhere(unit.devicePath()));
}

void TestPortsOpenedAheadE2e::deviceMissing_scanSaysWhyAsWithoutOpeningAhead() {
    EmulatorProcess unit;
    QVERIFY2(!unit.devicePath().empty(), qPrintable(unit.errorText()));
    const std::string missing = "/dev/kvr4100-no-such-device";
    QtSerialPortBinding port({missing, unit.devicePath()}, QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    port.setBaudRate(115200);
    port.openAhead();
    port.portNames();

    const std::unique_ptr<kvr::PortProbes> probes = port.probes();
    const kvr::UnitSearchResult search = kvr::searchForUnit(
        *probes, clock, 2, kvr::commandFrame("ver?"), CommandChannel::kSendCmdWOAuthTimeoutTicks,
        kvr::UnitSearchWait::UntilChosen);

    QCOMPARE(search.foundAt, 1);
    QCOMPARE(search.notOpened.size(), std::size_t{1});
    QCOMPARE(search.notOpened.front().index, 0);
    QCOMPARE(search.notOpened.front().why.reason, kvr::OpenFailure::Reason::NoSuchFile);
    QVERIFY(search.notOpened.front().why.named);
}

QTEST_GUILESS_MAIN(TestPortsOpenedAheadE2e)
#include "tst_ports_opened_ahead_e2e.moc"
