// Cuts the received byte stream into command lines ended by CR.
#pragma once

#include <cstddef>
#include <string>

namespace emu {

struct ReceivedLine {
    std::string text;       // without the CR; every byte kept except LF
    bool overLong = false;  // the line grew past the limit; text is empty
};

class LineAssembler {
public:
    static constexpr std::size_t kMaxLineLength = 4096;

    // Feeds one byte; true when it completed a line, which is then in `line`.
    // An over-long line is reported once, as soon as it passes the limit; the
    // rest of it, up to and including its CR, is dropped.
    bool feed(char byte, ReceivedLine& line);

private:
    std::string m_buffer;
    bool m_discarding = false;
};

}  // namespace emu
