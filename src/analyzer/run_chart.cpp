#include "analyzer/run_chart.h"

#include <algorithm>

namespace kvr {

namespace {

constexpr double kLastStepPercent = 100;

// The bits the run's values are shown in, or 0 when its steps were shown at different depths
// (the display depth is read at every step).
int commonDepth(const RunResults& results) {
    const auto& steps = results.steps();
    if (steps.empty()) {
        return results.usbDepth();
    }
    const int depth = steps.front().displayDepth;
    for (const RunStep& step : steps) {
        if (step.displayDepth != depth) {
            return 0;
        }
    }
    return depth;
}

std::string unitsOf(int depth) {
    return depth > 0 ? " (" + std::to_string(depth) + "-bit codes)" : " (display codes)";
}

double fullScale(const RunResults& results) {
    int depth = results.usbDepth();
    for (const RunStep& step : results.steps()) {
        depth = std::max(depth, step.displayDepth);
    }
    return static_cast<double>((1 << std::clamp(depth, 1, 16)) - 1);
}

// The smallest range holding every value and zero, with a little room around the data so that a
// run of zeros still shows its line between two labelled values.
ChartAxis valueAxis(std::string title, const std::vector<double>& values) {
    double lo = 0;
    double hi = 0;
    for (const double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    const double room = std::max(1.0, (hi - lo) * 0.1);
    return {std::move(title), lo - room, hi + room};
}

// Adds the point to the line, starting it afresh when a step without a value came since its last
// point.
void extend(ChartLine& line, ChartPoint point, bool& gap) {
    if (gap && !line.points.empty()) {
        line.breaks.push_back(line.points.size());
    }
    gap = false;
    line.points.push_back(point);
}

// The components whose deltas the run computed: all three for RGB input, Y alone for YCbCr.
int comparedComponents(const RunResults& results) {
    return results.rgbInput() ? 3 : 1;
}

RunChart grayscaleDeltas(const RunResults& results) {
    RunChart chart;
    chart.kind = RunKind::Grayscale;
    chart.title = "Grayscale: delta per step";
    chart.x = {"Step (%)", 0, kLastStepPercent};
    std::vector<double> values;
    for (int c = 0; c < comparedComponents(results); ++c) {
        ChartLine line{results.components()[c], {}, false, {}};
        bool gap = false;
        for (std::size_t s = 0; s < results.steps().size(); ++s) {
            const RunStep& step = results.steps()[s];
            if (!step.measuredOk()) {
                gap = true;
            } else if (step.delta[c]) {
                const auto y = static_cast<double>(*step.delta[c]);
                extend(line, {static_cast<double>(s) * 10, y}, gap);
                values.push_back(y);
            }
        }
        chart.lines.push_back(std::move(line));
    }
    chart.lines.push_back({std::string(kZeroLineName), {{0, 0}, {kLastStepPercent, 0}}, true, {}});
    chart.y = valueAxis("Delta" + unitsOf(commonDepth(results)), values);
    return chart;
}

RunChart grayscaleTransfer(const RunResults& results) {
    RunChart chart;
    chart.kind = RunKind::Grayscale;
    chart.title = "Grayscale: measured against expected";
    const std::string units = unitsOf(commonDepth(results));
    const double scale = fullScale(results);
    chart.x = {"Expected" + units, 0, scale};
    double top = scale;
    for (int c = 0; c < comparedComponents(results); ++c) {
        ChartLine line{results.components()[c], {}, false, {}};
        bool gap = false;
        for (const RunStep& step : results.steps()) {
            if (!step.measuredOk()) {
                gap = true;
                continue;
            }
            const auto x = static_cast<double>(step.usb[c]);
            const auto y = static_cast<double>(step.measured[c]);
            extend(line, {x, y}, gap);
            top = std::max(top, y);
        }
        chart.lines.push_back(std::move(line));
    }
    chart.lines.push_back({std::string(kIdealLineName), {{0, 0}, {scale, scale}}, true, {}});
    chart.y = {"Measured" + units, 0, top};
    return chart;
}

RunChart colourDeltas(const RunResults& results) {
    RunChart chart;
    chart.kind = RunKind::Colors;
    chart.title = "Colors: delta per colour";
    chart.x = {"75% colour", 0, 0};
    for (const RunStep& step : results.steps()) {
        chart.categories.push_back(
            step.measuredOk() ? step.label : step.label + " (" + step.failureText() + ')');
    }
    std::vector<double> values;
    if (results.rgbInput()) {
        for (int c = 0; c < 3; ++c) {
            ChartBars set{results.components()[c], {}};
            for (const RunStep& step : results.steps()) {
                // A step not measured has no bar; its category says why.
                const double v = step.delta[c] ? static_cast<double>(*step.delta[c]) : 0.0;
                set.values.push_back(v);
                if (step.delta[c]) {
                    values.push_back(v);
                }
            }
            chart.bars.push_back(std::move(set));
        }
    } else if (results.kind() == RunKind::Colors) {
        chart.note = std::string(kNoYCbCrDeltasNote);
    }
    chart.y = valueAxis("Delta" + unitsOf(commonDepth(results)), values);
    return chart;
}

}  // namespace

RunChart runChart(const RunResults& results, GrayscaleView view) {
    switch (results.kind()) {
        case RunKind::Grayscale:
            return view == GrayscaleView::Deltas ? grayscaleDeltas(results)
                                                 : grayscaleTransfer(results);
        case RunKind::Colors:
            return colourDeltas(results);
        case RunKind::None:
            break;
    }
    return {};
}

}  // namespace kvr
