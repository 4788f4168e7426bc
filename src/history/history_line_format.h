// The history-file line format, shared by the File menu's history files and the preferences file:
// one line per row, the five cells joined by commas, read back leniently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "panel/list_box.h"

namespace kvr {

// The five cells (Pattern, Gray, Red, Green, Blue) joined by "," with no quoting; a missing cell is
// written empty. A line break inside a cell would split the row into two on reading, so line breaks
// are left out.
std::string formatHistoryLine(const ListBox::Row& row);
// Cell k is the k-th comma-separated field, empty when the line has fewer; fields after the fifth
// are dropped. A trailing CR is the end of a CRLF line, not content.
ListBox::Row parseHistoryLine(std::string_view line);

// A real line is a pattern name and four short numbers, under 100 bytes; a longer one is not a
// history line, and a cell of megabytes would make every repaint of the list crawl.
inline constexpr std::size_t kMaxHistoryLineBytes = 4096;
// The 1-based number of the first line longer than maxBytes (its line end not counted), or 0.
std::size_t firstOverlongLine(std::string_view text, std::size_t maxBytes = kMaxHistoryLineBytes);

// Every line of a file's text; lines end in LF, CRLF or CR, and a last line without a line end
// still counts. An empty text holds no rows.
std::vector<ListBox::Row> parseHistoryText(std::string_view text);
// Every row of the list, each line (the last one too) ended by "\n".
std::string formatHistoryText(const ListBox& list);

}  // namespace kvr
