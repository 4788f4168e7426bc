// An HDR mode chosen in the real window reaches the emulated unit over the real serial binding:
// the click on "HDR10_1" with the default metadata, as a Kestrel user makes it, and the same click
// with a field the unit must not receive, which sends nothing.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "hdr/hdr_rig.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;
using kvr::test::WindowOnEmulator;

class TestHdrE2e : public QObject {
    Q_OBJECT

private slots:
    void hdr10Set1Click_reachesUnitWithDefaults();
    void hdr10Set1Click_withUnitSymbolTyped_sendsNothingAndNamesField();
};

void TestHdrE2e::hdr10Set1Click_reachesUnitWithDefaults() {
    EmulatorProcess emulator({"--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    WindowOnEmulator program(emulator.devicePath(), preferences.path());
    auto& window = program.window;
    QVERIFY(program.controller.channel.Authorized());

    window.tabs()->setCurrentIndex(kvr::MainWindow::HdrTab);
    auto* hdr10 = program.find<QRadioButton>("HDR_RB(1)");
    QVERIFY(hdr10 != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // On the round indicator: a radio button stretched across its box reacts only near its text.
    QTest::mouseClick(hdr10, Qt::LeftButton, {}, QPoint(6, hdr10->height() / 2));

    const QStringList sent = qsList(emulator.transcript());
    QCOMPARE(sent.mid(0, 3), (QStringList{"ver?", "ver?", "Model?"}));
    QCOMPARE(sent.mid(3), (QStringList{"HDR10_1", "Rec2020"} + kvr::test::defaultSetLines(1)));
    QCOMPARE(program.controller.channel.Reply(), std::string("OK\r\n"));
    QVERIFY(hdr10->isChecked());
    QVERIFY(program.find<QRadioButton>("Color_Space(1)")->isChecked());
    QCOMPARE(program.find<QLabel>("DeepColor_LBL")->text(), QStringLiteral("10-Bits"));
    QCOMPARE(program.find<QLabel>("Output_LBL")->text(), QStringLiteral("YCbCr 4:4:4"));
}

void TestHdrE2e::hdr10Set1Click_withUnitSymbolTyped_sendsNothingAndNamesField() {
    EmulatorProcess emulator({"--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    WindowOnEmulator program(emulator.devicePath(), preferences.path());
    auto& window = program.window;
    QVERIFY(program.controller.channel.Authorized());
    window.tabs()->setCurrentIndex(kvr::MainWindow::HdrTab);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A unit symbol as a user types it: "²" is not ASCII, and the unit reads ASCII only.
    auto* maxL = program.find<QLineEdit>("MaxL_1");
    QVERIFY(maxL != nullptr);
    maxL->setFocus();
    maxL->selectAll();
    QTest::keyClicks(maxL, QStringLiteral("1000 cd/m²"));
    QCOMPARE(maxL->text(), QStringLiteral("1000 cd/m²"));
    auto* hdr10 = program.find<QRadioButton>("HDR_RB(1)");
    QTest::mouseClick(hdr10, Qt::LeftButton, {}, QPoint(6, hdr10->height() / 2));

    QCOMPARE(qsList(emulator.transcript()), (QStringList{"ver?", "ver?", "Model?"}));
    program.showTab(kvr::MainWindow::UsbTab);
    QCOMPARE(program.find<QPlainTextEdit>("RxText")->toPlainText(),
             QStringLiteral("HDR10_1 was not sent: its Max L field holds a control character or a "
                            "character outside ASCII."));
    QVERIFY(program.find<QRadioButton>("HDR_RB(0)")->isChecked());
    QVERIFY(!hdr10->isChecked());
    QVERIFY(program.find<QRadioButton>("Color_Space(0)")->isChecked());

    // Mended in the field, the same click sends the whole set.
    maxL->selectAll();
    QTest::keyClicks(maxL, QStringLiteral("1000"));
    QTest::mouseClick(hdr10, Qt::LeftButton, {}, QPoint(6, hdr10->height() / 2));
    QCOMPARE(qsList(emulator.transcript()).mid(3),
             (QStringList{"HDR10_1", "Rec2020"} + kvr::test::defaultSetLines(1)));
    QVERIFY(hdr10->isChecked());
}

QTEST_MAIN(TestHdrE2e)
#include "tst_hdr_e2e.moc"
