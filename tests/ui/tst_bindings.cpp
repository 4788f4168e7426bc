// The binders between widgets and the panel model: a program-made change shows on screen without
// echoing back into the model, and a widget that is gone is never called by a model that stays.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "ui/bindings.h"

class TestBindings : public QObject {
    Q_OBJECT

private slots:
    void programChange_showsWithoutEcho();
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
