// "patches": a session of the calibration software's patches run from the command line. Connects
// to its server as the window's Calibration menu does, shows each patch on the unit through the
// same patch source and, with --verify, reads it back through the same verifier; the session ends
// when the software closes the connection (the window would wait for it again), after --count
// patches, or on SIGINT or SIGTERM, and --csv then writes the window's patch report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

// args: after the word "patches". `ownConnection`: the controller was given a connection to the
// calibration software for this session (kvr4100-ctl's own), not a window's. `progress` tells the
// connection's state and the last patch, a line at a time.
CtlResult ctlPatches(Controller& controller, const std::vector<std::string>& args,
                     bool ownConnection, const std::function<void(std::string_view)>& progress);

}  // namespace kvr
