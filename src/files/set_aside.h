// Moving an unreadable file out of the way without losing it or an earlier backup.
#pragma once

#include <string>
#include <string_view>

namespace kvr {

struct SetAsideResult {
    bool moved = false;
    std::string detail;  // the new path, or why the file could not be moved
};

// Renames the file to path + suffix, then path + suffix + "-1", "-2", ...: the first free name; an
// earlier backup is never replaced.
SetAsideResult setAsideFile(const std::string& path, std::string_view suffix);

}  // namespace kvr
