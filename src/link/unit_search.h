// Asks every serial port at once whether the KVR-4100 is on it, and chooses as asking them one
// after the other would: the first port in the list whose answer to the identity query begins with
// "KVR", even when a later port answers first. The scan's search decides as soon as every port
// before the chosen one has answered otherwise, failed or timed out, without waiting for the ports
// after it; a listing of every port waits for all of them instead. Either way every port is closed
// when it returns, so the ones not waited for get nothing after the query.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "link/clock.h"
#include "link/open_failure.h"
#include "link/port_probes.h"
#include "link/reply_collector.h"

namespace kvr {

// One port that opened and was sent the query.
struct PortAsked {
    enum class Ending {
        // Still waited for; when the search is over: not waited for, an earlier port was chosen.
        Unfinished,
        Reply,      // the reply was complete
        TimedOut,   // the time-out passed first
        PortError,  // the port failed first
    };

    int index = 0;
    Clock::Duration sentAt{};
    Clock::Duration endedAt{};
    Ending ending = Ending::Unfinished;
    // What arrived before the reply ended, or until the choice was made.
    ReplyCollector reply;

    // The tick of the write, which the port's time-out counts from.
    std::int64_t sentTick() const { return sentAt / Clock::kTick; }
};

// One port that did not open, so was not asked.
struct PortNotOpened {
    int index = 0;
    // Reason::None when the port gave no reason.
    OpenFailure why;
};

struct UnitSearchResult {
    // The chosen port's index; -1 when no port answered as the unit.
    int foundAt = -1;
    // When the choice was made, or every port was ruled out; waiting for every port: when the last
    // one ended.
    Clock::Duration decidedAt{};
    // The ports that opened, in list order.
    std::vector<PortAsked> asked;
    // The ports that did not open, in list order.
    std::vector<PortNotOpened> notOpened;
};

enum class UnitSearchWait {
    // Until the unit is chosen or every port is ruled out; the ports after the chosen one are left
    // Unfinished.
    UntilChosen,
    // Until every port has answered, failed or timed out, so that each one's answer is known.
    ForEveryPort,
};

// Each port gets `frame` and timeoutTicks from its own write to answer. Every port is closed when
// this returns.
UnitSearchResult searchForUnit(PortProbes& ports, Clock& clock, int portCount,
                               std::string_view frame, std::int64_t timeoutTicks,
                               UnitSearchWait wait);

}  // namespace kvr
