#include "analyzer/result_export.h"

#include <cstdio>

#include "analyzer/result_table.h"

namespace kvr {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

void appendLine(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            csv += ',';
        }
        csv += csvField(fields[i]);
    }
    csv += kLineEnd;
}

// Row 0 names a block over its first column only ("USB", "Analyzer", "Delta") and row 1 the
// column within it, so a column's heading is its block's name and its own; the label column's
// corner cell ("%", "75%") reads as its unit.
std::vector<std::string> headerFields(const ListBox& table) {
    std::vector<std::string> fields;
    std::string block;
    for (int c = 0; c < table.columnCount(); ++c) {
        const std::string& top = table.cell(0, c);
        const std::string& name = table.cell(kComponentHeadingRow, c);
        std::string field;
        if (c == 0) {
            field = name;
            if (!top.empty()) {
                field += " (";
                field += top;
                field += ')';
            }
            fields.push_back(std::move(field));
            continue;
        }
        if (!top.empty()) {
            block = top;
        }
        field = block;
        if (!block.empty() && !name.empty()) {
            field += ' ';
        }
        field += name;
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace

std::string resultTableCsv(const ListBox& table) {
    std::string csv;
    if (table.rowCount() < kFirstDataRow) {
        return csv;
    }
    appendLine(csv, headerFields(table));
    for (int r = kFirstDataRow; r < table.rowCount(); ++r) {
        std::vector<std::string> fields;
        fields.reserve(static_cast<std::size_t>(table.columnCount()));
        for (int c = 0; c < table.columnCount(); ++c) {
            fields.push_back(table.cell(r, c));
        }
        appendLine(csv, fields);
    }
    return csv;
}

std::string proposedExportName(RunKind kind, std::chrono::year_month_day today,
                               std::string_view extension) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return std::string(kind == RunKind::Colors ? "colors-" : "grayscale-") + date + '.' +
           std::string(extension);
}

}  // namespace kvr
