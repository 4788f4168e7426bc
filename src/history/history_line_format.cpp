#include "history/history_line_format.h"

#include "history/history_list.h"

namespace kvr {

std::string formatHistoryLine(const ListBox::Row& row) {
    std::string line;
    for (int k = 0; k < HistoryList::kColumnCount; ++k) {
        if (k > 0) {
            line.push_back(',');
        }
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
    for (std::size_t k = 0; k < row.size(); ++k) {
        const std::size_t comma = line.find(',', start);
        row[k] = std::string(
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return row;
}

std::size_t firstOverlongLine(std::string_view text, std::size_t maxBytes) {
    std::size_t line = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end - start > maxBytes) {
            return line;
        }
        // The same line ends as parseHistoryText: CRLF, LF or a lone CR.
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
        ++line;
    }
    return 0;
}

std::vector<ListBox::Row> parseHistoryText(std::string_view text) {
    std::vector<ListBox::Row> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            rows.push_back(parseHistoryLine(text.substr(start)));
            break;
        }
        rows.push_back(parseHistoryLine(text.substr(start, end - start)));
        // CRLF is one line end; so are a lone LF and a lone CR (older Mac text files).
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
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
