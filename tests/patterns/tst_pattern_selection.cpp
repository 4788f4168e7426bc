// Choosing a test pattern and a pattern modifier: marks, status labels, the border line, the
// history and the command lines, with a unit attached, with one that refuses, and in demo mode.
#include <QStringList>
#include <QtTest>

#include "pattern_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// The three ways the unit can behave. Answers leaves the fake port's own replies in place, Refuses
// scripts an error reply for each expected line, and Demo builds the rig unauthorized, so that no
// line reaches the port.
enum class Unit { Answers, Refuses, Demo };

}  // namespace

// Each test builds its own PatternRig, so marks, labels, history and transcript start afresh and
// no test depends on another having run. Where a test acts, it triggers menu items on rig.state.
class TestPatternSelection : public QObject {
    Q_OBJECT

private slots:
    void choice_updatesPictureWhateverTheUnit_data();
    void choice_updatesPictureWhateverTheUnit();
    void sameItemTwice_sendsAndRecordsTwice();
    void otherSubmenu_leavesOnlyTheNewItemMarked();
    void labels_repaintBeforeCommandsGoOut();
    void choice_leavesModifiersAndSignalAlone();
    void modifier_sendsItsOneCommandAndMovesItsMark_data();
    void modifier_sendsItsOneCommandAndMovesItsMark();
    void modifierTwice_sendsTwice();
    void modifierStartMarks_areTheDefaults();
};

// Crosses five choices with three unit behaviours into 15 rows. The labels and the history name
// expected are the same for all three; only the sent lines differ, being empty in demo mode.
void TestPatternSelection::choice_updatesPictureWhateverTheUnit_data() {
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<int>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("historyName");

    struct Choice {
        const char* tag;
        PatternArray array;
        int index;
        QStringList sent;
        const char *group, *pattern, *border, *historyName;
    };
    // The first two rows share index 7 and the second command GS50 but sit in different arrays:
    // the first command, NormalGS or HighGS, sets them apart, as do the group, border and history
    // texts.
    const Choice choices[] = {
        {"50% window",
         PatternArray::Grayscale100,
         7,
         {"NormalGS", "GS50"},
         "Grayscale 0%-100%",
         "50% Window",
         "Gray Border 0% (Default)",
         "GSWindow50"},
        {"104.5% window",
         PatternArray::Grayscale109,
         7,
         {"HighGS", "GS50"},
         "Grayscale 100%-109%",
         "104.5% Window",
         "Gray Border 100% (Default)",
         "GSHWindow104.5"},
        {"0%-100% bars",
         PatternArray::Grayscale100,
         0,
         {"NormalGS", "GSVert"},
         "Grayscale 0%-100%",
         "0%-100% Vertical Bars",
         "N/A",
         "GSVertBars"},
        {"75% colorbars",
         PatternArray::Color75,
         1,
         {"CB75"},
         "Color 75",
         "75% Colorbars",
         "N/A",
         "ColorBars75"},
        {"PLUGE stripe",
         PatternArray::PLUGE,
         10,
         {"PLUGEW10050"},
         "PLUGE",
         "50%/100% Window 98%/102% Stripe ",
         "N/A",
         "PLUGEW10050"},
    };
    const std::pair<Unit, const char*> units[] = {
        {Unit::Answers, "connected"}, {Unit::Refuses, "unit answers ER"}, {Unit::Demo, "demo"}};
    for (const auto& [unit, unitTag] : units) {
        for (const auto& c : choices) {
            // The choice's tag goes in through %s, so the percent sign in a tag such as 50% window
            // is copied as it is and not read as a format.
            QTest::addRow("%s, %s", c.tag, unitTag)
                << unit << int(c.array) << c.index << (unit == Unit::Demo ? QStringList{} : c.sent)
                << QString(c.group) << QString(c.pattern) << QString(c.border)
                << QString(c.historyName);
        }
    }
}

void TestPatternSelection::choice_updatesPictureWhateverTheUnit() {
    QFETCH(Unit, unit);
    QFETCH(int, array);
    QFETCH(int, index);
    QFETCH(QStringList, sent);
    QFETCH(QString, group);
    QFETCH(QString, pattern);
    QFETCH(QString, border);
    QFETCH(QString, historyName);

    PatternRig rig(unit != Unit::Demo);
    if (unit == Unit::Refuses) {
        // Replies are keyed by the line sent. For the 50% window both NormalGS and GS50 get ER 01,
        // and the transcript must still hold both: a refused first line does not hold back the
        // second.
        for (const auto& line : sent) {
            rig.unit.replies[line.toStdString()] = "ER 01\r\n";
        }
    }
    rig.state.pattern(static_cast<PatternArray>(array)).trigger(index);

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(textOf(rig.state.Group_LBL), group);
    // The comparison is exact, so the trailing space in the PLUGE stripe's text counts.
    QCOMPARE(textOf(rig.state.Pattern_LBL), pattern);
    QCOMPARE(textOf(rig.state.Border_LBL), border);
    // A fresh rig starts with Color75(0) marked. One mark in total, and that on the triggered
    // item, shows the start mark was cleared, also when the choice is in the same array.
    QCOMPARE(rig.markedPatterns().size(), 1);
    QVERIFY(rig.state.pattern(static_cast<PatternArray>(array)).isMarked(index));
    QCOMPARE(rig.history.User_LB.rowCount(), 1);
    QCOMPARE(rig.historyRow(0), (QStringList{historyName, "", "", "", ""}));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 0);
}

// Choosing the marked item again is a full choice: it is neither skipped as unchanged nor merged
// with the last history row.
void TestPatternSelection::sameItemTwice_sendsAndRecordsTwice() {
    PatternRig rig;
    auto& grayscale = rig.state.pattern(PatternArray::Grayscale10);
    grayscale.trigger(3);
    grayscale.trigger(3);

    QCOMPARE(rig.transcript(), (QStringList{"LowGS", "GS10", "LowGS", "GS10"}));
    QCOMPARE(rig.history.User_LB.rowCount(), 2);
    QCOMPARE(rig.historyRow(0), (QStringList{"GSLWindow1", "", "", "", ""}));
    QCOMPARE(rig.historyRow(1), rig.historyRow(0));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 1);
    QCOMPARE(rig.markedPatterns(), QStringList{"Grayscale10(3)"});
}

void TestPatternSelection::otherSubmenu_leavesOnlyTheNewItemMarked() {
    PatternRig rig;
    QCOMPARE(rig.markedPatterns(), QStringList{"Color75(0)"});

    rig.state.pattern(PatternArray::Grayfield).trigger(14);
    QCOMPARE(rig.markedPatterns(), QStringList{"Grayfield(14)"});
    rig.state.pattern(PatternArray::Special).trigger(10);
    QCOMPARE(rig.markedPatterns(), QStringList{"Special(10)"});
    rig.state.pattern(PatternArray::Special).trigger(11);
    QCOMPARE(rig.markedPatterns(), QStringList{"Special(11)"});
    // A user-level pattern marks a second item of its own; the next menu choice clears both.
    rig.state.pattern(PatternArray::Color100).mark(15);
    rig.state.pattern(PatternArray::CMB).trigger(13);
    QCOMPARE(rig.markedPatterns(), QStringList{"CMB(13)"});
    // Four lines for four triggers: mark() on Color100 changed a mark without sending anything.
    QCOMPARE(rig.transcript(), (QStringList{"GFUser", "UCheckerBd", "UInvChkerBd", "CMB_MYMC"}));
}

// Each repaint request is logged with the number of lines the port had received by then, which
// turns the order of painting and sending into text that can be compared.
void TestPatternSelection::labels_repaintBeforeCommandsGoOut() {
    PatternRig rig;
    QStringList repaints;
    auto group = rig.state.Group_LBL.repaintRequested.connect([&] {
        repaints.append(QString("Group %1 after %2 lines")
                            .arg(textOf(rig.state.Group_LBL))
                            .arg(rig.unit.transcript.size()));
    });
    auto pattern = rig.state.Pattern_LBL.repaintRequested.connect([&] {
        repaints.append(QString("Pattern %1 after %2 lines")
                            .arg(textOf(rig.state.Pattern_LBL))
                            .arg(rig.unit.transcript.size()));
    });

    rig.state.pattern(PatternArray::Grayscale109).trigger(12);
    // The second choice sets the same texts again, and a repaint is still expected. Its count is 2
    // because the first choice's two lines are out and its own are not.
    rig.state.pattern(PatternArray::Grayscale109).trigger(12);

    QCOMPARE(repaints, (QStringList{"Group Grayscale 100%-109% after 0 lines",
                                    "Pattern 109.0% Window after 0 lines",
                                    "Group Grayscale 100%-109% after 2 lines",
                                    "Pattern 109.0% Window after 2 lines"}));
}

void TestPatternSelection::choice_leavesModifiersAndSignalAlone() {
    PatternRig rig;
    rig.state.Output_LBL.setText("RGB-PC");
    rig.state.pattern(PatternArray::Grayscale100).trigger(7);

    QCOMPARE(rig.state.WSize.currentIndex(), 3);
    QCOMPARE(rig.state.CBSize.currentIndex(), 2);
    QCOMPARE(rig.state.GS_PLUGE.currentIndex(), 0);
    QCOMPARE(rig.state.Output.currentIndex(), 2);
    QVERIFY(rig.state.F5994.isMarked(0));
    QCOMPARE(textOf(rig.state.Output_LBL), QString("RGB-PC"));
    QCOMPARE(rig.transcript(), (QStringList{"NormalGS", "GS50"}));
}

// Eight items in two modes make 16 rows. The indices are menu positions, not values: CBSize 0
// sends CBSize2, and in GS_PLUGE On is 0 and Off is 1.
void TestPatternSelection::modifier_sendsItsOneCommandAndMovesItsMark_data() {
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("command");

    for (const bool authorized : {true, false}) {
        const char* mode = authorized ? "connected" : "demo";
        QTest::addRow("12.5%%, %s", mode) << authorized << "WSize" << 4 << "WSize12.5";
        QTest::addRow("5%%, %s", mode) << authorized << "WSize" << 0 << "WSize5";
        QTest::addRow("7.5%%, %s", mode) << authorized << "WSize" << 1 << "WSize7.5";
        QTest::addRow("20%%, %s", mode) << authorized << "WSize" << 7 << "WSize20";
        QTest::addRow("2x2, %s", mode) << authorized << "CBSize" << 0 << "CBSize2";
        QTest::addRow("9x9, %s", mode) << authorized << "CBSize" << 7 << "CBSize9";
        QTest::addRow("PLUGE Off, %s", mode) << authorized << "GS_PLUGE" << 1 << "GSPLUGEOff";
        // On is marked from the start, so this row triggers an item that already has the mark, and
        // the command is expected all the same.
        QTest::addRow("PLUGE On, %s", mode) << authorized << "GS_PLUGE" << 0 << "GSPLUGEOn";
    }
}

void TestPatternSelection::modifier_sendsItsOneCommandAndMovesItsMark() {
    QFETCH(bool, authorized);
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QString, command);

    PatternRig rig(authorized);
    // Choosing a pattern first gives the modifier something to disturb: labels, a pattern mark and
    // one history row. Its two lines are then cleared, leaving the transcript to the modifier.
    rig.state.pattern(PatternArray::Grayscale100).trigger(7);
    rig.unit.clearTranscript();
    const auto labelsBefore = QStringList{
        textOf(rig.state.Group_LBL), textOf(rig.state.Pattern_LBL), textOf(rig.state.Border_LBL)};
    // The data rows are made before a rig exists, so they name the array as text. A name other
    // than the first two falls through to GS_PLUGE.
    MenuItemArray& modifier = array == "WSize"    ? rig.state.WSize
                              : array == "CBSize" ? rig.state.CBSize
                                                  : rig.state.GS_PLUGE;

    modifier.trigger(index);

    QCOMPARE(rig.transcript(), authorized ? QStringList{command} : QStringList{});
    // Checked in demo mode too: the mark moves though nothing was sent, and exactly one item holds
    // it.
    for (int i = 0; i < modifier.count(); ++i) {
        QCOMPARE(modifier.isMarked(i), i == index);
    }
    QCOMPARE(rig.markedPatterns(), QStringList{"Grayscale100(7)"});
    QCOMPARE((QStringList{textOf(rig.state.Group_LBL), textOf(rig.state.Pattern_LBL),
                          textOf(rig.state.Border_LBL)}),
             labelsBefore);
    QCOMPARE(rig.history.User_LB.rowCount(), 1);
}

// A second trigger neither toggles PLUGE back to On nor is dropped as a repeat.
void TestPatternSelection::modifierTwice_sendsTwice() {
    PatternRig rig;
    rig.state.GS_PLUGE.trigger(1);
    rig.state.GS_PLUGE.trigger(1);
    QCOMPARE(rig.transcript(), (QStringList{"GSPLUGEOff", "GSPLUGEOff"}));
    QVERIFY(rig.state.GS_PLUGE.isMarked(1));
    QVERIFY(!rig.state.GS_PLUGE.isMarked(0));
}

void TestPatternSelection::modifierStartMarks_areTheDefaults() {
    PatternRig rig;
    const auto markedCaption = [](const MenuItemArray& array) {
        return QString::fromStdString(array.caption(array.currentIndex()));
    };
    QCOMPARE(markedCaption(rig.state.WSize), QString("10.8%"));
    QCOMPARE(markedCaption(rig.state.CBSize), QString("4x4"));
    QCOMPARE(markedCaption(rig.state.GS_PLUGE), QString("On"));
    // Setting the start marks is not a choice: a fresh rig has sent nothing.
    QCOMPARE(rig.transcript(), QStringList{});
}

QTEST_GUILESS_MAIN(TestPatternSelection)
#include "tst_pattern_selection.moc"
