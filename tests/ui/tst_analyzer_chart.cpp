// The analyzer chart and the export commands in the real window: the chart follows a run at the
// next turn of the event loop, drawn once, not in the progress field's repaints; its two Grayscale
// views, the Colors bars
// and the YCbCr note, readable colours on a dark palette, and "Export Results..." and "Save
// Chart..." through the button, the File menu and a fake dialog answer.
#include <QAbstractSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>

#include "analyzer/analyzer_panel.h"
#include "analyzer/result_export.h"
#include "ui/run_chart_module.h"
#include "ui/run_chart_view.h"
#include "window_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Counts the window's synchronous repaints and the chart's paints while a run goes on.
class PaintCounter : public QObject {
public:
    int windowRepaints = 0;
    int chartPaints = 0;
    QWidget* chartViewport = nullptr;
    bool counting = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!counting) {
            return false;
        }
        if (event->type() == QEvent::UpdateRequest) {
            ++windowRepaints;
        } else if (event->type() == QEvent::Paint && watched == chartViewport) {
            ++chartPaints;
        }
        return false;
    }
};

struct ChartRig : WindowRig {
    enum class Tab { Analyzer, AsAtStart };
    explicit ChartRig(const char* inType = "RGB\r\nOK\r\n", Tab tab = Tab::Analyzer) {
        unit.replies["@InType?"] = inType;
        unit.replies["@BitDepth?"] = "8\r\nOK\r\n";
        unit.replies["@Cval?"] = "100 101 102\r\nOK\r\n";
        window.show();
        if (tab == Tab::Analyzer) {
            showTab(kvr::MainWindow::AnalyzerTab);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    RunChartView* chart() const { return find<RunChartView>("RunChartView"); }
    // The chart module's drawing, a Qt Charts view.
    QChartView* chartView() const { return qobject_cast<QChartView*>(chart()->chartWidget()); }
    QChart* qchart() const { return chartView()->chart(); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // Clicks a run's button; then the event loop turns, as it does in the window after the run.
    void run(const char* name) const {
        QTest::mouseClick(button(name), Qt::LeftButton);
        QApplication::processEvents();
    }
    QAction* exportItem() const { return item("FileMenu", QStringLiteral("Export Results...")); }
    int linePoints(int series) const {
        return static_cast<QLineSeries*>(qchart()->series().at(series))->count();
    }
};

// Points the window at another chart module for as long as it lives.
class ChartModuleAt {
public:
    explicit ChartModuleAt(const QString& path) { setRunChartModulePath(path); }
    ChartModuleAt(const ChartModuleAt&) = delete;
    ChartModuleAt& operator=(const ChartModuleAt&) = delete;
    ~ChartModuleAt() { setRunChartModulePath(QString()); }
};

QStringList seriesNames(const QChart* chart) {
    QStringList names;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                names << set->label();
            }
        } else {
            names << series->name();
        }
    }
    return names;
}

double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The texts the chart's scene draws: its axes' labels and titles, the legend's names.
QStringList drawnTexts(const QChart* chart) {
    QStringList texts;
    for (const QGraphicsItem* item : chart->scene()->items()) {
        if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
            text != nullptr && text->isVisible()) {
            texts << text->toPlainText();
        }
    }
    return texts;
}

// The values an axis puts its ticks and labels at, as Qt Charts places them.
QList<double> tickValues(const QValueAxis& axis) {
    QList<double> ticks;
    if (axis.tickType() == QValueAxis::TicksDynamic) {
        const double interval = axis.tickInterval();
        const double anchor = axis.tickAnchor();
        for (double t = anchor + std::ceil((axis.min() - anchor) / interval) * interval;
             t <= axis.max(); t += interval) {
            ticks << t;
        }
    } else {
        const double step = (axis.max() - axis.min()) / (axis.tickCount() - 1);
        for (int i = 0; i < axis.tickCount(); ++i) {
            ticks << axis.min() + i * step;
        }
    }
    return ticks;
}

}  // namespace

class TestAnalyzerChart : public QObject {
    Q_OBJECT

private slots:
    void grayscaleRun_chartFollowsOnceAfterTheProgressRepaints();
    void grayscaleRunAgain_keepsTheSeriesAndFitsTheAxes();
    void analyzerTab_builtWhenFirstChosen_showsWhatHappenedBefore();
    void toggle_switchesToMeasuredAgainstExpected();
    void colorsRun_barsPerColour_YCbCrShowsTheNote();
    void stepsNotMeasured_linesDrawnInPiecesNamedOnce();
    void chart_accessibleAndReadableOnLightAndDarkPalettes();
    void exportCommands_enabledOnceARunHasFilledTheTable();
    void exportResults_fromTheFileMenuWritesTheTable();
    void saveChart_writesAPng();
    void valueAxis_ticksOnWholeNumbers_data();
    void valueAxis_ticksOnWholeNumbers();
    void chartModuleUnusable_pageWorksWithoutTheChart_data();
    void chartModuleUnusable_pageWorksWithoutTheChart();
    void program_startsWithoutQtCharts();
};

// The testfield's repaint at each step is the window's only one during a run, and the chart is not
// drawn in it: it follows at the next turn of the event loop, drawn once with every step.
void TestAnalyzerChart::grayscaleRun_chartFollowsOnceAfterTheProgressRepaints() {
    ChartRig rig;
    QVERIFY(rig.chart() != nullptr);
    PaintCounter counter;
    counter.chartViewport = rig.chartView()->viewport();
    QApplication::processEvents();

    RunResults& results = rig.controller.analyzerRuns.results();
    // From the run's start: the click's own drawing of the button does not count.
    Subscription from = results.started.connect([&] { counter.counting = true; });
    rig.window.installEventFilter(&counter);
    counter.chartViewport->installEventFilter(&counter);
    QTest::mouseClick(rig.button("AnzGrayscale_BB"), Qt::LeftButton);
    QCOMPARE(counter.windowRepaints, 11);
    QCOMPARE(counter.chartPaints, 0);

    // The next turn brings the chart up to the whole run; it is drawn then and at the turn after,
    // when Qt Charts' scene catches up, never once per step.
    QApplication::processEvents();
    QCOMPARE(rig.linePoints(0), 11);
    QApplication::processEvents();
    rig.window.removeEventFilter(&counter);
    counter.chartViewport->removeEventFilter(&counter);
    QCOMPARE_GE(counter.chartPaints, 1);
    QCOMPARE_LE(counter.chartPaints, 2);
    QCOMPARE(seriesNames(rig.qchart()), (QStringList{"Green", "Blue", "Red", "Zero"}));
    // 8-bit video 0 % is 16; the analyzer says 100 for green.
    const auto* green = static_cast<QLineSeries*>(rig.qchart()->series().at(0));
    QCOMPARE(green->at(0), QPointF(0, 84));
    QCOMPARE(green->at(10), QPointF(100, 100 - 235));
}

// A run like the last one reuses the chart's series and axes, because building them anew lays the
// whole chart out again; the value axis is still fitted to the new run's values at its end.
void TestAnalyzerChart::grayscaleRunAgain_keepsTheSeriesAndFitsTheAxes() {
    ChartRig rig;
    rig.run("AnzGrayscale_BB");
    QChart* chart = rig.qchart();
    const QList<QAbstractSeries*> series = chart->series();
    const QList<QAbstractAxis*> axes = chart->axes();
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(y != nullptr);
    QVERIFY(y->max() > 84);  // the first run's largest delta
    const double firstMax = y->max();

    // The analyzer now reads 16 at every step: deltas from 0 down to 16 - 235.
    rig.unit.replies["@Cval?"] = "16 16 16\r\nOK\r\n";
    rig.run("AnzGrayscale_BB");
    QCOMPARE(chart->series(), series);
    QCOMPARE(chart->axes(), axes);
    QCOMPARE(rig.linePoints(0), 11);
    const auto* green = qobject_cast<QLineSeries*>(chart->series().at(0));
    QCOMPARE(green->at(0), QPointF(0, 0));
    QCOMPARE(green->at(10), QPointF(100, 16 - 235));
    QVERIFY(y->min() <= 16 - 235);
    QVERIFY2(y->max() < firstMax,
             qPrintable(QStringLiteral("the axis kept the first run's top, %1").arg(firstMax)));
}

// The analyzer tab is built when it is first chosen, and then shows what happened before it was:
// a run's table, chart and progress field, and the settings as they are now; from then on it
// follows the panel model as it always did.
void TestAnalyzerChart::analyzerTab_builtWhenFirstChosen_showsWhatHappenedBefore() {
    ChartRig rig("RGB\r\nOK\r\n", ChartRig::Tab::AsAtStart);
    QVERIFY(rig.chart() == nullptr);
    QVERIFY(rig.button("AnzGrayscale_BB") == nullptr);
    AnalyzerPanel& panel = rig.controller.analyzer;
    panel.DisplayBits_RB.select(1);
    panel.AnzGrayscale_BB.click();
    QApplication::processEvents();

    rig.showTab(kvr::MainWindow::AnalyzerTab);
    QVERIFY(rig.chart() != nullptr);
    QCOMPARE(rig.linePoints(0), 11);
    QCOMPARE(seriesNames(rig.qchart()), (QStringList{"Green", "Blue", "Red", "Zero"}));
    QVERIFY(rig.chart()->transferToggle()->isEnabled());
    QVERIFY(rig.button("SaveChart_BB")->isEnabled());
    QVERIFY(!panel.testfield.text().empty());
    QCOMPARE(rig.find<QLineEdit>("testfield")->text(),
             QString::fromStdString(panel.testfield.text()));
    QVERIFY(rig.find<QRadioButton>("DisplayBits_RB(1)")->isChecked());
    QCOMPARE(rig.find<QTableView>("TLB")->model()->rowCount(), panel.TLB.rowCount());
    QVERIFY(panel.TLB.rowCount() > 11);

    rig.run("AnzColors_BB");
    QCOMPARE(seriesNames(rig.qchart()), (QStringList{"Red", "Green", "Blue"}));
    QCOMPARE(rig.find<QLineEdit>("testfield")->text(),
             QString::fromStdString(panel.testfield.text()));
}

void TestAnalyzerChart::toggle_switchesToMeasuredAgainstExpected() {
    ChartRig rig;
    QCheckBox* toggle = rig.chart()->transferToggle();
    QVERIFY(!toggle->isEnabled());
    rig.run("AnzGrayscale_BB");
    QVERIFY(toggle->isEnabled());
    toggle->click();
    QCOMPARE(seriesNames(rig.qchart()), (QStringList{"Green", "Blue", "Red", "Expected"}));
    const auto* red = static_cast<QLineSeries*>(rig.qchart()->series().at(2));
    QCOMPARE(red->count(), 11);
    QCOMPARE(red->at(5), QPointF(126, 102));
    toggle->click();
    QCOMPARE(seriesNames(rig.qchart()).last(), QStringLiteral("Zero"));
    // A Colors run has a single view.
    rig.run("AnzColors_BB");
    QVERIFY(!toggle->isEnabled());
}

void TestAnalyzerChart::colorsRun_barsPerColour_YCbCrShowsTheNote() {
    {
        ChartRig rig;
        rig.run("AnzColors_BB");
        QChart* chart = rig.qchart();
        QCOMPARE(seriesNames(chart), (QStringList{"Red", "Green", "Blue"}));
        auto* bars = static_cast<QBarSeries*>(chart->series().at(0));
        QCOMPARE(bars->barSets().at(0)->count(), 6);
        // Red at 75 %: red 180 expected, 102 seen.
        QCOMPARE(bars->barSets().at(0)->at(0), -78.0);
        QCOMPARE(chart->title(), QString());
        // Each colour's name is drawn in full under its bars, none cut short.
        QApplication::processEvents();
        const QStringList drawn = drawnTexts(chart);
        for (const char* colour : {"Red", "Green", "Blue", "Yellow", "Cyan", "Magenta"}) {
            QVERIFY2(drawn.contains(QString::fromLatin1(colour)), colour);
        }
        QVERIFY2(!drawn.join(u' ').contains(QStringLiteral("...")), qPrintable(drawn.join(u',')));
    }
    ChartRig rig("YCbCr444\r\nOK\r\n");
    rig.run("AnzColors_BB");
    QChart* chart = rig.qchart();
    QCOMPARE(chart->title(), QStringLiteral("deltas are not computed for YCbCr input"));
    QCOMPARE(seriesNames(chart), QStringList());
    // A Grayscale run on YCbCr draws the Y delta alone.
    rig.run("AnzGrayscale_BB");
    QCOMPARE(seriesNames(rig.qchart()), (QStringList{"Y", "Zero"}));
    QCOMPARE(rig.qchart()->title(), QString());
}

void TestAnalyzerChart::stepsNotMeasured_linesDrawnInPiecesNamedOnce() {
    ChartRig rig;
    RunResults& results = rig.controller.analyzerRuns.results();
    // The 30 % and 40 % steps get an error reply; the rest are measured.
    Subscription failing = results.stepAdded.connect([&](int index) {
        rig.unit.replies["@Cval?"] =
            index == 2 || index == 3 ? "ER 01\r\n" : "100 101 102\r\nOK\r\n";
    });
    rig.button("AnzGrayscale_BB")->click();
    // The chart follows the run at the next turn, and Qt Charts places the legend's markers at the
    // one after.
    QApplication::processEvents();
    QApplication::processEvents();

    // Each component in two pieces, 0 % to 20 % and 50 % to 100 %, not joined across the gap.
    const QChart* chart = rig.qchart();
    QCOMPARE(seriesNames(chart),
             (QStringList{"Green", "Green", "Blue", "Blue", "Red", "Red", "Zero"}));
    QCOMPARE(rig.linePoints(0), 3);
    QCOMPARE(rig.linePoints(1), 6);
    QStringList legend;
    for (QLegendMarker* marker : chart->legend()->markers()) {
        if (marker->isVisible()) {
            legend << marker->label();
        }
    }
    QCOMPARE(legend, (QStringList{"Green", "Blue", "Red", "Zero"}));
}

void TestAnalyzerChart::chart_accessibleAndReadableOnLightAndDarkPalettes() {
    ChartRig rig;
    QCOMPARE(rig.chartView()->accessibleName(), QStringLiteral("Analyzer chart"));
    rig.run("AnzGrayscale_BB");
    QVERIFY(!rig.chartView()->accessibleDescription().isEmpty());

    QPalette dark = rig.chart()->palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::Window, QColor(0x2A, 0x2C, 0x30));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    for (const bool useDark : {false, true}) {
        if (useDark) {
            rig.chart()->setPalette(dark);
        }
        QChart* chart = rig.qchart();
        const QColor background = chart->backgroundBrush().color();
        QCOMPARE(background, rig.chart()->palette().color(QPalette::Base));
        for (QAbstractSeries* series : chart->series()) {
            const QColor line = static_cast<QLineSeries*>(series)->pen().color();
            QVERIFY2(contrast(line, background) >= 3.0,
                     qPrintable(series->name() + (useDark ? " on dark" : " on light")));
        }
        for (QAbstractAxis* axis : chart->axes()) {
            QVERIFY(contrast(axis->labelsColor(), background) >= 4.5);
        }
        QVERIFY(contrast(chart->legend()->labelColor(), background) >= 4.5);
    }
}

void TestAnalyzerChart::exportCommands_enabledOnceARunHasFilledTheTable() {
    ChartRig rig;
    QAction* item = rig.exportItem();
    QVERIFY(item != nullptr);
    QVERIFY(!item->isEnabled());
    QVERIFY(!rig.button("ExportResults_BB")->isEnabled());
    QVERIFY(!rig.button("SaveChart_BB")->isEnabled());
    rig.run("AnzGrayscale_BB");
    QVERIFY(item->isEnabled());
    QVERIFY(rig.button("ExportResults_BB")->isEnabled());
    QVERIFY(rig.button("SaveChart_BB")->isEnabled());
}

void TestAnalyzerChart::exportResults_fromTheFileMenuWritesTheTable() {
    ChartRig rig;
    rig.run("AnzGrayscale_BB");
    QTemporaryDir folder;
    const QString path = folder.filePath("results.csv");
    rig.dialogs.saveFiles.push_back(path.toStdString());
    emit rig.menu("FileMenu")->aboutToShow();
    rig.exportItem()->trigger();

    QCOMPARE(rig.dialogs.proposedSaveNames,
             std::vector<std::string>{
                 "grayscale-" + QDate::currentDate().toString(Qt::ISODate).toStdString() + ".csv"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    QVERIFY(csv.startsWith("Gray (%),USB Green,USB Blue,USB Red,Analyzer Green,"));
    QVERIFY(csv.contains("\r\n50,126,126,126,100,101,102,-26,-25,-24,ok\r\n"));
    QCOMPARE(csv.count("\r\n"), 12);

    // The button beside the table does the same.
    rig.dialogs.saveFiles.push_back(folder.filePath("again.csv").toStdString());
    QTest::mouseClick(rig.button("ExportResults_BB"), Qt::LeftButton);
    QFile again(folder.filePath("again.csv"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), csv);
}

void TestAnalyzerChart::saveChart_writesAPng() {
    ChartRig rig;
    rig.run("AnzGrayscale_BB");
    QTemporaryDir folder;
    const QString path = folder.filePath("chart.png");
    rig.dialogs.saveFiles.push_back(path.toStdString());
    QTest::mouseClick(rig.button("SaveChart_BB"), Qt::LeftButton);
    QCOMPARE(rig.dialogs.saveFileTypes, std::vector<Dialogs::FileType>{Dialogs::FileType::Png});
    QImage picture(path, "PNG");
    QVERIFY(!picture.isNull());
    // Twice the size on screen.
    QCOMPARE(picture.size(), rig.chartView()->size() * 2);
    QCOMPARE(rig.dialogs.messages, std::vector<std::string>{});
}

void TestAnalyzerChart::valueAxis_ticksOnWholeNumbers_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // The ranges the chart's model gives: the values and zero with room around them.
    QTest::newRow("a run of zeros") << -1.0 << 1.0;
    QTest::newRow("deltas of one or two codes") << -2.0 << 3.0;
    QTest::newRow("deltas of up to three codes") << -4.0 << 4.0;
    QTest::newRow("large deltas") << -240.9 << 21.9;
    QTest::newRow("measured, 8 bits") << 0.0 << 235.0;
}

// The value axis labels whole codes, so its ticks fall on whole numbers: a tick at 0.5 would be
// labelled "0", beside the 0 it is not.
void TestAnalyzerChart::valueAxis_ticksOnWholeNumbers() {
    QFETCH(double, min);
    QFETCH(double, max);
    QWidget parent;
    const OpenedRunChartCanvas opened = makeRunChartCanvas(&parent);
    QVERIFY2(opened.canvas != nullptr, qPrintable(opened.error));
    RunChart chart;
    chart.kind = RunKind::Grayscale;
    chart.x = {"Step (%)", 0, 100};
    chart.y = {"Delta (8-bit codes)", min, max};
    chart.lines.push_back({"Green", {{0, min}, {100, max}}, false, {}});
    // After a run of zeros, as a second run is drawn: the axis is fitted again to the same shape.
    RunChart zeros = chart;
    zeros.y = {chart.y.title, -1, 1};
    for (const RunChart* drawn : {&zeros, &chart}) {
        opened.canvas->draw(*drawn, RunChartCanvas::Axes::Fit);
    }
    const auto* view = qobject_cast<QChartView*>(opened.canvas->widget());
    QVERIFY(view != nullptr);
    const auto* y = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(y != nullptr);
    QVERIFY(y->min() <= min && y->max() >= max);
    const QList<double> ticks = tickValues(*y);
    QVERIFY2(ticks.size() >= 3, "zero and a labelled value on either side of it");
    QVERIFY2(ticks.size() <= 11, qPrintable(QStringLiteral("%1 labels").arg(ticks.size())));
    for (const double tick : ticks) {
        QVERIFY2(tick == std::round(tick), qPrintable(QStringLiteral("a tick at %1").arg(tick)));
    }
}

void TestAnalyzerChart::chartModuleUnusable_pageWorksWithoutTheChart_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing.so"
                             << "No such file or directory";
    QTest::newRow("not a library") << "text.so"
                                   << "invalid ELF header";
    // A library, but not the chart's: Qt Core, already loaded.
    QTest::newRow("no entry point")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6"
        << "Cannot resolve symbol \"kvrMakeRunChartCanvas\"";
}

// Without its module the chart is a line saying why; the runs, the table and the export of the
// results work as ever, and saving the chart says it could not be drawn.
void TestAnalyzerChart::chartModuleUnusable_pageWorksWithoutTheChart() {
    QFETCH(QString, module);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QFile text(folder.filePath("text.so"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("This is the chart's library, honestly; nothing in it can be run.\n")
                   .repeated(4));
    text.close();
    const ChartModuleAt unusable(QDir(folder.path()).absoluteFilePath(module));
    ChartRig rig;
    QVERIFY(rig.chart() != nullptr);
    QVERIFY(!rig.chart()->hasChart());
    QVERIFY(rig.chartView() == nullptr);
    auto* note = rig.find<QLabel>("RunChartUnavailable");
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().startsWith(QStringLiteral("The chart is unavailable: ")),
             qPrintable(note->text()));
    QVERIFY2(note->text().contains(why), qPrintable(note->text()));

    rig.run("AnzGrayscale_BB");
    AnalyzerPanel& panel = rig.controller.analyzer;
    QVERIFY(panel.TLB.rowCount() > 11);
    QCOMPARE(rig.find<QTableView>("TLB")->model()->rowCount(), panel.TLB.rowCount());
    QVERIFY(rig.chart()->transferToggle()->isEnabled());
    rig.chart()->transferToggle()->click();

    const QString csvPath = folder.filePath("results.csv");
    rig.dialogs.saveFiles.push_back(csvPath.toStdString());
    QTest::mouseClick(rig.button("ExportResults_BB"), Qt::LeftButton);
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().startsWith("Gray (%),USB Green,"));

    const QString pngPath = folder.filePath("chart.png");
    rig.dialogs.saveFiles.push_back(pngPath.toStdString());
    QTest::mouseClick(rig.button("SaveChart_BB"), Qt::LeftButton);
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"The chart could not be saved to\n" + pngPath.toStdString() +
                                      "\nbecause it could not be drawn."});
    QVERIFY(!QFile::exists(pngPath));
}

// The window's program does not load Qt Charts, nor the OpenGL modules of Qt it brings, when it
// starts: the chart module brings them with the analyzer page.
void TestAnalyzerChart::program_startsWithoutQtCharts() {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(KVR_DESKTOP_PATH)});
    QVERIFY2(ldd.waitForFinished(), qPrintable(ldd.errorString()));
    QCOMPARE(ldd.exitCode(), 0);
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QStringLiteral("libQt6Widgets")), qPrintable(libraries));
    for (const char* library : {"libQt6Charts", "libQt6OpenGL"}) {
        QVERIFY2(!libraries.contains(QLatin1StringView(library)), qPrintable(libraries));
    }
}

QTEST_MAIN(TestAnalyzerChart)
#include "tst_analyzer_chart.moc"
