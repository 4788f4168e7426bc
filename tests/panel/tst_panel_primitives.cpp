// The panel model's own rules: a selection runs its handler once and only when it changes, change
// notifications name what changed, a dragged row keeps its selection, and observers can leave.
#include <QList>
#include <QString>
#include <QtTest>

#include "panel/check_box.h"
#include "panel/list_box.h"
#include "panel/menu_item_array.h"
#include "panel/popup_list.h"
#include "panel/radio_group.h"

using namespace kvr;

namespace {

// Drives the panel's model classes directly, without widgets, and records what they report. The
// tests connect counters or lists to the change notifiers and handlers, make real, repeated and
// out-of-range changes, and compare the records. Handlers and notifiers are separate paths:
// clearing a popup list notifies its observers without running its handler. The subscription from
// connect is kept in a local for as long as the test listens. order joins the first cells of a
// list's rows, so a row order can be compared as one word such as "ACDBE".
QString order(const ListBox& list) {
    QString letters;
    for (int i = 0; i < list.rowCount(); ++i) {
        letters += QString::fromStdString(list.cell(i, 0));
    }
    return letters;
}

}  // namespace

class TestPanelPrimitives : public QObject {
    Q_OBJECT

private slots:
    void radioGroup_select_runsHandlerOnceAfterTheChange();
    void checkBox_setChecked_runsHandlerOnlyOnChange();
    void menuItemArray_notifiesOnlyRealChanges();
    void listBox_moveRow_keepsSelectionOnItsRow_data();
    void listBox_moveRow_keepsSelectionOnItsRow();
    void listBox_removeRow_keepsSelectionOnItsRow();
    void listBox_replaceAllRows_oneResetFittedRowsNoSelection();
    void popupList_selectOutside_leavesNoSelectionAndRunsNothing();
    void notifier_subscriptionEndsWhenReset();
    void notifier_observerRemovedDuringNotify_isNotCalled();
};

void TestPanelPrimitives::radioGroup_select_runsHandlerOnceAfterTheChange() {
    RadioGroup group("HDR_RB", {"Off", "HDR10_1", "HDR10_2", "HLG"});
    QList<int> runs;
    QList<int> selectedDuringRun;
    group.setHandler([&](int index) {
        runs.append(index);
        // Reads the selection from inside the handler, to show that the new index is already
        // stored when the handler runs.
        selectedDuringRun.append(group.selected());
    });
    int changes = 0;
    auto watch = group.changed.connect([&] { ++changes; });

    group.select(3);
    QCOMPARE(runs, QList<int>{3});
    QCOMPARE(selectedDuringRun, QList<int>{3});
    QCOMPARE(changes, 1);

    group.select(3);
    QCOMPARE(runs, QList<int>{3});
    QCOMPARE(changes, 1);

    // With four entries, 4 is one past the end. Both calls are ignored and the selection stays at
    // 3; here -1 does not clear it, as it does in a PopupList.
    group.select(4);
    group.select(-1);
    QCOMPARE(group.selected(), 3);
    QCOMPARE(runs, QList<int>{3});

    group.select(0);
    // The extra brackets keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(runs, (QList<int>{3, 0}));
    QCOMPARE(changes, 2);
}

void TestPanelPrimitives::checkBox_setChecked_runsHandlerOnlyOnChange() {
    CheckBox box("Auto");
    QList<bool> runs;
    box.setHandler([&](bool checked) { runs.append(checked); });

    // A new box is unchecked, so this changes nothing and the handler stays silent.
    box.setChecked(false);
    QCOMPARE(runs, QList<bool>{});
    box.setChecked(true);
    box.setChecked(true);
    QCOMPARE(runs, QList<bool>{true});
    QCOMPARE(box.isChecked(), true);
}

void TestPanelPrimitives::menuItemArray_notifiesOnlyRealChanges() {
    MenuItemArray array("WSize", {"5%", "7.5%", "10%", "10.8%", "12.5%", "15%"});
    QList<int> changed;
    auto watch = array.changed.connect([&](int index) { changed.append(index); });
    QList<int> triggered;
    array.setHandler([&](int index) { triggered.append(index); });

    // Marks add up: marking 4 leaves 1 marked, which is why unmarkAll below reports both. The
    // repeated mark(1) is not reported.
    array.mark(1);
    array.mark(1);
    array.mark(4);
    QCOMPARE(changed, (QList<int>{1, 4}));

    changed.clear();
    array.unmarkAll();
    QCOMPARE(changed, (QList<int>{1, 4}));
    // With no mark left the index reads 0, not -1, so it cannot be used to ask whether an item is
    // marked.
    QCOMPARE(array.currentIndex(), 0);

    changed.clear();
    array.mark(5);
    array.unmarkRange(0, 7);  // a fixed range longer than the array
    // The first 5 comes from the mark, the second from its removal. Items 0 to 4 had no mark and
    // are not reported, and indexes 6 and 7 are passed over.
    QCOMPARE(changed, (QList<int>{5, 5}));

    changed.clear();
    array.setCaption(2, "10%");
    array.setCaption(2, "Ten");
    array.setEnabled(3, true);
    array.setEnabled(3, false);
    array.mark(9);
    // The 2 is the caption that really changed and the 3 is the switch to disabled. The same
    // caption, enabling an enabled item and marking item 9 are not reported.
    QCOMPARE(changed, (QList<int>{2, 3}));
    QCOMPARE(QString::fromStdString(array.caption(9)), QString());

    // Choosing an item runs the handler; the model's marks are the handler's business.
    array.trigger(2);
    // One past the last of six items, so the handler does not run.
    array.trigger(6);
    QCOMPARE(triggered, QList<int>{2});
    QCOMPARE(array.isMarked(2), false);
}

// "to" is the row's index after the move. From 1 to 3, B is taken out of ABCDE, leaving ACDE, and
// goes in at index 3: ACDBE.
void TestPanelPrimitives::listBox_moveRow_keepsSelectionOnItsRow_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("orderAfter");

    QTest::newRow("the selected row moves down") << 1 << 1 << 3 << "ACDBE";
    QTest::newRow("the selected row moves up") << 3 << 3 << 0 << "DABCE";
    QTest::newRow("a row moves down past it") << 2 << 0 << 3 << "BCDAE";
    QTest::newRow("a row moves up past it") << 2 << 4 << 1 << "AEBCD";
    // D is selected at 3 and B takes that index, so D moves up to 2 and the selection must follow
    // it.
    QTest::newRow("a row moves down onto its place") << 3 << 1 << 3 << "ACDBE";
    QTest::newRow("a row moves up onto its place") << 1 << 3 << 1 << "ADBCE";
    QTest::newRow("outside the moved span") << 4 << 0 << 2 << "BCADE";
    QTest::newRow("no selection") << -1 << 0 << 4 << "BCDEA";
    // With five rows, 5 is refused, not taken as "to the end".
    QTest::newRow("out of range: nothing moves") << 2 << 0 << 5 << "ABCDE";
}

void TestPanelPrimitives::listBox_moveRow_keepsSelectionOnItsRow() {
    QFETCH(int, selected);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, orderAfter);

    ListBox list(5);
    for (const char* letter : {"A", "B", "C", "D", "E"}) {
        list.appendRow({letter});
    }
    list.select(selected);
    // Noted before the move, because afterwards the old index may belong to another row.
    const QString selectedRow = selected < 0 ? QString() : order(list).mid(selected, 1);

    list.moveRow(from, to);

    QCOMPARE(order(list), orderAfter);
    // Letters are unique and one character long, so a position in the word is a row index. No
    // selection needs its own case, as looking for an empty string would give 0.
    QCOMPARE(list.selectedIndex(), selected < 0 ? -1 : int(orderAfter.indexOf(selectedRow)));
}

void TestPanelPrimitives::listBox_removeRow_keepsSelectionOnItsRow() {
    ListBox list(5);
    for (const char* letter : {"A", "B", "C", "D"}) {
        list.appendRow({letter});
    }
    QCOMPARE(list.row(0).size(), std::size_t(5));  // padded to the column count
    QList<int> selections;
    auto watch = list.selectionChanged.connect([&](int index) { selections.append(index); });
    list.select(3);

    // Removes a row above the selected one: D goes from 3 to 2, and observers are told the new
    // index though the selected row is the same.
    list.removeRow(1);
    QCOMPARE(list.selectedIndex(), 2);
    QCOMPARE(QString::fromStdString(list.cell(2, 0)), QString("D"));
    list.removeRow(3);  // no such row any more
    // Removes the selected row itself, so the selection ends and -1 is reported.
    list.removeRow(2);
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(selections, (QList<int>{3, 2, -1}));
}

void TestPanelPrimitives::listBox_replaceAllRows_oneResetFittedRowsNoSelection() {
    ListBox list(3);
    list.appendRows({{"A"}, {"B"}, {"C"}});
    list.select(2);
    int resets = 0;
    int insertions = 0;
    int selections = 0;
    // Connected after the first rows and the selection are in place, so the counters see the
    // replacements alone.
    auto watchResets = list.reset.connect([&] { ++resets; });
    auto watchInsertions = list.rowsInserted.connect([&](int, int) { ++insertions; });
    auto watchSelections = list.selectionChanged.connect([&](int) { ++selections; });

    list.replaceAllRows({{"x", "1", "2", "too many"}, {"y"}});
    QCOMPARE(resets, 1);
    QCOMPARE(insertions, 0);
    QCOMPARE(selections, 0);  // a reset says that everything changed, the selection too
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.selectedIndex(), -1);
    // Cut or padded to the column count, as appended rows are.
    QCOMPARE(list.row(0), (ListBox::Row{"x", "1", "2"}));
    QCOMPARE(list.row(1), (ListBox::Row{"y", "", ""}));

    // An empty replacement is still one reset.
    list.replaceAllRows({});
    QCOMPARE(resets, 2);
    QCOMPARE(list.rowCount(), 0);
}

void TestPanelPrimitives::popupList_selectOutside_leavesNoSelectionAndRunsNothing() {
    PopupList list({"ttyUSB0", "ttyUSB1"});
    QList<int> runs;
    list.setHandler([&](int index) { runs.append(index); });
    int changes = 0;
    auto watch = list.changed.connect([&] { ++changes; });

    list.select(1);
    list.select(1);
    QCOMPARE(runs, QList<int>{1});
    QCOMPARE(changes, 1);

    // Clearing the selection is a change for observers, but there is no row to hand to the
    // handler, so it does not run.
    list.select(-1);
    QCOMPARE(list.selected(), -1);
    QCOMPARE(runs, QList<int>{1});
    QCOMPARE(changes, 2);
    list.select(-1);
    // With nothing selected, an index past the end changes nothing and is not reported.
    list.select(7);
    QCOMPARE(changes, 2);

    // Row 1 was chosen before, but the cleared selection makes it a new choice, so the handler
    // runs again.
    list.select(1);
    QCOMPARE(runs, (QList<int>{1, 1}));
    list.clear();
    // The first row of an emptied list is not selected by itself.
    list.addRow("ttyACM0");
    QCOMPARE(list.selected(), -1);
    QCOMPARE(runs, (QList<int>{1, 1}));
}

void TestPanelPrimitives::notifier_subscriptionEndsWhenReset() {
    Notifier<int> notifier;
    QList<int> first;
    QList<int> second;
    Subscription a = notifier.connect([&](int v) { first.append(v); });
    Subscription b;
    // An observer that leaves while being notified: the others are still called this time.
    b = notifier.connect([&](int v) {
        second.append(v);
        b.reset();
    });

    // Both observers get 1, after which the second has left. The first alone gets 2, and once it
    // is reset nobody gets 3.
    notifier.notify(1);
    notifier.notify(2);
    a.reset();
    notifier.notify(3);

    QCOMPARE(first, (QList<int>{1, 2}));
    QCOMPARE(second, QList<int>{1});
}

void TestPanelPrimitives::notifier_observerRemovedDuringNotify_isNotCalled() {
    Notifier<> notifier;
    QStringList calls;
    Subscription second;
    // The first observer's reaction ends the second one (a widget closed by the first).
    Subscription first = notifier.connect([&] {
        calls.append("first");
        // On the first round this ends an observer whose turn is still to come, so a notifier must
        // check that an observer is still connected just before calling it. On the second round
        // the subscription is already empty.
        second.reset();
    });
    second = notifier.connect([&] { calls.append("second"); });

    notifier.notify();
    notifier.notify();

    // A walk over a list copied at the start, without that check, would have put one "second"
    // here.
    QCOMPARE(calls, (QStringList{"first", "first"}));
}

QTEST_GUILESS_MAIN(TestPanelPrimitives)
#include "tst_panel_primitives.moc"
