#include "link/open_failure.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {

namespace {

std::string groupOf(gid_t gid) {
    if (const group* entry = ::getgrgid(gid); entry != nullptr && entry->gr_name != nullptr) {
        return entry->gr_name;
    }
    return std::string(kDefaultSerialGroup);
}

std::string currentUser() {
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return "$USER";
}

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
            failure.group =
                node != nullptr ? groupOf(node->st_gid) : std::string(kDefaultSerialGroup);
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
    if (path.empty() || ::stat(path.c_str(), &node) != 0) {
        return fromErrno(std::move(failure), path.empty() ? ENOENT : errno, nullptr);
    }
    if (!S_ISCHR(node.st_mode)) {
        failure.reason = OpenFailure::Reason::NotATerminal;
        return failure;
    }
    // Non-blocking and without becoming the controlling terminal: only asks whether the node
    // opens and is a terminal; nothing is read or written.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fromErrno(std::move(failure), errno, &node);
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    if (!terminal) {
        failure.reason = OpenFailure::Reason::NotATerminal;
        return failure;
    }
    failure.reason = OpenFailure::Reason::Other;
    failure.systemText = fallbackText.empty() ? std::string("unknown error") : fallbackText;
    return failure;
}

std::string openFailureText(const OpenFailure& failure) {
    const std::string head = "Cannot open serial port " + failure.port + ": ";
    switch (failure.reason) {
        case OpenFailure::Reason::None:
            return {};
        case OpenFailure::Reason::NoSuchFile:
            return head + "no such file or device.";
        case OpenFailure::Reason::NotATerminal:
            return head + "not a terminal (not a serial device).";
        case OpenFailure::Reason::PermissionDenied: {
            const std::string group =
                failure.group.empty() ? std::string(kDefaultSerialGroup) : failure.group;
            const std::string user = failure.user.empty() ? std::string("$USER") : failure.user;
            return head + "permission denied.\nTo allow it, add your user to the group " + group +
                   ", then log out and in again:\nsudo usermod -aG " + group + " " + user;
        }
        case OpenFailure::Reason::Other:
            return head + failure.systemText + ".";
    }
    return head + failure.systemText;
}

}  // namespace kvr
