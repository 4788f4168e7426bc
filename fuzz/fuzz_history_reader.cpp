// The history reader on arbitrary file contents, the text a history file or the preferences file
// holds: every line is one row of exactly five cells with no line break or comma left in a cell,
// the length check finds the first overlong line, and the rows read, written back in the file
// format, read back unchanged. (The file itself is opened by readHistoryFile, whose bounded read
// reserves its whole limit per call: far too slow under the sanitizers for fuzzing, and
// unit-tested.)
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "history/history_line_format.h"
#include "history/history_list.h"
#include "panel/list_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<kvr::ListBox::Row> rows = kvr::parseHistoryText(text);
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::size_t current = 0;
    for (std::size_t k = 0; k < size; ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
            // CR LF is one line end.
            if (text[k] == '\r' && k + 1 < size && text[k + 1] == '\n') {
                ++k;
            }
        } else {
            ++current;
        }
    }
    if (current > 0) {
        ++lines;
        longest = std::max(longest, current);
    }
    FUZZ_CHECK(rows.size() == lines);
    for (const auto& row : rows) {
        FUZZ_CHECK(row.size() == static_cast<std::size_t>(kvr::HistoryList::kColumnCount));
        for (const auto& cell : row) {
            FUZZ_CHECK(cell.find_first_of("\r\n,") == std::string::npos);
        }
    }
    for (const std::size_t limit : {std::size_t{0}, std::size_t{3}, std::size_t{16}}) {
        FUZZ_CHECK((kvr::firstOverlongLine(text, limit) != 0) == (longest > limit));
    }

    kvr::ListBox list(kvr::HistoryList::kColumnCount);
    list.appendRows(rows);
    const std::vector<kvr::ListBox::Row> again =
        kvr::parseHistoryText(kvr::formatHistoryText(list));
    FUZZ_CHECK(again == rows);
    return 0;
}
