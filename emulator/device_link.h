// A symbolic link to the device, made at start and removed at exit.
#pragma once

#include <string>

namespace emu {

class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;
    ~DeviceLink();

    // Creates linkPath -> target, replacing an existing symbolic link (never
    // another kind of file); on failure returns a message for the user.
    std::string create(const std::string& linkPath, const std::string& target);
    // Removes the link, unless someone has pointed it elsewhere meanwhile.
    void remove();

private:
    std::string m_linkPath;
    std::string m_target;
};

}  // namespace emu
