// SIGINT/SIGTERM turned into a readable file descriptor, so waits can end at once.
#pragma once

namespace emu {

class StopSignal {
public:
    // Installs the handlers; false (with errno set) when the pipe cannot be made.
    bool install();
    int fd() const { return m_readFd; }
    bool requested() const;
    // Sleeps for ms milliseconds; false when a stop was requested meanwhile.
    bool sleepFor(int ms) const;

private:
    int m_readFd = -1;
};

}  // namespace emu
