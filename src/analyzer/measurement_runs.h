// The two measurement runs of the "Analyzer Demo" tab: step the generator's user colour through
// greys or 75 % colours, read what the analyzer measures after each step, and keep expected
// values, measured values and their differences in RunResults, which TLB shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/analyzer_panel.h"
#include "analyzer/expected_levels.h"
#include "analyzer/result_table_view.h"
#include "analyzer/run_results.h"
#include "link/command_channel.h"

namespace kvr {

class MeasurementRuns {
public:
    // The steps of each run: 0 % to 100 % in tens, and the six 75 % colours.
    static constexpr int kGrayscaleSteps = 11;
    static constexpr int kColorsSteps = 6;

    // Installs the handlers on AnzGrayscale_BB and AnzColors_BB.
    MeasurementRuns(AnalyzerPanel& panel, CommandChannel& channel);
    MeasurementRuns(const MeasurementRuns&) = delete;
    MeasurementRuns& operator=(const MeasurementRuns&) = delete;
    ~MeasurementRuns() = default;

    void AnzGrayscale_Action();
    void AnzColors_Action();

    // The values behind the table of the last run.
    RunResults& results() { return m_results; }
    const RunResults& results() const { return m_results; }

private:
    struct Start {
        int usbDepth;
        bool rgb;
        int analyzerDepth;
    };
    // Reads the USB depth, then asks the analyzer for its input type and depth.
    Start beginRun(RunKind kind);
    UsbRange range() const;
    DisplayDepth displayDepth() const;
    void setColour(int red, int green, int blue, int usbDepth);
    // "@Cval?": records in the step whether it was measured, and returns its three values at the
    // display depth, in the analyzer's order, when it was.
    std::optional<std::array<std::int64_t, 3>> measure(const Start& start, DisplayDepth display,
                                                       RunStep& step);
    // Hands the step to the results (and so to the table and the chart), then shows it in
    // testfield.
    void finishStep(RunStep step);
    void showInTestfield(const RunStep& step);
    // Ends the run; a run with any step not measured says so in the reply area.
    void endRun(const std::string& run);
    std::string unmeasuredNote(const std::string& run) const;

    AnalyzerPanel& m_panel;
    CommandChannel& m_channel;
    RunResults m_results;
    ResultTableView m_table;
};

}  // namespace kvr
