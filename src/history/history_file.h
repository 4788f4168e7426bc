// Reading and writing a history file on disk, shared by the File menu's history files and the
// preferences file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "panel/list_box.h"

namespace kvr {

// Beyond these a file is not a history this program wrote; see the .cpp for why.
inline constexpr std::int64_t kMaxHistoryFileBytes = 64LL * 1024 * 1024;
inline constexpr std::size_t kMaxHistoryRows = 1'000'000;

struct HistoryFileRead {
    std::vector<ListBox::Row> rows;
    std::string problem;  // empty when the file was read; else why not, as a clause after "because"
};
// Reads every row of the file (lines ending in LF, CRLF or CR), refusing a folder, a device, or a
// file beyond the limits.
HistoryFileRead readHistoryFile(const std::string& path);

// Writes every row of the list to a temporary file and renames it over path only when complete,
// so a full disk or a crash leaves any earlier file in place. Empty on success, else why not.
std::string writeHistoryFile(const std::string& path, const ListBox& list);

}  // namespace kvr
