// A command sent to a running window runs in the window's working folder, not the ctl's: the files
// it names ("play steps.txt", "verify --csv bench.csv") are made absolute first, so they name the
// file the user meant.
#pragma once

#include <string>
#include <vector>

namespace kvr {

std::vector<std::string> withAbsoluteFiles(std::vector<std::string> command);

}  // namespace kvr
