// The history list: what the record mode lets in, the rows AddPattern2List and the user patterns
// append, Delete Line's new selection and Delete All's confirmation.
#include <QStringList>
#include <QtTest>

#include "history/history_list.h"
#include "state/generator_state.h"
#include "support/control_text.h"
#include "support/fake_dialogs.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// The history is built from state and dialogs, so both must be declared above it. The constructor
// body runs last and gives every test the same starting marks.
struct Rig {
    GeneratorState state;
    FakeDialogs dialogs;
    HistoryList history{state, dialogs};

    Rig() { state.setDefaultMarks(); }

    // Only the first column, for tests that care about which rows are there and in what order;
    // row() gives all the cells of one row.
    QStringList patternColumn() const {
        QStringList names;
        for (int i = 0; i < history.User_LB.rowCount(); ++i) {
            names.append(QString::fromStdString(history.User_LB.cell(i, 0)));
        }
        return names;
    }
    QStringList row(int index) const {
        QStringList cells;
        for (const auto& cell : history.User_LB.row(index)) {
            cells.append(QString::fromStdString(cell));
        }
        return cells;
    }
    // Goes through AddPattern2List, so it adds rows only while the record mode is All. A test that
    // wants rows in User Only mode must fill the list before it presses that button.
    void fill(const QStringList& names) {
        for (const auto& name : names) {
            history.AddPattern2List(name.toStdString());
        }
    }
};

}  // namespace

class TestHistoryList : public QObject {
    Q_OBJECT

private slots:
    void start_isEmptyRecordingAll();
    void recordButtons_switchModeAndLabel();
    void userOnly_addsNoCatalogueRowButUserRows();
    void recordAll_sameNameTwice_addsTwoIdenticalRows();
    void addPattern2List_refreshesBorderInEitherMode_data();
    void addPattern2List_refreshesBorderInEitherMode();
    void deleteLine_selectsFollowingOrLastRow_data();
    void deleteLine_selectsFollowingOrLastRow();
    void deleteAll_asksAndObeysTheAnswer_data();
    void deleteAll_asksAndObeysTheAnswer();
};

void TestHistoryList::start_isEmptyRecordingAll() {
    Rig rig;
    QCOMPARE(rig.history.User_LB.rowCount(), 0);
    QCOMPARE(rig.history.User_LB.columnCount(), 5);
    // -1 stands for no selected row, here and in the tables below.
    QCOMPARE(rig.history.User_LB.selectedIndex(), -1);
    QCOMPARE(rig.history.RecordAll(), true);
    QCOMPARE(textOf(rig.history.Record), QString("All"));
}

void TestHistoryList::recordButtons_switchModeAndLabel() {
    Rig rig;
    QCOMPARE(QString::fromStdString(rig.history.RecordUser_PB.caption()), QString("User Patterns"));
    QCOMPARE(QString::fromStdString(rig.history.RecordAll_PB.caption()), QString("All Patterns"));

    rig.history.RecordUser_PB.click();
    QCOMPARE(rig.history.RecordAll(), false);
    QCOMPARE(textOf(rig.history.Record), QString("User Only"));
    // A second press of the same button keeps the mode: each button sets its own mode, neither one
    // toggles.
    rig.history.RecordUser_PB.click();
    QCOMPARE(textOf(rig.history.Record), QString("User Only"));

    rig.history.RecordAll_PB.click();
    QCOMPARE(rig.history.RecordAll(), true);
    QCOMPARE(textOf(rig.history.Record), QString("All"));
    // Switching the mode asks nothing, in either direction.
    QVERIFY(rig.dialogs.questions.empty());
}

void TestHistoryList::userOnly_addsNoCatalogueRowButUserRows() {
    Rig rig;
    // Filled while the mode is still All; after the click below this call would add nothing.
    rig.fill({"SplitColorBars75"});
    rig.history.RecordUser_PB.click();

    rig.history.AddPattern2List("ColorBars75");
    QCOMPARE(rig.patternColumn(), QStringList{"SplitColorBars75"});
    // The name that was not recorded leaves the selection on row 0 as well.
    QCOMPARE(rig.history.User_LB.selectedIndex(), 0);

    // User rows are added in either mode, and the selection moves to the new row each time.
    rig.history.appendUserRow({"ColorWindow%", "", "75", "0", "100"});
    QCOMPARE(rig.history.User_LB.rowCount(), 2);
    QCOMPARE(rig.row(1), (QStringList{"ColorWindow%", "", "75", "0", "100"}));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 1);

    rig.history.appendUserRow({"GrayField8b", "235"});
    // The two given cells are filled up with empty ones to the five columns of the list.
    QCOMPARE(rig.row(2), (QStringList{"GrayField8b", "235", "", "", ""}));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 2);
}

void TestHistoryList::recordAll_sameNameTwice_addsTwoIdenticalRows() {
    Rig rig;
    rig.history.AddPattern2List("ColorBars75");
    // A repeated name is neither merged nor skipped, so the list keeps the order in which the
    // patterns were played, repeats included.
    rig.history.AddPattern2List("ColorBars75");

    QCOMPARE(rig.history.User_LB.rowCount(), 2);
    QCOMPARE(rig.row(0), (QStringList{"ColorBars75", "", "", "", ""}));
    QCOMPARE(rig.row(1), rig.row(0));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 1);
}

void TestHistoryList::addPattern2List_refreshesBorderInEitherMode_data() {
    QTest::addColumn<bool>("recordAll");
    QTest::addColumn<int>("rows");

    QTest::newRow("All") << true << 1;
    // No row is added in this mode, yet the test expects the same border text as for All.
    QTest::newRow("User Only") << false << 0;
}

void TestHistoryList::addPattern2List_refreshesBorderInEitherMode() {
    QFETCH(bool, recordAll);
    QFETCH(int, rows);

    Rig rig;
    if (!recordAll) {
        rig.history.RecordUser_PB.click();
    }
    // Clears the default marks set by the rig, so that the single mark made next is the only
    // pattern mark when the border text is worked out.
    rig.state.ClearPatternCheckmarks();
    rig.state.pattern(PatternArray::Grayscale109).mark(7);

    rig.history.AddPattern2List("GSHWindow104.5");

    QCOMPARE(rig.history.User_LB.rowCount(), rows);
    // The same text in both modes shows that the border is refreshed even when the name is not
    // recorded. Leaving AddPattern2List early in User Only mode, before the refresh, would break
    // this.
    QCOMPARE(textOf(rig.state.Border_LBL), QString("Gray Border 100% (Default)"));
}

void TestHistoryList::deleteLine_selectsFollowingOrLastRow_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<int>("selectedAfter");

    const QStringList three{"ColorBars75", "GSWindow50", "Overscan"};
    // Row 2 is gone and nothing follows it, so the selection falls back to the new last row, 1.
    QTest::newRow("last of three") << three << 2 << QStringList{"ColorBars75", "GSWindow50"} << 1;
    // The index stays 1, but it now means Overscan, which moved up. Pressing Delete Line again
    // therefore goes on down the list.
    QTest::newRow("middle of three: the next row takes its place")
        << three << 1 << QStringList{"ColorBars75", "Overscan"} << 1;
    QTest::newRow("first of three") << three << 0 << QStringList{"GSWindow50", "Overscan"} << 0;
    // With no row left the selection becomes -1, not 0.
    QTest::newRow("the only row") << QStringList{"Ramps"} << 0 << QStringList{} << -1;
    // Without a selection the button deletes nothing, even though the list has rows.
    QTest::newRow("no selection") << three << -1 << three << -1;
    QTest::newRow("empty list") << QStringList{} << -1 << QStringList{} << -1;
}

void TestHistoryList::deleteLine_selectsFollowingOrLastRow() {
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(QStringList, rowsAfter);
    QFETCH(int, selectedAfter);

    Rig rig;
    rig.fill(rows);
    // Needed after fill(), which leaves the last added row selected. With -1 it clears the
    // selection for the two cases without one.
    rig.history.User_LB.select(selected);

    rig.history.Delete_PB.click();

    QCOMPARE(rig.patternColumn(), rowsAfter);
    QCOMPARE(rig.history.User_LB.selectedIndex(), selectedAfter);
    // A single line is deleted at once; only Delete All asks first.
    QVERIFY(rig.dialogs.questions.empty());
}

void TestHistoryList::deleteAll_asksAndObeysTheAnswer_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("rowsAfter");

    QTest::newRow("Cancel keeps every row")
        << false << QStringList{"ColorBars75", "GSWindow50", "ColorWindow%"};
    QTest::newRow("Delete All empties the list") << true << QStringList{};
}

void TestHistoryList::deleteAll_asksAndObeysTheAnswer() {
    QFETCH(bool, confirm);
    QFETCH(QStringList, rowsAfter);

    Rig rig;
    rig.fill({"ColorBars75", "GSWindow50"});
    // A row with color values, so the Cancel case can check at the end that whole rows are kept,
    // not just their names.
    rig.history.appendUserRow({"ColorWindow%", "", "1", "2", "3"});
    // DefaultButton is the one captioned Delete All; the other answer is the way out of the
    // dialog.
    rig.dialogs.answers.push_back(confirm ? Dialogs::Answer::DefaultButton
                                          : Dialogs::Answer::OtherButton);

    rig.history.DeleteAll_PB.click();

    // Asked once whichever way it is answered. The check also guards front() on the next line,
    // because a failed QCOMPARE leaves the test.
    QCOMPARE(rig.dialogs.questions.size(), std::size_t(1));
    const auto& question = rig.dialogs.questions.front();
    QCOMPARE(question.icon, Dialogs::Icon::Caution);
    QCOMPARE(QString::fromStdString(question.message),
             QString("Are you sure you want to delete the entire history list?"));
    QCOMPARE(QString::fromStdString(question.defaultCaption), QString("Delete All"));
    QCOMPARE(QString::fromStdString(question.otherCaption), QString());
    QCOMPARE(rig.patternColumn(), rowsAfter);
    // After Cancel the selection is still on row 2, the user row added last; after Delete All
    // there is nothing to select.
    QCOMPARE(rig.history.User_LB.selectedIndex(), confirm ? -1 : 2);
    if (!confirm) {
        QCOMPARE(rig.row(2), (QStringList{"ColorWindow%", "", "1", "2", "3"}));
    }
}

QTEST_GUILESS_MAIN(TestHistoryList)
#include "tst_history_list.moc"
