// The --help text: every option and every reply of the emulated unit.
#pragma once

#include <string>

namespace emu {

std::string helpText();

}  // namespace emu
