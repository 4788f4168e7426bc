// Format and output choices made in the real window's menus reach the emulated unit over the real
// serial binding, and the status area shows what the unit produces.
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;

namespace {

struct Program : kvr::test::WindowOnEmulator {
    using WindowOnEmulator::WindowOnEmulator;

    // The caption of the checked button in a group box of the analyzer tab, as the user reads it.
    QString checkedIn(const char* groupBoxName) const {
        for (const QRadioButton* button :
             find<QGroupBox>(groupBoxName)->findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                return button->text();
            }
        }
        return {};
    }
};

}  // namespace

class TestSignalWindowE2e : public QObject {
    Q_OBJECT

private slots:
    void kestrel420ThenFullHd_returnsTo444();
    void rgbPcOutput_analyzerOnStandardVideo_unitReceivesRangeFullTwiceThenRgbPc();
};

void TestSignalWindowE2e::kestrel420ThenFullHd_returnsTo444() {
    EmulatorProcess emulator({"--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    Program program(emulator.devicePath(), preferences.path());
    QVERIFY(program.controller.channel.Authorized());
    QVERIFY(!program.controller.state.KestrelSummit);

    QVERIFY(program.choose("Format5994", "2160p59.94-420"));
    QCOMPARE(program.label("Output_LBL"), QString("YCbCr 4:2:0"));
    QCOMPARE(program.label("Format_LBL"), QString("2160p59.94-420"));
    // The Kestrel unit runs this format in 4:2:0 only: no output can be chosen.
    QVERIFY(!program.choose("OutputMenu", "YCbCr 4:4:4"));
    // Nor 2160p59.94 without 4:2:0.
    QVERIFY(!program.choose("Format5994", "2160p59.94"));

    QVERIFY(program.choose("Format5994", "1080p59.94"));
    QCOMPARE(qsList(emulator.transcript()), (QStringList{"ver?", "ver?", "Model?", "HDFR59.94",
                                                         "2160p60-420", "HDFR59.94", "1080p60"}));
    QCOMPARE(program.label("Output_LBL"), QString("YCbCr 4:4:4"));
    QCOMPARE(program.label("Format_LBL"), QString("1080p59.94"));
    QCOMPARE(program.label("DeepColor_LBL"), QString("8-Bits/Off"));
    program.controller.shutdown();
}

void TestSignalWindowE2e::
    rgbPcOutput_analyzerOnStandardVideo_unitReceivesRangeFullTwiceThenRgbPc() {
    EmulatorProcess emulator;
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    Program program(emulator.devicePath(), preferences.path());
    QVERIFY(program.controller.channel.Authorized());
    program.showTab(kvr::MainWindow::AnalyzerTab);
    // The analyzer tab as it starts: "Standard" range, "Video" values, the box clear.
    QCOMPARE(program.checkedIn("GroupBox14"), QString("Standard"));
    QCOMPARE(program.checkedIn("GroupBox13"), QString("Video"));
    QVERIFY(!program.controller.analyzer.ManualUSBOutBox.isChecked());

    QVERIFY(program.choose("OutputMenu", "RGB-PC"));
    // The analyzer's range and values follow the PC output before the output command goes.
    QCOMPARE(qsList(emulator.transcript()),
             (QStringList{"ver?", "ver?", "Model?", "RangeFull", "RangeFull", "RGBPC"}));
    QCOMPARE(program.checkedIn("GroupBox14"), QString("Full"));
    QCOMPARE(program.checkedIn("GroupBox13"), QString("RGB-PC"));
    QCOMPARE(program.label("Output_LBL"), QString("RGB-PC"));
    program.controller.shutdown();
}

QTEST_MAIN(TestSignalWindowE2e)
#include "tst_signal_window_e2e.moc"
