// An HDR mode chosen in the real window reaches the emulated unit over the real serial binding:
// the click on "HDR10_1" with the default metadata, as a Kestrel user makes it.
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/controller.h"
#include "hdr/hdr_rig.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/emulator_process.h"
#include "support/fake_dialogs.h"
#include "support/qt_text.h"
#include "ui/main_window.h"

using kvr::QtSerialPortBinding;
using kvr::test::EmulatorProcess;
using kvr::test::qsList;

class TestHdrE2e : public QObject {
    Q_OBJECT

private slots:
    void hdr10Set1Click_reachesUnitWithDefaults();
};

void TestHdrE2e::hdr10Set1Click_reachesUnitWithDefaults() {
    EmulatorProcess emulator({"--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    QtSerialPortBinding port({emulator.devicePath()}, QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    kvr::test::FakeDialogs dialogs;
    kvr::Controller controller(port, clock, dialogs, preferences.path().toStdString());
    kvr::MainWindow window(controller);
    window.show();
    controller.start();
    QVERIFY(controller.channel.Authorized());

    window.tabs()->setCurrentIndex(1);
    auto* hdr10 = window.findChild<QRadioButton*>(QStringLiteral("HDR_RB(1)"));
    QVERIFY(hdr10 != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // On the round indicator: a radio button stretched across its box reacts only near its text.
    QTest::mouseClick(hdr10, Qt::LeftButton, {}, QPoint(6, hdr10->height() / 2));

    const QStringList sent = qsList(emulator.transcript());
    QCOMPARE(sent.mid(0, 3), (QStringList{"ver?", "ver?", "Model?"}));
    QCOMPARE(sent.mid(3), (QStringList{"HDR10_1", "Rec2020"} + kvr::test::defaultSetLines(1)));
    QCOMPARE(controller.channel.Reply(), std::string("OK\r\n"));
    QVERIFY(hdr10->isChecked());
    QVERIFY(window.findChild<QRadioButton*>(QStringLiteral("Color_Space(1)"))->isChecked());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("DeepColor_LBL"))->text(),
             QStringLiteral("10-Bits"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Output_LBL"))->text(),
             QStringLiteral("YCbCr 4:4:4"));
}

QTEST_MAIN(TestHdrE2e)
#include "tst_hdr_e2e.moc"
