// The analyzer chart's series, computed from the values of a known run: lines of a Grayscale
// run's deltas and of measured against expected, grouped bars of a Colors run, the YCbCr cases,
// and a run still in progress.
#include <QtTest>

#include "analyzer/run_chart.h"

using namespace kvr;

namespace {

// Builds runs step by step with known codes, passes them to runChart() and compares the returned
// series, axes and note with values worked out by hand; no window or drawing is involved. The
// helper step() makes one step with deltas for all, some or none of its components, and
// grayscaleRun() strings such steps into a finished run. Reference lines are expected last in
// chart.lines, after the component lines, and several checks reach them through back().
RunStep step(std::string label, int depth, std::array<std::int64_t, 3> usb,
             std::array<std::int64_t, 3> measured, bool deltas = true, int deltaCount = 3) {
    RunStep s;
    s.label = std::move(label);
    s.displayDepth = depth;
    s.usb = usb;
    s.measured = measured;
    // A component left out here keeps an empty delta, which is how the tests express YCbCr input:
    // one delta for Grayscale, none for Colors.
    for (int c = 0; deltas && c < deltaCount; ++c) {
        s.delta[c] = measured[c] - usb[c];
    }
    return s;
}

// A Grayscale run at 8 bits through a unit that loses 5 % of every component, red losing 1 more.
void grayscaleRun(RunResults& results, bool rgb, int steps = 11) {
    results.start(RunKind::Grayscale, 8, rgb,
                  rgb ? std::array<std::string, 3>{"Green", "Blue", "Red"}
                      : std::array<std::string, 3>{"Y", "Cb", "Cr"});
    // Differs from the display depth of 8 on purpose: the axis titles and ranges expected below
    // follow the display depth.
    results.setAnalyzerDepth(12);
    for (int k = 0; k < steps; ++k) {
        // Adding 5 before dividing by 10 rounds to the nearest code: 10 % gives 16 + 224 / 10 =
        // 38, 50 % gives 126 and 100 % gives 235.
        const std::int64_t level = 16 + (219 * k + 5) / 10;
        // Integer division cuts the fraction off: 126 * 95 / 100 is 119, not 119.7.
        const std::int64_t seen = level * 95 / 100;
        // For YCbCr input Cb and Cr sit at 128 and only the first delta is set, since a comparison
        // with the grey level would mean nothing for them.
        results.addStep(step(std::to_string(k * 10), 8, {level, level, level},
                             {seen, rgb ? seen : 128, rgb ? seen - 1 : 128}, true, rgb ? 3 : 1));
    }
    results.finish();
}

// Turns the points into Qt's type, so that QCOMPARE can compare a whole line with a literal list.
QList<QPointF> pointsOf(const ChartLine& line) {
    QList<QPointF> points;
    for (const ChartPoint& p : line.points) {
        points << QPointF(p.x, p.y);
    }
    return points;
}

// Lines come first and bars after them, each in chart order, so one comparison checks both the
// names and their order.
QStringList namesOf(const RunChart& chart) {
    QStringList names;
    for (const ChartLine& line : chart.lines) {
        names << QString::fromStdString(line.name);
    }
    for (const ChartBars& bars : chart.bars) {
        names << QString::fromStdString(bars.name);
    }
    return names;
}

}  // namespace

// The tests share no state: each one fills its own RunResults.
class TestRunChart : public QObject {
    Q_OBJECT

private slots:
    void grayscaleDeltas_oneLinePerComponentAndZeroLine_data();
    void grayscaleDeltas_oneLinePerComponentAndZeroLine();
    void grayscaleTransfer_measuredAgainstExpectedWithIdealLine();
    void runInProgress_givesTheStepsSoFar();
    void colors_groupedBarsOfDeltasPerColour();
    void colorsYCbCr_noBarsAndTheNote();
    void noRun_emptyChart();
    void displayDepthChangedDuringRun_axisSaysDisplayCodes();
    void stepsNotMeasured_gapsInTheLinesAndNamedBars();
};

void TestRunChart::grayscaleDeltas_oneLinePerComponentAndZeroLine_data() {
    QTest::addColumn<bool>("rgb");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("RGB input") << true << QStringList{"Green", "Blue", "Red", "Zero"};
    // Cb and Cr have no deltas: only Y is drawn.
    QTest::newRow("YCbCr input") << false << QStringList{"Y", "Zero"};
}

void TestRunChart::grayscaleDeltas_oneLinePerComponentAndZeroLine() {
    QFETCH(bool, rgb);
    QFETCH(QStringList, names);
    RunResults results;
    grayscaleRun(results, rgb);
    const RunChart chart = runChart(results, GrayscaleView::Deltas);

    QCOMPARE(chart.kind, RunKind::Grayscale);
    // Has to come before front() and back() below: once the names match, there is at least one
    // line.
    QCOMPARE(namesOf(chart), names);
    QCOMPARE(chart.note, std::string());
    const ChartLine& first = chart.lines.front();
    QCOMPARE(first.points.size(), std::size_t(11));
    // 0 %: 16 seen as 15; 50 %: 126 seen as 119; 100 %: 235 seen as 223.
    QCOMPARE(first.points[0], (ChartPoint{0, -1}));
    // Deltas are measured minus sent: 119 - 126 = -7.
    QCOMPARE(first.points[5], (ChartPoint{50, -7}));
    QCOMPARE(first.points[10], (ChartPoint{100, -12}));
    // Only RGB input has a third component line; with YCbCr input lines[2] would be past the end.
    // Red loses one code more, so its last delta is 222 - 235 = -13.
    if (rgb) {
        QCOMPARE(chart.lines[2].points[10], (ChartPoint{100, -13}));
    }
    QCOMPARE(pointsOf(chart.lines.back()), (QList<QPointF>{{0, 0}, {100, 0}}));
    QVERIFY(chart.lines.back().reference);
    QCOMPARE(chart.x.min, 0.0);
    QCOMPARE(chart.x.max, 100.0);
    // Every delta and the zero line inside the value axis.
    QVERIFY(chart.y.min < (rgb ? -13 : -12));
    QVERIFY(chart.y.max > 0);
    QCOMPARE(chart.y.title, std::string("Delta (8-bit codes)"));
}

void TestRunChart::grayscaleTransfer_measuredAgainstExpectedWithIdealLine() {
    RunResults results;
    grayscaleRun(results, true);
    const RunChart chart = runChart(results, GrayscaleView::MeasuredAgainstExpected);

    QCOMPARE(namesOf(chart), (QStringList{"Green", "Blue", "Red", "Expected"}));
    QCOMPARE(chart.lines[0].points.size(), std::size_t(11));
    // In this view x is the code sent and y the code measured, no longer percent and delta.
    QCOMPARE(chart.lines[0].points[5], (ChartPoint{126, 119}));
    QCOMPARE(chart.lines[2].points[10], (ChartPoint{235, 222}));
    // The ideal line spans the whole 8-bit range, 0 to 255, although the steps themselves only run
    // from 16 to 235.
    QCOMPARE(pointsOf(chart.lines.back()), (QList<QPointF>{{0, 0}, {255, 255}}));
    QCOMPARE(chart.x.max, 255.0);
    QCOMPARE(chart.y.max, 255.0);
    QCOMPARE(chart.x.title, std::string("Expected (8-bit codes)"));
}

void TestRunChart::runInProgress_givesTheStepsSoFar() {
    RunResults results;
    // Three steps carry the labels 0, 10 and 20, so the last point must stand at 20.
    grayscaleRun(results, true, 3);
    const RunChart chart = runChart(results, GrayscaleView::Deltas);
    QCOMPARE(chart.lines[0].points.size(), std::size_t(3));
    QCOMPARE(chart.lines[0].points.back().x, 20.0);
    // The step axis keeps its whole width: the line grows into it.
    QCOMPARE(chart.x.max, 100.0);
}

void TestRunChart::colors_groupedBarsOfDeltasPerColour() {
    RunResults results;
    results.start(RunKind::Colors, 8, true, {"Red", "Green", "Blue"});
    results.addStep(step("Red", 8, {180, 16, 16}, {171, 15, 16}));
    results.addStep(step("Green", 8, {16, 180, 16}, {16, 170, 17}));
    // The Grayscale view is passed although this is a Colors run; bars of deltas are expected all
    // the same.
    const RunChart chart = runChart(results, GrayscaleView::MeasuredAgainstExpected);

    QCOMPARE(chart.kind, RunKind::Colors);
    QCOMPARE(chart.categories, (std::vector<std::string>{"Red", "Green"}));
    QCOMPARE(namesOf(chart), (QStringList{"Red", "Green", "Blue"}));
    // Each bar set belongs to one component and holds one value per colour step: red is off by 171
    // - 180 = -9 in the Red step and by 0 in the Green one.
    QCOMPARE(chart.bars[0].values, (std::vector<double>{-9, 0}));
    QCOMPARE(chart.bars[1].values, (std::vector<double>{-1, -10}));
    QCOMPARE(chart.bars[2].values, (std::vector<double>{0, 1}));
    QVERIFY(chart.lines.empty());
    // The axis must leave room beyond the extreme deltas, -10 and 1.
    QVERIFY(chart.y.min < -10 && chart.y.max > 1);
}

void TestRunChart::colorsYCbCr_noBarsAndTheNote() {
    RunResults results;
    results.start(RunKind::Colors, 10, false, {"Y", "Cb", "Cr"});
    // The last argument leaves all deltas empty although there is a measurement, so the chart has
    // nothing to draw and must say why in its note.
    results.addStep(step("Red", 10, {721, 64, 64}, {250, 410, 880}, false));
    const RunChart chart = runChart(results, GrayscaleView::Deltas);
    QVERIFY(chart.bars.empty());
    QCOMPARE(chart.note, std::string("deltas are not computed for YCbCr input"));
}

void TestRunChart::noRun_emptyChart() {
    // A run that was never started must be accepted and give the kind None.
    const RunChart chart = runChart(RunResults{}, GrayscaleView::Deltas);
    QCOMPARE(chart.kind, RunKind::None);
    QVERIFY(chart.lines.empty() && chart.bars.empty());
}

void TestRunChart::displayDepthChangedDuringRun_axisSaysDisplayCodes() {
    RunResults results;
    results.start(RunKind::Grayscale, 8, true, {"Green", "Blue", "Red"});
    results.addStep(step("0", 8, {16, 16, 16}, {16, 16, 16}));
    // The second step is sent at 12 bits, where the 8-bit code 38 becomes 38 * 16 = 608. With two
    // depths in one run no single bit depth fits the title, and the delta stays in the step's own
    // codes: 600 - 608 = -8.
    results.addStep(step("10", 12, {608, 608, 608}, {600, 600, 600}));
    const RunChart deltas = runChart(results, GrayscaleView::Deltas);
    QCOMPARE(deltas.y.title, std::string("Delta (display codes)"));
    QCOMPARE(deltas.lines[0].points[1], (ChartPoint{10, -8}));
    // The widest depth sets the expected axis.
    QCOMPARE(runChart(results, GrayscaleView::MeasuredAgainstExpected).x.max, 4095.0);
}

void TestRunChart::stepsNotMeasured_gapsInTheLinesAndNamedBars() {
    // 30 % and 40 % got no reply, 100 % an error reply: no point stands for them, and the line
    // does not join 20 % to 50 % across the gap.
    RunResults results;
    results.start(RunKind::Grayscale, 8, true, {"Green", "Blue", "Red"});
    for (int k = 0; k <= 10; ++k) {
        const std::int64_t level = 16 + (219 * k + 5) / 10;
        RunStep s = step(std::to_string(k * 10), 8, {level, level, level},
                         {level - 1, level - 1, level - 1});
        // Two failures in a row make one gap, while the one at the end has no point after it and
        // so makes no break.
        if (k == 3 || k == 4 || k == 10) {
            s.status = k == 10 ? StepStatus::Error : StepStatus::NoReply;
            s.errorReply = k == 10 ? "ER 01" : "";
            s.measured = {};
            // step() has already set deltas of -1, so they must be cleared for the step to count
            // as not measured.
            s.delta = {};
        }
        results.addStep(s);
    }
    for (const GrayscaleView view :
         {GrayscaleView::Deltas, GrayscaleView::MeasuredAgainstExpected}) {
        const RunChart chart = runChart(results, view);
        for (int c = 0; c < 3; ++c) {
            const ChartLine& line = chart.lines[c];
            // Eleven steps less the three without a measurement.
            QCOMPARE(line.points.size(), std::size_t(8));
            // A break is the index of the first point after a gap. 0, 10 and 20 % take indexes 0
            // to 2, so 50 % is point 3; its x is 50 in percent or 126 as a code.
            QCOMPARE(line.breaks, std::vector<std::size_t>{3});
            QCOMPARE(line.points[3].x, view == GrayscaleView::Deltas ? 50.0 : 126.0);
        }
        // The reference line does not depend on measurements, so it runs through unbroken.
        QVERIFY(chart.lines.back().breaks.empty());
    }

    // Starting again on the same object must drop the Grayscale steps; the categories below hold
    // the two new ones only.
    results.start(RunKind::Colors, 8, true, {"Red", "Green", "Blue"});
    results.addStep(step("Red", 8, {180, 16, 16}, {171, 15, 16}));
    RunStep silent = step("Green", 8, {16, 180, 16}, {}, false);
    silent.status = StepStatus::NoReply;
    results.addStep(silent);
    const RunChart bars = runChart(results, GrayscaleView::Deltas);
    QCOMPARE(bars.categories, (std::vector<std::string>{"Red", "Green (no reply)"}));
    // The unmeasured colour still takes a value, 0, so that values and categories stay the same
    // length; only the category name tells it from a true delta of 0.
    QCOMPARE(bars.bars[1].values, (std::vector<double>{-1, 0}));
}

QTEST_MAIN(TestRunChart)
#include "tst_run_chart.moc"
