// Cuts the calibration software's byte stream into messages: each is a 4-byte big-endian length
// followed by that many bytes. A length above kMaxMessageBytes is refused before anything of the
// message is kept, so a peer cannot make the program hold more than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

class MessageFramer {
public:
    static constexpr std::size_t kMaxMessageBytes = std::size_t{64} * 1024;

    struct Result {
        std::vector<std::string> messages;
        // Set when the stream cannot go on (the connection is to be closed); says why.
        std::string error;
    };

    // Takes the next bytes received; returns the messages they complete, in order.
    Result feed(std::string_view bytes);
    // Bytes of an incomplete length or message held back; a peer that closes now left them
    // unfinished.
    std::size_t pendingBytes() const { return m_buffer.size(); }
    void reset() {
        m_buffer.clear();
        m_failed = false;
    }

private:
    std::string m_buffer;
    bool m_failed = false;
};

}  // namespace kvr
