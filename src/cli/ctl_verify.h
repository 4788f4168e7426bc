// "verify": for each format and output, the unit prepared as Quick Setup prepares it, the format
// and output chosen as the format and output commands choose them, a settle time for the analyzer
// to lock, then the measurement runs; a table of the worst deltas, and the report files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/run_results.h"
#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

struct VerifyOptions {
    // Empty: the format or output Quick Setup leaves, alone.
    std::vector<std::string> formats;
    std::vector<std::string> outputs;
    std::vector<RunKind> runs{RunKind::Grayscale, RunKind::Colors};
    // In codes of the display depth: one code allows the last-bit rounding a conversion between
    // depths leaves, anything more is the device under test.
    int tolerance = 1;
    // Long enough for the analyzer to lock onto a new format.
    int settleMs = 2000;
    std::string csvPath;
    std::string jsonPath;
};

struct ParsedVerifyOptions {
    VerifyOptions options;
    std::string problem;  // a usage error
};
ParsedVerifyOptions parseVerifyOptions(const std::vector<std::string>& args);

// Tells a line of progress ("step 12 of 68, about 40 s left"); an empty line clears it.
using VerifyProgress = std::function<void(std::string_view)>;

// args: after the word "verify". The result's text is the table, its json the report.
CtlResult runVerify(CtlSession& session, Controller& controller,
                    const std::vector<std::string>& args, const VerifyProgress& progress);

}  // namespace kvr
