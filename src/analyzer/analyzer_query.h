// The analyzer's three queries and what one of them got: the reply when answered, the unit's
// error text, or nothing. The measurement runs and the patch check ask through here.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/run_results.h"
#include "link/command_channel.h"

namespace kvr {

inline constexpr std::string_view kInTypeQuery = "@InType?";
inline constexpr std::string_view kBitDepthQuery = "@BitDepth?";
inline constexpr std::string_view kMeasureQuery = "@Cval?";

struct AnalyzerAnswer {
    StepStatus status = StepStatus::NoReply;
    // The whole reply when answered; the first line of an error reply; empty when unanswered.
    std::string reply;
};

// Sends the query and waits for its reply. In demo mode nothing is sent and the answer is no reply;
// a time-out or a link that is down is no reply too, whatever part of one may have come.
AnalyzerAnswer askAnalyzer(CommandChannel& channel, std::string_view query);

}  // namespace kvr
