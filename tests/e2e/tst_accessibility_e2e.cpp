// A user of a screen reader or voice control drives the real window through the accessibility
// interface alone, finding each control by the name it announces; what they set reaches the
// emulated unit over the real serial binding.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>
#include <QtTest>

#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;

namespace {

// The first control with this role and name under the given one, as an assistive technology walks
// the tree. No bridge is needed: QApplication installs the widgets' interfaces itself.
QAccessibleInterface* findAccessible(QAccessibleInterface* under, QAccessible::Role role,
                                     const QString& name) {
    if (under == nullptr) {
        return nullptr;
    }
    if (under->role() == role && under->text(QAccessible::Name) == name) {
        return under;
    }
    for (int i = 0; i < under->childCount(); ++i) {
        if (QAccessibleInterface* found = findAccessible(under->child(i), role, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

class TestAccessibilityE2e : public QObject {
    Q_OBJECT

private slots:
    void grayWindow8Bit_setThroughAccessibility_unitReceivesLevelTimesFour();
};

void TestAccessibilityE2e::grayWindow8Bit_setThroughAccessibility_unitReceivesLevelTimesFour() {
    EmulatorProcess emulator;
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir preferences;
    kvr::test::WindowOnEmulator program(emulator.devicePath(), preferences.path());
    QVERIFY(program.controller.channel.Authorized());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&program.window);

    QAccessibleInterface* eightBit =
        findAccessible(window, QAccessible::RadioButton, QStringLiteral("8-bit"));
    QVERIFY(eightBit != nullptr);
    eightBit->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QAccessibleInterface* gray =
        findAccessible(window, QAccessible::EditableText, QStringLiteral("Gray"));
    QVERIFY(gray != nullptr);
    gray->setText(QAccessible::Value, QStringLiteral("235"));
    QAccessibleInterface* press =
        findAccessible(window, QAccessible::PushButton, QStringLiteral("Window"));
    QVERIFY(press != nullptr);
    press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Press animates a click, which lands a moment later; 8-bit levels travel as 10-bit codes.
    QTRY_COMPARE(qsList(emulator.transcript()),
                 (QStringList{"ver?", "ver?", "Model?", "NormalGS", "UWindow10", "940", "GSUser"}));
    QCOMPARE(program.label("Pattern_LBL"), QStringLiteral("User Gray Window 235 8-bit"));
    program.controller.shutdown();
}

QTEST_MAIN(TestAccessibilityE2e)
#include "tst_accessibility_e2e.moc"
