// The "Analyzer Demo" tab in the real window: the user's clicks on its buttons, radio buttons and
// check box reach the analyzer handlers, and the table, testfield and message show their results.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "table_cells.h"
#include "window_rig.h"

using namespace kvr;
using namespace kvr::test;

// Each case builds its own WindowRig, so no state passes between them and each transcript starts
// empty. Widgets are looked up by object name, and the transcript tells which clicks led to
// commands.
class TestAnalyzerTab : public QObject {
    Q_OBJECT

private slots:
    void usbValues_lockedUntilTheBoxIsTicked();
    void quickSetupThenGrayscale_fillTableAndTestfield();
};

void TestAnalyzerTab::usbValues_lockedUntilTheBoxIsTicked() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::AnalyzerTab);
    rig.window.show();
    auto* rgbPc = rig.find<QRadioButton>("USBOut_RB(1)");
    auto* box = rig.find<QCheckBox>("ManualUSBOutBox");
    QVERIFY(rgbPc && box);

    QVERIFY(!rgbPc->isEnabled());
    // A disabled button takes no click, so neither the model's selection nor the transcript may
    // change.
    QTest::mouseClick(rgbPc, Qt::LeftButton);
    QCOMPARE(rig.controller.analyzer.USBOut_RB.selected(), 0);
    QCOMPARE(rig.transcript(), QStringList());

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(rgbPc->isEnabled());
    QTest::mouseClick(rgbPc, Qt::LeftButton);
    // The transcript runs on from the empty list checked above, so these two entries are all that
    // ticking the box and choosing the button sent together.
    QCOMPARE(rig.transcript(), (QStringList{"RangeFull", "RangeFull"}));
    QVERIFY(rig.find<QRadioButton>("USBRange_RB(1)")->isChecked());
    QVERIFY(rig.find<QLabel>("DemoMessage")->text().startsWith("USB Values are RGB-PC range"));

    // Clearing the box hands "USB Values" back to the output type (here not RGB-PC).
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!rgbPc->isEnabled());
    QVERIFY(rig.find<QRadioButton>("USBOut_RB(0)")->isChecked());
}

void TestAnalyzerTab::quickSetupThenGrayscale_fillTableAndTestfield() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::AnalyzerTab);
    rig.unit.replies["@InType?"] = "RGB\r\nOK\r\n";
    rig.unit.replies["@BitDepth?"] = "12\r\nOK\r\n";
    rig.unit.replies["@Cval?"] = "2016 2016 2000\r\nOK\r\n";
    rig.window.show();

    QTest::mouseClick(rig.find<QPushButton>("QuickSetup_BB"), Qt::LeftButton);
    QCOMPARE(rig.transcript(),
             (QStringList{"1080p60", "UColorField", "RGBVideo", "DeepColor8", "1080p60"}));
    QCOMPARE(rig.find<QLabel>("Format_LBL")->text(), QStringLiteral("1080p59.94"));

    rig.find<QRadioButton>("DisplayBits_RB(1)")->click();
    QTest::mouseClick(rig.find<QPushButton>("AnzGrayscale_BB"), Qt::LeftButton);
    const auto* table = rig.find<QTableView>("TLB");
    // The 12-bit reply 2016 2016 2000 is divided by 4 for display, giving 504 504 500. The last
    // three cells are measured minus target: 504 - 504 = 0 and 500 - 504 = -4.
    QCOMPARE(cellsOf(table, 8),
             (QStringList{"50", "504", "504", "504", "504", "504", "500", "0", "0", "-4"}));
    QCOMPARE(rig.find<QLineEdit>("testfield")->text(), QStringLiteral("504 504 500"));

    QTest::mouseClick(rig.find<QPushButton>("AnzColors_BB"), Qt::LeftButton);
    QCOMPARE(cellsOf(table, 0).first(), QStringLiteral("75%"));
    // The reply is the same as before, but its third value (2000, shown as 500) comes first here,
    // against Red's 720: 500 - 720 = -220, then 504 - 64 = 440 twice.
    QCOMPARE(cellsOf(table, 3),
             (QStringList{"Red", "720", "64", "64", "500", "504", "504", "-220", "440", "440"}));
}

QTEST_MAIN(TestAnalyzerTab)
#include "tst_analyzer_tab.moc"
