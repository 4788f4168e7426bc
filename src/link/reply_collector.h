// One reply as it arrives from a port: kept up to a bound, counted past it, and known complete when
// it ends with "OK" CR LF, or begins with "ER" and ends with CR LF. The command channel and the
// scan's identity query collect their replies with it, so both end a wait at the same point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvr {

class ReplyCollector {
public:
    // A real reply is a few lines; anything past this is a device that is not the unit (or is
    // broken), and is counted rather than kept.
    static constexpr std::size_t kLimit = std::size_t{64} * 1024;

    void clear();
    // Takes the next received character.
    void add(char c);
    bool complete() const;

    // The first kLimit characters received since the last clear().
    const std::string& text() const { return m_text; }
    // Characters received past kLimit and dropped.
    std::size_t dropped() const { return m_dropped; }

private:
    std::string m_text;
    std::size_t m_dropped = 0;
    // The last four characters received, the latest in the low byte: the terminators are
    // recognised at the end of the stream even when the reply itself is no longer kept.
    std::uint32_t m_tail = 0;
};

}  // namespace kvr
