// The "User Values" tab end to end: a user types levels into the real window, picks a mode and
// presses a button; the real serial binding carries the lines to the emulator, which logs them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"
#include "table_cells.h"

using namespace kvr;
using namespace kvr::test;

// Drives one complete user action against a running emulator and follows it outward: the
// emulator's log of received lines, the status labels, the history row and the menu check mark.
class TestUserValuesE2e : public QObject {
    Q_OBJECT

private slots:
    void colorWindow8Bit_reachesUnitAndShowsUserPattern();

private:
    // Keeps the window's preferences out of the user's own; the directory goes away with the test
    // object.
    QTemporaryDir m_preferences;
};

void TestUserValuesE2e::colorWindow8Bit_reachesUnitAndShowsUserPattern() {
    EmulatorProcess emulator;
    // Stops here with the emulator's own message, before a window is opened on an empty path.
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    WindowOnEmulator program(emulator.devicePath(), m_preferences.path());
    QVERIFY(program.controller.channel.Authorized());

    const std::pair<const char*, const char*> levels[] = {
        {"Red_TF", "235"}, {"Green_TF", "16"}, {"Blue_TF", "16"}};
    for (const auto& [name, typed] : levels) {
        auto* field = program.find<QLineEdit>(name);
        QVERIFY(field != nullptr);
        QTest::keyClicks(field, QString::fromLatin1(typed));
    }
    auto* eightBit = program.find<QRadioButton>("UserValuesRB(1)");
    QVERIFY(eightBit != nullptr);
    eightBit->click();
    QTest::mouseClick(program.find<QPushButton>("ColorWindow_BB"), Qt::LeftButton);

    // The whole log is compared, so order and repeats count. Each 8-bit level is sent as four
    // digits on the 10-bit scale: 235 x 4 = 940 gives 0940 and 16 x 4 = 64 gives 0064, together
    // 094000640064.
    QCOMPARE(qsList(emulator.transcript()),
             (QStringList{"ver?", "ver?", "Model?", "UColorRGB10", "094000640064", "UColorWin"}));
    QCOMPARE(program.find<QLabel>("Pattern_LBL")->text(),
             QStringLiteral("User Color Window 235,16,16  8b"));
    QCOMPARE(program.find<QLabel>("Group_LBL")->text(), QStringLiteral("Color 75"));
    QCOMPARE(program.find<QLabel>("Border_LBL")->text(), QStringLiteral("N/A"));
    auto* list = program.find<QTableView>("User_LB");
    QCOMPARE(list->model()->rowCount(), 1);
    // The row keeps the levels as typed, not the 10-bit values that were sent.
    QCOMPARE(cellsOf(list, 0), (QStringList{"ColorWindow8b", "", "235", "16", "16"}));
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 0);
    auto* item = program.find<QAction>("Color75(8)");
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("75% Gray/User Color Window"));
    QVERIFY(item->isChecked());
    // The check mark must have moved: the user pattern's item has it and the group's first item
    // does not.
    QVERIFY(!program.find<QAction>("Color75(0)")->isChecked());
    // The fields keep what was typed.
    QCOMPARE(program.find<QLineEdit>("Red_TF")->text(), QStringLiteral("235"));
}

QTEST_MAIN(TestUserValuesE2e)
#include "tst_user_values_e2e.moc"
