#include "link/unit_search.h"

#include <algorithm>
#include <cstddef>

#include "link/command_channel.h"
#include "link/unit_contract.h"

namespace kvr {

namespace {

bool isUnit(const PortAsked& asked) {
    return isUnitVersionReply(asked.reply.text());
}

// A port whose answer is in is done with: what it sends after it is never read, and cannot keep
// the wait for the others awake. While the search waits for the unit to be chosen, a unit's port
// is only set aside, open: if it is the one chosen, the session takes it as it is.
void end(PortProbes& ports, PortAsked& asked, PortAsked::Ending ending, const Clock& clock,
         UnitSearchWait wait) {
    asked.ending = ending;
    asked.endedAt = clock.now();
    if (wait == UnitSearchWait::UntilChosen && ending == PortAsked::Ending::Reply &&
        isUnit(asked)) {
        ports.setAside(asked.index);
    } else {
        ports.close(asked.index);
    }
}

// Takes what the port has received, then decides whether its wait is over, as the command channel
// decides it for a send: in the same bounded pieces, so a flooding port cannot starve the others or
// the clock.
void collect(PortProbes& ports, const Clock& clock, PortAsked& asked, std::int64_t timeoutTicks,
             UnitSearchWait wait) {
    switch (asked.reply.takeFrom([&] { return ports.readChar(asked.index); },
                                 CommandChannel::kReadChunk)) {
        case ReplyCollector::Taken::Complete:
            end(ports, asked, PortAsked::Ending::Reply, clock, wait);
            return;
        case ReplyCollector::Taken::Drained:
            // Everything that arrived before a fault still counts.
            if (ports.failed(asked.index)) {
                end(ports, asked, PortAsked::Ending::PortError, clock, wait);
                return;
            }
            break;
        case ReplyCollector::Taken::Limit:
            break;
    }
    if (clock.ticks() - asked.sentTick() >= timeoutTicks) {
        end(ports, asked, PortAsked::Ending::TimedOut, clock, wait);
    }
}

bool ended(const PortAsked& asked) {
    return asked.ending != PortAsked::Ending::Unfinished;
}

}  // namespace

UnitSearchResult searchForUnit(PortProbes& ports, Clock& clock, int portCount,
                               std::string_view frame, std::int64_t timeoutTicks,
                               UnitSearchWait wait) {
    UnitSearchResult result;
    for (int i = 0; i < portCount; ++i) {
        if (!ports.open(i)) {
            result.notOpened.push_back({i, ports.lastOpenFailure()});
            continue;
        }
        ports.write(i, frame);
        PortAsked& asked = result.asked.emplace_back();
        asked.index = i;
        asked.sentAt = clock.now();
    }

    // The first port not yet ruled out.
    std::size_t candidate = 0;
    for (;;) {
        // The ports still waited for: those from the candidate on, or all of them.
        const std::size_t waitedFrom = wait == UnitSearchWait::ForEveryPort ? 0 : candidate;
        for (std::size_t i = waitedFrom; i < result.asked.size(); ++i) {
            if (!ended(result.asked[i])) {
                collect(ports, clock, result.asked[i], timeoutTicks, wait);
            }
        }
        while (candidate < result.asked.size() && ended(result.asked[candidate]) &&
               !isUnit(result.asked[candidate])) {
            ++candidate;
        }
        const bool chosen = candidate < result.asked.size() && ended(result.asked[candidate]);
        if (chosen) {
            result.foundAt = result.asked[candidate].index;
        }
        const bool allEnded =
            std::all_of(result.asked.begin() + static_cast<std::ptrdiff_t>(waitedFrom),
                        result.asked.end(), ended);
        if (allEnded || (chosen && wait == UnitSearchWait::UntilChosen)) {
            break;
        }
        // Until the earliest time-out of the ports still waited for, unless one of them answers or
        // fails sooner.
        Clock::Duration deadline = Clock::Duration::max();
        for (std::size_t i = waitedFrom; i < result.asked.size(); ++i) {
            if (!ended(result.asked[i])) {
                deadline =
                    std::min(deadline, (result.asked[i].sentTick() + timeoutTicks) * Clock::kTick);
            }
        }
        ports.waitForAny(waitUntil(deadline, clock.now()));
    }

    result.decidedAt = clock.now();
    for (const PortAsked& asked : result.asked) {
        if (!ended(asked)) {
            ports.close(asked.index);
        }
    }
    return result;
}

}  // namespace kvr
