/*
 * Holds a symbolic link for as long as the object lives: create() makes it and remembers path and
 * target, and remove(), also run by the destructor, takes it away. An empty m_linkPath means there
 * is nothing to remove.
 */
#include "device_link.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace emu {
namespace {

std::string readLink(const std::string& path) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return {};
    // readlink() adds no terminating null, so the length has to come from its result.
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

DeviceLink::~DeviceLink() {
    remove();
}

std::string DeviceLink::create(const std::string& linkPath, const std::string& target) {
    struct stat info {};
    // lstat() examines the link itself, so one whose target is gone is still found and replaced.
    if (::lstat(linkPath.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return "cannot create link " + linkPath + ": a file that is not a link is in the way";
        if (::unlink(linkPath.c_str()) != 0)
            return "cannot replace link " + linkPath + ": " + std::strerror(errno);
    }
    if (::symlink(target.c_str(), linkPath.c_str()) != 0)
        return "cannot create link " + linkPath + ": " + std::strerror(errno);
    // Recorded only after symlink() has succeeded, so a failed first create() leaves nothing to
    // remove.
    m_linkPath = linkPath;
    m_target = target;
    return {};
}

void DeviceLink::remove() {
    if (m_linkPath.empty())
        return;
    if (readLink(m_linkPath) == m_target)
        ::unlink(m_linkPath.c_str());
    m_linkPath.clear();
}

}  // namespace emu
