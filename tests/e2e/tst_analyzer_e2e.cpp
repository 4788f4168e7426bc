// The analyzer demonstration over the real serial path: Quick Setup and both runs through the
// QtSerialPort binding to the emulator, whose analyzer measures the generator's colour through a
// plain cable (loop-back) or a simulated device under test, or fails to: an error reply, a silent
// unit (demo mode), a hang-up in the middle of a run.
#include <cstdlib>

#include <QTemporaryDir>
#include <QTest>

#include "analyzer/result_export.h"
#include "analyzer/result_table.h"
#include "link/command_channel.h"
#include "support/controller_on_emulator.h"
#include "support/emulator_process.h"
#include "support/list_box_text.h"
#include "support/qt_text.h"

using namespace kvr;
using kvr::test::ControllerOnEmulator;
using kvr::test::EmulatorProcess;
using kvr::test::qs;
using kvr::test::qsList;

namespace {

// The program on the emulator's pty alone, connected as at start-up.
struct Program : ControllerOnEmulator {
    Program(const std::string& devicePath, const QString& preferencesFolder)
        : ControllerOnEmulator(devicePath, preferencesFolder) {
        controller.start();
    }

    QStringList row(int r) const { return kvr::test::rowOf(controller.analyzer.TLB, r); }
};

}  // namespace

class TestAnalyzerE2e : public QObject {
    Q_OBJECT

private slots:
    void loopBack_everyDeltaZero_data();
    void loopBack_everyDeltaZero();
    void deviceUnderTest_showsInTheDeltas_data();
    void deviceUnderTest_showsInTheDeltas();
    void quickSetupThenGrayscale_unitReceivesTheDemoInOrder();
    void analyzerFails_stepsSayWhyAndTheRunGoesOn_data();
    void analyzerFails_stepsSayWhyAndTheRunGoesOn();

private:
    QTemporaryDir m_preferences;
};

void TestAnalyzerE2e::loopBack_everyDeltaZero_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("input");
    for (const char* depth : {"8", "10", "12"}) {
        for (const char* input : {"rgb", "ycbcr"}) {
            QTest::addRow("analyzer %s-bit, %s", depth, input) << depth << input;
        }
    }
}

void TestAnalyzerE2e::loopBack_everyDeltaZero() {
    QFETCH(QString, depth);
    QFETCH(QString, input);

    EmulatorProcess emu({"--depth", depth, "--input", input});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Program program(emu.devicePath(), m_preferences.path());
    QVERIFY(program.controller.channel.Authorized());
    AnalyzerPanel& panel = program.controller.analyzer;
    panel.ManualUSBOutBox.setChecked(true);
    const bool rgb = input == "rgb";

    for (int usbBits = 0; usbBits < 2; ++usbBits) {
        // An 8-bit analyzer cannot hold a 10-bit value: it reads the nearest 8-bit code (255 at
        // most, so 1023 reads as 1020), and the deltas show that rounding: at most three 10-bit
        // codes, twelve 12-bit ones.
        const bool quantised = usbBits == 1 && depth == "8";
        panel.USBRes_RB.select(usbBits);
        for (int range = 0; range < 2; ++range) {
            panel.USBOut_RB.select(range);
            for (int display = 0; display < 3; ++display) {
                panel.DisplayBits_RB.select(display);
                const int allowed = quantised ? (display == 2 ? 12 : 3) : 0;
                for (const bool colors : {false, true}) {
                    (colors ? panel.AnzColors_BB : panel.AnzGrayscale_BB).click();
                    const QString where = QString("USB %1-bit, range %2, display %3, %4")
                                              .arg(usbBits ? 10 : 8)
                                              .arg(range)
                                              .arg(display)
                                              .arg(colors ? "Colors" : "Grayscale");
                    const auto& steps = program.controller.analyzerRuns.results().steps();
                    QCOMPARE(int(steps.size()), colors ? 6 : 11);
                    for (std::size_t s = 0; s < steps.size(); ++s) {
                        const QStringList cells = program.row(kFirstDataRow + int(s));
                        for (int c = 0; c < 3; ++c) {
                            const QString& cell = cells.at(kFirstDeltaColumn + c);
                            const bool computed = rgb || (!colors && c == 0);
                            if (!computed) {
                                QCOMPARE(cell, QStringLiteral("n/a"));
                                continue;
                            }
                            QVERIFY2(std::abs(cell.toInt()) <= allowed,
                                     qPrintable(where + ": " + cells.join(' ')));
                        }
                    }
                }
            }
        }
    }
    // One line per exchange reached the unit, none lost or doubled: 2 queries + 3 lines a step.
    const auto sent = emu.transcript();
    QCOMPARE(int(std::count(sent.begin(), sent.end(), "@Cval?")), 2 * 2 * 3 * (11 + 6));
}

void TestAnalyzerE2e::deviceUnderTest_showsInTheDeltas_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");

    // 100 %: 940 x 0.95 = 893 10-bit, 3572 at 12 bits, 223 in 8-bit terms.
    QTest::newRow("gain 0.95, 100 %, USB Bits")
        << QStringList{"--dut-gain", "0.95"} << 0 << 13
        << QStringList{"100", "235", "235", "235", "223", "223", "223", "-12", "-12", "-12"};
    QTest::newRow("gain 0.95, 100 %, 12-Bits")
        << QStringList{"--dut-gain", "0.95"} << 2 << 13
        << QStringList{"100",  "3760", "3760", "3760", "3572",
                       "3572", "3572", "-188", "-188", "-188"};
    // 0 %: 64 + 8 = 72 10-bit, 18 in 8-bit terms.
    QTest::newRow("offset 8, 0 %, USB Bits")
        << QStringList{"--dut-offset", "8"} << 0 << 3
        << QStringList{"0", "16", "16", "16", "18", "18", "18", "2", "2", "2"};
}

void TestAnalyzerE2e::deviceUnderTest_showsInTheDeltas() {
    QFETCH(QStringList, options);
    QFETCH(int, display);
    QFETCH(int, row);
    QFETCH(QStringList, cells);

    EmulatorProcess emu(options);
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Program program(emu.devicePath(), m_preferences.path());
    program.controller.analyzer.DisplayBits_RB.select(display);
    program.controller.analyzer.AnzGrayscale_BB.click();
    QCOMPARE(program.row(row), cells);
}

void TestAnalyzerE2e::quickSetupThenGrayscale_unitReceivesTheDemoInOrder() {
    EmulatorProcess emu;
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Program program(emu.devicePath(), m_preferences.path());
    AnalyzerPanel& panel = program.controller.analyzer;
    panel.USBRes_RB.select(1);
    panel.USBRange_RB.select(1);

    panel.QuickSetup_BB.click();
    panel.AnzGrayscale_BB.click();

    QStringList expected{"ver?",     "ver?",        "Model?",   "RangeFull",
                         "1080p60",  "UColorField", "RGBVideo", "DeepColor8",
                         "RangeStd", "1080p60",     "@InType?", "@BitDepth?"};
    for (const char* value :
         {"0064", "0152", "0240", "0328", "0416", "0504", "0588", "0676", "0764", "0852", "0940"}) {
        expected << "UColorRGB10" << QString(value).repeated(3) << "@Cval?";
    }
    QCOMPARE(qsList(emu.transcript()), expected);
    QCOMPARE(program.row(8),
             (QStringList{"50", "126", "126", "126", "126", "126", "126", "0", "0", "0"}));
    QCOMPARE(qs(panel.testfield.text()), QStringLiteral("235 235 235"));
}

void TestAnalyzerE2e::analyzerFails_stepsSayWhyAndTheRunGoesOn_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("colors");
    // The first steps that were measured; every later one failed.
    QTest::addColumn<int>("measured");
    QTest::addColumn<QString>("failure");  // what its cells show
    QTest::addColumn<QString>("status");   // the CSV's word for it
    QTest::addColumn<int>("coloursSent");  // "UColorRGB10" lines the unit received
    QTest::addColumn<QString>("rxText");

    QTest::newRow("error reply to @Cval?, Grayscale")
        << QStringList{"--error-on", "@Cval?"} << false << 0 << "ER 01"
        << "error" << 11 << "Grayscale run: no measurement for 11 of 11 steps (11 error reply).";
    QTest::newRow("error reply to @Cval?, Colors")
        << QStringList{"--error-on", "@Cval?"} << true << 0 << "ER 01"
        << "error" << 6 << "Colors run: no measurement for 6 of 6 steps (6 error reply).";
    // The scan finds no unit: demo mode sends nothing, so nothing is measured.
    QTest::newRow("silent unit, demo mode")
        << QStringList{"--silent"} << false << 0 << "no reply"
        << "no reply" << 0 << "Grayscale run: no measurement for 11 of 11 steps (11 no reply).";
    // The scan's three lines, the two queries, three whole steps and the colour of the fourth are
    // answered; then the unit hangs up before the fourth step's "@Cval?".
    QTest::newRow("hang-up in the fourth step")
        << QStringList{"--hangup-after", QString::number(3 + 2 + 3 * 3 + 2)} << false << 3
        << "no reply"
        << "no reply" << 4
        << "Grayscale run: no measurement for 8 of 11 steps (8 no reply).\n" +
               qs(CommandChannel::kPortErrorText);
}

void TestAnalyzerE2e::analyzerFails_stepsSayWhyAndTheRunGoesOn() {
    QFETCH(QStringList, options);
    QFETCH(bool, colors);
    QFETCH(int, measured);
    QFETCH(QString, failure);
    QFETCH(QString, status);
    QFETCH(int, coloursSent);
    QFETCH(QString, rxText);

    EmulatorProcess emu(options);
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Program program(emu.devicePath(), m_preferences.path());
    AnalyzerPanel& panel = program.controller.analyzer;
    (colors ? panel.AnzColors_BB : panel.AnzGrayscale_BB).click();

    const int steps = colors ? 6 : 11;
    const auto sent = emu.transcript();
    QCOMPARE(int(std::count(sent.begin(), sent.end(), "UColorRGB10")), coloursSent);
    const RunResults& results = program.controller.analyzerRuns.results();
    // The run was never cut short: every step is in the table, the failed ones saying why.
    QCOMPARE(int(results.steps().size()), steps);
    const QStringList csv = qs(resultsCsv(results)).split("\r\n");
    for (int s = 0; s < steps; ++s) {
        const QStringList cells = program.row(kFirstDataRow + s);
        const QStringList fields = csv.at(1 + s).split(',');
        if (s < measured) {
            // Loop-back: a real measurement, no difference.
            QCOMPARE(cells.mid(kFirstDeltaColumn), (QStringList{"0", "0", "0"}));
            QCOMPARE(fields.last(), QStringLiteral("ok"));
            continue;
        }
        QCOMPARE(cells.mid(kFirstMeasuredColumn, 4), QStringList(4, failure));
        for (const QString& cell : cells.mid(kFirstDeltaColumn + 1)) {
            QVERIFY2(cell == failure || cell == "n/a", qPrintable(cells.join('|')));
        }
        QCOMPARE(fields.last(), status);
        QCOMPARE(fields.mid(kFirstMeasuredColumn, 4), QStringList(4, QString()));
    }
    QCOMPARE(qs(panel.testfield.text()), failure);
    QCOMPARE(qs(program.controller.link.RxText.text()), rxText);
}

QTEST_GUILESS_MAIN(TestAnalyzerE2e)
#include "tst_analyzer_e2e.moc"
