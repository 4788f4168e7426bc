// The analyzer chart drawn with Qt Charts: the only code that sees Qt Charts, built as the module
// the window opens when the analyzer page is built. It links Qt alone and kvr's header-only types,
// so no kvr library is in the program twice.
#pragma once

#include <QChartView>

#include "ui/run_chart_canvas.h"

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QValueAxis;
QT_END_NAMESPACE

namespace kvr {

class QtRunChartCanvas final : public QChartView, public RunChartCanvas {
public:
    explicit QtRunChartCanvas(QWidget* parent);

    QWidget* widget() override { return this; }
    void draw(const RunChart& next, Axes axes) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild(const RunChart& next);
    void updateValues(const RunChart& next, Axes axes);
    void showAxis(QValueAxis* axis, const ChartAxis& model, Axes axes);
    void showCategories(QBarCategoryAxis* axis, const std::vector<std::string>& categories);
    void applyPalette();

    QChart* m_chart;
    RunChart m_shown;
    // The axes as last set, which a widened axis no longer matches.
    struct {
        ChartAxis x, y;
    } m_axesShown;
    // Whether the chart's layout changed since it was last drawn, so that all of it is drawn anew.
    bool m_laidOutAnew = true;
};

}  // namespace kvr
