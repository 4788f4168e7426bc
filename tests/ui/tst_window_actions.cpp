// The main window in use: user actions on the real widgets go through the panel model to the
// handlers and the unit exactly once, and what the handlers change shows on screen.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "app/window_settings.h"
#include "table_cells.h"
#include "ui/about_window.h"
#include "version.h"
#include "window_rig.h"

using kvr::test::cellsOf;
using kvr::test::WindowRig;

// Each test builds its own WindowRig, acts on a real widget, menu item or model object, and then
// compares the other side: the model, the handler runs, the port log or the screen. Tests share no
// state, so they can run singly or in any order. Where a test needs a page beyond the first tab,
// it shows that tab before looking up the widget, and where it checks keyboard focus it first
// waits for the window to be active.
class TestWindowActions : public QObject {
    Q_OBJECT

private slots:
    void patternMenuItem_sendsCommandsAndShowsResult();
    void radioClick_runsHandlerOnce();
    void checkBoxClick_goesThroughModel();
    void deleteAll_answeredCancel_keepsRows();
    void deleteAll_answeredDeleteAll_emptiesList();
    void popupChoice_runsHandler();
    void recordPatchesItem_andPanel_mirrorEachOther();
    void verifyPatches_rememberedWithTheDialogsTolerance();
    void textField_andModel_mirrorEachOther();
    void commandField_returnSendsTypedCommand();
    void closing_runsShutdownOnce();
    void about_showsOneModalWindowAtATime();
    void editMenu_actsOnFocusedField();
    void escape_pressesIdentityButton();
    void tabKey_walksUsbTabInReadingOrder();
    void focusChain_meetsPagesBuiltLateInTheTabsOrder();
    void usbTab_reachedFromAPage_focusesWhereTheScanPutIt_data();
    void usbTab_reachedFromAPage_focusesWhereTheScanPutIt();
    void usbTab_clickedFromTheTabBar_keepsTheScansFocusForLater_data();
    void usbTab_clickedFromTheTabBar_keepsTheScansFocusForLater();
    void shortcut_runsEnablingPassBeforeItActs();
};

void TestWindowActions::patternMenuItem_sendsCommandsAndShowsResult() {
    WindowRig rig;
    QAction* item = rig.item("PatternGrayscale100", QStringLiteral("50% Window"));
    QVERIFY(item != nullptr);
    // The item is triggered without opening its menu, so the signal that runs the enabling pass is
    // emitted by hand. An item left disabled would ignore trigger().
    emit rig.menu("PatternGrayscale100")->aboutToShow();
    QVERIFY(item->isEnabled());
    item->trigger();

    // The exact list also catches a command sent twice or in the wrong order: the border command
    // goes out before the window pattern.
    QCOMPARE(rig.transcript(), (QStringList{"NormalGS", "GS50"}));
    QVERIFY(item->isChecked());
    QVERIFY(!rig.find<QAction>("Color75(0)")->isChecked());
    QCOMPARE(rig.find<QLabel>("Group_LBL")->text(), QStringLiteral("Grayscale 0%-100%"));
    QCOMPARE(rig.find<QLabel>("Pattern_LBL")->text(), QStringLiteral("50% Window"));
    QCOMPARE(rig.find<QLabel>("Border_LBL")->text(), QStringLiteral("Gray Border 0% (Default)"));
    auto* list = rig.find<QTableView>("User_LB");
    QCOMPARE(list->model()->rowCount(), 1);
    // A preset pattern records its name alone; the level cells stay empty.
    QCOMPARE(cellsOf(list, 0), (QStringList{"GSWindow50", "", "", "", ""}));
    // The new row becomes the single selected one, so the list points at the pattern just sent.
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 0);
}

void TestWindowActions::radioClick_runsHandlerOnce() {
    WindowRig rig;
    auto& range = rig.controller.userLevels.Range_RB;
    QList<int> runs;
    // The recording handler notes each index it is called with, so both the value and the number
    // of runs can be checked.
    range.setHandler([&runs](int i) { runs.append(i); });
    auto* full = rig.find<QRadioButton>("Range_RB(1)");
    auto* standard = rig.find<QRadioButton>("Range_RB(0)");

    full->click();
    QCOMPARE(runs, QList<int>{1});
    QCOMPARE(range.selected(), 1);
    QVERIFY(full->isChecked());
    QVERIFY(!standard->isChecked());

    // The button reports this click as well, but the selection stays at 1, so the handler must not
    // run again.
    full->click();
    QCOMPARE(runs, QList<int>{1});

    // A selection the program makes shows on screen and runs the handler once too.
    range.select(0);
    // The new entry is 0 and there is just one of it: updating the buttons from the model must not
    // come back as a second selection.
    QCOMPARE(runs, (QList<int>{1, 0}));
    QVERIFY(standard->isChecked());
}

void TestWindowActions::checkBoxClick_goesThroughModel() {
    WindowRig rig;
    // The analyzer page is built when its tab is first chosen, so the box cannot be found before
    // this.
    rig.showTab(kvr::MainWindow::AnalyzerTab);
    auto& manual = rig.controller.analyzer.ManualUSBOutBox;
    QList<bool> runs;
    manual.setHandler([&runs](bool on) { runs.append(on); });
    auto* box = rig.find<QCheckBox>("ManualUSBOutBox");
    box->click();
    QCOMPARE(runs, QList<bool>{true});
    QVERIFY(manual.isChecked());
    QVERIFY(box->isChecked());
    // The change now starts in the model. The box must follow, and its own change must not run the
    // handler a second time, which leaves exactly true, false in the list.
    manual.setChecked(false);
    QVERIFY(!box->isChecked());
    QCOMPARE(runs, (QList<bool>{true, false}));
}

void TestWindowActions::deleteAll_answeredCancel_keepsRows() {
    WindowRig rig;
    auto& list = rig.controller.history.User_LB;
    list.appendRows({{"ColorBars75"}, {"GrayField%", "50"}});
    // The answer is queued before the click, because the handler asks its question and acts on the
    // answer before click() returns.
    rig.dialogs.answers.push_back(kvr::Dialogs::Answer::OtherButton);
    rig.find<QPushButton>("DeleteAll_PB")->click();

    QCOMPARE(rig.dialogs.questions.size(), std::size_t{1});
    // The default button is the one that deletes, so DefaultButton means go ahead and OtherButton
    // means cancel.
    QCOMPARE(rig.dialogs.questions.front().defaultCaption, std::string("Delete All"));
    // The rows are counted in the model and again in the view, so a view out of step with its
    // model fails too.
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(rig.find<QTableView>("User_LB")->model()->rowCount(), 2);
}

void TestWindowActions::deleteAll_answeredDeleteAll_emptiesList() {
    WindowRig rig;
    auto& list = rig.controller.history.User_LB;
    list.appendRows({{"ColorBars75"}, {"GrayField%", "50"}});
    // A selected row makes the test cover the selection as well: once the list is empty, index 1
    // must not stay selected.
    list.select(1);
    rig.dialogs.answers.push_back(kvr::Dialogs::Answer::DefaultButton);
    rig.find<QPushButton>("DeleteAll_PB")->click();
    QCOMPARE(list.rowCount(), 0);
    auto* view = rig.find<QTableView>("User_LB");
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
}

void TestWindowActions::popupChoice_runsHandler() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::UsbTab);
    auto* bauds = rig.find<QComboBox>("BaudPopup");
    // Drops what was logged while the window was set up, so the later comparison sees the events
    // of the pick alone.
    rig.port.events.clear();
    // What the toolkit does when the user picks a row: the row becomes current, then the pick is
    // reported.
    bauds->setCurrentIndex(0);
    // setCurrentIndex() does not send activated() by itself, as Qt keeps that signal for a choice
    // by the user, so the test emits it.
    emit bauds->activated(0);
    QCOMPARE(rig.controller.link.BaudPopup.selected(), 0);
    QCOMPARE(rig.port.baud, 9600);
    // Row 0 is 9600. The new rate is set on the port first and the reset follows it.
    QCOMPARE(rig.port.events, (std::vector<std::string>{"baud 9600", "reset"}));
    // Picking the row already selected runs nothing.
    emit bauds->activated(0);
    // Still the two events from the first pick, baud and reset.
    QCOMPARE(rig.port.events.size(), std::size_t{2});
}

void TestWindowActions::recordPatchesItem_andPanel_mirrorEachOther() {
    WindowRig rig;
    kvr::CheckBox& record = rig.controller.calibrationPanel.RecordPatches;
    QAction* item = rig.window.menuActions().recordPatches;
    QVERIFY(!item->isChecked());
    // trigger() toggles a checkable item just as a click in the menu does. The test then goes the
    // other way, from the model back to the item.
    item->trigger();
    QVERIFY(record.isChecked());
    record.setChecked(false);
    QVERIFY(!item->isChecked());
    // Nothing to disconnect at the start.
    QVERIFY(!rig.window.menuActions().disconnectCalibration->isEnabled());
}

void TestWindowActions::verifyPatches_rememberedWithTheDialogsTolerance() {
    WindowRig rig;
    kvr::CheckBox& verify = rig.controller.calibrationPanel.VerifyPatches;
    QAction* item = rig.window.menuActions().verifyPatches;
    QVERIFY(!item->isChecked());
    item->trigger();
    QVERIFY(verify.isChecked());
    // Opens the stored settings that belong to this controller's preferences path. They are read
    // while the window is still open, so the choice must have been saved when it was made and not
    // at closing.
    auto settings = kvr::WindowSettings::besidePreferences(rig.controller.preferences.path());
    QVERIFY(settings.has_value());
    QCOMPARE(settings->verifyPatches(), true);

    // The connect dialog proposes the tolerance in force and sets the one typed.
    int proposed = -1;
    // The connect dialog is modal and holds trigger() until it closes, so the step that fills it
    // in is scheduled first and runs inside the dialog's event loop. If it never ran, proposed
    // would stay at -1 and the later comparison with 0 would fail.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        auto* tolerance = dialog->findChild<QSpinBox*>(QStringLiteral("CheckTolerance"));
        QVERIFY(tolerance != nullptr);
        proposed = tolerance->value();
        // Changes the proposed 0 to 2, so the value taken from the dialog can be told from the one
        // that was there before.
        tolerance->setValue(2);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    rig.window.menuActions().connectCalibration->trigger();
    rig.controller.calibration.disconnect();
    QCOMPARE(proposed, 0);
    // Checked after the disconnect, so the tolerance must outlive the connection it was entered
    // for. The settings object opened earlier must see the new value too.
    QCOMPARE(rig.controller.patchVerifier.tolerance(), 2);
    QCOMPARE(settings->checkTolerance(), 2);

    // The next window starts with both as they were left.
    verify.setChecked(false);
    // Both values are now changed behind the menu and the dialog, which does not alter what is
    // stored. The second window must therefore bring back true and 2 from the settings, over the
    // false and 0 set here.
    rig.controller.patchVerifier.setTolerance(0);
    // Building the window is what restores the values. It shares the controller with the first
    // window, so the model objects checked below are the same ones.
    kvr::MainWindow next(rig.controller);
    QVERIFY(verify.isChecked());
    QVERIFY(next.menuActions().verifyPatches->isChecked());
    QCOMPARE(rig.controller.patchVerifier.tolerance(), 2);
}

void TestWindowActions::textField_andModel_mirrorEachOther() {
    WindowRig rig;
    auto* gray = rig.find<QLineEdit>("Gray_TF");
    gray->setFocus();
    // Typing reaches the model without Return or a change of focus. The second half sets the model
    // and expects the field to show it.
    QTest::keyClicks(gray, QStringLiteral("55"));
    QCOMPARE(rig.controller.userLevels.Gray_TF.text(), std::string("55"));
    rig.controller.userLevels.Gray_TF.setText("100");
    QCOMPARE(gray->text(), QStringLiteral("100"));
}

void TestWindowActions::commandField_returnSendsTypedCommand() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::UsbTab);
    auto* command = rig.find<QLineEdit>("TxText");
    QTest::keyClicks(command, QStringLiteral("id?"));
    QTest::keyClick(command, Qt::Key_Return);
    QCOMPARE(rig.transcript(), QStringList{"id?"});
    // The model keeps the reply with its line ending; the comparison with the screen trims it.
    QCOMPARE(rig.controller.link.RxText.text(), std::string("OK\r\n"));
    QCOMPARE(rig.find<QPlainTextEdit>("RxText")->toPlainText().trimmed(), QStringLiteral("OK"));
    // The next key starts a new command in an empty field.
    QTest::keyClicks(command, QStringLiteral("v"));
    // The sent text is still there until a key is pressed, and typing then replaces it: the field
    // holds v, not id?v.
    QCOMPARE(command->text(), QStringLiteral("v"));
}

void TestWindowActions::closing_runsShutdownOnce() {
    WindowRig rig;
    rig.controller.history.User_LB.appendRow({"ColorBars75"});
    rig.window.show();
    // Clears the set-up events, so the count below covers the shutdown alone.
    rig.port.events.clear();
    rig.window.close();
    // Closing has already shut the program down, so this direct call must do nothing. A second
    // close of the port would make the count 2.
    rig.window.shutDownOnce();
    QCOMPARE(std::count(rig.port.events.begin(), rig.port.events.end(), std::string("close")), 1);
    // By the end of the shutdown the preferences must be on disk.
    QVERIFY(QFile::exists(QString::fromStdString(rig.controller.preferences.path())));
}

void TestWindowActions::about_showsOneModalWindowAtATime() {
    WindowRig rig;
    rig.window.show();
    rig.window.menuActions().about->trigger();
    // QPointer turns null when the window is deleted, which is how the end of this test sees that
    // it is gone.
    QPointer<kvr::AboutWindow> about = rig.window.aboutWindow();
    QVERIFY(about != nullptr);
    QVERIFY(about->isVisible());
    QVERIFY(about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("About KVR-4100 Desktop"));
    QCOMPARE(about->size(), QSize(562, 382));
    // Asking again while the window is open must not create another one; a second window would
    // show up as a second child of the main window.
    rig.window.showAbout();
    QCOMPARE(rig.window.findChildren<kvr::AboutWindow*>().size(), 1);

    auto* ok = about->findChild<QPushButton*>(QStringLiteral("PushButton1"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->size(), QSize(68, 20));
    // With a window of 562 by 382, the button's right edge must lie beyond 281 and its bottom edge
    // beyond 191, which puts it in the lower right quarter.
    QVERIFY(ok->geometry().right() > about->width() / 2);
    QVERIFY(ok->geometry().bottom() > about->height() / 2);
    const QString text = about->findChild<QTextEdit*>(QStringLiteral("StaticText1"))->toPlainText();
    const QStringList inOrder{"KVR-4100 Desktop\n",
                              "\n\nVersion " KVR_VERSION_TEXT
                              "  -  First release of the KVR-4100 Desktop\n",
                              "\nImportant Notes:\n1. ",
                              "\n2. ",
                              "Reconnect After KVR-4100 Power Cycled",
                              "\n3. ",
                              "\n4. ",
                              "Kestrel Summit"};
    // Each search begins where the previous match ended, so the parts must appear in this order
    // without overlapping. The title with its line break is 17 characters long, so when it is
    // found at 0 the version is searched for from 17. A missing part gives -1, which is below any
    // start position, and the failure message names that part.
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= at, qPrintable(part));
        at = found + part.size();
    }
    // The search above would accept the title further down as well; this pins it to the very
    // beginning.
    QVERIFY(text.startsWith(QStringLiteral("KVR-4100 Desktop\n")));

    ok->click();
    // The window is deleted by way of the event loop, so the test waits for it. After that,
    // showAbout() must build a new window instead of relying on the old pointer.
    QTRY_VERIFY(about.isNull());
    rig.window.showAbout();
    QVERIFY(rig.window.aboutWindow() != nullptr);
}

void TestWindowActions::editMenu_actsOnFocusedField() {
    WindowRig rig;
    rig.window.show();
    rig.window.activateWindow();
    // A widget gets the application's keyboard focus only in an active window, and the Edit
    // commands need a focused field to act on.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.controller.userLevels.Gray_TF.setText("55");
    auto* gray = rig.find<QLineEdit>("Gray_TF");
    gray->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), gray);
    const auto& edit = rig.window.menuActions().edit;

    edit.selectAll->trigger();
    QCOMPARE(gray->selectedText(), QStringLiteral("55"));
    // Cut empties the field and puts 55 on the clipboard. Two pastes give 5555, and one undo takes
    // back only the second paste, leaving 55. Every step depends on the one before, so the order
    // matters.
    edit.cut->trigger();
    QCOMPARE(rig.controller.userLevels.Gray_TF.text(), std::string());
    edit.paste->trigger();
    edit.paste->trigger();
    QCOMPARE(rig.controller.userLevels.Gray_TF.text(), std::string("5555"));
    edit.undo->trigger();
    QCOMPARE(gray->text(), QStringLiteral("55"));
    edit.selectAll->trigger();
    // Clear removes the selection, which is why everything is selected first, and the model must
    // become empty with the field.
    edit.clear->trigger();
    QCOMPARE(rig.controller.userLevels.Gray_TF.text(), std::string());
}

void TestWindowActions::escape_pressesIdentityButton() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::UsbTab);
    rig.window.show();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* command = rig.find<QLineEdit>("TxText");
    command->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), command);
    // The key goes to the command field, which has the focus, yet it must act as a press of the ID
    // button. The field is empty, so the id? in the transcript cannot come from typed text.
    QTest::keyClick(command, Qt::Key_Escape);
    QCOMPARE(rig.transcript(), QStringList{"id?"});
}

void TestWindowActions::tabKey_walksUsbTabInReadingOrder() {
    WindowRig rig;
    rig.showTab(kvr::MainWindow::UsbTab);
    rig.window.show();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    rig.find<QComboBox>("PortPopup")->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QStringList walked{QApplication::focusWidget()->objectName()};
    // Nine presses after the starting widget give ten names. Each press goes to whichever widget
    // has the focus at that moment.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QApplication::focusWidget()->objectName());
    }
    // The last name is compared with itself, so the list fixes the first nine and leaves open
    // where Tab goes after the reply area.
    QCOMPARE(walked,
             (QStringList{"PortPopup", "BaudPopup", "ConnectPB", "IDPB", "Model_PB",
                          "Gen_Version_PB", "Anz_Version_PB", "TxText", "RxText", walked.last()}));
    // Tab leaves the reply area instead of staying in it.
    QVERIFY(walked.last() != QStringLiteral("RxText"));
}

// The HDR and analyzer pages are built when their tabs are first chosen, here out of order; the
// Tab key still meets the pages' widgets tab by tab, as it does for pages built at the start.
void TestWindowActions::focusChain_meetsPagesBuiltLateInTheTabsOrder() {
    WindowRig rig;
    // The analyzer page comes after the HDR page in the tab bar but is built before it here, so a
    // chain that followed the order of building would be wrong.
    rig.showTab(kvr::MainWindow::AnalyzerTab);
    rig.showTab(kvr::MainWindow::HdrTab);
    QTabWidget* tabs = rig.window.tabs();
    QList<int> pageOfEach;
    // The focus chain is a ring through the widgets of the window, so the walk ends when it is
    // back at the window. Widgets that take no focus are passed over, and the others add the index
    // of the page that holds them.
    for (QWidget* w = rig.window.nextInFocusChain(); w != &rig.window; w = w->nextInFocusChain()) {
        for (int i = 0; i < tabs->count() && w->focusPolicy() != Qt::NoFocus; ++i) {
            if (tabs->widget(i)->isAncestorOf(w)) {
                pageOfEach << i;
            }
        }
    }
    // Without this, a chain that missed either late page could still be sorted and pass.
    QVERIFY(pageOfEach.contains(kvr::MainWindow::HdrTab) &&
            pageOfEach.contains(kvr::MainWindow::AnalyzerTab));
    // Sorted indexes mean that each page's widgets stand together and in tab order: 0 0 1 2 3
    // passes, 0 0 2 1 3 does not. The message shortens the list to the first appearance of each
    // page, here 0 2 1 3.
    QVERIFY2(std::is_sorted(pageOfEach.begin(), pageOfEach.end()),
             qPrintable(QStringLiteral("pages in the focus chain: ") + [&] {
                 QStringList pages;
                 for (const int i : pageOfEach) {
                     pages << QString::number(i);
                 }
                 pages.removeDuplicates();
                 return pages.join(u' ');
             }()));
}

void TestWindowActions::usbTab_reachedFromAPage_focusesWhereTheScanPutIt_data() {
    QTest::addColumn<bool>("scanAskedForFocus");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<QString>("focusedOnUsbTab");
    QTest::newRow("scan, Ctrl+Shift+Tab") << true << false << "TxText";
    QTest::newRow("scan, click on the tab") << true << true << "TxText";
    // Without a request the focus lands on the port popup, which is where the walk through this
    // page starts as well.
    QTest::newRow("no request, Ctrl+Shift+Tab") << false << false << "PortPopup";
}

// The scan puts the focus in the command field while the User Values tab is showing. The focus
// the user sees at the start stays where it was; the field is where the focus lands when it moves
// from a page to the USB tab, by the keyboard or by a click on the tab.
void TestWindowActions::usbTab_reachedFromAPage_focusesWhereTheScanPutIt() {
    QFETCH(bool, scanAskedForFocus);
    QFETCH(bool, byClick);
    QFETCH(QString, focusedOnUsbTab);
    WindowRig rig;
    QTabWidget* tabs = rig.window.tabs();
    rig.window.show();
    if (scanAskedForFocus) {
        rig.controller.link.TxText.requestFocus();
    }
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    // Holds with and without the request: a request for a field on a hidden page must not take the
    // focus away from the tab bar.
    QCOMPARE(QApplication::focusWidget(), tabs->tabBar());
    auto* gray = rig.find<QLineEdit>("Gray_TF");
    // Puts the focus inside a page, since a move that starts from the tab bar behaves differently
    // and has its own test.
    gray->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), gray);
    if (byClick) {
        QTabBar* bar = tabs->tabBar();
        // tabRect() is in the tab bar's own coordinates, so the click is sent to the bar and not
        // to the window.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kvr::MainWindow::UsbTab).center());
    } else {
        // Ctrl+Shift+Tab from the first tab goes round to the last, the USB tab.
        QTest::keyClick(gray, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(tabs->currentIndex(), kvr::MainWindow::UsbTab);
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedOnUsbTab);
}

void TestWindowActions::usbTab_clickedFromTheTabBar_keepsTheScansFocusForLater_data() {
    QTest::addColumn<bool>("userWentIntoThePage");
    QTest::addColumn<QString>("focusedOnReturn");
    // Looking at the tab leaves the request pending; going into the page uses it up, and the popup
    // chosen there is then what gets the focus on return.
    QTest::newRow("only looked at the tab") << false << "TxText";
    QTest::newRow("chose the port popup") << true << "PortPopup";
}

// Clicked with the focus on the tab bar, the tab keeps the focus there. The command field still
// takes the focus when it next comes from a page, unless the user has been in the page in between.
void TestWindowActions::usbTab_clickedFromTheTabBar_keepsTheScansFocusForLater() {
    QFETCH(bool, userWentIntoThePage);
    QFETCH(QString, focusedOnReturn);
    WindowRig rig;
    QTabBar* bar = rig.window.tabs()->tabBar();
    rig.window.show();
    rig.controller.link.TxText.requestFocus();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kvr::MainWindow::UsbTab).center());
    // The click shows the USB page but leaves the focus on the bar, so the request has not been
    // served yet.
    QCOMPARE(QApplication::focusWidget(), bar);
    if (userWentIntoThePage) {
        rig.find<QComboBox>("PortPopup")->setFocus();
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // Going back to the first tab and into one of its fields makes the next click start from a
    // page, the case in which the USB page receives the focus.
    rig.find<QLineEdit>("Gray_TF")->setFocus();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kvr::MainWindow::UsbTab).center());
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedOnReturn);
}

void TestWindowActions::shortcut_runsEnablingPassBeforeItActs() {
    WindowRig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto& output = rig.controller.state.Output;
    // Disabled by hand, so the flag can be true again only if the enabling pass has run.
    output.setEnabled(0, false);
    bool enabledWhenActing = false;
    // The flag is read at the moment the action fires. Reading it after the key press could not
    // tell a pass that ran before the action from one that ran after it.
    QObject::connect(rig.find<QAction>("Save_History"), &QAction::triggered, &rig.window,
                     [&] { enabledWhenActing = output.isEnabled(0); });
    QTest::keySequence(&rig.window, QKeySequence::Save);
    QVERIFY(enabledWhenActing);
    // A click on a button is no menu and no shortcut: it leaves the enabled flags alone.
    output.setEnabled(0, false);
    // The flag was switched off again just before, and it must still be off after the click.
    rig.find<QPushButton>("RecordUser_PB")->click();
    QVERIFY(!output.isEnabled(0));
}

QTEST_MAIN(TestWindowActions)
#include "tst_window_actions.moc"
