// The pseudo-terminal the emulated unit is reached through.
#pragma once

#include <string>

namespace emu {

class PtyDevice {
public:
    PtyDevice() = default;
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;
    ~PtyDevice();

    // Opens master and slave; on failure returns a message for the user.
    std::string open();
    const std::string& slavePath() const { return m_slavePath; }
    int masterFd() const { return m_masterFd; }
    // Whether the client has left reply bytes unread in the slave's input queue.
    bool clientHasUnread() const;
    // Closing the master hangs up every client of the slave.
    void hangUp();

private:
    int m_masterFd = -1;
    int m_slaveFd = -1;
    std::string m_slavePath;
};

}  // namespace emu
