#include "analyzer/analyzer_query.h"

#include "link/unit_contract.h"

namespace kvr {

AnalyzerAnswer askAnalyzer(CommandChannel& channel, std::string_view query) {
    // In demo mode nothing is sent: the reply text is whatever an earlier exchange left.
    if (!channel.Authorized()) {
        return {StepStatus::NoReply, {}};
    }
    channel.SendCommand(query);
    if (!channel.ReplyReceived()) {
        return {StepStatus::NoReply, {}};
    }
    const std::string& reply = channel.Reply();
    if (isErrorReply(reply)) {
        return {StepStatus::Error, firstReplyLine(reply)};
    }
    return {StepStatus::Ok, reply};
}

}  // namespace kvr
