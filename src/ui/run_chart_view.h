// The analyzer chart beside the result table: the last run drawn with Qt Charts, following the
// run's steps at the next turn of the event loop, and the toggle between a Grayscale run's deltas
// and its measured-against-expected view.
#pragma once

#include <string>

#include <QWidget>

#include "analyzer/run_chart.h"

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QChart;
class QChartView;
class QCheckBox;
class QHBoxLayout;
class QValueAxis;
QT_END_NAMESPACE

namespace kvr {

class RunResults;

class RunChartView final : public QWidget {
    Q_OBJECT

public:
    explicit RunChartView(RunResults& results, QWidget* parent = nullptr);

    QChart* chart() const { return m_chart; }
    QChartView* chartView() const { return m_view; }
    QCheckBox* transferToggle() const { return m_toggle; }
    // Beside the toggle, at the right.
    void addToTopRow(QWidget* widget);
    // What the chart shows now; a step it has not followed yet is not in it.
    const RunChart& shown() const { return m_shown; }
    // The chart as a PNG file's bytes, at twice the size on screen, with every step of the run so
    // far; empty when it cannot be drawn.
    std::string png();

protected:
    void changeEvent(QEvent* event) override;

private:
    // How a refresh treats the value axes: fitted to the values, or only widened to hold them.
    enum class Axes { Fit, Widen };
    // A run's changes are followed at the next turn of the event loop, all of them in one refresh:
    // a run goes on without turning it, and the chart's drawing must not hold up the run's
    // progress field, which repaints the window at every step.
    void refreshLater(Axes axes);
    void refreshPending();
    // Brings the chart up to the run's steps so far and marks the view for the next repaint.
    void refresh(Axes axes);
    void rebuild(const RunChart& next);
    void updateValues(const RunChart& next, Axes axes);
    void showAxis(QValueAxis* axis, const ChartAxis& model, Axes axes);
    void showCategories(QBarCategoryAxis* axis, const std::vector<std::string>& categories);
    void applyPalette();
    GrayscaleView view() const;

    RunResults& m_results;
    QCheckBox* m_toggle;
    QHBoxLayout* m_topRow = nullptr;
    QChartView* m_view;
    QChart* m_chart;
    RunChart m_shown;
    // The axes as last set, which a widened axis no longer matches.
    struct {
        ChartAxis x, y;
    } m_axesShown;
    // Whether the chart's layout changed since it was last drawn, so that all of it is drawn anew.
    bool m_laidOutAnew = true;
    bool m_refreshPending = false;
    Axes m_pendingAxes = Axes::Widen;
};

}  // namespace kvr
