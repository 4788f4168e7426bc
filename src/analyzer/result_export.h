// The analyzer's result table as CSV text, and the file names proposed for a run's exports.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "analyzer/run_results.h"
#include "panel/list_box.h"

namespace kvr {

// One header line from the table's own heading rows ("Gray (%)", "USB Green", ... "Delta Red"),
// then one line per data row; fields quoted where they hold a comma, a quote or a line break,
// quotes doubled, lines ended by CR LF, UTF-8 as the table holds it.
std::string resultTableCsv(const ListBox& table);

// "grayscale-2026-12-13.csv" or "colors-2026-12-13.png": the run and the day, then the extension.
std::string proposedExportName(RunKind kind, std::chrono::year_month_day today,
                               std::string_view extension);

}  // namespace kvr
