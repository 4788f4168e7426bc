// The menu bar as the user meets it: menus, submenus and items in display order, the index each
// item delivers to its handler, enabling before a menu opens, marks and captions that follow the
// generator state, and the standard shortcuts.
#include <QKeySequence>
#include <QSignalSpy>
#include <QtTest>

#include "catalogue/pattern_catalogue.h"
#include "state/generator_tables.h"
#include "support/qt_text.h"
#include "window_rig.h"

using kvr::test::WindowRig;

using kvr::test::qs;

namespace {

// Drives the window's menus through their QAction objects and compares the result with the
// MenuItemArray models in the controller's state. Captions and object names are read off the menus
// to check order, while triggering an action or emitting aboutToShow stands in for the user
// choosing an item or opening a menu. Control runs from the action to the array's handler, and
// marks, captions and enabled states run back from the array to the action. Each test case builds
// a new WindowRig, so changed handlers and marks do not leak into the next one.
QStringList captionsOf(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            captions.append(action->text());
        }
    }
    return captions;
}

// Object names have the form "F5994(10)", an array name with an index, so they identify an item
// where captions cannot: "1080p60", for instance, appears in the 60 Hz submenu and in two of the
// 3D ones.
QStringList objectNamesOf(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            names.append(action->objectName());
        }
    }
    return names;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the suffix _data, or
// just once when there is none. The pairs must keep their names in step, or QFETCH finds no data.
class TestMenuBar : public QObject {
    Q_OBJECT

private slots:
    void menuBar_showsMenusInOrder();
    void submenus_showItemsInDisplayOrder_data();
    void submenus_showItemsInDisplayOrder();
    void choosingItem_deliversArrayIndex_data();
    void choosingItem_deliversArrayIndex();
    void patternSubmenus_followCatalogue();
    void channelItems_stayDisabledAfterEnablingPass();
    void openingAnyMenu_runsEnablingPass_data();
    void openingAnyMenu_runsEnablingPass();
    void checkmarks_followModelNotToolkit();
    void channelCaptions_followModelAtRunTime();
    void shortcuts_areStandardKeys_data();
    void shortcuts_areStandardKeys();
};

// Captions are compared with their "&" mnemonic markers, since QAction::text() returns them
// unstripped. Separators are left out by captionsOf, so this test fixes the order of the items but
// not their grouping.
void TestMenuBar::menuBar_showsMenusInOrder() {
    WindowRig rig;
    QStringList titles;
    for (const QAction* action : rig.window.menuBar()->actions()) {
        titles.append(action->text());
    }
    QCOMPARE(titles,
             (QStringList{"&File", "&Edit", "Output", "Deep-Color", "Format", "Channels",
                          "Gray2Color", "Misc", "Pattern", "&Calibration", "&View", "&Help"}));
    QCOMPARE(captionsOf(rig.menu("FormatMenu")),
             (QStringList{"59.94 Hz", "60 Hz", "50 Hz", "3D Frame Packing",
                          "3D Side-by-Side (Half)", "3D Top-and-Bottom"}));
    QCOMPARE(captionsOf(rig.menu("MiscMenu")),
             (QStringList{"Gray Scale PLUGE", "Window Size", "Checkerboard Size"}));
    QCOMPARE(captionsOf(rig.menu("FileMenu")),
             (QStringList{"Open (History)", "Save (History)", "Export Results...", "&Quit"}));
    QCOMPARE(captionsOf(rig.menu("EditMenu")),
             (QStringList{"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
    QCOMPARE(captionsOf(rig.menu("HelpMenu")), QStringList{"&About KVR-4100 Desktop"});
    QCOMPARE(captionsOf(rig.menu("CalibrationMenu")),
             (QStringList{"Connect to Calibration Software...", "Disconnect",
                          "Record Patches in History", "Verify Patches with the Analyzer",
                          "Save Patch Report..."}));
    // These roles let Qt move About and Quit into the application menu on macOS, whatever their
    // captions say.
    QCOMPARE(rig.window.menuActions().about->menuRole(), QAction::AboutRole);
    QCOMPARE(rig.window.menuActions().quit->menuRole(), QAction::QuitRole);
}

// Each row: the submenu, the captions as shown from the top, and the item names ("F5994(10)") in
// the same order.
void TestMenuBar::submenus_showItemsInDisplayOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("names");

    // Builds the expected object names from an array name and the indices in display order:
    // names("F60", {8, 7}) gives "F60(8)" and "F60(7)".
    auto names = [](const char* array, std::initializer_list<int> order) {
        QStringList result;
        for (int i : order) {
            result.append(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
        }
        return result;
    };
    // Display order and array index differ here. The four 2160p items hold indices 7 to 10 but
    // stand on top in falling order, and index 0 comes fifth. Handlers receive the index, so
    // taking the position in the menu for it would choose another format.
    QTest::newRow("59.94 Hz: 2160p first, highest index first")
        << "Format5994" << QStringList{"2160p59.94-420", "2160p59.94", "2160p29.97", "2160p23.98",
                                       "1080i59.94",     "1080p59.94", "1080p29.97", "1080p23.98",
                                       "720p59.94",      "480p",       "480i"}
        << names("F5994", {10, 9, 8, 7, 0, 1, 2, 3, 4, 5, 6});
    QTest::newRow("60 Hz") << "Format60"
                           << QStringList{"2160p60-420", "2160p60", "2160p30", "2160p24", "1080i60",
                                          "1080p60",     "1080p30", "1080p24", "720p60"}
                           << names("F60", {8, 7, 6, 5, 0, 1, 2, 3, 4});
    // The same scheme with three 2160p items: indices 8, 7 and 6 come first, then 0 to 5 in rising
    // order.
    QTest::newRow("50 Hz") << "Format50"
                           << QStringList{"2160p50-420", "2160p50", "2160p25", "1080i50", "1080p50",
                                          "1080p25",     "720p50",  "576p",    "576i"}
                           << names("F50", {8, 7, 6, 0, 1, 2, 3, 4, 5});
    QTest::newRow("3D frame packing in index order")
        << "Format3DFP" << QStringList{"1080p29.97", "1080p23.98", "720p59.94", "1080p30",
                                       "1080p24",    "720p60",     "1080p25",   "720p50"}
        << names("F3DFP", {0, 1, 2, 3, 4, 5, 6, 7});
    // One array holds three rate families in index order: 59.94 Hz formats at 0 to 4, 60 Hz at 5
    // to 9 and 50 Hz at 10 to 13. Each family starts with its interlaced format.
    QTest::newRow("3D side-by-side")
        << "Format3DSSH"
        << QStringList{"1080i59.94", "1080p59.94", "1080p29.97", "1080p23.98", "720p59.94",
                       "1080i60",    "1080p60",    "1080p30",    "1080p24",    "720p60",
                       "1080i50",    "1080p50",    "1080p25",    "720p50"}
        << names("F3DSSH", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    // There are no interlaced formats in this array, so its indices do not line up with the
    // side-by-side ones: "720p50" is 10 here and 13 there.
    QTest::newRow("3D top-and-bottom")
        << "Format3DTB"
        << QStringList{"1080p59.94", "1080p29.97", "1080p23.98", "720p59.94", "1080p60", "1080p30",
                       "1080p24",    "720p60",     "1080p50",    "1080p25",   "720p50"}
        << names("F3DTB", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    QTest::newRow("Output") << "OutputMenu"
                            << QStringList{"YCbCr 4:2:2 8-bit", "YCbCr 4:2:2 10-bit", "YCbCr 4:4:4",
                                           "RGB-Video", "RGB-PC"}
                            << names("Output", {0, 1, 2, 3, 4});
    QTest::newRow("Deep-Color") << "DeepColorMenu"
                                << QStringList{"Off (8-bit/24-bit)", "10-bit/30-bit",
                                               "12-bit/36-bit"}
                                << names("DeepColor", {0, 1, 2});
    QTest::newRow("Channels, start-up captions")
        << "ChannelsMenu"
        << QStringList{"YCbCr", "Y only", "Cb only", "Cr only", "YCb only", "YCr only", "CbCr only"}
        << names("Channels", {0, 1, 2, 3, 4, 5, 6});
    QTest::newRow("Gray2Color") << "Gray2ColorMenu"
                                << QStringList{"Off",  "Green",  "Blue",   "Red",
                                               "Cyan", "Yellow", "Magenta"}
                                << names("Gray2Color", {0, 1, 2, 3, 4, 5, 6});
    QTest::newRow("Gray Scale PLUGE")
        << "MiscGrayScalePLUGE" << QStringList{"On", "Off"} << names("GS_PLUGE", {0, 1});
    QTest::newRow("Window Size") << "Misc_WSize" << QStringList{"5%",    "7.5%", "10%",   "10.8%",
                                                                "12.5%", "15%",  "17.5%", "20%"}
                                 << names("WSize", {0, 1, 2, 3, 4, 5, 6, 7});
    QTest::newRow("Checkerboard Size")
        << "Misc_CBSize" << QStringList{"2x2", "3x3", "4x4", "5x5", "6x6", "7x7", "8x8", "9x9"}
        << names("CBSize", {0, 1, 2, 3, 4, 5, 6, 7});
}

// Captions and names are compared as two separate lists of the same actions. Together they tie
// each caption to its array index; a caption attached to the wrong index would pass the first
// comparison and fail the second.
void TestMenuBar::submenus_showItemsInDisplayOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, names);
    WindowRig rig;
    QMenu* shown = rig.menu(menu.toLatin1().constData());
    QVERIFY(shown != nullptr);
    QCOMPARE(captionsOf(shown), captions);
    QCOMPARE(objectNamesOf(shown), names);
}

// The rows favour items whose index differs from their place in the menu, along with last items of
// arrays. "2160p59.94-420" is at position 0 with index 10, and "1080i59.94" is at position 4 with
// index 0, so a handler given the position would fail both.
void TestMenuBar::choosingItem_deliversArrayIndex_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::newRow("2160p59.94-420 shown first, index 10") << "Format5994"
                                                          << "2160p59.94-420"
                                                          << "F5994" << 10;
    QTest::newRow("1080i59.94 after the 2160p items, index 0") << "Format5994"
                                                               << "1080i59.94"
                                                               << "F5994" << 0;
    QTest::newRow("2160p60") << "Format60"
                             << "2160p60"
                             << "F60" << 7;
    QTest::newRow("576i last of 50 Hz") << "Format50"
                                        << "576i"
                                        << "F50" << 5;
    QTest::newRow("3D T-B 720p50") << "Format3DTB"
                                   << "720p50"
                                   << "F3DTB" << 10;
    QTest::newRow("RGB-PC") << "OutputMenu"
                            << "RGB-PC"
                            << "Output" << 4;
    QTest::newRow("Magenta") << "Gray2ColorMenu"
                             << "Magenta"
                             << "Gray2Color" << 6;
    QTest::newRow("window size 20%") << "Misc_WSize"
                                     << "20%"
                                     << "WSize" << 7;
    QTest::newRow("PLUGE off") << "MiscGrayScalePLUGE"
                               << "Off"
                               << "GS_PLUGE" << 1;
    QTest::newRow("50% Window") << "PatternGrayscale100"
                                << "50% Window"
                                << "Grayscale100" << 7;
}

void TestMenuBar::choosingItem_deliversArrayIndex() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, array);
    QFETCH(int, index);
    WindowRig rig;
    auto& state = rig.controller.state;
    // A Kestrel Summit unit, which offers every format item.
    state.KestrelSummit = true;
    // The flag alone changes no item; this pass applies it to the menus. It has to run before the
    // trigger below, because QAction::trigger() does nothing on a disabled action.
    rig.controller.EnableMenuItems();
    const std::vector<kvr::MenuItemArray*> arrays = state.menuArrays();
    // Every array records what reaches it, so a delivery to the wrong array shows too.
    QStringList delivered;
    for (auto* a : arrays) {
        // The lambda copies the pointer "a", which changes with each turn of the loop, but refers
        // to the shared list, so all arrays write to the same record. Replacing the handlers also
        // keeps the real ones from acting on the choice.
        a->setHandler([&delivered, a](int i) {
            delivered.append(QStringLiteral("%1(%2)").arg(qs(a->name())).arg(i));
        });
    }
    QAction* action = rig.item(menu.toLatin1().constData(), caption);
    QVERIFY(action != nullptr);
    QVERIFY(action->isEnabled());
    action->trigger();
    // Comparing the whole list demands exactly one delivery: a second call, a call to another
    // array or no call at all fails.
    QCOMPARE(delivered, QStringList{QStringLiteral("%1(%2)").arg(array).arg(index)});
}

// The first half compares each submenu with its catalogue group, so new patterns need no change
// here. The fixed list at the end pins the group names and their order, and would also catch an
// empty catalogue, for which the loop would check nothing.
void TestMenuBar::patternSubmenus_followCatalogue() {
    WindowRig rig;
    const auto& catalogue = kvr::patternCatalogue();
    QStringList submenus;
    for (const auto& group : catalogue) {
        submenus.append(qs(group.groupName));
        // The name is copied into a std::string to get a null-terminated pointer; the temporary
        // lives until the end of the full statement, long enough for the lookup.
        QMenu* menu = rig.menu(std::string(group.submenuName).c_str());
        QVERIFY2(menu != nullptr, std::string(group.submenuName).c_str());
        QStringList captions;
        for (const auto caption : group.captions) {
            captions.append(qs(caption));
        }
        QCOMPARE(captionsOf(menu), captions);
    }
    QCOMPARE(captionsOf(rig.menu("PatternMenu")), submenus);
    QCOMPARE(submenus, (QStringList{"Color 75", "Color 100", "Special", "Color Pixel Multiburst",
                                    "PLUGE", "Grayscale 0%-10%", "Grayscale 0%-100%",
                                    "Grayscale 100%-109%", "Grayfield"}));
}

void TestMenuBar::channelItems_stayDisabledAfterEnablingPass() {
    // Created without automatic enabling: only gray-to-colour "Off" enables them.
    WindowRig rig;
    // Index 1 is "Green", so gray-to-colour is on. The old mark is cleared first, leaving "Green"
    // as the only one the enabling pass can find.
    rig.controller.state.Gray2Color.unmarkAll();
    rig.controller.state.Gray2Color.mark(1);
    QMenu* channels = rig.menu("ChannelsMenu");
    emit channels->aboutToShow();
    // The same QAction pointers are checked again after the second pass, so the menu must update
    // its items in place and not rebuild them on opening. The count of 7 also shows that there are
    // no separators among them.
    const QList<QAction*> items = channels->actions();
    QCOMPARE(items.size(), 7);
    for (const QAction* action : items) {
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    }
    // The Gray2Color items must stay enabled while the channels are disabled, or the user could
    // not choose "Off" to get the channels back.
    for (const QAction* action : rig.menu("Gray2ColorMenu")->actions()) {
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    }
    rig.controller.state.Gray2Color.unmarkAll();
    rig.controller.state.Gray2Color.mark(0);
    emit channels->aboutToShow();
    for (const QAction* action : items) {
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    }
}

void TestMenuBar::openingAnyMenu_runsEnablingPass_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("top-level menu") << "OutputMenu";
    QTest::newRow("format submenu") << "Format50";
    QTest::newRow("pattern submenu") << "PatternPLUGE";
    QTest::newRow("menu without item arrays") << "EditMenu";
}

void TestMenuBar::openingAnyMenu_runsEnablingPass() {
    QFETCH(QString, menu);
    WindowRig rig;
    auto& output = rig.controller.state.Output;
    // Disabling the item in the model must reach its action at once, which is checked before any
    // menu opens. Without that check, the final ones could pass on an item that was never
    // disabled.
    output.setEnabled(1, false);
    QAction* item = rig.find<QAction>("Output(1)");
    QVERIFY(!item->isEnabled());
    // The opened menu is never the owner of the tested item except in the "OutputMenu" row.
    // Opening Format50 or even EditMenu must therefore refresh arrays that belong to other menus.
    emit rig.menu(menu.toLatin1().constData())->aboutToShow();
    QVERIFY(output.isEnabled(1));
    QVERIFY(item->isEnabled());
}

// Qt flips a checkable action by itself when it is triggered, before the handler has its say. The
// mark in the array is the truth, so the action must be set back to it after each trigger, even
// when the handler leaves the marks alone.
void TestMenuBar::checkmarks_followModelNotToolkit() {
    WindowRig rig;
    auto& output = rig.controller.state.Output;
    QAction* marked = rig.find<QAction>("Output(2)");
    QAction* other = rig.find<QAction>("Output(3)");
    QVERIFY(marked->isChecked());
    QVERIFY(!other->isChecked());

    // A handler that marks nothing: Qt's own toggle must not stick, either way.
    output.setHandler([](int) {});
    // Both directions are tried: Qt's toggle would take the checkmark off Output(2), which is
    // marked at start-up, and put one on Output(3), which is not.
    marked->trigger();
    other->trigger();
    QVERIFY(marked->isChecked());
    QVERIFY(!other->isChecked());

    // A handler that moves the mark: the menu shows the model's marks.
    output.setHandler([&output](int i) {
        output.unmarkAll();
        output.mark(i);
    });
    // The handler receives 3, clears the mark on 2 and sets it on 3. Both actions must follow,
    // including Output(2), which was not triggered.
    other->trigger();
    QVERIFY(!marked->isChecked());
    QVERIFY(other->isChecked());
}

// The captions change in the model only, and the menu is read without being opened, so each
// setCaption call must reach its action directly. "YCbCr" at index 0 becomes "GBR", for example.
// The loop relies on kChannelsTable having an entry for each item of the array, in the same order.
void TestMenuBar::channelCaptions_followModelAtRunTime() {
    WindowRig rig;
    auto& channels = rig.controller.state.Channels;
    for (int i = 0; i < channels.count(); ++i) {
        channels.setCaption(i, std::string(kvr::kChannelsTable[i].captionRGB));
    }
    QCOMPARE(captionsOf(rig.menu("ChannelsMenu")),
             (QStringList{"GBR", "G only", "B only", "R only", "GB only", "GR only", "BR only"}));
}

// The keys are written out instead of using QKeySequence::StandardKey, whose bindings vary by
// platform, so the same combinations are expected everywhere. "Delete" expects an empty sequence,
// meaning that no shortcut may be set on it.
void TestMenuBar::shortcuts_areStandardKeys_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    // The keys a user presses (Qt writes Ctrl for the Command key on macOS).
    QTest::newRow("Open (History)") << "Open (History)" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("Save (History)") << "Save (History)" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Quit") << "&Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Undo") << "&Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Cut") << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Copy") << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Paste") << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Delete has none") << "&Delete" << QKeySequence();
    QTest::newRow("Select All") << "Select &All" << QKeySequence(Qt::CTRL | Qt::Key_A);
}

void TestMenuBar::shortcuts_areStandardKeys() {
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    WindowRig rig;
    // The data rows do not say which menu holds the action, so the File menu is searched first and
    // Edit second. This works because no caption in the table occurs in both, and because the
    // lookup gives a null pointer for a caption that is not there.
    QAction* found = rig.item("FileMenu", action);
    if (found == nullptr) {
        found = rig.item("EditMenu", action);
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->shortcut(), keys);
}

QTEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
