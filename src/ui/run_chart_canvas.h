// What draws the analyzer chart: an interface the chart beside the result table drives with plain
// data, implemented with Qt Charts in a library of its own (ui/charts/) that the window opens when
// the analyzer page is built, so that starting the window does not load Qt Charts.
#pragma once

#include <QtGlobal>

#include "analyzer/run_chart.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class RunChartCanvas {
public:
    // How a drawing treats the value axes: fitted to the values, or only widened to hold them.
    enum class Axes { Fit, Widen };

    RunChartCanvas() = default;
    RunChartCanvas(const RunChartCanvas&) = delete;
    RunChartCanvas& operator=(const RunChartCanvas&) = delete;
    RunChartCanvas(RunChartCanvas&&) = delete;
    RunChartCanvas& operator=(RunChartCanvas&&) = delete;
    // A canvas is its widget too, deleted by the widget's parent.
    virtual ~RunChartCanvas() = default;

    // The widget it draws on, in the palette and font it inherits.
    virtual QWidget* widget() = 0;
    // Draws the chart, changing only its values where it has the shape of the one drawn before,
    // and marks what changed for the next repaint.
    virtual void draw(const RunChart& chart, Axes axes) = 0;
};

// The module's one entry point, looked up by name: a new canvas, a child of parent.
using MakeRunChartCanvas = RunChartCanvas* (*)(QWidget* parent);
inline constexpr const char* kMakeRunChartCanvasEntry = "kvrMakeRunChartCanvas";

}  // namespace kvr
