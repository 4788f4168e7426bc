// The analyzer chart beside the result table: the last run, following the run's steps at the next
// turn of the event loop, and the toggle between a Grayscale run's deltas and its
// measured-against-expected view. The drawing is the chart module's; when the module cannot be
// opened, a line in its place says why and the rest of the page works without it.
#pragma once

#include <string>

#include <QWidget>

#include "analyzer/run_chart.h"
#include "run_chart_canvas.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
class QHBoxLayout;
QT_END_NAMESPACE

namespace kvr {

class RunResults;

class RunChartView final : public QWidget {
    Q_OBJECT

public:
    explicit RunChartView(RunResults& results, QWidget* parent = nullptr);

    // The chart's drawing (a Qt Charts view), or the label saying why there is none.
    QWidget* chartWidget() const { return m_chartWidget; }
    bool hasChart() const { return m_canvas != nullptr; }
    QCheckBox* transferToggle() const { return m_toggle; }
    // Beside the toggle, at the right.
    void addToTopRow(QWidget* widget);
    // What the chart shows now; a step it has not followed yet is not in it.
    const RunChart& shown() const { return m_shown; }
    // The chart as a PNG file's bytes, at twice the size on screen, with every step of the run so
    // far; empty when it cannot be drawn.
    std::string png();

private:
    using Axes = RunChartCanvas::Axes;
    // A run's changes are followed at the next turn of the event loop, all of them in one refresh:
    // a run goes on without turning it, and the chart's drawing must not hold up the run's
    // progress field, which repaints the window at every step.
    void refreshLater(Axes axes);
    void refreshPending();
    // Brings the chart up to the run's steps so far and marks it for the next repaint.
    void refresh(Axes axes);
    GrayscaleView view() const;

    RunResults& m_results;
    QCheckBox* m_toggle;
    QHBoxLayout* m_topRow = nullptr;
    RunChartCanvas* m_canvas = nullptr;
    QWidget* m_chartWidget = nullptr;
    RunChart m_shown;
    bool m_refreshPending = false;
    Axes m_pendingAxes = Axes::Widen;
};

}  // namespace kvr
