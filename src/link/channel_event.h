// What the command channel tells its observers about each exchange: the line written, the reply or
// the time-out that ended the wait, and a failing port. The command log is built from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/clock.h"

namespace kvr {

struct ChannelEvent {
    enum class Kind : std::uint8_t {
        Sent,       // text: the frame written, its CR included
        Reply,      // text: the complete reply; roundTrip from the write to its last character
        TimedOut,   // text: what arrived before the time-out; roundTrip: the time waited
        PortError,  // text: the port-error message
        NotSent,    // text: the frame that was not written because the port has failed
        Note,       // text: what a feature adds to the log about the exchanges it makes
        Check,      // text: a feature's verdict on what the unit did (a patch read back)
    };

    Kind kind;
    // The channel clock's time of the event.
    Clock::Duration at;
    // Valid only during the notification.
    std::string_view text;
    // Characters of the reply received beyond the kept ones.
    std::size_t dropped = 0;
    Clock::Duration roundTrip{};
};

}  // namespace kvr
