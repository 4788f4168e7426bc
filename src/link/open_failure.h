// Why a serial port did not open, found out from the system, and the text that tells the user: the
// port, the reason, and for a denied port the command that grants access.
#pragma once

#include <string>
#include <string_view>

namespace kvr {

struct OpenFailure {
    enum class Reason { None, NoSuchFile, PermissionDenied, NotATerminal, Other };

    Reason reason = Reason::None;
    // The device path, as the port list binds it.
    std::string port;
    // The system's own words, for a reason without a text of ours.
    std::string systemText;
    // For a denied port: the group that owns the device node, and who is asking.
    std::string group;
    std::string user;
};

// The group that serial devices belong to on Debian, when the node's own group cannot be read.
inline constexpr std::string_view kDefaultSerialGroup = "dialout";

// Looks at the device node after an open failed; fallbackText is the serial library's own reason,
// used when the node itself shows nothing wrong.
OpenFailure diagnoseOpenFailure(const std::string& path, const std::string& fallbackText);

// One or more lines; the reason is always named.
std::string openFailureText(const OpenFailure& failure);

}  // namespace kvr
