// The two measurement runs of the "Analyzer Demo" tab: step the generator's user colour through
// greys or 75 % colours, read what the analyzer measures after each step, and keep expected
// values, measured values and their differences in RunResults, which TLB shows.
#pragma once

#include <array>
#include <cstdint>

#include "analyzer/analyzer_panel.h"
#include "analyzer/expected_levels.h"
#include "analyzer/result_table_view.h"
#include "analyzer/run_results.h"
#include "link/command_channel.h"

namespace kvr {

class MeasurementRuns {
public:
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
    // "@Cval?" and the conversion of its three values to the display depth, analyzer order.
    std::array<std::int64_t, 3> measure(const Start& start, DisplayDepth display);
    // Hands the step to the results (and so to the table and the chart), then shows it in
    // testfield.
    void finishStep(RunStep step);
    void showInTestfield(const std::array<std::int64_t, 3>& values);

    AnalyzerPanel& m_panel;
    CommandChannel& m_channel;
    RunResults m_results;
    ResultTableView m_table;
};

}  // namespace kvr
