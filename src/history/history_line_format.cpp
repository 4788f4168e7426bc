/*
 * Turns rows into comma-separated lines and back. The length check and the parser both walk the
 * text with forEachHistoryLine, so they agree on where each line ends. Neither limits the number
 * of rows; readHistoryFile checks that, and the line length, before it parses.
 */
#include "history/history_line_format.h"

#include "history/history_list.h"

namespace kvr {

std::string formatHistoryLine(const ListBox::Row& row) {
    std::string line;
    for (int k = 0; k < HistoryList::kColumnCount; ++k) {
        if (k > 0) {
            line.push_back(',');
        }
        // A short row is padded, so one holding only "Bars" becomes "Bars,,,,".
        if (k < static_cast<int>(row.size())) {
            for (const char c : row[static_cast<std::size_t>(k)]) {
                if (c != '\r' && c != '\n') {
                    line.push_back(c);
                }
            }
        }
    }
    return line;
}

ListBox::Row parseHistoryLine(std::string_view line) {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    ListBox::Row row(HistoryList::kColumnCount);
    std::size_t start = 0;
    for (std::string& cell : row) {
        const std::size_t comma = line.find(',', start);
        cell = std::string(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // For "Bars,7" the second pass finds no comma, takes "7" and stops, leaving the last three
        // cells empty.
        if (comma == std::string_view::npos) {
            break;
        }
        // After a final comma, start equals the line's length, which substr accepts and answers
        // with an empty cell.
        start = comma + 1;
    }
    return row;
}

std::size_t firstOverlongLine(std::string_view text, std::size_t maxBytes) {
    std::size_t line = 0;
    bool found = false;
    forEachHistoryLine(text, [&](std::string_view content) {
        ++line;
        found = content.size() > maxBytes;
        return !found;
    });
    return found ? line : 0;
}

std::vector<ListBox::Row> parseHistoryText(std::string_view text) {
    std::vector<ListBox::Row> rows;
    forEachHistoryLine(text, [&rows](std::string_view line) {
        rows.push_back(parseHistoryLine(line));
        return true;
    });
    return rows;
}

std::string formatHistoryText(const ListBox& list) {
    std::string text;
    for (int i = 0; i < list.rowCount(); ++i) {
        text += formatHistoryLine(list.row(i));
        text.push_back('\n');
    }
    return text;
}

}  // namespace kvr
