// The results of the last analyzer run as CSV text, and the file names proposed for a run's
// exports.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "analyzer/run_results.h"

namespace kvr {

// What the result table shows of the run: one header line naming the columns as its heading rows
// do ("Gray (%)", "USB Green", ... "Delta Red"), then "Status"; then one line per step, with the
// status "ok", or "no reply" or "error" and empty measured and delta fields for a step that was not
// measured. Fields quoted where they hold a comma, a quote or a line break, quotes doubled, lines
// ended by CR LF, UTF-8 as given. Empty before the first run.
std::string resultsCsv(const RunResults& results);

// One CSV field: quoted where it holds a comma, a quote or a line break, quotes doubled.
std::string csvField(std::string_view text);

// "patches-2026-12-13.csv": the name, the day, then the extension.
std::string proposedDatedName(std::string_view name, std::chrono::year_month_day today,
                              std::string_view extension);

// "grayscale-2026-12-13.csv" or "colors-2026-12-13.png": the run and the day, then the extension.
std::string proposedExportName(RunKind kind, std::chrono::year_month_day today,
                               std::string_view extension);

}  // namespace kvr
