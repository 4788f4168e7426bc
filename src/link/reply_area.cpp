/*
 * Cuts a reply to the line and character bounds, adds a note of what was left out, and passes such
 * texts on to a text area.
 */
#include "link/reply_area.h"

#include <algorithm>

namespace kvr {

std::string replyAreaTextFor(std::string_view reply, std::size_t dropped) {
    std::size_t shown = std::min(reply.size(), kReplyAreaMaxChars);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        if (reply[i] == '\n' && ++lines == kReplyAreaMaxLines) {
            shown = i + 1;
            break;
        }
    }
    // Adds what was cut here to what was never kept: 5000 bytes without a line end and 10 dropped
    // give 5000 - 4096 + 10 = 914.
    const std::size_t leftOut = reply.size() - shown + dropped;
    std::string text(reply.substr(0, shown));
    if (leftOut > 0) {
        if (!text.empty() && text.back() != '\n') {
            text.push_back('\n');
        }
        text += "[" + std::to_string(leftOut) + " more bytes not shown]";
    }
    return text;
}

Subscription showInReplyArea(Notifier<const std::string&>& texts, TextArea& area) {
    // The handler holds area by reference, so area must outlive the subscription.
    return texts.connect([&area](const std::string& text) {
        area.setText(text);
        area.repaintNow();
    });
}

}  // namespace kvr
