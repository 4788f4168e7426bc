// View > Command Log through the real window: hidden at first, opened from the View menu, the
// exchange of a menu command listed in order, Copy, Clear and Save Log, and the dock's visibility
// carried to the next run.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "link/command_log.h"
#include "ui/command_log_dock.h"
#include "ui/command_log_model.h"
#include "window_rig.h"

using kvr::test::WindowRig;

namespace {

// Joins each row's cells with bars, starting at column 1 because column 0 holds the time, which
// differs from run to run. An empty last cell leaves a trailing bar, as in the Sent rows, which
// have no round trip.
QStringList rowsOf(const QAbstractItemModel* model) {
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < model->columnCount(); ++c) {
            cells.append(model->index(r, c).data().toString());
        }
        rows.append(cells.join('|'));
    }
    return rows;
}

void choose50PercentWindow(WindowRig& rig) {
    QAction* item = rig.item("PatternGrayscale100", QStringLiteral("50% Window"));
    QVERIFY(item != nullptr);
    // Triggering an item from code does not open its menu, so the signal that a user's opening
    // would send is sent by hand first.
    emit rig.menu("PatternGrayscale100")->aboutToShow();
    item->trigger();
}

// Finds the action by its exact text, so a mnemonic ampersand added to the caption would break the
// match. Returns null when there is none; the start-up case checks for that, the others use the
// result directly.
QAction* viewCommandLog(WindowRig& rig) {
    for (QAction* action : rig.menu("ViewMenu")->actions()) {
        if (action->text() == QStringLiteral("Command Log")) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

class TestCommandLogDock : public QObject {
    Q_OBJECT

private slots:
    void start_dockHiddenAndViewMenuOffersIt();
    void menuCommand_listedInOrderWithRoundTrips();
    void commandsWhileHidden_listedAtTheFirstShowing();
    void copy_putsSelectedRowsOnClipboard();
    void clear_andSaveLog_fromTheDock();
    void visibility_rememberedForTheNextRun();
    void fullLog_viewFollowsTheBound();
};

void TestCommandLogDock::start_dockHiddenAndViewMenuOffersIt() {
    WindowRig rig;
    rig.window.show();
    auto* dock = rig.find<kvr::CommandLogDock>("CommandLogDock");
    QVERIFY(dock != nullptr);
    QVERIFY(!dock->isVisible());
    QAction* toggle = viewCommandLog(rig);
    QVERIFY(toggle != nullptr);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());

    toggle->trigger();
    QVERIFY(dock->isVisible());
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!dock->isVisible());
}

void TestCommandLogDock::menuCommand_listedInOrderWithRoundTrips() {
    WindowRig rig;
    rig.window.show();
    viewCommandLog(rig)->trigger();
    choose50PercentWindow(rig);
    // The commands go out before the window gets its turn; the rows follow on the next turn.
    QTRY_COMPARE(rig.find<QTableView>("CommandLogView")->model()->rowCount(), 4);
    const QAbstractItemModel* model = rig.find<QTableView>("CommandLogView")->model();
    // One menu choice sends two commands, each followed by its reply, hence four rows. The doubled
    // backslashes mean that the log spells out control characters as visible text instead of
    // holding them raw.
    QCOMPARE(rowsOf(model), (QStringList{"Sent|NormalGS\\r|", "Reply|OK\\r\\n|0.0", "Sent|GS50\\r|",
                                         "Reply|OK\\r\\n|0.0"}));
    QVERIFY(!model->index(0, kvr::CommandLogModel::TimeColumn).data().toString().isEmpty());

    // A time-out is marked as such.
    rig.unit.poweredOff = true;
    rig.controller.channel.SendCommand("GS10");
    // The unanswered command adds two rows as well: Sent at index 4 and the time-out at index 5,
    // which fills the round-trip column just as a reply would.
    QTRY_COMPARE(model->rowCount(), 6);
    QCOMPARE(model->index(5, kvr::CommandLogModel::DirectionColumn).data().toString(),
             QStringLiteral("Time-out"));
    QCOMPARE(model->index(5, kvr::CommandLogModel::RoundTripColumn).data().toString(),
             QStringLiteral("5000.0"));
}

// The dock's table is made at its first showing, from the log as it is then: what was sent while
// nobody looked is there at once, and the view is at its newest row.
void TestCommandLogDock::commandsWhileHidden_listedAtTheFirstShowing() {
    WindowRig rig;
    rig.window.show();
    choose50PercentWindow(rig);
    for (int i = 0; i < 20; ++i) {
        rig.controller.channel.SendCommand("GS10");
    }
    // Gives the window its turn while the dock is still hidden, so any pending update for the
    // logged rows is dealt with before the first showing.
    QCoreApplication::processEvents();
    viewCommandLog(rig)->trigger();
    auto* view = rig.find<QTableView>("CommandLogView");
    QVERIFY(view != nullptr);
    QCOMPARE(rowsOf(view->model()).mid(0, 2),
             (QStringList{"Sent|NormalGS\\r|", "Reply|OK\\r\\n|0.0"}));
    // The menu choice gives 2 commands and the loop 20 more; with one reply each that makes 22 * 2
    // = 44 rows.
    QCOMPARE(view->model()->rowCount(), 44);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // Without a real scroll range the next comparison would hold trivially as 0 == 0, so the case
    // first waits until the rows overflow the view.
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

void TestCommandLogDock::copy_putsSelectedRowsOnClipboard() {
    WindowRig rig;
    rig.window.show();
    viewCommandLog(rig)->trigger();
    choose50PercentWindow(rig);
    auto* view = rig.find<kvr::CommandLogView>("CommandLogView");
    QTRY_COMPARE(view->model()->rowCount(), 4);
    view->selectRow(2);
    // Adds row 0 to the selection without dropping row 2. Row 2 was selected first, yet the copy
    // below must list row 0 first: the order is that of the table, not of the selecting.
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);

    rig.find<QPushButton>("CommandLogCopy")->click();
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    // Two rows, each ended by a newline, split into three pieces, the last one empty. The first
    // field of a line is the time, which the checks below cut off.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).section('\t', 1), QStringLiteral("Sent\tNormalGS\\r\t"));
    QCOMPARE(lines.at(1).section('\t', 1), QStringLiteral("Sent\tGS50\\r\t"));

    // Edit > Copy acts on the log when it has the focus.
    QApplication::clipboard()->clear();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    rig.window.menuActions().edit.copy->trigger();
    // The clipboard was emptied before this, and an empty text splits into one piece, so three
    // pieces can only come from the menu's Copy.
    QCOMPARE(QApplication::clipboard()->text().split('\n').size(), 3);
}

void TestCommandLogDock::clear_andSaveLog_fromTheDock() {
    WindowRig rig;
    rig.window.show();
    viewCommandLog(rig)->trigger();
    choose50PercentWindow(rig);
    auto* view = rig.find<QTableView>("CommandLogView");
    QTRY_COMPARE(view->model()->rowCount(), 4);

    const QString path = rig.preferences.filePath(QStringLiteral("saved log.txt"));
    // The answer to the save dialog has to be queued before the click that asks for it.
    rig.dialogs.saveFiles.push_back(path.toStdString());
    rig.find<QPushButton>("CommandLogSave")->click();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file has one line more than the four rows of the table.
    QCOMPARE(QString::fromUtf8(saved.readAll()).count('\n'), 5);

    rig.find<QPushButton>("CommandLogClear")->click();
    QTRY_COMPARE(view->model()->rowCount(), 0);
    rig.controller.channel.SendCommand("GS10");
    QTRY_COMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->index(0, kvr::CommandLogModel::TextColumn).data().toString(),
             QStringLiteral("GS10\\r"));
}

void TestCommandLogDock::visibility_rememberedForTheNextRun() {
    QTemporaryDir preferences;
    const std::string folder = preferences.path().toStdString();
    // One program run: a fresh controller and window that share nothing with the previous run but
    // the preferences folder. It checks how the dock starts, then toggles it only if it should end
    // differently. The three calls below go from hidden to open, from open to hidden, and confirm
    // that hidden is remembered too.
    const auto run = [&folder](bool open, bool expectOpenAtStart) {
        kvr::test::FakeClock clock;
        kvr::test::FakePort port{clock};
        kvr::test::FakeDialogs dialogs;
        kvr::Controller controller{port, clock, dialogs, folder};
        kvr::MainWindow window{controller};
        window.show();
        QCOMPARE(window.commandLogDock()->isVisible(), expectOpenAtStart);
        if (open != expectOpenAtStart) {
            window.commandLogDock()->toggleViewAction()->trigger();
        }
        window.close();
    };
    run(true, false);
    run(false, true);
    run(false, false);
}

void TestCommandLogDock::fullLog_viewFollowsTheBound() {
    WindowRig rig;
    rig.window.show();
    viewCommandLog(rig)->trigger();
    auto* view = rig.find<QTableView>("CommandLogView");
    kvr::CommandLog& log = rig.controller.commandLog;
    for (std::size_t i = 0; i < kvr::CommandLog::kCapacity + 3; ++i) {
        const std::string text = std::to_string(i);
        log.append(kvr::ChannelEvent{kvr::ChannelEvent::Kind::Sent, {}, text});
        // Lets the model catch up once at 11 rows. The other 99992 entries then arrive without a
        // turn of the event loop, so the model must cope with one burst that also pushes old
        // entries out.
        if (i == 10) {
            QTRY_COMPARE(view->model()->rowCount(), 11);
        }
    }
    QTRY_COMPARE(view->model()->rowCount(), static_cast<int>(kvr::CommandLog::kCapacity));
    const QAbstractItemModel* model = view->model();
    QCOMPARE(model->index(0, kvr::CommandLogModel::TextColumn).data().toString(),
             QStringLiteral("3"));
    // The texts count from 0, so the last of kCapacity + 3 entries reads 100002 when the capacity
    // is 100000. The three oldest, 0 to 2, were dropped, which leaves 3 in the first row.
    QCOMPARE(
        model->index(model->rowCount() - 1, kvr::CommandLogModel::TextColumn).data().toString(),
        QStringLiteral("100002"));
}

QTEST_MAIN(TestCommandLogDock)
#include "tst_command_log_dock.moc"
