/*
 * Writes received lines to a file with direct system calls and no buffer of its own. append does
 * nothing unless open has succeeded, so it may also be called when no transcript was asked for.
 */
#include "transcript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace emu {

Transcript::~Transcript() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string Transcript::open(const std::string& path) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return "cannot write transcript " + path + ": " + std::strerror(errno);
    return {};
}

void Transcript::append(const std::string& line) {
    if (m_fd < 0 || m_failed)
        return;
    // One write per line, so a reader never sees half a line followed by another.
    const std::string record = line + '\n';
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(m_fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Stays set, so a full disk is reported once and later lines are dropped without
            // another attempt, while append still returns normally.
            m_failed = true;
            std::fprintf(stderr, "kvr4100-emulator: transcript write failed: %s\n",
                         std::strerror(errno));
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace emu
