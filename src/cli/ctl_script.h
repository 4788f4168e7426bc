// A script of kvr4100-ctl commands, one per line, run by whichever session carries them out: the
// program's own, or a running window's through its control socket.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ctl_session.h"

namespace kvr {

using CtlCommandRunner = std::function<CtlResult(const std::vector<std::string>& words)>;

// Stops at the first line that is refused or fails and names it by source and line number.
CtlResult runScriptText(std::string_view text, std::string_view source,
                        const CtlCommandRunner& run);

}  // namespace kvr
