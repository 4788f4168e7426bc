/*
 * Finds out why a serial port would not open and words the reason for the user. The diagnosis
 * looks at the path step by step, from its existence through its file type to a trial open, and
 * stops at the first step that explains the failure. The resulting record is later turned into a
 * message, alone or joined with those of other ports after a scan.
 */
#include "link/open_failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {

namespace {

// More lines than this would push the advice off the message box.
constexpr std::size_t kMaxFailuresShown = 6;

// A name the system does not know is shown as its number, which usermod and chown also take.
std::string groupOf(gid_t gid) {
    // The library may reuse the returned record on its next call, so the name is copied into a
    // string at once.
    if (const group* entry = ::getgrgid(gid); entry != nullptr && entry->gr_name != nullptr) {
        return entry->gr_name;
    }
    return std::to_string(gid);
}

std::string ownerOf(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return std::to_string(uid);
}

// The mask keeps the permission, set-id and sticky bits and drops the file type: mode 020660 of a
// character device becomes 0660.
DeviceNode deviceNode(const struct stat& node) {
    return {ownerOf(node.st_uid), groupOf(node.st_gid), static_cast<unsigned>(node.st_gid),
            static_cast<unsigned>(node.st_mode & 07777U)};
}

std::string currentUser() {
    // Looks up the effective user, not the one who logged in. Without a known name the text is a
    // literal that a shell expands.
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return "$USER";
}

// Takes the record with its port already set. A null node means stat itself failed, so a denied
// port then carries no owner or group and openFailureText falls back to general advice.
OpenFailure fromErrno(OpenFailure failure, int error, const struct stat* node) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENXIO:
        case ENODEV:
            failure.reason = OpenFailure::Reason::NoSuchFile;
            break;
        case EACCES:
        case EPERM:
            failure.reason = OpenFailure::Reason::PermissionDenied;
            if (node != nullptr) {
                failure.node = deviceNode(*node);
            }
            failure.user = currentUser();
            break;
        default:
            failure.reason = OpenFailure::Reason::Other;
            failure.systemText = std::strerror(error);
            break;
    }
    return failure;
}

}  // namespace

OpenFailure diagnoseOpenFailure(const std::string& path, const std::string& fallbackText) {
    OpenFailure failure;
    failure.port = path;
    struct stat node {};
    // An empty path never reaches stat, so errno would hold some older error; ENOENT is passed in
    // its place.
    if (path.empty() || ::stat(path.c_str(), &node) != 0) {
        return fromErrno(std::move(failure), path.empty() ? ENOENT : errno, nullptr);
    }
    // stat follows symbolic links, so a link to a device passes. Checking before the open keeps
    // ordinary files and pipes from being opened at all.
    if (!S_ISCHR(node.st_mode)) {
        failure.reason = OpenFailure::Reason::NotATerminal;
        return failure;
    }
    // Non-blocking and without becoming the controlling terminal: only asks whether the node
    // opens and is a terminal; nothing is read or written.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Here the node is known, so a refusal can name its owner and group.
        return fromErrno(std::move(failure), errno, &node);
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    if (!terminal) {
        failure.reason = OpenFailure::Reason::NotATerminal;
        return failure;
    }
    // The path opens now and is a terminal, so nothing here explains the failure and the caller's
    // own text is used.
    failure.reason = OpenFailure::Reason::Other;
    failure.systemText = fallbackText.empty() ? std::string("unknown error") : fallbackText;
    return failure;
}

std::string openFailureText(const OpenFailure& failure) {
    const std::string head = "Cannot open serial port " + failure.port +
                             (failure.named ? " (named with --port)" : "") + ": ";
    switch (failure.reason) {
        case OpenFailure::Reason::None:
            // An empty result means there is nothing to report; callers test for it before showing
            // a message.
            return {};
        case OpenFailure::Reason::NoSuchFile:
            return head + "no such file or device.";
        case OpenFailure::Reason::NotATerminal:
            return head + "not a terminal (not a serial device).";
        case OpenFailure::Reason::PermissionDenied: {
            const std::string user = failure.user.empty() ? std::string("$USER") : failure.user;
            // Without the node (a folder on its path is closed to the user) no group can be named.
            const std::string advice = failure.node ? accessAdvice(*failure.node, user)
                                                    : std::string(kAdministratorCanGiveAccess);
            return head + "permission denied.\n" + advice;
        }
        case OpenFailure::Reason::Other:
            return head + failure.systemText + ".";
    }
    return head + failure.systemText;
}

// Runs over the list twice, ports named by the user first, so they survive the limit: two named
// and five others show two and four. A port present in both groups keeps its named entry. The
// pointers stay valid because the list is not changed meanwhile.
std::string scanFailureText(const std::vector<OpenFailure>& failures) {
    std::vector<const OpenFailure*> shown;
    const auto add = [&](bool named) {
        for (const OpenFailure& failure : failures) {
            // A port the user named may also be one the system lists: it is said once.
            const bool said = std::ranges::any_of(
                shown, [&](const OpenFailure* other) { return other->port == failure.port; });
            if (failure.named == named && failure.reason != OpenFailure::Reason::None && !said &&
                shown.size() < kMaxFailuresShown) {
                shown.push_back(&failure);
            }
        }
    };
    add(true);
    add(false);
    std::string text;
    for (const OpenFailure* failure : shown) {
        text += (text.empty() ? "" : "\n") + openFailureText(*failure);
    }
    return text;
}

// Filters first, so unnamed ports take no places under the limit. The text is empty when no named
// port failed.
std::string namedPortFailureText(const std::vector<OpenFailure>& failures) {
    std::vector<OpenFailure> named;
    std::ranges::copy_if(failures, std::back_inserter(named),
                         [](const OpenFailure& failure) { return failure.named; });
    return scanFailureText(named);
}

}  // namespace kvr
