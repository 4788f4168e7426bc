// The history list as a table view over the panel model's list box: headings and widths, changes
// passed on one kind at a time (an append is an insertion, never a reset), the selection kept in
// step both ways, and a drop that moves the row in the list.
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "history/history_list.h"
#include "pattern_column.h"
#include "ui/list_box_view.h"
#include "window_rig.h"

using kvr::test::patternColumn;
using kvr::test::WindowRig;

namespace {

// Changes one side of a list and its table view, then reads the other: edits to a kvr::ListBox
// must appear through the view's model and selection, while clicks and model drops must arrive in
// the list. Model tests build a bare list and a ListBoxView on it, with the list declared first so
// that it outlives the view. Tests of the real headings, the mouse selection and the Delete button
// take both from a WindowRig instead. No state passes between tests, since each builds its own
// objects.
kvr::ListBoxView::Options historyOptions() {
    kvr::ListBoxView::Options options;
    options.columns = {{"Pattern"}, {"Gray", Qt::AlignCenter}};
    options.columnWidths = {120};
    options.reorderable = true;
    return options;
}

}  // namespace

class TestListBoxView : public QObject {
    Q_OBJECT

private slots:
    void historyList_showsHeadingsWidthsAlignment();
    void append_insertsRowsWithoutReset();
    void removeAndMove_followTheList();
    void selection_followsBothWays();
    void drop_asTheViewCallsIt_movesRow_data();
    void drop_asTheViewCallsIt_movesRow();
    void columnCountChange_resetsView();
    void longList_opensWithFixedRowHeight();
    void longCell_showsShortPrefixWholeCharacters_data();
    void longCell_showsShortPrefixWholeCharacters();
};

// Reads the view that the window itself sets up, so the expected headings come from the window's
// options and not from historyOptions(); the leading spaces of the first heading are part of the
// comparison.
void TestListBoxView::historyList_showsHeadingsWidthsAlignment() {
    WindowRig rig;
    auto* view = rig.find<QTableView>("User_LB");
    QVERIFY(view != nullptr);
    const QAbstractItemModel* model = view->model();
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c) {
        headings.append(model->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(headings, (QStringList{"        Pattern", "Gray", "Red", "Green", "Blue"}));
    QVERIFY(!view->horizontalHeader()->isHidden());
    QCOMPARE(view->columnWidth(0), 120);
    QCOMPARE(view->columnWidth(1), 50);
    QCOMPARE(view->columnWidth(2), 50);
    QCOMPARE(view->columnWidth(3), 50);
    // The last column stretches to fill the view, so its width depends on the window size and only
    // columns 0 to 3 are compared with fixed numbers.
    QVERIFY(view->horizontalHeader()->stretchLastSection());
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(view->dragDropMode(), QAbstractItemView::InternalMove);

    rig.controller.history.User_LB.appendRow({"GrayField%", "50", "", "", ""});
    const auto alignment = [model](int c) {
        return model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Column 0 is tested with a mask, so a vertical alignment flag may accompany AlignLeft; the
    // other columns must equal AlignCenter exactly.
    QVERIFY(alignment(0) & Qt::AlignLeft);
    for (int c = 1; c < 5; ++c) {
        QCOMPARE(alignment(c), Qt::Alignment(Qt::AlignCenter));
    }
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

void TestListBoxView::append_insertsRowsWithoutReset() {
    kvr::ListBox list(5);
    kvr::ListBoxView view(list, historyOptions());
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    list.appendRow({"ColorBars75"});
    list.appendRows({{"A"}, {"B"}, {"C"}});
    QCOMPARE(resets.size(), 0);
    // Two calls give two signals, however many rows each adds. The second one covers the rows as a
    // single range: with one row already present, three more occupy rows 1 to 3, which are the
    // first and last arguments of rowsInserted.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 3);
    QCOMPARE(patternColumn(view.model()), (QStringList{"ColorBars75", "A", "B", "C"}));
    list.setCell(2, 1, "40");
    QCOMPARE(view.model()->index(2, 1).data().toString(), QStringLiteral("40"));
}

void TestListBoxView::removeAndMove_followTheList() {
    kvr::ListBox list(5);
    kvr::ListBoxView view(list, historyOptions());
    list.appendRows({{"A"}, {"B"}, {"C"}, {"D"}});
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(view.model(), &QAbstractItemModel::rowsMoved);
    // The second argument is the row's final index, counted after it has been taken out: moving 0
    // to 2 turns A B C D into B C A D, with A at index 2.
    list.moveRow(0, 2);
    QCOMPARE(patternColumn(view.model()), (QStringList{"B", "C", "A", "D"}));
    list.moveRow(3, 0);
    QCOMPARE(patternColumn(view.model()), (QStringList{"D", "B", "C", "A"}));
    list.removeRow(1);
    QCOMPARE(patternColumn(view.model()), (QStringList{"D", "C", "A"}));
    QCOMPARE(moved.size(), 2);
    QCOMPARE(resets.size(), 0);
    // Clearing the list comes after the signal counts have been checked, so this test only
    // requires the view to end up empty and leaves open which signal announces it.
    list.removeAllRows();
    QCOMPARE(view.model()->rowCount(), 0);
}

void TestListBoxView::selection_followsBothWays() {
    WindowRig rig;
    auto& list = rig.controller.history.User_LB;
    auto* view = rig.find<QTableView>("User_LB");
    list.appendRows({{"A"}, {"B"}, {"C"}});
    // selectedRows() reports a row only when all its columns are selected, so this helper also
    // proves that the selection covers whole rows. It gives -1 for no selection, the same value
    // the list uses.
    const auto viewRow = [view] {
        const auto rows = view->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    };

    list.select(1);
    QCOMPARE(viewRow(), 1);

    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // The click lands on column 3, for which the appended row gave no text. It must still select
    // the entire row 2 and carry that index back to the list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 3)).center());
    QCOMPARE(list.selectedIndex(), 2);
    QCOMPARE(viewRow(), 2);

    // "Delete Line" removes the selected row and selects the row that took its place.
    list.select(0);
    // Deleting row 0 of A B C leaves B C, and the selected index stays 0 but now means B. List and
    // view are both checked, because the index alone looks unchanged.
    rig.find<QPushButton>("Delete_PB")->click();
    QCOMPARE(patternColumn(list), (QStringList{"B", "C"}));
    QCOMPARE(list.selectedIndex(), 0);
    QCOMPARE(viewRow(), 0);
    list.select(-1);
    QCOMPARE(viewRow(), -1);
}

// "row" is an insertion gap counted before the move, so a downward move ends one lower: A from 0
// into gap 2 lands at index 1, giving B A C. A row of -1 means no gap: with a parent row the drop
// goes before that parent, and without one it goes to the end.
void TestListBoxView::drop_asTheViewCallsIt_movesRow_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("parentRow");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("between rows, downwards") << 0 << 2 << -1 << QStringList{"B", "A", "C"};
    QTest::newRow("between rows, upwards") << 2 << 0 << -1 << QStringList{"C", "A", "B"};
    QTest::newRow("below the last row") << 0 << -1 << -1 << QStringList{"B", "C", "A"};
    QTest::newRow("onto a row lands before it") << 2 << -1 << 1 << QStringList{"A", "C", "B"};
    QTest::newRow("back where it was") << 1 << 1 << -1 << QStringList{"A", "B", "C"};
}

// The model half of a drop: what the view hands to the model once the mouse is let go.
void TestListBoxView::drop_asTheViewCallsIt_movesRow() {
    QFETCH(int, from);
    QFETCH(int, row);
    QFETCH(int, parentRow);
    QFETCH(QStringList, order);
    kvr::ListBox list(5);
    kvr::ListBoxView view(list, historyOptions());
    list.appendRows({{"A"}, {"B"}, {"C"}});
    QAbstractItemModel* model = view.model();
    // mimeData() hands ownership to its caller, hence the unique_ptr. The payload is made before
    // the drop, while "from" still names the dragged row.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(from, 0)}));
    const QModelIndex parent = parentRow >= 0 ? model->index(parentRow, 0) : QModelIndex();
    QVERIFY(model->canDropMimeData(dragged.get(), Qt::MoveAction, row, 0, parent));
    QVERIFY(model->dropMimeData(dragged.get(), Qt::MoveAction, row, 0, parent));
    // The view then asks the model to remove the dragged rows; the model refuses, since the row
    // has already moved.
    QVERIFY(!model->removeRows(from, 1));
    QCOMPARE(patternColumn(list), order);

    // Plain text shaped like a history row is still refused, both when asked and when dropped, and
    // the list keeps its order. Only data made by the model itself is accepted here.
    QMimeData foreign;
    foreign.setText(QStringLiteral("ColorBars75,,,,"));
    QVERIFY(!model->canDropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
    QVERIFY(!model->dropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
    QCOMPARE(patternColumn(list), order);
}

void TestListBoxView::columnCountChange_resetsView() {
    kvr::ListBox list(12);
    kvr::ListBoxView::Options options;
    options.columnWidths = {60, 40};
    options.showHeadings = false;
    kvr::ListBoxView view(list, options);
    QCOMPARE(view.model()->columnCount(), 12);
    list.appendRow({"x"});
    // Changing the column count empties the list, so the row "x" is gone, while the configured
    // widths of 60 and 40 must be applied again after the model resets.
    list.setColumnCount(10);
    QCOMPARE(view.model()->columnCount(), 10);
    QCOMPARE(view.model()->rowCount(), 0);
    QCOMPARE(view.columnWidth(0), 60);
    QCOMPARE(view.columnWidth(1), 40);
    QVERIFY(view.horizontalHeader()->isHidden());
}

void TestListBoxView::longList_opensWithFixedRowHeight() {
    kvr::ListBox list(5);
    kvr::ListBoxView view(list, historyOptions());
    view.resize(400, 300);
    // With 100,000 rows, measuring each one for its height would be costly; the Fixed resize mode
    // checked below spares the view that work.
    std::vector<kvr::ListBox::Row> rows(100'000, kvr::ListBox::Row{"GSWindow50"});
    list.appendRows(std::move(rows));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    view.scrollToBottom();
    QCoreApplication::processEvents();
    // The probe sits just inside the bottom edge of the viewport, where the last row, index
    // 99,999, must be found after scrolling.
    QCOMPARE(view.rowAt(view.viewport()->height() - 2), 99'999);
    QCOMPARE(view.rowHeight(0), view.rowHeight(99'999));
}

// The limit is counted in bytes of the stored cell. In the last case 255 letters are followed by a
// two-byte character at offsets 255 and 256, so a cut at 256 would split it; the prefix therefore
// ends at 255 and the ellipsis follows.
void TestListBoxView::longCell_showsShortPrefixWholeCharacters_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("shown");

    const QByteArray longLine(4 * 1024 * 1024, 'x');
    QTest::newRow("short cell as it is") << QByteArray("GrayWindow%") << "GrayWindow%";
    QTest::newRow("4 MiB cell: a prefix and an ellipsis")
        << longLine << QString(256, 'x') + QChar(0x2026);
    // An "é" (two bytes) straddling the cut is left out whole, not shown as a broken character.
    QTest::newRow("cut before a character, not through it")
        << QByteArray(255, 'a') + "\xc3\xa9" + QByteArray(100, 'b')
        << QString(255, 'a') + QChar(0x2026);
}

void TestListBoxView::longCell_showsShortPrefixWholeCharacters() {
    QFETCH(QByteArray, cell);
    QFETCH(QString, shown);

    kvr::ListBox list(5);
    kvr::ListBoxView view(list, historyOptions());
    list.appendRow({"GSWindow50", cell.toStdString()});
    QCOMPARE(view.model()->index(0, 1).data().toString(), shown);
}

QTEST_MAIN(TestListBoxView)
#include "tst_list_box_view.moc"
