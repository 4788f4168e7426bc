// The outcomes the commands share: a refusal before anything is sent, and the status a command
// ends with when the link went down under it.
#pragma once

#include <string>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

inline CtlResult ctlRefused(std::string problem) {
    CtlResult result;
    result.status = CtlResult::kRefused;
    result.problem = std::move(problem);
    return result;
}

// True, with the result marked, when the link to the unit is down.
inline bool ctlLinkLost(const Controller& controller, CtlResult& result) {
    if (!controller.channel.linkDown()) {
        return false;
    }
    result.status = CtlResult::kNoUnit;
    result.problem = "the link to the unit was lost";
    return true;
}

// What the handlers leave in the reply area while it lives. Only the unit's replies to the
// connection's own queries and the program's notes land there, so a note left while a history row,
// an HDR mode or a user pattern goes out is that handler's refusal, or the port's failure.
class ReplyAreaNotes {
public:
    explicit ReplyAreaNotes(CommandChannel& channel)
        : m_subscription(
              channel.replyAreaText.connect([this](const std::string& text) { m_last = text; })) {}
    ReplyAreaNotes(const ReplyAreaNotes&) = delete;
    ReplyAreaNotes& operator=(const ReplyAreaNotes&) = delete;
    ~ReplyAreaNotes() = default;

    const std::string& last() const { return m_last; }
    void clear() { m_last.clear(); }

private:
    std::string m_last;
    Subscription m_subscription;
};

}  // namespace kvr
