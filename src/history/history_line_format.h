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

// Calls onLine(line) for every line of a file's text, its line end left out, until onLine returns
// false. Lines end in LF, CRLF or a lone CR (older Mac text files); a last line without a line end
// still counts, and an empty text has no lines.
template <typename OnLine>
void forEachHistoryLine(std::string_view text, OnLine onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (!onLine(text.substr(start, end - start))) {
            return;
        }
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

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
