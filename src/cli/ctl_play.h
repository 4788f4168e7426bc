// "play FILE [--delay-ms N]": a history file replayed row by row, as the window replays its history
// list with Send and Send Next.
#pragma once

#include <string>
#include <vector>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

// The longest pause between rows: a day, far beyond any bench's step and well inside the clock.
inline constexpr long long kMaxPlayDelayMs = 24LL * 60 * 60 * 1000;

CtlResult ctlPlay(Controller& controller, const std::vector<std::string>& args);

}  // namespace kvr
