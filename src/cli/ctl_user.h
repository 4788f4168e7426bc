// "user PATTERN [--mode MODE] --levels A[,B,C]": the User Values tab's mode and level fields set,
// then its pattern button pressed.
#pragma once

#include <string>
#include <vector>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

CtlResult ctlUser(Controller& controller, const std::vector<std::string>& args);

}  // namespace kvr
