// Format and output choices made in the real window's menus reach the emulated unit over the real
// serial binding, and the status area shows what the unit produces.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/controller.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/emulator_process.h"
#include "support/fake_dialogs.h"
#include "support/qt_text.h"
#include "ui/main_window.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;

namespace {

struct Program {
    explicit Program(const std::string& devicePath)
        : port({devicePath}, kvr::QtSerialPortBinding::SystemPorts::Skip),
          controller(port, clock, dialogs, preferences.path().toStdString()),
          window(controller) {
        window.show();
        controller.start();
    }

    // Opens the menu as a click does, then chooses the item with that caption if it is enabled.
    bool choose(const char* menuName, const QString& caption) {
        auto* menu = window.findChild<QMenu*>(QString::fromLatin1(menuName));
        if (menu == nullptr) {
            return false;
        }
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == caption && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    QString label(const char* name) const {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The caption of the checked button in a group box of the analyzer tab, as the user reads it.
    QString checkedIn(const char* groupBoxName) const {
        const auto* box = window.findChild<QGroupBox*>(QString::fromLatin1(groupBoxName));
        for (const QRadioButton* button : box->findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                return button->text();
            }
        }
        return {};
    }

    QTemporaryDir preferences;
    kvr::QtSerialPortBinding port;
    kvr::SteadyClock clock;
    kvr::test::FakeDialogs dialogs;
    kvr::Controller controller;
    kvr::MainWindow window;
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
    Program program(emulator.devicePath());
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
    Program program(emulator.devicePath());
    QVERIFY(program.controller.channel.Authorized());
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
