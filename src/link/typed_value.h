// The one rule for a value that goes to the unit exactly as someone typed or wrote it (an HDR
// luminance field, a history cell replayed as written): it travels as one line of printable ASCII,
// or the command sequence that carries it is not sent at all.
#pragma once

#include <string>
#include <string_view>

namespace kvr {

// Every byte from blank to tilde; an empty value passes (it is sent as an empty line). A carriage
// return or line feed would split the value into two command lines and so smuggle a command past
// the rule that chose the lines; other control characters are not text; and the unit reads ASCII
// only, so a byte beyond it would reach the unit as something other than what the user sees.
bool sendableAsTyped(std::string_view value);

// Why value cannot go to the unit as typed, as the rest of a sentence that begins with where it was
// typed ("its Max L field", "its Gray cell"); empty when it can.
std::string asTypedRefusal(std::string_view where, std::string_view value);

}  // namespace kvr
