// Backslash escapes in command-line text, so control bytes can be given on a shell line.
#pragma once

#include <optional>
#include <string>

namespace emu {

// Turns the escapes \r \n \t \\ and \xHH into bytes; nullopt when an escape is malformed.
std::optional<std::string> decodeEscapes(const std::string& text);

}  // namespace emu
