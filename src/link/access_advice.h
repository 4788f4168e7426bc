// What to tell a user whom the system refused a device node: join the node's group when that group
// may read and write it and joining it grants nothing more; otherwise who may open it, and that an
// administrator can give access. Advice that makes a user an administrator is never given.
#pragma once

#include <string>
#include <string_view>

namespace kvr {

// A device node as the system shows it: owner and group by name, and the permission bits.
struct DeviceNode {
    std::string owner;
    std::string group;
    unsigned gid = 0;
    unsigned mode = 0;  // the permission bits of st_mode, 0660 for crw-rw----
};

// Groups whose membership is itself administrative power: becoming root through sudo or su
// (sudo, wheel, admin), root's own group, reading every system log (adm). Joining one to reach a
// serial port would give a user far more than the port.
inline constexpr std::string_view kAdministrativeGroups[] = {"root", "sudo", "wheel", "admin",
                                                             "adm"};

inline constexpr std::string_view kAdministratorCanGiveAccess =
    "An administrator can give your user access, for example with a udev rule.";

// gid 0 or one of the administrative groups by name.
bool isAdministrativeGroup(std::string_view group, unsigned gid);

// The lines after "permission denied." for `user`, who may not open `node`.
std::string accessAdvice(const DeviceNode& node, std::string_view user);

}  // namespace kvr
