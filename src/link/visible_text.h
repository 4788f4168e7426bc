// Text from the serial line made readable and unambiguous on one line: control characters, the
// backslash itself and bytes outside ASCII become C-style escapes ("ver?\r", "OK\r\n", "\x1b").
#pragma once

#include <string>
#include <string_view>

namespace kvr {

std::string visibleText(std::string_view raw);

}  // namespace kvr
