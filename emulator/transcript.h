// The record of every received command line, written as it arrives.
#pragma once

#include <string>

namespace emu {

class Transcript {
public:
    Transcript() = default;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;
    ~Transcript();

    // Creates (or empties) the file; on failure returns a message for the user.
    std::string open(const std::string& path);
    // Appends the line and a LF, straight to the file so readers see it at once.
    void append(const std::string& line);

private:
    int m_fd = -1;
    bool m_failed = false;
};

}  // namespace emu
