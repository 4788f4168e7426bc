// Why a serial port did not open, found out from the system, and the text that tells the user: the
// port, the reason, and for a denied port what would grant access.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/access_advice.h"

namespace kvr {

struct OpenFailure {
    enum class Reason { None, NoSuchFile, PermissionDenied, NotATerminal, Other };

    Reason reason = Reason::None;
    // The device path, as the port list binds it.
    std::string port;
    // The user named this port on the command line, so its failure is said even when the scan
    // finds the unit on another port.
    bool named = false;
    // The system's own words, for a reason without a text of ours.
    std::string systemText;
    // For a denied port: its device node, when the user may look at it, and who is asking.
    std::optional<DeviceNode> node;
    std::string user;
};

// Looks at the device node after an open failed; fallbackText is the serial library's own reason,
// used when the node itself shows nothing wrong.
OpenFailure diagnoseOpenFailure(const std::string& path, const std::string& fallbackText);

// One or more lines; the reason is always named.
std::string openFailureText(const OpenFailure& failure);

// The failures of one scan, one port each, the ports the user named first; at most a few, so that
// the advice stays on the message box.
std::string scanFailureText(const std::vector<OpenFailure>& failures);

// Only the failures of ports the user named; empty when there are none.
std::string namedPortFailureText(const std::vector<OpenFailure>& failures);

}  // namespace kvr
