// The binders between widgets and the panel model: a program-made change shows on screen without
// echoing back into the model, a change made through any other way into a control (here the
// accessibility interface that screen readers and voice control use) reaches the model once, and a
// widget that is gone is never called by a model that stays.
#include <memory>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/qt_text.h"
#include "ui/bindings.h"

using kvr::test::qs;

namespace {

// One control of every bound kind, each model logging what it was told, so that a case can say
// what ran and how often.
struct BoundControls {
    BoundControls() {
        radios.setHandler([this](int i) { runs << QStringLiteral("radio %1").arg(i); });
        check.setHandler([this](bool on) { runs << (on ? "check on" : "check off"); });
        popup.setHandler([this](int i) { runs << QStringLiteral("popup %1").arg(i); });
        menu.setHandler([this](int i) {
            runs << QStringLiteral("menu %1").arg(i);
            // As the window's handlers do: the chosen item is the one marked.
            menu.unmarkAll();
            menu.mark(i);
        });
        menu.mark(0);
        button.setHandler([this] { runs << QStringLiteral("button"); });
        item.setHandler([this](bool on) { runs << (on ? "item on" : "item off"); });
        watches.push_back(field.changed.connect([this] { runs << "field " + qs(field.text()); }));
        watches.push_back(area.changed.connect([this] { runs << "area " + qs(area.text()); }));

        const kvr::Binder binder;
        for (int i = 0; i < radios.count(); ++i) {
            radioButtons.push_back(new QRadioButton(&parent));
        }
        binder.bind(radioButtons, radios);
        binder.bind(checkBox, check);
        binder.bind(lineEdit, field);
        // The window's own areas are read-only; an editable one is bound to what it is told.
        textArea->setReadOnly(false);
        binder.bind(textArea, area);
        binder.bind(combo, popup);
        for (int i = 0; i < menu.count(); ++i) {
            menuItems.push_back(itemMenu->addAction(QString()));
        }
        binder.bind(menuItems, menu);
        checkItem = itemMenu->addAction(QString());
        binder.bind(checkItem, item);
        binder.bind(pushButton, button);
        parent.show();
    }

    QAccessibleInterface* accessible(const QString& control, int index) const {
        if (control == "radio") {
            return QAccessible::queryAccessibleInterface(radioButtons.at(index));
        }
        if (control == "menu" || control == "item") {
            // An item has no widget of its own: it is a child of its menu's interface.
            const int position = control == "menu" ? index : menu.count();
            return QAccessible::queryAccessibleInterface(itemMenu)->child(position);
        }
        QWidget* widgets[] = {checkBox, lineEdit, textArea, combo, pushButton};
        const QStringList names{"check", "field", "area", "popup", "button"};
        return QAccessible::queryAccessibleInterface(widgets[names.indexOf(control)]);
    }

    // What the model holds, in the words shownState() reads off the window.
    QString modelState(const QString& control) const {
        if (control == "radio") {
            return QString::number(radios.selected());
        }
        if (control == "check" || control == "item") {
            return (control == "check" ? check : item).isChecked() ? "checked" : "clear";
        }
        if (control == "field") {
            return qs(field.text());
        }
        if (control == "area") {
            return qs(area.text());
        }
        if (control == "popup") {
            return popup.selected() < 0 ? QString() : qs(popup.row(popup.selected()));
        }
        if (control == "menu") {
            QStringList marked;
            for (int i = 0; i < menu.count(); ++i) {
                if (menu.isMarked(i)) {
                    marked << QString::number(i);
                }
            }
            return marked.join(',');
        }
        return {};
    }

    // What the window shows, read back through the same interface.
    QString shownState(const QString& control) const {
        if (control == "radio" || control == "menu") {
            const int count = control == "radio" ? radios.count() : menu.count();
            QStringList checked;
            for (int i = 0; i < count; ++i) {
                if (accessible(control, i)->state().checked) {
                    checked << QString::number(i);
                }
            }
            return checked.join(',');
        }
        if (control == "check" || control == "item") {
            return accessible(control, 0)->state().checked ? "checked" : "clear";
        }
        if (control == "button") {
            return {};
        }
        return accessible(control, 0)->text(QAccessible::Value);
    }

    QStringList runs;
    std::vector<kvr::Subscription> watches;
    kvr::RadioGroup radios{"Range_RB", {"Standard", "Full", "Custom"}};
    kvr::CheckBox check{"Manual"};
    kvr::TextField field;
    kvr::TextArea area;
    kvr::PopupList popup{{"9600", "19200", "38400"}, 0};
    kvr::MenuItemArray menu{"Output", {"A", "B", "C"}};
    kvr::PushButton button{"Send"};
    kvr::CheckBox item{"Record Patches in History"};
    // After the models: the widgets go first.
    QWidget parent;
    std::vector<QAbstractButton*> radioButtons;
    QCheckBox* checkBox = new QCheckBox(&parent);
    QLineEdit* lineEdit = new QLineEdit(&parent);
    QPlainTextEdit* textArea = new QPlainTextEdit(&parent);
    QComboBox* combo = new QComboBox(&parent);
    QMenu* itemMenu = new QMenu(&parent);
    std::vector<QAction*> menuItems;
    QAction* checkItem = nullptr;
    QPushButton* pushButton = new QPushButton(&parent);
};

}  // namespace

class TestBindings : public QObject {
    Q_OBJECT

private slots:
    void programChange_showsWithoutEcho();
    void accessibilityAction_reachesModelOnce_data();
    void accessibilityAction_reachesModelOnce();
    void destroyedWidgets_areNeverCalled();
    void hiddenControl_staysHiddenUntilShown();
};

void TestBindings::programChange_showsWithoutEcho() {
    const kvr::Binder binder;

    kvr::TextField field;
    int fieldChanges = 0;
    auto fieldWatch = field.changed.connect([&fieldChanges] { ++fieldChanges; });
    QLineEdit edit;
    binder.bind(&edit, field);
    field.setText("42");
    QCOMPARE(edit.text(), QStringLiteral("42"));
    QCOMPARE(fieldChanges, 1);

    kvr::PopupList popup({"9600", "19200"}, 0);
    QList<int> popupRuns;
    popup.setHandler([&popupRuns](int i) { popupRuns.append(i); });
    QComboBox combo;
    binder.bind(&combo, popup);
    popup.select(1);
    QCOMPARE(combo.currentIndex(), 1);
    popup.clear();
    popup.addRow("none");
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(popupRuns, QList<int>{1});

    kvr::CheckBox check("Manual");
    QList<bool> checkRuns;
    check.setHandler([&checkRuns](bool on) { checkRuns.append(on); });
    QCheckBox box;
    binder.bind(&box, check);
    check.setChecked(true);
    QVERIFY(box.isChecked());
    QCOMPARE(checkRuns, QList<bool>{true});

    kvr::MenuItemArray array("Output", {"A", "B"});
    QList<int> triggered;
    array.setHandler([&triggered](int i) { triggered.append(i); });
    QAction first, second;
    binder.bind({&first, &second}, array);
    array.mark(1);
    array.setEnabled(0, false);
    array.setCaption(1, "B only");
    QVERIFY(second.isChecked());
    QVERIFY(!first.isEnabled());
    QCOMPARE(second.text(), QStringLiteral("B only"));
    QVERIFY(triggered.isEmpty());

    // Only the user's choice runs the handler, once.
    second.trigger();
    QCOMPARE(triggered, QList<int>{1});
}

void TestBindings::accessibilityAction_reachesModelOnce_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    // An action name of the control's accessible interface, "value" (its text value set),
    // "insert" (text inserted through its editable-text interface), "keys" (see below) or
    // "toggle" (the item's check mark toggled without a choice).
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("state");

    QTest::newRow("radio group: Toggle an unselected button")
        << "radio" << 1 << "Toggle"
        << "" << QStringList{"radio 1"} << "1";
    QTest::newRow("radio group: Toggle the selected button runs nothing")
        << "radio" << 0 << "Toggle"
        << "" << QStringList{} << "0";
    QTest::newRow("check box: Toggle") << "check" << 0 << "Toggle"
                                       << "" << QStringList{"check on"} << "checked";
    QTest::newRow("line edit: text value set") << "field" << 0 << "value"
                                               << "235" << QStringList{"field 235"} << "235";
    QTest::newRow("line edit: text inserted") << "field" << 0 << "insert"
                                              << "235" << QStringList{"field 235"} << "235";
    QTest::newRow("text area: text value set") << "area" << 0 << "value"
                                               << "OK" << QStringList{"area OK"} << "OK";
    // Qt's pop-up list offers no action that makes a row current: ShowMenu opens the list, whose
    // items only select within it, and a screen reader's user then picks the row with the keys.
    QTest::newRow("pop-up list: ShowMenu, then a row picked in the list")
        << "popup" << 2 << "ShowMenu"
        << "" << QStringList{"popup 2"} << "38400";
    // What a client that sets the current row itself (a newer Qt's selection interface, a
    // completer) does to the widget.
    QTest::newRow("pop-up list: current row set on the widget")
        << "popup" << 2 << "current"
        << "" << QStringList{"popup 2"} << "38400";
    QTest::newRow("menu item array: Press an unmarked item") << "menu" << 1 << "Press"
                                                             << "" << QStringList{"menu 1"} << "1";
    // Qt unchecks the item; the handler runs, as for any choice, and the mark stays.
    QTest::newRow("menu item array: Press the marked item") << "menu" << 0 << "Press"
                                                            << "" << QStringList{"menu 0"} << "0";
    QTest::newRow("menu item array: mark toggled without a choice")
        << "menu" << 2 << "toggle"
        << "" << QStringList{"menu 2"} << "2";
    QTest::newRow("checkable menu item: Press") << "item" << 0 << "Press"
                                                << "" << QStringList{"item on"} << "checked";
    QTest::newRow("push button: Press") << "button" << 0 << "Press"
                                        << "" << QStringList{"button"} << "";
}

void TestBindings::accessibilityAction_reachesModelOnce() {
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, act);
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QFETCH(QString, state);
    // Neither an accessibility bridge nor QAccessible::setActive() is needed, and the offscreen
    // platform has no bridge: QApplication installs the widgets' interface factory by itself, and
    // an interface's actions and text setters act on its widget directly. Activation only decides
    // whether change events go out to a bridge.
    BoundControls controls;
    QAccessibleInterface* face = controls.accessible(control, index);
    QVERIFY(face != nullptr);

    if (act == "value") {
        face->setText(QAccessible::Value, text);
    } else if (act == "insert") {
        QVERIFY(face->editableTextInterface() != nullptr);
        face->editableTextInterface()->insertText(0, text);
    } else if (act == "current") {
        controls.combo->setCurrentIndex(index);
    } else if (act == "toggle") {
        controls.menuItems.at(index)->toggle();
    } else {
        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY2(actions->actionNames().contains(act),
                 qPrintable(actions->actionNames().join(',')));
        actions->doAction(act);
        if (control == "popup") {
            QAbstractItemView* list = controls.combo->view();
            QVERIFY(list->isVisible());
            for (int row = controls.combo->currentIndex(); row < index; ++row) {
                QTest::keyClick(list, Qt::Key_Down);
            }
            QTest::keyClick(list, Qt::Key_Return);
        }
    }

    // A button's Press animates a click, which lands a moment later.
    QTRY_COMPARE(controls.runs, runs);
    QCOMPARE(controls.modelState(control), state);
    QCOMPARE(controls.shownState(control), state);
}

void TestBindings::destroyedWidgets_areNeverCalled() {
    const kvr::Binder binder;
    kvr::Label label("No");
    kvr::TextField field;
    kvr::TextArea area;
    kvr::GroupBox group("USB Values");
    kvr::PushButton button("Send");
    kvr::RadioGroup radios("Range_RB", {"Standard", "Full"});
    kvr::PopupList popup({"none"}, 0);
    kvr::MenuItemArray array("WSize", {"5%", "10%"});
    {
        QWidget parent;
        binder.bind(new QLabel(&parent), label);
        binder.bind(new QLineEdit(&parent), field);
        binder.bind(new QPlainTextEdit(&parent), area);
        binder.bind(new QGroupBox(&parent), group);
        binder.bind(new QPushButton(&parent), button);
        binder.bind({new QRadioButton(&parent), new QRadioButton(&parent)}, radios);
        binder.bind(new QComboBox(&parent), popup);
        binder.bind({new QAction(&parent), new QAction(&parent)}, array);
    }
    // Every kind of change, to widgets that no longer exist.
    label.setText("True");
    label.repaintNow();
    field.setText("x");
    field.requestFocus();
    area.setText("OK");
    group.setEnabled(false);
    button.setEnabled(false);
    radios.select(1);
    radios.setEnabled(false);
    popup.addRow("0  ttyS0");
    array.mark(1);
    array.setCaption(0, "7.5%");
    QCOMPARE(radios.selected(), 1);
    QCOMPARE(array.caption(0), std::string("7.5%"));
}

void TestBindings::hiddenControl_staysHiddenUntilShown() {
    const kvr::Binder binder;
    kvr::Label label("warning");
    label.setVisible(false);
    QWidget parent;
    auto* shown = new QLabel(&parent);
    binder.bind(shown, label);
    parent.show();
    QVERIFY(!shown->isVisible());
    label.setVisible(true);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), QStringLiteral("warning"));
}

QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
