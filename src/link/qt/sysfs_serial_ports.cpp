#include "sysfs_serial_ports.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kvr {

namespace {

namespace fs = std::filesystem;

// The target of a symbolic link, or nothing when `path` is not one.
std::optional<std::string> linkTarget(const fs::path& path) {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool pathExists(const fs::path& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The device's node name from its uevent file ("DEVNAME=ttyUSB0"): empty when the file names
// none, nothing when there is no such file.
std::optional<std::string> deviceName(const fs::path& device) {
    const int fd = ::open((device / "uevent").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::array<char, 4096> buffer{};
    const ssize_t length = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (length <= 0) {
        return std::string();
    }
    std::string_view text(buffer.data(), static_cast<std::size_t>(length));
    constexpr std::string_view kKey = "DEVNAME=";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (const std::string_view line = text.substr(0, end); line.starts_with(kKey)) {
            return std::string(line.substr(kKey.size()));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return std::string();
}

// The device tree as udev sees it. A folder under devices/ is a device when it has a uevent file;
// elsewhere any folder is. A device's parent is the nearest folder above it, inside the tree, that
// is a device itself. Most tty devices share the folders above them (the consoles'
// devices/virtual/tty), so each folder is looked at once.
class DeviceTree {
public:
    explicit DeviceTree(const fs::path& sysRoot)
        : m_inside(sysRoot.native() + '/'), m_devices((sysRoot / "devices").native()) {}

    bool isUnderDevices(const fs::path& path) const {
        return path.native() == m_devices || path.native().starts_with(m_devices + '/');
    }

    std::optional<fs::path> parentOf(const fs::path& device) {
        for (fs::path folder = device.parent_path(); folder.native().starts_with(m_inside);
             folder = folder.parent_path()) {
            if (isDevice(folder)) {
                return folder;
            }
        }
        return std::nullopt;
    }

private:
    bool isDevice(const fs::path& folder) {
        const auto known = m_isDevice.find(folder.native());
        if (known != m_isDevice.end()) {
            return known->second;
        }
        const bool device =
            isUnderDevices(folder) ? pathExists(folder / "uevent") : pathExists(folder);
        m_isDevice.emplace(folder.native(), device);
        return device;
    }

    std::string m_inside;
    std::string m_devices;
    std::map<std::string, bool> m_isDevice;
};

std::string driverOf(const fs::path& device) {
    const std::optional<std::string> target = linkTarget(device / "driver");
    return target ? fs::path(*target).filename().string() : std::string();
}

// The kernel registers a fixed number of 8250 ports whether or not a UART is behind them; those
// without one report no port type.
bool hasUart(const std::string& location) {
    const int fd = ::open(location.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    serial_struct serial{};
    const bool known = ::ioctl(fd, TIOCGSERIAL, &serial) != -1 && serial.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

bool isBluetoothPort(std::string_view name) {
    constexpr std::string_view kPrefix = "rfcomm";
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) {
        return false;
    }
    const std::string_view digits = name.substr(kPrefix.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number >= 0 &&
           number <= 255;
}

// A port with no parent device: Bluetooth, a null-modem pair of the tty0tty driver, or the
// serial side of a USB gadget.
bool isPortWithoutParent(std::string_view name) {
    return isBluetoothPort(name) || name.starts_with("tnt") || name.starts_with("ttyGS");
}

std::string locationOf(const std::string& nodeName, const fs::path& devRoot) {
    if (nodeName.empty()) {
        return {};
    }
    constexpr std::string_view kDev = "/dev/";
    const std::string_view relative = std::string_view(nodeName).starts_with(kDev)
                                          ? std::string_view(nodeName).substr(kDev.size())
                                          : std::string_view(nodeName);
    return (devRoot / relative).string();
}

}  // namespace

std::optional<std::vector<SysfsSerialPort>> sysfsSerialPorts(const fs::path& givenSysRoot,
                                                             const fs::path& devRoot) {
    fs::path sysRoot = givenSysRoot.lexically_normal();
    if (!sysRoot.has_filename() && sysRoot.has_relative_path()) {
        sysRoot = sysRoot.parent_path();  // "/sys/" as "/sys"
    }
    const fs::path classFolder = sysRoot / "class" / "tty";
    DIR* folder = ::opendir(classFolder.c_str());
    if (folder == nullptr) {
        return std::nullopt;
    }
    std::vector<fs::path> devices;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const fs::path listed = classFolder / name;
        // The class lists each device as a link into the device tree.
        const std::optional<std::string> target = linkTarget(listed);
        devices.push_back(target ? (classFolder / *target).lexically_normal() : listed);
    }
    ::closedir(folder);
    if (devices.empty()) {
        return std::nullopt;
    }
    // udev's order: by the device's path.
    std::sort(devices.begin(), devices.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });

    std::vector<SysfsSerialPort> ports;
    DeviceTree tree(sysRoot);
    for (const fs::path& device : devices) {
        std::string name = device.filename().string();
        // The kernel writes '/' in a device's name as '!'.
        std::replace(name.begin(), name.end(), '!', '/');
        const std::optional<fs::path> parent = tree.parentOf(device);
        if (!parent && !isPortWithoutParent(name)) {
            continue;
        }
        const std::optional<std::string> nodeName = deviceName(device);
        // In the device tree a folder without a uevent file is not a device; udev skips it.
        if (!nodeName && tree.isUnderDevices(device)) {
            continue;
        }
        const std::string location = locationOf(nodeName.value_or(std::string()), devRoot);
        if (parent && driverOf(*parent) == "serial8250" && !hasUart(location)) {
            continue;
        }
        ports.push_back({std::move(name), location});
    }
    return ports;
}

}  // namespace kvr
