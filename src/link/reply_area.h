// What the reply area shows of a reply: all of a real one, a screenful of anything longer, with the
// number of bytes left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "panel/notifier.h"
#include "panel/text_control.h"

namespace kvr {

inline constexpr std::size_t kReplyAreaMaxLines = 40;
inline constexpr std::size_t kReplyAreaMaxChars = 4096;

// reply: what the channel kept; dropped: what it received beyond that and did not keep.
std::string replyAreaTextFor(std::string_view reply, std::size_t dropped);

// Shows each text the channel has for the reply area in `area`, redrawn at once (a send's wait
// keeps the window from redrawing).
[[nodiscard]] Subscription showInReplyArea(Notifier<const std::string&>& texts, TextArea& area);

}  // namespace kvr
