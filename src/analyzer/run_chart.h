// What the analyzer chart plots of a measurement run, toolkit-free: the lines of a Grayscale run
// (deltas per step, or measured against expected) and the grouped bars of a Colors run's deltas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/run_results.h"

namespace kvr {

inline constexpr std::string_view kNoYCbCrDeltasNote = "deltas are not computed for YCbCr input";
inline constexpr std::string_view kZeroLineName = "Zero";
inline constexpr std::string_view kIdealLineName = "Expected";

// The Grayscale run's two views; the toggle switches between them.
enum class GrayscaleView { Deltas, MeasuredAgainstExpected };

struct ChartPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartLine {
    std::string name;  // a component ("Green", "Y"), or the reference line
    std::vector<ChartPoint> points;
    bool reference = false;  // the zero line or the ideal line, drawn plainer than the data
    // Where a step that was not measured leaves a gap: the indices into points at which the line
    // starts afresh, unjoined to the point before. Empty for an unbroken line.
    std::vector<std::size_t> breaks;
};

struct ChartBars {
    std::string name;            // the component: "Red", "Green", "Blue"
    std::vector<double> values;  // one per category, in step order; 0 for a step not measured
};

struct ChartAxis {
    std::string title;
    double min = 0;
    double max = 0;
    bool operator==(const ChartAxis&) const = default;
};

struct RunChart {
    RunKind kind = RunKind::None;
    std::string title;
    ChartAxis x, y;
    std::vector<ChartLine> lines;  // a Grayscale run
    // A Colors run: the colours measured so far; one not measured says why ("Red (no reply)").
    std::vector<std::string> categories;
    std::vector<ChartBars> bars;  // a Colors run: one set per component
    std::string note;             // shown over the plot when there is nothing to plot
};

// The chart of the steps measured so far; a run in progress gives its first steps.
RunChart runChart(const RunResults& results, GrayscaleView view);

}  // namespace kvr
