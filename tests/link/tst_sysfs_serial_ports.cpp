// The system's serial ports read from the device tree: the ports Qt finds through udev, in its
// order, on a small tree that has each kind of tty device, and on this machine's own tree.
#include <filesystem>
#include <fstream>

#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "link/qt/sysfs_serial_ports.h"

using namespace kvr;
namespace fs = std::filesystem;

namespace {

// Each port as "name at location", so that a difference reads plainly.
QStringList listed(const std::vector<SysfsSerialPort>& ports) {
    QStringList lines;
    for (const SysfsSerialPort& port : ports) {
        lines << QString::fromStdString(port.name + " at " + port.location);
    }
    return lines;
}

// A device tree in a temporary folder: devices with their uevent files and drivers, and the tty
// class's links to them.
class FakeDeviceTree {
public:
    FakeDeviceTree() : m_root(m_folder.path().toStdString()) {
        fs::create_directories(sys() / "class" / "tty");
        fs::create_directories(dev());
    }
    fs::path sys() const { return m_root / "sys"; }
    fs::path dev() const { return m_root / "dev"; }

    // A device folder under devices/, with a uevent file naming `node` unless it is empty.
    void device(const std::string& path, const std::string& node = {}, bool uevent = true) const {
        const fs::path folder = sys() / "devices" / path;
        fs::create_directories(folder);
        if (uevent) {
            std::ofstream(folder / "uevent")
                << "MAJOR=4\nMINOR=64\n"
                << (node.empty() ? std::string() : "DEVNAME=" + node + "\n");
        }
    }
    void driver(const std::string& devicePath, const std::string& name) const {
        fs::create_directories(sys() / "bus" / "platform" / "drivers" / name);
        fs::create_directory_symlink(sys() / "bus" / "platform" / "drivers" / name,
                                     sys() / "devices" / devicePath / "driver");
    }
    // A tty device and the class's entry for it, linked as the kernel links it: relative, into
    // devices/.
    void tty(const std::string& path, const std::string& node, bool uevent = true) const {
        device(path, node, uevent);
        const fs::path target = fs::path("../../devices") / path;
        fs::create_directory_symlink(target, sys() / "class" / "tty" / target.filename());
    }

private:
    QTemporaryDir m_folder;
    fs::path m_root;
};

}  // namespace

class TestSysfsSerialPorts : public QObject {
    Q_OBJECT

private slots:
    void eachKindOfTtyDevice_portsInTheOrderOfTheirPaths();
    void noTtyClass_leavesTheListingToQt();
    void thisMachine_sameAsQtThroughUdev();
};

void TestSysfsSerialPorts::eachKindOfTtyDevice_portsInTheOrderOfTheirPaths() {
    const FakeDeviceTree tree;
    // With no parent device: consoles and the pseudo-terminal master, which are not ports;
    // Bluetooth ports up to rfcomm255, a null-modem pair, a USB gadget's serial side.
    for (const char* name : {"tty0", "ptmx", "rfcomm3", "rfcomm256", "tnt0", "ttyGS0"}) {
        tree.tty(std::string("virtual/tty/") + name, name);
    }
    // A USB adapter: the parent is the adapter's port device two folders up.
    const std::string adapter = "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0";
    tree.device(adapter);
    tree.driver(adapter, "ftdi_sio");
    tree.tty(adapter + "/tty/ttyUSB0", "ttyUSB0");
    // A UART found by plug-and-play, and one of the 8250 driver's spare ports with no UART
    // behind it: its node cannot even be opened here.
    tree.device("pnp0/00:00");
    tree.driver("pnp0/00:00", "serial");
    tree.tty("pnp0/00:00/tty/ttyS0", "ttyS0");
    tree.device("platform/serial8250");
    tree.driver("platform/serial8250", "serial8250");
    tree.tty("platform/serial8250/tty/ttyS1", "ttyS1");
    // A name with a slash in it, which the kernel writes as '!'.
    tree.device("platform/imx-uart.0");
    tree.tty("platform/imx-uart.0/tty/ttymxc!0", "ttymxc/0");
    // A folder without a uevent file is not a device.
    tree.device("platform/broken");
    tree.tty("platform/broken/tty/ttyB0", {}, false);

    const std::string dev = tree.dev().string();
    const std::vector<SysfsSerialPort> expected{
        {"ttyUSB0", dev + "/ttyUSB0"}, {"ttymxc/0", dev + "/ttymxc/0"}, {"ttyS0", dev + "/ttyS0"},
        {"rfcomm3", dev + "/rfcomm3"}, {"tnt0", dev + "/tnt0"},         {"ttyGS0", dev + "/ttyGS0"},
    };
    const auto ports = sysfsSerialPorts(tree.sys(), tree.dev());
    QVERIFY(ports.has_value());
    QCOMPARE(listed(*ports), listed(expected));
    // The tree's root may be written with a trailing slash.
    const auto slashed = sysfsSerialPorts(tree.sys().string() + "/", tree.dev());
    QVERIFY(slashed.has_value());
    QCOMPARE(listed(*slashed), listed(expected));
}

void TestSysfsSerialPorts::noTtyClass_leavesTheListingToQt() {
    const FakeDeviceTree tree;
    // An empty class: no tty devices at all, which udev answers with nothing either.
    QVERIFY(!sysfsSerialPorts(tree.sys(), tree.dev()).has_value());
    fs::remove(tree.sys() / "class" / "tty");
    QVERIFY(!sysfsSerialPorts(tree.sys(), tree.dev()).has_value());
}

void TestSysfsSerialPorts::thisMachine_sameAsQtThroughUdev() {
    const auto ports = sysfsSerialPorts();
    if (!ports) {
        QSKIP("this machine has no device tree with tty devices");
    }
    std::vector<SysfsSerialPort> qt;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        qt.push_back({info.portName().toStdString(), info.systemLocation().toStdString()});
    }
    QCOMPARE(listed(*ports), listed(qt));
}

QTEST_GUILESS_MAIN(TestSysfsSerialPorts)
#include "tst_sysfs_serial_ports.moc"
