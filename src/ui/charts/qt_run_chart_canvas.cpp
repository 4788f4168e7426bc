#include "qt_run_chart_canvas.h"

#include <cmath>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include "app/qt_text.h"

namespace kvr {

namespace {

constexpr int kSmallPointSize = 7;
constexpr int kCategoryLabelsAngle = -90;
// Room around the plot area for the point markers and pens drawn on its edge.
constexpr int kPlotMargin = 6;

// A component's colour: its own hue, darker on a light background and lighter on a dark one,
// so that lines and bars keep their contrast with either.
struct ComponentColour {
    std::string_view name;
    QColor onLight, onDark;
};
const ComponentColour kComponentColours[] = {
    {"Red", QColor(0xC6, 0x28, 0x28), QColor(0xEF, 0x6C, 0x6C)},
    {"Green", QColor(0x2E, 0x7D, 0x32), QColor(0x6C, 0xC8, 0x70)},
    {"Blue", QColor(0x15, 0x65, 0xC0), QColor(0x6E, 0xB6, 0xF7)},
};

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128;
}

// Y and the reference lines take the text's colour: the most contrast the palette offers.
QColor colourOf(std::string_view component, const QPalette& palette) {
    for (const ComponentColour& c : kComponentColours) {
        if (c.name == component) {
            return isDark(palette) ? c.onDark : c.onLight;
        }
    }
    return palette.color(QPalette::Text);
}

QColor blend(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * share + b.redF() * (1 - share)),
                            static_cast<float>(a.greenF() * share + b.greenF() * (1 - share)),
                            static_cast<float>(a.blueF() * share + b.blueF() * (1 - share)));
}

QList<QPointF> pointsOf(const ChartLine& line) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(line.points.size()));
    for (const ChartPoint& p : line.points) {
        points.append(QPointF(p.x, p.y));
    }
    return points;
}

// The unbroken pieces of a line: a series joins all its points, so a gap needs a series of its own
// on either side.
QList<QList<QPointF>> piecesOf(const ChartLine& line) {
    const QList<QPointF> points = pointsOf(line);
    QList<QList<QPointF>> pieces;
    qsizetype from = 0;
    for (const std::size_t at : line.breaks) {
        pieces.append(points.mid(from, static_cast<qsizetype>(at) - from));
        from = static_cast<qsizetype>(at);
    }
    pieces.append(points.mid(from));
    return pieces;
}

QStringList categoriesOf(const RunChart& chart) {
    QStringList categories;
    for (const std::string& c : chart.categories) {
        categories.append(toQt(c));
    }
    return categories;
}

// Two charts of the same shape differ only in their values, which can be updated in place.
bool sameShape(const RunChart& a, const RunChart& b) {
    if (a.kind != b.kind || a.note != b.note || a.title != b.title ||
        a.lines.size() != b.lines.size() || a.bars.size() != b.bars.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        // A broken line is drawn as several series: built anew rather than updated in place.
        if (a.lines[i].name != b.lines[i].name || !a.lines[i].breaks.empty() ||
            !b.lines[i].breaks.empty()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.bars.size(); ++i) {
        if (a.bars[i].name != b.bars[i].name) {
            return false;
        }
    }
    return true;
}

// Round tick values: the steps' 0 to 100 % in tens, anything else widened to nice numbers. The
// labels are whole codes, so the ticks fall on whole numbers: nice numbers alone would tick a run
// of zeros, -1 to 1, at -0.5 and 0.5 too, and label both "0".
void setAxis(QValueAxis* axis, const ChartAxis& model) {
    axis->setTitleText(toQt(model.title));
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(model.min, model.max);
    if (model.min == 0 && model.max == 100) {
        axis->setTickCount(6);
        return;
    }
    axis->applyNiceNumbers();
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    if (step != std::round(step)) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(std::ceil(step));
    }
}

}  // namespace

QtRunChartCanvas::QtRunChartCanvas(QWidget* parent) : QChartView(parent), m_chart(new QChart) {
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->setBackgroundRoundness(0);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    QFont small = font();
    small.setPointSize(kSmallPointSize);
    m_chart->legend()->setFont(small);
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setTitleFont(font());
    setChart(m_chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::StyledPanel);
    applyPalette();
}

void QtRunChartCanvas::draw(const RunChart& next, Axes axes) {
    // A run like the last one (the usual case: the same run again) keeps the chart's series and
    // axes: building them anew lays the whole chart out again, and Qt Charts deletes the old axes
    // only when the event loop next turns.
    if (sameShape(next, m_shown) && !m_chart->series().isEmpty()) {
        updateValues(next, axes);
    } else {
        rebuild(next);
    }
    m_shown = next;
    if (m_laidOutAnew) {
        viewport()->update();
    } else {
        // Only the plot changed: its labels, titles and legend are not drawn again.
        const QRectF plot = m_chart->mapToScene(m_chart->plotArea()).boundingRect();
        viewport()->update(mapFromScene(plot).boundingRect().adjusted(-kPlotMargin, -kPlotMargin,
                                                                      kPlotMargin, kPlotMargin));
    }
    m_laidOutAnew = false;
}

void QtRunChartCanvas::rebuild(const RunChart& next) {
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_axesShown = {};
    m_laidOutAnew = true;
    m_chart->setTitle(toQt(next.note));
    if (next.kind == RunKind::None) {
        return;
    }
    // Added before they are set: an axis has its orientation once it is on the chart.
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(y, Qt::AlignLeft);
    showAxis(y, next.y, Axes::Fit);
    if (next.kind == RunKind::Grayscale) {
        auto* x = new QValueAxis;
        x->setLabelFormat(QStringLiteral("%d"));
        m_chart->addAxis(x, Qt::AlignBottom);
        showAxis(x, next.x, Axes::Fit);
        for (const ChartLine& line : next.lines) {
            bool first = true;
            for (const QList<QPointF>& piece : piecesOf(line)) {
                auto* series = new QLineSeries;
                series->setName(toQt(line.name));
                series->append(piece);
                series->setPointsVisible(!line.reference);
                m_chart->addSeries(series);
                series->attachAxis(x);
                series->attachAxis(y);
                // The legend names each component once.
                for (QLegendMarker* marker : m_chart->legend()->markers(series)) {
                    marker->setVisible(first);
                }
                first = false;
            }
        }
    } else {
        auto* x = new QBarCategoryAxis;
        x->setTitleText(toQt(next.x.title));
        // Upright, the six colours' names do not fit under their bars at the window's width, and
        // Qt Charts would cut them to "Gr..." and "Ma...". Turned, each is read in full.
        x->setLabelsAngle(kCategoryLabelsAngle);
        x->append(categoriesOf(next));
        m_chart->addAxis(x, Qt::AlignBottom);
        auto* series = new QBarSeries;
        for (const ChartBars& bars : next.bars) {
            auto* set = new QBarSet(toQt(bars.name));
            for (const double v : bars.values) {
                set->append(v);
            }
            series->append(set);
        }
        m_chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    m_chart->legend()->setVisible(!next.lines.empty() || !next.bars.empty());
    applyPalette();
}

void QtRunChartCanvas::updateValues(const RunChart& next, Axes axes) {
    const QList<QAbstractSeries*> series = m_chart->series();
    if (next.kind == RunKind::Grayscale) {
        for (std::size_t i = 0; i < next.lines.size(); ++i) {
            const ChartLine& line = next.lines[i];
            auto* shown = qobject_cast<QLineSeries*>(series.at(static_cast<qsizetype>(i)));
            if (line.points.size() == m_shown.lines[i].points.size() + 1) {
                // The usual case while a run goes on: one point more.
                shown->append(line.points.back().x, line.points.back().y);
            } else if (line.points != m_shown.lines[i].points) {
                shown->replace(pointsOf(line));
            }
        }
        for (QAbstractAxis* axis : m_chart->axes()) {
            showAxis(qobject_cast<QValueAxis*>(axis),
                     axis->orientation() == Qt::Horizontal ? next.x : next.y, axes);
        }
        return;
    }
    auto* bars = qobject_cast<QBarSeries*>(series.at(0));
    for (std::size_t i = 0; i < next.bars.size(); ++i) {
        QBarSet* set = bars->barSets().at(static_cast<qsizetype>(i));
        const std::vector<double>& values = next.bars[i].values;
        // Qt Charts counts bars and categories in int.
        const auto count = static_cast<int>(values.size());
        if (set->count() > count) {
            set->remove(count, set->count() - count);
        }
        for (int v = 0; v < count; ++v) {
            const double value = values[static_cast<std::size_t>(v)];
            if (v >= set->count()) {
                set->append(value);
            } else if (set->at(v) != value) {
                set->replace(v, value);
            }
        }
    }
    for (QAbstractAxis* axis : m_chart->axes()) {
        if (axis->orientation() == Qt::Horizontal) {
            showCategories(qobject_cast<QBarCategoryAxis*>(axis), next.categories);
        } else {
            showAxis(qobject_cast<QValueAxis*>(axis), next.y, axes);
        }
    }
}

void QtRunChartCanvas::showAxis(QValueAxis* axis, const ChartAxis& model, Axes axes) {
    ChartAxis& shown = axis->orientation() == Qt::Horizontal ? m_axesShown.x : m_axesShown.y;
    // While a run goes on, an axis only widens, and only when a value falls outside it: a new
    // range lays the chart out anew, which costs far more than drawing the point.
    const bool change = axes == Axes::Fit ? model != shown
                                          : model.min < axis->min() || model.max > axis->max() ||
                                                model.title != shown.title;
    if (change) {
        setAxis(axis, model);
        shown = model;
        m_laidOutAnew = true;
    }
}

void QtRunChartCanvas::showCategories(QBarCategoryAxis* axis,
                                      const std::vector<std::string>& categories) {
    const auto count = static_cast<int>(categories.size());
    bool same = axis->count() <= count;
    for (int c = 0; same && c < axis->count(); ++c) {
        same = axis->at(c) == toQt(categories[static_cast<std::size_t>(c)]);
    }
    if (!same) {
        axis->clear();
    }
    m_laidOutAnew = m_laidOutAnew || axis->count() != count;
    for (int c = axis->count(); c < count; ++c) {
        axis->append(toQt(categories[static_cast<std::size_t>(c)]));
    }
}

void QtRunChartCanvas::applyPalette() {
    const QPalette& palette = this->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    m_chart->setBackgroundBrush(base);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setTitleBrush(text);
    m_chart->legend()->setLabelColor(text);
    QFont small = font();
    small.setPointSize(kSmallPointSize);
    for (QAbstractAxis* axis : m_chart->axes()) {
        axis->setLabelsColor(text);
        axis->setLabelsFont(small);
        axis->setTitleBrush(text);
        axis->setTitleFont(small);
        axis->setGridLineColor(blend(text, base, 0.15));
        axis->setLinePenColor(blend(text, base, 0.5));
    }
    for (QAbstractSeries* series : m_chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            const bool reference = !line->pointsVisible();
            QPen pen(reference ? blend(text, base, 0.6)
                               : colourOf(line->name().toStdString(), palette));
            pen.setWidthF(reference ? 1.0 : 2.0);
            pen.setStyle(reference ? Qt::DashLine : Qt::SolidLine);
            line->setPen(pen);
        } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                const QColor colour = colourOf(set->label().toStdString(), palette);
                set->setColor(colour);
                set->setBorderColor(colour);
            }
        }
    }
    setBackgroundBrush(base);
}

void QtRunChartCanvas::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
}

}  // namespace kvr

extern "C" Q_DECL_EXPORT kvr::RunChartCanvas* kvrMakeRunChartCanvas(QWidget* parent) {
    return new kvr::QtRunChartCanvas(parent);
}
