// Every file the program writes goes through here, so none is ever left half written.
#pragma once

#include <string>
#include <string_view>

namespace kvr {

// Writes the contents to a temporary file beside path and renames it over path only when complete,
// so a full disk or a crash leaves any earlier file in place. Empty on success, else why not, as a
// clause after "because".
std::string writeFileAtomically(const std::string& path, std::string_view contents);

}  // namespace kvr
