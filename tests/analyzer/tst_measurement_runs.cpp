// The Grayscale and Colors runs against a scripted unit: what the unit receives, what the table
// and testfield show, the values behind the table, replies that break the contract, and steps
// that get no measurement (an error reply, silence, demo mode).
#include <limits>

#include <QtTest>

#include "analyzer/result_export.h"
#include "analyzer/result_table.h"
#include "analyzer_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// A reply with the closing line alone and no data before it.
const char* kOk = "OK\r\n";

// Lays a stored step out in the table's column order: label, three USB values, three measured
// values, three deltas. A delta without a value becomes "n/a", the text the table shows, so the
// list can be compared with the same expected cells. It suits only steps that were measured, since
// the table shows text instead of numbers for the others.
QStringList stepCells(const RunStep& step) {
    QStringList cells{qs(step.label)};
    for (const auto value : step.usb) {
        cells << QString::number(value);
    }
    for (const auto value : step.measured) {
        cells << QString::number(value);
    }
    for (const auto& value : step.delta) {
        cells << (value ? QString::number(*value) : QStringLiteral("n/a"));
    }
    return cells;
}

// Reads down to the last row the table has, not to an expected count, so rows left over from a
// longer run would appear as extra labels.
QStringList column0(const AnalyzerRig& rig) {
    QStringList labels;
    for (int r = kFirstDataRow; r < rig.panel.TLB.rowCount(); ++r) {
        labels << qs(rig.panel.TLB.cell(r, 0));
    }
    return labels;
}

}  // namespace

// Each test builds its own AnalyzerRig, so replies, selections and transcript do not carry over
// between tests. The usual order is to script the answers to the three queries with
// answerAnalyzer, click a run button, and then check: the click returns only when the run has
// reached its last step.
class TestMeasurementRuns : public QObject {
    Q_OBJECT

private slots:
    void run_showsStepAsTheUnitSpecifies_data();
    void run_showsStepAsTheUnitSpecifies();
    void grayscaleRun_sendsThirtyFiveLinesInOrder();
    void colorsRun_sendsSixColoursRedFirst();
    void layouts_headingsAndLabelsOfEachRun_data();
    void layouts_headingsAndLabelsOfEachRun();
    void grayscaleAfterColors_replacesColorsLayout();
    void testfield_repaintedOncePerStep();
    void unitStopsAnsweringPartWay_runEndsWithinTheTimeOuts();
    void errorReplyThenSilence_theNoteCountsEach();
    void demoMode_sendsNothingAndStillShowsUsbColumns();
};

// The column "row" counts table rows, and data starts at row 3 below two heading rows and a
// separator, so row 8 is step 5, or 50 % in a Grayscale run. The leading numbers are button
// indexes: USB depth 0 is 8-bit and 1 is 10-bit, USB values 0 is video and 1 is PC.
void TestMeasurementRuns::run_showsStepAsTheUnitSpecifies_data() {
    QTest::addColumn<bool>("colors");
    QTest::addColumn<int>("usbBits");    // USBRes_RB
    QTest::addColumn<int>("usbValues");  // USBOut_RB
    QTest::addColumn<int>("display");    // DisplayBits_RB
    QTest::addColumn<QByteArray>("inType");
    QTest::addColumn<QByteArray>("bitDepth");
    QTest::addColumn<QByteArray>("cval");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("argumentLine");  // sent for that row's step
    QTest::addColumn<QStringList>("cells");

    const QByteArray rgb = "RGB\r\nOK\r\n";
    const QByteArray ycc = "YCbCr\r\nOK\r\n";
    // The level 126 goes out as 126 x 4 = 504, and the 12-bit reading comes back to the USB depth
    // as 2016 / 16 = 126, hence zero deltas.
    QTest::newRow("grey 50 %, 8-bit video, 12-bit analyzer")
        << false << 0 << 0 << 0 << rgb << QByteArray("12\r\nOK\r\n")
        << QByteArray("2016 2016 2016\r\nOK\r\n") << 8 << "050405040504"
        << QStringList{"50", "126", "126", "126", "126", "126", "126", "0", "0", "0"};
    QTest::newRow("grey 100 %, 10-bit PC, 12-Bits display, 10-bit analyzer")
        << false << 1 << 1 << 2 << rgb << QByteArray("10\r\nOK\r\n")
        << QByteArray("1023 1023 1023\r\nOK\r\n") << 13 << "102310231023"
        << QStringList{"100", "4092", "4092", "4092", "4092", "4092", "4092", "0", "0", "0"};
    // 30 % of 255 is 76.5. Only the third value differs, and its -1 sits in the last column, so a
    // grey row keeps the order of the reply.
    QTest::newRow("grey 30 %, PC 8-bit: the half rounds up to 77")
        << false << 0 << 1 << 0 << rgb << QByteArray("8\r\nOK\r\n")
        << QByteArray("77 77 76\r\nOK\r\n") << 6 << "030803080308"
        << QStringList{"30", "77", "77", "77", "77", "77", "76", "0", "0", "-1"};
    // 1616 / 16 = 101, which is 25 below the 126 sent. 2048 / 16 = 128 is shown for Cb and Cr but
    // compared with nothing.
    QTest::newRow("grey, YCbCr input: Y delta only")
        << false << 0 << 0 << 0 << ycc << QByteArray("12\r\nOK\r\n")
        << QByteArray("1616 2048 2048\r\nOK\r\n") << 8 << "050405040504"
        << QStringList{"50", "126", "126", "126", "101", "128", "128", "-25", "n/a", "n/a"};
    QTest::newRow("grey, one blank: second value after it, third 0")
        << false << 0 << 0 << 0 << rgb << QByteArray("8\r\nOK\r\n")
        << QByteArray("126 127\r\nOK\r\n") << 8 << "050405040504"
        << QStringList{"50", "126", "126", "126", "126", "127", "0", "0", "1", "-126"};
    // An error reply is no measurement: the unit's text stands where the values would.
    QTest::newRow("grey, ER to @Cval?: the error in place of values")
        << false << 0 << 0 << 0 << rgb << QByteArray("12\r\nOK\r\n") << QByteArray("ER 01\r\n") << 3
        << "006400640064"
        << QStringList{"0", "16", "16", "16", "ER 01", "ER 01", "ER 01", "ER 01", "ER 01", "ER 01"};
    QTest::newRow("colour, YCbCr, ER to @Cval?: n/a stays where nothing is compared")
        << true << 0 << 0 << 0 << ycc << QByteArray("8\r\nOK\r\n") << QByteArray("ER 07\r\n") << 4
        << "006407200064"
        << QStringList{"Green", "16", "180", "16", "ER 07", "ER 07", "ER 07", "n/a", "n/a", "n/a"};
    // An empty input type falls back to the YCbCr layout, depth 0 leaves measured values unscaled,
    // and missing numbers count as 0. Unlike an ER reply this still is a measurement, so Y gets a
    // delta: 0 - 256 = -256.
    QTest::newRow("grey, replies without data: YCbCr, depth 0, zeros")
        << false << 0 << 0 << 2 << QByteArray(kOk) << QByteArray(kOk) << QByteArray(kOk) << 3
        << "006400640064"
        << QStringList{"0", "256", "256", "256", "0", "0", "0", "-256", "n/a", "n/a"};
    // Saturation happens at each stage. The first number is held at the 64-bit maximum, and its
    // delta is that maximum minus 256. The 5 scales normally to 80, giving -176. The last is held
    // at the minimum, and subtracting 256 leaves it there.
    QTest::newRow("grey, huge numbers saturate")
        << false << 0 << 0 << 2 << rgb << QByteArray("8\r\nOK\r\n")
        << QByteArray("99999999999999999999 5 -99999999999999999999\r\nOK\r\n") << 3
        << "006400640064"
        << QStringList{"0",
                       "256",
                       "256",
                       "256",
                       "9223372036854775807",
                       "80",
                       "-9223372036854775808",
                       "9223372036854775551",
                       "-176",
                       "-9223372036854775808"};
    // The RGB reply runs green, blue, red, while the Colors table puts red first, so the third
    // value, 180, moves to the front.
    QTest::newRow("colour red, 8-bit video")
        << true << 0 << 0 << 0 << rgb << QByteArray("8\r\nOK\r\n")
        << QByteArray("16 16 180\r\nOK\r\n") << 3 << "072000640064"
        << QStringList{"Red", "180", "16", "16", "180", "16", "16", "0", "0", "0"};
    // The reply is reordered to 3072, 8, 3060 and divided by 4 to 768, 2, 765. Against 767, 0, 767
    // that leaves 1, 2 and -2.
    QTest::newRow("colour magenta, 10-bit PC, 10-Bits display, 12-bit analyzer")
        << true << 1 << 1 << 1 << rgb << QByteArray("12\r\nOK\r\n")
        << QByteArray("8 3060 3072\r\nOK\r\n") << 8 << "076700000767"
        << QStringList{"Magenta", "767", "0", "767", "768", "2", "765", "1", "2", "-2"};
    // With YCbCr input the values keep the order of the reply, under Y, Cb and Cr, since there is
    // no red to bring forward.
    QTest::newRow("colour, YCbCr input: no deltas")
        << true << 0 << 0 << 0 << ycc << QByteArray("8\r\nOK\r\n")
        << QByteArray("63 102 240\r\nOK\r\n") << 3 << "072000640064"
        << QStringList{"Red", "180", "16", "16", "63", "102", "240", "n/a", "n/a", "n/a"};
}

// Checks one step of a run from three sides: the lines the unit received, the table row, and the
// stored result. The selections and replies have to be in place before the click, because the run
// is over when it returns.
void TestMeasurementRuns::run_showsStepAsTheUnitSpecifies() {
    QFETCH(bool, colors);
    QFETCH(int, usbBits);
    QFETCH(int, usbValues);
    QFETCH(int, display);
    QFETCH(QByteArray, inType);
    QFETCH(QByteArray, bitDepth);
    QFETCH(QByteArray, cval);
    QFETCH(int, row);
    QFETCH(QString, argumentLine);
    QFETCH(QStringList, cells);

    AnalyzerRig rig;
    rig.panel.ManualUSBOutBox.setChecked(true);
    rig.panel.USBRes_RB.select(usbBits);
    rig.panel.USBOut_RB.select(usbValues);
    rig.panel.DisplayBits_RB.select(display);
    rig.answerAnalyzer(inType.constData(), bitDepth.constData(), cval.constData());
    // The indexes used below count from the run's first query, so earlier lines must be gone.
    rig.unit.clearTranscript();

    (colors ? rig.panel.AnzColors_BB : rig.panel.AnzGrayscale_BB).click();

    const int step = row - kFirstDataRow;
    // "@InType?", "@BitDepth?", then "UColorRGB10", its argument line and "@Cval?" per step.
    const QStringList sent = rig.transcript();
    // Two queries plus three lines per step: 35 for eleven grey steps, 20 for six colours. Step 5
    // therefore has its command at index 17 and its argument line at 18.
    QCOMPARE(sent.size(), 2 + 3 * (colors ? 6 : 11));
    QCOMPARE(sent.at(2 + 3 * step), QStringLiteral("UColorRGB10"));
    QCOMPARE(sent.at(3 + 3 * step), argumentLine);
    QCOMPARE(rig.tableRow(row), cells);

    const RunResults& results = rig.controller.analyzerRuns.results();
    QCOMPARE(results.kind(), colors ? RunKind::Colors : RunKind::Grayscale);
    QCOMPARE(int(results.steps().size()), colors ? 6 : 11);
    const RunStep& kept = results.steps().at(step);
    // A measured step must hold the very numbers the table shows. A failed one has text in those
    // cells, so its status and the unit's error text are compared instead.
    if (kept.measuredOk()) {
        QCOMPARE(stepCells(kept), cells);
    } else {
        QCOMPARE(kept.status, StepStatus::Error);
        QCOMPARE(qs(kept.errorReply), cells.at(kFirstMeasuredColumn));
    }
    // Display choice 0 follows the USB depth, so its entry depends on the row; the other two are
    // fixed at 10 and 12.
    const int bits[] = {usbBits == 0 ? 8 : 10, 10, 12};
    QCOMPARE(results.steps().at(step).displayDepth, bits[display]);
}

// No depth is selected here, and the codes are the 8-bit video levels times 4: 60 gives 0240 and
// 147 gives 0588. The 10-bit levels would be 0239 and 0590, so the list also pins down the rig's
// starting selection.
void TestMeasurementRuns::grayscaleRun_sendsThirtyFiveLinesInOrder() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "0 0 0\r\nOK\r\n");
    rig.unit.clearTranscript();
    rig.panel.AnzGrayscale_BB.click();

    QStringList expected{"@InType?", "@BitDepth?"};
    for (const char* value :
         {"0064", "0152", "0240", "0328", "0416", "0504", "0588", "0676", "0764", "0852", "0940"}) {
        expected << "UColorRGB10" << QString(value).repeated(3) << "@Cval?";
    }
    QCOMPARE(rig.transcript(), expected);
}

// Each line reads red, green, blue, with 0720 (180 x 4) for a component that is on and 0064 (16 x
// 4) for one that is off. Yellow is thus 0720, 0720, 0064.
void TestMeasurementRuns::colorsRun_sendsSixColoursRedFirst() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "0 0 0\r\nOK\r\n");
    rig.unit.clearTranscript();
    rig.panel.AnzColors_BB.click();

    QStringList expected{"@InType?", "@BitDepth?"};
    for (const char* line : {"072000640064", "006407200064", "006400640720", "072007200064",
                             "006407200720", "072000640720"}) {
        expected << "UColorRGB10" << line << "@Cval?";
    }
    QCOMPARE(rig.transcript(), expected);
}

// Grayscale lists green, blue, red, the order in which an RGB reply arrives, while Colors lists
// red, green, blue. YCbCr input renames the measured and delta columns only; the USB columns stay
// in RGB terms.
void TestMeasurementRuns::layouts_headingsAndLabelsOfEachRun_data() {
    QTest::addColumn<bool>("colors");
    QTest::addColumn<QByteArray>("inType");
    QTest::addColumn<QStringList>("row0");
    QTest::addColumn<QStringList>("row1");
    QTest::addColumn<QStringList>("labels");

    const QStringList grayRow0{"%", "USB", "", "", "Analyzer", "", "", "Delta", "", ""};
    const QStringList colorRow0{"75%", "USB", "", "", "Analyzer", "", "", "Delta", "", ""};
    const QStringList steps{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    const QStringList colours{"Red", "Green", "Blue", "Yellow", "Cyan", "Magenta"};
    QTest::newRow("Grayscale, RGB") << false << QByteArray("RGB\r\nOK\r\n") << grayRow0
                                    << QStringList{"Gray", "Green", "Blue",  "Red",  "Green",
                                                   "Blue", "Red",   "Green", "Blue", "Red"}
                                    << steps;
    QTest::newRow("Grayscale, YCbCr")
        << false << QByteArray("YCbCr\r\nOK\r\n") << grayRow0
        << QStringList{"Gray", "Green", "Blue", "Red", "Y", "Cb", "Cr", "Y", "Cb", "Cr"} << steps;
    // The reply carries more text after "RGB" and must still be taken as RGB input.
    QTest::newRow("Colors, RGB") << true << QByteArray("RGB 12-bit\r\nOK\r\n") << colorRow0
                                 << QStringList{"Color", "Red",  "Green", "Blue",  "Red",
                                                "Green", "Blue", "Red",   "Green", "Blue"}
                                 << colours;
    QTest::newRow("Colors, YCbCr")
        << true << QByteArray("YCbCr\r\nOK\r\n") << colorRow0
        << QStringList{"Color", "Red", "Green", "Blue", "Y", "Cb", "Cr", "Y", "Cb", "Cr"}
        << colours;
}

void TestMeasurementRuns::layouts_headingsAndLabelsOfEachRun() {
    QFETCH(bool, colors);
    QFETCH(QByteArray, inType);
    QFETCH(QStringList, row0);
    QFETCH(QStringList, row1);
    QFETCH(QStringList, labels);

    AnalyzerRig rig;
    rig.answerAnalyzer(inType.constData(), "12\r\nOK\r\n", "0 0 0\r\nOK\r\n");
    (colors ? rig.panel.AnzColors_BB : rig.panel.AnzGrayscale_BB).click();

    QCOMPARE(rig.panel.TLB.columnCount(), 10);
    QCOMPARE(rig.tableRow(0), row0);
    // The second heading row is the one that depends on the input type.
    QCOMPARE(rig.tableRow(1), row1);
    QCOMPARE(rig.tableRow(2), QStringList(10, "---"));
    QCOMPARE(column0(rig), labels);
}

// The first run uses YCbCr and the second RGB, so title, headings, row count and delta columns all
// have to change. Colors fills 9 rows and Grayscale 14, three of them above the data in both.
void TestMeasurementRuns::grayscaleAfterColors_replacesColorsLayout() {
    AnalyzerRig rig;
    rig.answerAnalyzer("YCbCr\r\nOK\r\n", "12\r\nOK\r\n", "1 2 3\r\nOK\r\n");
    rig.panel.AnzColors_BB.click();
    // Confirms that the Colors layout really was in place before it is replaced.
    QCOMPARE(rig.tableRow(0).first(), QStringLiteral("75%"));
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "2016 2016 2016\r\nOK\r\n");
    rig.panel.AnzGrayscale_BB.click();

    QCOMPARE(rig.panel.TLB.rowCount(), 14);
    QCOMPARE(rig.tableRow(0).first(), QStringLiteral("%"));
    QCOMPARE(rig.tableRow(1).first(), QStringLiteral("Gray"));
    QCOMPARE(column0(rig).first(), QStringLiteral("0"));
    QCOMPARE(column0(rig).last(), QStringLiteral("100"));
    // No cell of the Colors run survives: its "n/a" deltas are gone.
    QCOMPARE(rig.tableRow(3).mid(7), (QStringList{"110", "110", "110"}));
    QCOMPARE(rig.controller.analyzerRuns.results().kind(), RunKind::Grayscale);
}

// Counts repaint requests and records the text at the moment of each one. A repaint raised before
// the new text was set would therefore record the previous step's values.
void TestMeasurementRuns::testfield_repaintedOncePerStep() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "3760 3761 3762\r\nOK\r\n");
    int repaints = 0;
    QStringList shown;
    auto counting = rig.panel.testfield.repaintRequested.connect([&] {
        ++repaints;
        shown << qs(rig.panel.testfield.text());
    });

    rig.panel.AnzGrayscale_BB.click();
    QCOMPARE(repaints, 11);
    // 3760, 3761 and 3762 all truncate to 235 when divided by 16.
    QCOMPARE(shown.last(), QStringLiteral("235 235 235"));

    // Only the count is reset. The list of texts keeps growing, and its last entry belongs to the
    // latest run.
    repaints = 0;
    rig.panel.AnzColors_BB.click();
    QCOMPARE(repaints, 6);
    // Red, green, blue: the analyzer's third value first.
    QCOMPARE(shown.last(), QStringLiteral("235 235 235"));
    // Three distinct readings make the order visible: divided by 16 they are 100, 200 and 250, and
    // the third is shown first.
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "1600 3200 4000\r\nOK\r\n");
    rig.panel.AnzColors_BB.click();
    QCOMPARE(shown.last(), QStringLiteral("250 100 200"));
}

// A silent unit must not end or hang the run. All 35 lines are still sent, and the whole delay is
// the sum of the single time-outs.
void TestMeasurementRuns::unitStopsAnsweringPartWay_runEndsWithinTheTimeOuts() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "2016 2016 2016\r\nOK\r\n");
    rig.unit.clearTranscript();
    // The unit answers the two queries and the first three steps, then falls silent.
    constexpr int answered = 2 + 3 * 3;
    // The existing handler is kept so that the wrapper can pass every write on to it; replacing it
    // outright would cut the unit off from the port.
    auto answer = rig.port.onWrite;
    rig.port.onWrite = [&](int port, std::string_view bytes) {
        // The size is read before this write is recorded, so the first line to go unanswered is
        // the one sent after 11 have been received. That is the fourth step's UColorRGB10.
        rig.unit.poweredOff = rig.unit.transcript.size() >= answered;
        answer(port, bytes);
    };
    const auto start = rig.clock.now();

    rig.panel.AnzGrayscale_BB.click();

    // The unit records lines even when powered off, so this shows that the run carried on to the
    // end.
    QCOMPARE(int(rig.unit.transcript.size()), 35);
    // Each unanswered line waited its own time-out and no longer.
    const double waited = rig.clock.elapsedTicksSince(start);
    // 35 - 11 = 24 silent lines at 300 ticks make 7200. The one tick of slack must also cover the
    // 11 answered lines.
    QVERIFY2(waited <= (35 - answered) * 300.0 + 1.0, qPrintable(QString::number(waited)));
    QVERIFY2(waited >= (35 - answered) * 300.0, qPrintable(QString::number(waited)));
    // The last step before the silence is complete: 2016 / 16 = 126, and 126 - 60 = 66.
    QCOMPARE(rig.tableRow(5),
             (QStringList{"20", "60", "60", "60", "126", "126", "126", "66", "66", "66"}));
    // The steps after the silence are not measurements of anything: each says so, the run went on
    // to its end, and the reply area says how many.
    for (int step = 3; step < 11; ++step) {
        const QStringList row = rig.tableRow(kFirstDataRow + step);
        QCOMPARE(row.mid(kFirstMeasuredColumn), QStringList(6, "no reply"));
    }
    // The USB columns come from the calculated levels, not from the unit, so they are filled in
    // even without a reply.
    QCOMPARE(rig.tableRow(6).mid(0, 4), (QStringList{"30", "82", "82", "82"}));
    QCOMPARE(qs(rig.panel.testfield.text()), QStringLiteral("no reply"));
    QCOMPARE(qs(rig.controller.link.RxText.text()),
             QStringLiteral("Grayscale run: no measurement for 8 of 11 steps (8 no reply)."));
    const QStringList csv = qs(resultsCsv(rig.controller.analyzerRuns.results())).split("\r\n");
    // One line precedes the steps in the export, hence the 1 added to the step index.
    QCOMPARE(csv.at(1 + 2), QStringLiteral("20,60,60,60,126,126,126,66,66,66,ok"));
    // The export leaves the six measured and delta fields empty and puts the reason in the last
    // field, whereas the table repeats the text in each cell.
    QCOMPARE(csv.at(1 + 3), QStringLiteral("30,82,82,82,,,,,,,no reply"));
}

// Both kinds of failure happen in one run, so the note has to total them and also give each its
// own count.
void TestMeasurementRuns::errorReplyThenSilence_theNoteCountsEach() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "2016 2016 2016\r\nOK\r\n");
    // The third step is refused, and the unit is silent from the fourth on.
    Subscription failing = rig.controller.analyzerRuns.results().stepAdded.connect([&](int index) {
        rig.unit.replies["@Cval?"] = index >= 1 ? "ER 01\r\n" : "2016 2016 2016\r\nOK\r\n";
        rig.unit.poweredOff = index >= 2;
    });
    rig.panel.AnzGrayscale_BB.click();

    // Table row 5 is step 2, the refused one, and row 6 is the first silent one.
    QCOMPARE(rig.tableRow(5).mid(kFirstMeasuredColumn), QStringList(6, "ER 01"));
    QCOMPARE(rig.tableRow(6).mid(kFirstMeasuredColumn), QStringList(6, "no reply"));
    QCOMPARE(qs(rig.controller.link.RxText.text()),
             QStringLiteral("Grayscale run: no measurement for 9 of 11 steps (8 no reply, 1 error "
                            "reply)."));
}

// Demo mode must neither write to the port nor present an old reply as a new measurement. The USB
// columns still follow the selected display: 235 at 8 bits is shown as 940 in 10-Bits.
void TestMeasurementRuns::demoMode_sendsNothingAndStillShowsUsbColumns() {
    AnalyzerRig rig;
    // A measurement's reply left behind by an earlier exchange, then demo mode.
    rig.answerAnalyzer("RGB\r\nOK\r\n", "12\r\nOK\r\n", "2016 2016 2016\r\nOK\r\n");
    // This exchange comes before authorization is withdrawn, so the unit really answers it. If the
    // run picked that answer up, numbers would stand where "no reply" is expected below.
    rig.controller.channel.SendCommand("@Cval?");
    rig.controller.channel.setAuthorized(false);
    rig.panel.DisplayBits_RB.select(1);
    rig.unit.clearTranscript();

    rig.panel.AnzGrayscale_BB.click();

    // Not even the two opening queries go out.
    QCOMPARE(rig.transcript(), QStringList());
    // Nothing was asked, so nothing is known of the input: YCbCr, Y alone compared.
    QCOMPARE(rig.tableRow(13), (QStringList{"100", "940", "940", "940", "no reply", "no reply",
                                            "no reply", "no reply", "n/a", "n/a"}));
    QCOMPARE(qs(rig.controller.link.RxText.text()),
             QStringLiteral("Grayscale run: no measurement for 11 of 11 steps (11 no reply)."));

    rig.panel.AnzColors_BB.click();
    // Colors compares nothing under YCbCr, so the three delta cells stay "n/a" and only the
    // measured ones say "no reply".
    QCOMPARE(rig.tableRow(3).mid(kFirstMeasuredColumn),
             QStringList(3, "no reply") + QStringList(3, "n/a"));
    QCOMPARE(qs(rig.controller.link.RxText.text()),
             QStringLiteral("Colors run: no measurement for 6 of 6 steps (6 no reply)."));
}

QTEST_APPLESS_MAIN(TestMeasurementRuns)
#include "tst_measurement_runs.moc"
