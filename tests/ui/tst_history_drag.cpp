// Reordering the history list by dragging, the whole way a user does it: press on a row, move,
// let go over another row; the row moves in the panel model's list and stays selected.
//
// Runs on Qt's "minimal" platform: the offscreen platform refuses every drag at once, while the
// minimal one runs the toolkit's own drag loop without a display.
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "pattern_column.h"
#include "window_rig.h"

using kvr::test::patternColumn;
using kvr::test::WindowRig;

namespace {

const QStringList kRows{"A", "B", "C", "D", "E"};

// A point on a row, in the coordinates of the view's window; dy moves it up or down from the
// row's middle.
QPoint rowPoint(const QTableView* view, int row, int dy = 0) {
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    return view->viewport()->mapTo(view->window(), cell.center() + QPoint(0, dy));
}

}  // namespace

class TestHistoryDrag : public QObject {
    Q_OBJECT

private slots:
    void drag_movesRowInList_data();
    void drag_movesRowInList();
};

void TestHistoryDrag::drag_movesRowInList_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("first row down, let go on the upper half of the fourth")
        << 0 << 3 << -4 << QStringList{"B", "C", "A", "D", "E"};
    QTest::newRow("last row up, let go on the upper half of the second")
        << 4 << 1 << -4 << QStringList{"A", "E", "B", "C", "D"};
    QTest::newRow("second row, let go on the lower half of the last")
        << 1 << 4 << 4 << QStringList{"A", "C", "D", "E", "B"};
    QTest::newRow("let go on itself: nothing moves") << 2 << 2 << 0 << kRows;
}

void TestHistoryDrag::drag_movesRowInList() {
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(int, dy);
    QFETCH(QStringList, order);
    WindowRig rig;
    auto& list = rig.controller.history.User_LB;
    for (const QString& name : kRows) {
        list.appendRow({name.toStdString()});
    }
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    auto* view = rig.find<QTableView>("User_LB");
    QWindow* window = rig.window.windowHandle();

    const QPoint start = rowPoint(view, from);
    const QPoint target = rowPoint(view, onto, dy);
    // Qt runs the drag in an event loop of its own: the moves that end it come from inside.
    bool released = false;
    QTimer::singleShot(50, view, [&] {
        QTest::mouseMove(window, target - QPoint(0, 2));
        QTest::mouseMove(window, target);
        QTest::mouseRelease(window, Qt::LeftButton, {}, target);
        released = true;
    });
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(0, 1));
    QTest::mouseMove(window, start + QPoint(0, QApplication::startDragDistance() + 6));
    QTRY_VERIFY(released);

    QCOMPARE(patternColumn(list), order);
    QCOMPARE(patternColumn(view->model()), order);
    // The dragged row is the selected one, in the list and on screen.
    const int expected = order.indexOf(kRows.at(from));
    QCOMPARE(list.selectedIndex(), expected);
    const auto selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), expected);

    // The next save writes the list in the order the user dragged it into.
    rig.controller.shutdown();
    QFile saved(QString::fromStdString(rig.controller.preferences.path()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QStringList savedOrder;
    for (const QByteArray& line : saved.readAll().split('\n')) {
        if (!line.isEmpty()) {
            savedOrder.append(QString::fromLatin1(line).section(',', 0, 0));
        }
    }
    QCOMPARE(savedOrder, order);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    QApplication app(argc, argv);
    TestHistoryDrag test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_history_drag.moc"
