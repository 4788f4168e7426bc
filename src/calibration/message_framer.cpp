/*
 * Turns arbitrary chunks of a byte stream into whole messages, buffering an unfinished tail
 * between calls to feed. An oversized length stops the framer until reset.
 */
#include "calibration/message_framer.h"

namespace kvr {

namespace {
constexpr std::size_t kLengthBytes = 4;

std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i) {
        // The unsigned cast stops bytes from 0x80 up from sign-extending; 00 00 01 02 gives 258.
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}
}  // namespace

MessageFramer::Result MessageFramer::feed(std::string_view bytes) {
    Result result;
    if (m_failed) {
        result.error = "the connection has already failed";
        return result;
    }
    m_buffer.append(bytes);
    std::size_t start = 0;
    while (m_buffer.size() - start >= kLengthBytes) {
        const std::uint32_t length = bigEndian(std::string_view(m_buffer).substr(start));
        if (length > kMaxMessageBytes) {
            m_failed = true;
            m_buffer.clear();
            // Messages completed earlier in this call are still returned beside the error.
            result.error = "a message of " + std::to_string(length) +
                           " bytes was announced; at most " + std::to_string(kMaxMessageBytes) +
                           " are accepted";
            return result;
        }
        // The header stays buffered too, so the next call reads the length again.
        if (m_buffer.size() - start - kLengthBytes < length) {
            break;
        }
        result.messages.emplace_back(m_buffer, start + kLengthBytes, length);
        start += kLengthBytes + length;
    }
    m_buffer.erase(0, start);
    return result;
}

}  // namespace kvr
