/*
 * Turns a run's results into CSV text and builds dated file names for saving. resultsCsv sends the
 * heading line and then each step's line through appendLine, which passes every field through
 * csvField, so quoting is applied in one place. The values come from RunResults, not from the
 * table's cells, and nothing here writes to disk.
 */
#include "analyzer/result_export.h"

#include <cstdio>

#include "analyzer/result_table.h"
#include "panel/number_text.h"

namespace kvr {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kStatusHeading = "Status";

// The comma goes before each field but the first, so a line has no trailing separator, while an
// empty field still keeps its place between two commas and later columns do not shift.
void appendLine(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            csv += ',';
        }
        csv += csvField(fields[i]);
    }
    csv += kLineEnd;
}

// A column's heading is its block's name and its component's ("USB Green", "Delta Y"); the label
// column's heading carries the labels' unit ("Gray (%)").
std::vector<std::string> headerFields(const RunResults& results) {
    const RunLayout& layout = layoutOf(results.kind());
    std::vector<std::string> fields{std::string(layout.labelHeading) + " (" +
                                    std::string(layout.corner) + ')'};
    for (int block = 0; block < 3; ++block) {
        for (int c = 0; c < 3; ++c) {
            // The USB block takes its names from the layout, but the other two take them from the
            // results, because the input type decides them: a YCbCr run gets "USB Green" beside
            // "Analyzer Y".
            const std::string name =
                block == 0 ? std::string(layout.usbComponents[c]) : results.components()[c];
            fields.push_back(std::string(kBlockNames[block]) + ' ' + name);
        }
    }
    fields.emplace_back(kStatusHeading);
    return fields;
}

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    // For example, the three characters a"b become "a""b" with the outer quotes added.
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

std::string resultsCsv(const RunResults& results) {
    std::string csv;
    if (results.kind() == RunKind::None) {
        return csv;
    }
    appendLine(csv, headerFields(results));
    for (const RunStep& step : results.steps()) {
        std::vector<std::string> fields{step.label};
        for (const auto value : step.usb) {
            fields.push_back(plainNumber(value));
        }
        // A step that was not measured leaves its cells empty: no number stands in for one.
        for (const auto value : step.measured) {
            fields.push_back(step.measuredOk() ? plainNumber(value) : std::string());
        }
        for (int c = 0; c < 3; ++c) {
            const auto& delta = step.delta[static_cast<std::size_t>(c)];
            // This test comes before the look at the delta, so a component the run does not
            // compare reads "n/a" even in a step that was not measured. An empty field is left for
            // a compared component without a delta.
            if (!results.comparesComponent(c)) {
                fields.emplace_back(kNotComputedText);
            } else {
                fields.push_back(delta ? plainNumber(*delta) : std::string());
            }
        }
        fields.emplace_back(stepStatusWord(step.status));
        appendLine(csv, fields);
    }
    return csv;
}

std::string proposedDatedName(std::string_view name, std::chrono::year_month_day today,
                              std::string_view extension) {
    // Zero padding keeps names in date order when sorted as text: 7 March 2026 gives "2026-03-07",
    // ten characters and the terminator, within the 16 bytes.
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return std::string(name) + '-' + date + '.' + std::string(extension);
}

std::string proposedExportName(RunKind kind, std::chrono::year_month_day today,
                               std::string_view extension) {
    // Every kind other than Colors, None included, is named "grayscale".
    return proposedDatedName(kind == RunKind::Colors ? "colors" : "grayscale", today, extension);
}

}  // namespace kvr
