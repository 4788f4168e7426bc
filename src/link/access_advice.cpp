/*
 * Chooses the advice for a refused device from its owner, group and permission bits. accessAdvice
 * tests the cases in order: access the mode already grants, then access through the group, then
 * the owner alone. The group case gives a usermod command only when isAdministrativeGroup says
 * that joining brings no wider power.
 */
#include "link/access_advice.h"

#include <algorithm>
#include <cstdio>

namespace kvr {

namespace {

constexpr unsigned kOwnerReadWrite = 0600;
constexpr unsigned kGroupReadWrite = 0060;
constexpr unsigned kOthersReadWrite = 0006;

bool grants(unsigned mode, unsigned readWrite) {
    // Both bits must be set: mode 0640 gives a group 0040, not 0060, so read access alone does not
    // count.
    return (mode & readWrite) == readWrite;
}

// "root:root, mode 600", as `stat -c '%U:%G, mode %a'` shows it.
std::string nodeText(const DeviceNode& node) {
    // The mask leaves at most four octal digits, so they fit with the terminating null.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", node.mode & 07777U);
    return node.owner + ":" + node.group + ", mode " + mode;
}

}  // namespace

bool isAdministrativeGroup(std::string_view group, unsigned gid) {
    // Testing the number as well catches group 0 under any name.
    return gid == 0 ||
           std::ranges::find(kAdministrativeGroups, group) != std::end(kAdministrativeGroups);
}

std::string accessAdvice(const DeviceNode& node, std::string_view user) {
    const std::string shown = " (" + nodeText(node) + ")";
    const bool ownerMayOpen = grants(node.mode, kOwnerReadWrite);
    // The bits already let this user in, so what refuses is not the mode: joining a group would
    // change nothing.
    if (grants(node.mode, kOthersReadWrite) || (node.owner == user && ownerMayOpen)) {
        return "Its mode lets your user open it" + shown +
               ", so something else refuses access, such as an access control list or a security "
               "policy.\n" +
               std::string(kAdministratorCanGiveAccess);
    }
    if (grants(node.mode, kGroupReadWrite)) {
        // For a node root:dialout with mode 0660 this gives the command; for root:root with the
        // same mode it names who may open it instead.
        if (!isAdministrativeGroup(node.group, node.gid)) {
            return "To allow it, add your user to the group " + node.group +
                   ", then log out and in again:\nsudo usermod -aG " + node.group + " " +
                   std::string(user);
        }
        return "Only its owner, " + node.owner + ", and the administrators' group " + node.group +
               " may open it" + shown + ".\n" + std::string(kAdministratorCanGiveAccess);
    }
    // Reached when the group lacks read or write, as with mode 0600, so joining it would not help.
    return "Only its owner, " + node.owner + ", may open it" + shown + ".\n" +
           std::string(kAdministratorCanGiveAccess);
}

}  // namespace kvr
