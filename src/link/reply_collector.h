// One reply as it arrives from a port: kept up to a bound, counted past it, and known complete when
// it ends with "OK" CR LF, or begins with "ER" and ends with CR LF. The command channel and the
// scan's identity query collect their replies with it, so both end a wait at the same point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kvr {

class ReplyCollector {
public:
    // A real reply is a few lines; anything past this is a device that is not the unit (or is
    // broken), and is counted rather than kept.
    static constexpr std::size_t kLimit = std::size_t{64} * 1024;

    // How a takeFrom() ended.
    enum class Taken {
        Complete,  // the reply is complete; what follows it is left unread
        Drained,   // nothing more was waiting
        Limit,     // `limit` characters were taken, and more may be waiting
    };

    void clear();
    // Takes the next received character.
    void add(char c);
    bool complete() const;
    // Takes what readChar() hands out (std::optional<char>, empty when nothing is waiting), at most
    // `limit` characters so that a flooding port cannot hold its reader, stopping at the first
    // point where the reply is complete.
    template <typename ReadChar>
    Taken takeFrom(ReadChar&& readChar, std::size_t limit) {
        for (std::size_t n = 0; n < limit; ++n) {
            const std::optional<char> c = readChar();
            if (!c) {
                return Taken::Drained;
            }
            add(*c);
            if (complete()) {
                return Taken::Complete;
            }
        }
        return Taken::Limit;
    }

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
