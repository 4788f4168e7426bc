// The Output, Deep-Color, Format, Channels and Gray2Color menus of the real window: every item
// sends its words and updates the status area in both editions, the enabling pass runs as a menu
// opens or a shortcut acts, and a disabled item cannot be chosen either way.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "state/generator_tables.h"
#include "ui/window_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Opening a menu as a click in the menu bar does: the enabling pass runs first.
void open(QMenu* menu) {
    // Just the signal is emitted and no popup appears, so the test goes on as soon as the
    // connected slots have run.
    emit menu->aboutToShow();
}

QString labelText(const WindowRig& rig, const char* name) {
    auto* label = rig.find<QLabel>(name);
    // A missing label gives a text that names it, so the comparison fails readably instead of
    // following a null pointer.
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The index an action stands for, from its object name "F5994(10)".
int indexOf(const QAction* action) {
    // For "F5994(10)" the bracket is at 5 and the size is 9, so mid(6, 2) gives "10". The name
    // must end in the closing bracket, because the length is counted from the end.
    const QString name = action->objectName();
    const auto open = name.indexOf('(');
    return name.mid(open + 1, name.size() - open - 2).toInt();
}

}  // namespace

// Each test, and each data row, builds its own WindowRig, so no choice or transcript carries over
// from one to the next.
class TestSignalMenus : public QObject {
    Q_OBJECT

private slots:
    void choice_sendsWordsAndUpdatesStatusArea_data();
    void choice_sendsWordsAndUpdatesStatusArea();
    void everyItem_reachesUnitUnlessEditionForbids_data();
    void everyItem_reachesUnitUnlessEditionForbids();
    void disabledItem_cannotBeChosenByMouseOrShortcut();
    void openingMenu_forces422TenBitWithoutSending();
    void eightBitWarning_showsInWarningType();
};

void TestSignalMenus::choice_sendsWordsAndUpdatesStatusArea_data() {
    QTest::addColumn<bool>("summit");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");

    for (const bool summit : {false, true}) {
        // The edition goes into the row name, which keeps the names distinct when the loop adds
        // the same choice twice.
        const QString e = summit ? " (Summit)" : " (Kestrel)";
        QTest::newRow(qPrintable("4:2:2 10-bit" + e))
            << summit << "OutputMenu"
            << "YCbCr 4:2:2 10-bit" << QStringList{"YCC422B10", "YCbCr422"} << "Output_LBL"
            << "YCbCr 4:2:2 10-bit";
        QTest::newRow(qPrintable("12-bit" + e))
            << summit << "DeepColorMenu"
            << "12-bit/36-bit" << QStringList{"DeepColor12"} << "DeepColor_LBL"
            << "12-Bits";
        // A format choice whose visible effect is on the output label: 4:2:0 changes the output as
        // well. It also sends two words, and their order is checked.
        QTest::newRow(qPrintable("2160p59.94-420" + e))
            << summit << "Format5994"
            << "2160p59.94-420" << QStringList{"HDFR59.94", "2160p60-420"} << "Output_LBL"
            << "YCbCr 4:2:0";
        QTest::newRow(qPrintable("3D 1080i50" + e))
            << summit << "Format3DSSH"
            << "1080i50" << QStringList{"1080i50SSH"} << "Format_LBL"
            << "1080i50 3D S-S(H)";
        QTest::newRow(qPrintable("Cr only" + e))
            << summit << "ChannelsMenu"
            << "Cr only" << QStringList{"ChR"} << "Channels_LBL"
            << "Cr Only";
        QTest::newRow(qPrintable("Magenta" + e))
            << summit << "Gray2ColorMenu"
            << "Magenta" << QStringList{"Gray2Magenta"} << "Gray2Color_LBL"
            << "Magenta";
    }
    // Outside the loop because the test requires the item to be enabled, which is claimed here for
    // the Summit edition alone.
    QTest::newRow("2160p50 (Summit)") << true << "Format50"
                                      << "2160p50" << QStringList{"2160p50"} << "Format_LBL"
                                      << "2160p50";
}

void TestSignalMenus::choice_sendsWordsAndUpdatesStatusArea() {
    QFETCH(bool, summit);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, sent);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    WindowRig rig;
    // Set before the menu opens, since the enabling pass run by the opening depends on the
    // edition.
    rig.controller.state.KestrelSummit = summit;
    open(rig.menu(qPrintable(menu)));
    QAction* item = rig.item(qPrintable(menu), caption);
    QVERIFY(item != nullptr);
    QVERIFY(item->isEnabled());
    item->trigger();
    // The transcript was not cleared, so this also shows that building the rig and opening the
    // menu sent nothing.
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(labelText(rig, qPrintable(label)), shown);
    QVERIFY(item->isChecked());
}

void TestSignalMenus::everyItem_reachesUnitUnlessEditionForbids_data() {
    QTest::addColumn<bool>("summit");
    QTest::newRow("Kestrel") << false;
    QTest::newRow("Kestrel Summit") << true;
}

void TestSignalMenus::everyItem_reachesUnitUnlessEditionForbids() {
    QFETCH(bool, summit);
    WindowRig rig;
    rig.controller.state.KestrelSummit = summit;
    // Deep colour before the 4:2:2 outputs take it away; gray-to-colour from the bottom up, so that
    // it ends on "Off"; the formats last, since 4:2:0 locks the Kestrel output menu.
    auto words = [](const auto& table) {
        // The views point at the tables' own text, so the tables must outlive the list.
        std::vector<std::string_view> commands;
        for (const auto& row : table) {
            commands.push_back(row.command);
        }
        return commands;
    };
    std::vector<std::pair<QString, std::vector<std::string_view>>> menus{
        {"DeepColorMenu", words(kDeepColorTable)},
        {"OutputMenu", words(kOutputTable)},
        {"ChannelsMenu", words(kChannelsTable)},
        {"Gray2ColorMenu", words(kGray2ColorTable)}};
    for (const auto& table : kFormatTables) {
        menus.emplace_back(qs(table.submenuName), words(table.rows));
    }

    QStringList refused;
    for (const auto& [menuName, commands] : menus) {
        QMenu* menu = rig.menu(qPrintable(menuName));
        QVERIFY(menu != nullptr);
        // A copy: reversing it below changes the order of the visits, not the menu.
        auto actions = menu->actions();
        if (menuName == "Gray2ColorMenu") {
            std::reverse(actions.begin(), actions.end());
        }
        for (QAction* action : actions) {
            // Opened again for each item, because the choice before it may have changed what is
            // enabled. Clearing the transcript afterwards leaves just what the trigger sends.
            open(menu);
            rig.unit.clearTranscript();
            // Taken from the name and not from the loop's position, which would be wrong for the
            // reversed menu.
            const int index = indexOf(action);
            if (!action->isEnabled()) {
                refused.append(action->objectName());
                // Triggered although disabled, to show that nothing reaches the unit.
                action->trigger();
                QCOMPARE(rig.transcript(), QStringList{});
                continue;
            }
            action->trigger();
            const QString expected = qs(commands.at(static_cast<std::size_t>(index)));
            QVERIFY2(!rig.transcript().isEmpty(), qPrintable(action->objectName()));
            // Some choices send another word first, such as "YCC422B10" before "YCbCr422"; the
            // table's command is the last one. The check for an empty transcript comes first
            // because last() needs an element.
            QCOMPARE(rig.transcript().last(), expected);
            QVERIFY2(action->isChecked(), qPrintable(action->objectName()));
        }
    }
    // In the order of the visits. A Summit unit refuses nothing; a Kestrel unit refuses one item
    // in each of three format menus.
    QCOMPARE(refused, summit ? QStringList{} : (QStringList{"F5994(9)", "F60(7)", "F50(7)"}));
}

void TestSignalMenus::disabledItem_cannotBeChosenByMouseOrShortcut() {
    WindowRig rig;  // a Kestrel unit
    rig.window.show();
    // Qt matches a window's shortcuts while that window is active, so the key press below would be
    // lost without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QAction* rgbVideo = rig.item("OutputMenu", "RGB-Video");
    rgbVideo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    open(rig.menu("OutputMenu"));
    // Shows that the item starts out enabled, so that finding it disabled later is due to the
    // 4:2:0 choice.
    QVERIFY(rgbVideo->isEnabled());

    // 4:2:0 on a Kestrel unit fixes the output; the shortcut meets the rules before it acts.
    open(rig.menu("Format60"));
    rig.item("Format60", "2160p60-420")->trigger();
    rig.unit.clearTranscript();
    // The Output menu is not opened again before the key press, so its opening can't be what
    // disables the item.
    QTest::keySequence(&rig.window, QKeySequence(Qt::CTRL | Qt::Key_F2));
    QVERIFY(!rgbVideo->isEnabled());
    // Stands for the mouse; neither way may send a word, change the label or check the item.
    rgbVideo->trigger();
    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(labelText(rig, "Output_LBL"), QString("YCbCr 4:2:0"));
    QVERIFY(!rgbVideo->isChecked());

    // The 2160p60 item without 4:2:0 is never available on this edition.
    open(rig.menu("Format60"));
    QAction* full4K = rig.item("Format60", "2160p60");
    QVERIFY(!full4K->isEnabled());
    full4K->trigger();
    QCOMPARE(rig.transcript(), QStringList{});
}

void TestSignalMenus::openingMenu_forces422TenBitWithoutSending() {
    WindowRig rig;
    // 2160p60 without 4:2:0 is disabled on a Kestrel unit, and the trigger below would then do
    // nothing.
    rig.controller.state.KestrelSummit = true;
    open(rig.menu("Format60"));
    rig.item("Format60", "2160p60")->trigger();
    rig.controller.state.HDR_RB.select(3);  // HLG with "Standard 10-bits"
    // The HDR handler writes the labels itself; the forcing below must leave them as they are.
    const QString outputLabel = labelText(rig, "Output_LBL");
    // Drops the words sent by the set-up, so that the comparison below covers just the opening of
    // the menu.
    rig.unit.clearTranscript();

    // A menu unrelated to the output: the enabling pass covers the Output menu whichever menu
    // opens.
    open(rig.menu("PatternColor75"));

    QCOMPARE(rig.transcript(), QStringList{});
    // The forced item is checked although the whole menu is disabled, so the state is set without
    // a trigger.
    QVERIFY(rig.item("OutputMenu", "YCbCr 4:2:2 10-bit")->isChecked());
    QVERIFY(!rig.item("OutputMenu", "YCbCr 4:4:4")->isChecked());
    for (QAction* item : rig.menu("OutputMenu")->actions()) {
        QVERIFY(!item->isEnabled());
    }
    QCOMPARE(labelText(rig, "Output_LBL"), outputLabel);
}

void TestSignalMenus::eightBitWarning_showsInWarningType() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::AnalyzerTab);
    // Puts the USB side at 10 bits, as the warning's text says; the 8-bit output chosen next then
    // disagrees with it.
    rig.controller.analyzer.USBRes_RB.select(1);
    open(rig.menu("OutputMenu"));
    rig.item("OutputMenu", "YCbCr 4:2:2 8-bit")->trigger();
    auto* warning = rig.find<QLabel>("WarningLabel");
    QCOMPARE(warning->text(), QString("GENERATOR SET TO OUTPUT 8-BITS  -  USB Values set to "
                                      "10-bits  -  Expect Errors"));
    QVERIFY(warning->font().bold());
    QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(0xFF, 0x33, 0x66));
    open(rig.menu("OutputMenu"));
    rig.item("OutputMenu", "YCbCr 4:2:2 10-bit")->trigger();
    // With both sides at 10 bits the same label is emptied, so the pointer found above is still
    // the one to read.
    QCOMPARE(warning->text(), QString());
}

QTEST_MAIN(TestSignalMenus)
#include "tst_signal_menus.moc"
