// "hdr MODE [metadata options]": the HDR tab's metadata fields filled in, then the mode chosen with
// the tab's own buttons.
#pragma once

#include <string>
#include <vector>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

CtlResult ctlHdr(Controller& controller, const std::vector<std::string>& args);

}  // namespace kvr
