#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct SysfsSerialPort {
    std::string name;      // as the system names it: "ttyUSB0"
    std::string location;  // its device node: "/dev/ttyUSB0"
    bool operator==(const SysfsSerialPort&) const = default;
};

// The system's serial ports, read from the Linux device tree under `sysRoot`, with their device
// nodes under `devRoot`. The same ports, in the same order, as QSerialPortInfo::availablePorts()
// finds through udev:
// - every device of the tty class, in the order of its path in the device tree;
// - one that sits on a parent device (a UART, a USB interface, a PCI card), except an 8250 port
//   that the kernel registered with no UART behind it;
// - one with no parent only when it is a Bluetooth (rfcomm0 to rfcomm255), null-modem (tnt) or
//   USB gadget (ttyGS) port; the consoles and pseudo-terminals are not ports.
//
// udev resolves every component of every path on the way, some 15,000 system calls for the 68
// tty devices of a small machine; this reads the few files that decide, in about a hundred.
//
// Nothing when the tree has no tty devices to read (no Linux device tree, or none mounted): the
// caller asks Qt, which then has its own ways to look.
std::optional<std::vector<SysfsSerialPort>> sysfsSerialPorts(
    const std::filesystem::path& sysRoot = "/sys", const std::filesystem::path& devRoot = "/dev");

}  // namespace kvr
