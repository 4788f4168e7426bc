// Replaying history rows: every replay rule as one table (lines sent, checkmark, labels, border),
// the cells that are refused rather than sent, and the stepping buttons at the ends of the list.
#include <QByteArrayList>
#include <QStringList>
#include <QtTest>

#include "history/history_list.h"
#include "history/history_replay.h"
#include "state/generator_state.h"
#include "support/channel_rig.h"
#include "support/fake_dialogs.h"
#include "support/menu_marks.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// The ChannelRig base is built before the members, so its channel is ready when replay is made.
// Among the members, replay takes state and history and must stay below both; the tests never call
// it directly, they press the buttons of history.
struct Rig : ChannelRig {
    GeneratorState state;
    FakeDialogs dialogs;
    HistoryList history{state, dialogs};
    HistoryReplay replay{state, channel, history};

    // Passing false gives the rig for demo mode, in which nothing may be sent.
    explicit Rig(bool authorized = true) : ChannelRig(authorized) { state.setDefaultMarks(); }

    void addRow(const QByteArrayList& cells) {
        ListBox::Row row;
        for (const auto& cell : cells) {
            // Built from pointer and size, so NUL and invalid UTF-8 bytes reach the list as they
            // are. The refusal table depends on that.
            row.emplace_back(cell.constData(), static_cast<std::size_t>(cell.size()));
        }
        // Appends to the list box directly, past AddPattern2List, so neither the record mode nor
        // the border refresh plays a part in setting up a test.
        history.User_LB.appendRow(std::move(row));
    }
    void addRows(const QStringList& names) {
        for (const auto& name : names) {
            addRow({name.toUtf8()});
        }
    }

    // The test:: prefix is needed: inside the struct the plain name finds this member, which takes
    // no argument, and hides the free function.
    QStringList markedPatterns() const { return test::markedPatterns(state); }
};

QByteArrayList cellsOf(const QStringList& cells) {
    QByteArrayList bytes;
    for (const auto& cell : cells) {
        bytes << cell.toUtf8();
    }
    return bytes;
}

}  // namespace

// The tests set up the list, press one of its buttons and then look at what was sent and what is
// shown. None of them calls a replay method by name.
class TestHistoryReplay : public QObject {
    Q_OBJECT

private slots:
    void row_sendsItsRuleAndShowsIt_data();
    void row_sendsItsRuleAndShowsIt();
    void demoMode_changesPictureSendsNothing();
    void replay_leavesLevelsModeAndListAlone();
    void unsafeCell_isRefusedAndNothingChanges_data();
    void unsafeCell_isRefusedAndNothingChanges();
    void stepping_movesAndReplaysWithoutWrap_data();
    void stepping_movesAndReplaysWithoutWrap();
    void afterDrag_sendAndNextFollowTheNewOrder();
};

// Each table row gives the cells of one history row, then everything a replay of it must leave
// behind: the lines sent in order, the marked patterns and the three label texts.
void TestHistoryReplay::row_sendsItsRuleAndShowsIt_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("border");

    const QString gs100 = "Grayscale 0%-100%";
    const QString greyBorder = "Gray Border 0% (Default)";
    // An 8-bit level is multiplied by 4 before it is sent: 235 * 4 = 940. The label keeps the 235
    // that stands in the row.
    QTest::newRow("8-bit window 235 is sent as its 10-bit code")
        << QStringList{"GrayWindow8b", "235"}
        << QStringList{"NormalGS", "UWindow10", "940", "GSUser"} << QStringList{"Grayscale100(13)"}
        << gs100 << "User Gray Window 235 8-bit" << greyBorder;
    // Name and value are sent as separate lines, red, green and blue in turn, and the command that
    // shows the window comes last, when all three colors are set.
    QTest::newRow("10-bit colour window: three commands, unpadded, unlike its button")
        << QStringList{"ColorWindow10b", "", "64", "64", "64"}
        << QStringList{"UColorR10", "64", "UColorG10", "64", "UColorB10", "64", "UColorWin"}
        << QStringList{"Color75(8)"} << "Color 75"
        << "User Color Window 64,64,64  10b"
        << "N/A";
    // 235 * 4 = 940 and 16 * 4 = 64. The second cell is empty because color rows keep their values
    // in the third to fifth cells.
    QTest::newRow("8-bit colour field")
        << QStringList{"ColorField8b", "", "235", "16", "16"}
        << QStringList{"UColorR10", "940", "UColorG10", "64", "UColorB10", "64", "UColorField"}
        << QStringList{"Color100(15)"} << "Color 100"
        << "User Color Field 235,16,16  8b"
        << "N/A";
    QTest::newRow("percent colour window")
        << QStringList{"ColorWindow%", "", "75", "0", "0"}
        << QStringList{"UvalColorR", "75", "UvalColorG", "0", "UvalColorB", "0", "UColorWin"}
        << QStringList{"Color75(8)"} << "Color 75"
        << "User Color Window 75%,0%,0%"
        << "N/A";
    // A percent level is sent as it is written, with no check of its range.
    QTest::newRow("percent 150 is not clamped")
        << QStringList{"GrayWindow%", "150"}
        << QStringList{"NormalGS", "UvalWindow", "150", "GSUser"} << QStringList{"Grayscale100(13)"}
        << gs100 << "User Gray Window 150%" << greyBorder;
    // A field sends no NormalGS first, unlike the gray windows, and its border label is N/A.
    QTest::newRow("field in 10-bit form")
        << QStringList{"GrayField10b", "512"} << QStringList{"UField10", "512", "GFUser"}
        << QStringList{"Grayfield(14)"} << "Grayfield"
        << "User Grayfield 512 10-bit"
        << "N/A";
    // Shares the level command with the normal checkerboard; only the last command and the marked
    // item differ.
    QTest::newRow("inverse checkerboard in percent")
        << QStringList{"InvCheckerboard%", "100"} << QStringList{"UvalChkrBd", "100", "UInvChkerBd"}
        << QStringList{"Special(11)"} << "Special"
        << "User Inv Checkerboard 100%"
        << "N/A";
    // Text that is no number counts as 0, and 0 * 4 = 0 is sent. The label still shows the cell as
    // written.
    QTest::newRow("non-number in a 4 x form is sent as 0")
        << QStringList{"GrayField8b", "abc"} << QStringList{"UField10", "0", "GFUser"}
        << QStringList{"Grayfield(14)"} << "Grayfield"
        << "User Grayfield abc 8-bit"
        << "N/A";
    // The 10-bit form does no arithmetic, so the same text goes out unchanged. Together with the
    // case above this fixes which forms calculate and which copy.
    QTest::newRow("non-number in a written form is sent as written")
        << QStringList{"GrayField10b", "abc"} << QStringList{"UField10", "abc", "GFUser"}
        << QStringList{"Grayfield(14)"} << "Grayfield"
        << "User Grayfield abc 10-bit"
        << "N/A";
    // -5 * 4 = -20 is sent as 20, while the label keeps the minus sign.
    QTest::newRow("negative in a 4 x form has no minus sign")
        << QStringList{"Checkerboard8b", "-5"} << QStringList{"UChkrBd10", "20", "UCheckerBd"}
        << QStringList{"Special(10)"} << "Special"
        << "User Checkerboard -5 8-bit"
        << "N/A";
    // The numbers are first held to the 32-bit range and then multiplied in a wider type:
    // 2147483647 * 4 = 8589934588, and -2147483648 * 4 = -8589934592, sent without its sign.
    // "75.9" is cut to 75, which gives 300.
    QTest::newRow("huge number in a 4 x form saturates instead of overflowing")
        << QStringList{"ColorWindow8b", "", "99999999999999999999", "-99999999999999999999", "75.9"}
        << QStringList{"UColorR10", "8589934588", "UColorG10", "8589934592",
                       "UColorB10", "300",        "UColorWin"}
        << QStringList{"Color75(8)"} << "Color 75"
        << "User Color Window 99999999999999999999,-99999999999999999999,75.9  8b"
        << "N/A";
    // The rules not played above, once each: with the ones above, every user-level rule once.
    QTest::newRow("percent field")
        << QStringList{"GrayField%", "109"} << QStringList{"UvalField", "109", "GFUser"}
        << QStringList{"Grayfield(14)"} << "Grayfield"
        << "User Grayfield 109%"
        << "N/A";
    // 940 is already a 10-bit code and is sent as it stands, so this row sends the same lines as
    // the 8-bit 235 above. Only the label tells them apart.
    QTest::newRow("10-bit window")
        << QStringList{"GrayWindow10b", "940"}
        << QStringList{"NormalGS", "UWindow10", "940", "GSUser"} << QStringList{"Grayscale100(13)"}
        << gs100 << "User Gray Window 940 10-bit" << greyBorder;
    QTest::newRow("percent checkerboard")
        << QStringList{"Checkerboard%", "50"} << QStringList{"UvalChkrBd", "50", "UCheckerBd"}
        << QStringList{"Special(10)"} << "Special"
        << "User Checkerboard 50%"
        << "N/A";
    QTest::newRow("10-bit checkerboard")
        << QStringList{"Checkerboard10b", "1019"} << QStringList{"UChkrBd10", "1019", "UCheckerBd"}
        << QStringList{"Special(10)"} << "Special"
        << "User Checkerboard 1019 10-bit"
        << "N/A";
    // 200 * 4 = 800, by the same rule as the other 8-bit forms.
    QTest::newRow("8-bit inverse checkerboard")
        << QStringList{"InvCheckerboard8b", "200"} << QStringList{"UChkrBd10", "800", "UInvChkerBd"}
        << QStringList{"Special(11)"} << "Special"
        << "User Inv Checkerboard 200 8-bit"
        << "N/A";
    QTest::newRow("10-bit inverse checkerboard")
        << QStringList{"InvCheckerboard10b", "64"} << QStringList{"UChkrBd10", "64", "UInvChkerBd"}
        << QStringList{"Special(11)"} << "Special"
        << "User Inv Checkerboard 64 10-bit"
        << "N/A";
    // Three different values show that the cells go to red, green and blue in that order.
    QTest::newRow("percent colour field")
        << QStringList{"ColorField%", "", "100", "50", "25"}
        << QStringList{"UvalColorR", "100", "UvalColorG", "50", "UvalColorB", "25", "UColorField"}
        << QStringList{"Color100(15)"} << "Color 100"
        << "User Color Field 100%,50%,25%"
        << "N/A";
    QTest::newRow("10-bit colour field")
        << QStringList{"ColorField10b", "", "1019", "512", "4"}
        << QStringList{"UColorR10", "1019", "UColorG10", "512", "UColorB10", "4", "UColorField"}
        << QStringList{"Color100(15)"} << "Color 100"
        << "User Color Field 1019,512,4  10b"
        << "N/A";
    // A row with a name but no level replays the catalogue pattern. It marks item 7 of the group,
    // not item 13 as the user windows do.
    QTest::newRow("catalogue 50% window")
        << QStringList{"GSWindow50"} << QStringList{"NormalGS", "GS50"}
        << QStringList{"Grayscale100(7)"} << gs100 << "50% Window" << greyBorder;
    // A window of the low range sends LowGS first where the one above sends NormalGS, so the range
    // is set again on each replay.
    QTest::newRow("catalogue 1% window in the low range")
        << QStringList{"GSLWindow1"} << QStringList{"LowGS", "GS10"}
        << QStringList{"Grayscale10(3)"} << "Grayscale 0%-10%"
        << "1% Window" << greyBorder;
    // Sends the show command alone, without a level, and marks the same item 10 as the rows that
    // carry one.
    QTest::newRow("catalogue user checkerboard: the item a replayed Checkerboard% marks")
        << QStringList{"UCheckerBoard"} << QStringList{"UCheckerBd"} << QStringList{"Special(10)"}
        << "Special"
        << "User Checkerboard"
        << "N/A";
    // Four empty cells after the name make no difference from a row given by its name alone.
    QTest::newRow("catalogue colorbars")
        << QStringList{"ColorBars75", "", "", "", ""} << QStringList{"CB75"}
        << QStringList{"Color75(1)"} << "Color 75"
        << "75% Colorbars"
        << "N/A";
    // The group label must end up empty although the test sets it beforehand, so even this row
    // clears the labels.
    QTest::newRow("empty name sends nothing")
        << QStringList{""} << QStringList{} << QStringList{} << ""
        << ""
        << "N/A";
    // The 50 in the second cell is ignored, since no rule uses it. The name appears in the pattern
    // label, which shows the user which row was not understood.
    QTest::newRow("unknown name sends nothing, shows the name")
        << QStringList{"NoSuchPattern", "50"} << QStringList{} << QStringList{} << ""
        << "NoSuchPattern"
        << "N/A";
    // Differs only in case from the GSWindow50 row above, which does send.
    QTest::newRow("names are matched letter for letter")
        << QStringList{"gswindow50"} << QStringList{} << QStringList{} << ""
        << "gswindow50"
        << "N/A";
}

void TestHistoryReplay::row_sendsItsRuleAndShowsIt() {
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, marked);
    QFETCH(QString, group);
    QFETCH(QString, pattern);
    QFETCH(QString, border);

    Rig rig;
    // Set to a real group name first, so the rows that expect an empty group prove that the replay
    // clears the label.
    rig.state.Group_LBL.setText("Color 75");
    rig.addRow(cellsOf(cells));
    // Send works on the selected row, so the row is selected before the click.
    rig.history.User_LB.select(0);
    rig.history.Send_PB.click();

    // Compares the whole transcript in order; a missing, extra or swapped line fails the test.
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.markedPatterns(), marked);
    QCOMPARE(qs(rig.state.Group_LBL.text()), group);
    QCOMPARE(qs(rig.state.Pattern_LBL.text()), pattern);
    QCOMPARE(qs(rig.state.Border_LBL.text()), border);
}

void TestHistoryReplay::demoMode_changesPictureSendsNothing() {
    Rig rig(/*authorized=*/false);
    rig.addRow({"GrayWindow8b", "235"});
    rig.history.User_LB.select(0);
    rig.history.Send_PB.click();

    // Nothing goes out, but the mark and the label below change just as they do with an authorized
    // unit.
    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(rig.markedPatterns(), QStringList{"Grayscale100(13)"});
    QCOMPARE(qs(rig.state.Pattern_LBL.text()), QString("User Gray Window 235 8-bit"));
}

void TestHistoryReplay::replay_leavesLevelsModeAndListAlone() {
    Rig rig;
    rig.addRows({"GSWindow50", "ColorBars75"});
    rig.addRow({"GrayWindow8b", "235"});
    rig.history.User_LB.select(2);
    rig.history.Send_PB.click();

    // The record mode is still All, as it is at the start, yet replaying a row does not record it
    // again; otherwise the list would grow with each replay.
    QCOMPARE(rig.history.User_LB.rowCount(), 3);
    QCOMPARE(rig.history.User_LB.selectedIndex(), 2);
    // The cell keeps the 8-bit 235; the multiplied 940 is used only for sending.
    QCOMPARE(qs(rig.history.User_LB.cell(2, 1)), QString("235"));
}

// The cells belong to forms that send their text as written, where a bad byte would otherwise
// reach the line unchanged. Each reason is a piece of the message that the user must see.
void TestHistoryReplay::unsafeCell_isRefusedAndNothingChanges_data() {
    QTest::addColumn<QByteArrayList>("cells");
    QTest::addColumn<QString>("reason");

    QTest::newRow("tab") << QByteArrayList{"GrayWindow%", "50\tGS50"} << "control character";
    // The length 7 keeps the part after the NUL in the cell; without it the cell would be a plain
    // 50 and would be sent.
    QTest::newRow("NUL") << QByteArrayList{"GrayField10b", QByteArray("50\0GS50", 7)}
                         << "control character";
    // The fourth cell of a color row is green, and the message names it by color. The good 75
    // before it is not sent either.
    QTest::newRow("escape in a colour cell")
        << QByteArrayList{"ColorField%", "", "75", "\x1b[2J", "0"} << "Green cell";
    QTest::newRow("DEL") << QByteArrayList{"Checkerboard%", "5\x7f"} << "control character";
    QTest::newRow("non-ASCII") << QByteArrayList{"GrayField%", "5\xc3\xa9"} << "outside ASCII";
    QTest::newRow("invalid UTF-8")
        << QByteArrayList{"ColorWindow10b", "", "\xff\xfe", "0", "0"} << "Red cell";
    // Twelve characters are refused here, while the table of rules accepts twenty digits in a 4 x
    // form, because there the calculated number is sent and not the cell itself.
    QTest::newRow("longer than a level can be")
        << QByteArrayList{"GrayWindow10b", "123456789012"} << "longer than a level";
}

void TestHistoryReplay::unsafeCell_isRefusedAndNothingChanges() {
    QFETCH(QByteArrayList, cells);
    QFETCH(QString, reason);

    Rig rig;
    rig.addRows({"GSWindow50"});
    rig.addRow(cells);
    rig.history.User_LB.select(0);
    // Plays a good row first, so there are real marks and a real label that the refused row could
    // spoil.
    rig.history.Send_PB.click();
    const QStringList marks = rig.markedPatterns();
    const QString pattern = qs(rig.state.Pattern_LBL.text());
    // Drops the lines of the good row, so the check below sees only what the second click sends.
    rig.unit.clearTranscript();

    // Moves from row 0 to row 1, the refused one, and tries to replay it in the same click.
    rig.history.SendNext_PB.click();

    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(rig.markedPatterns(), marks);
    QCOMPARE(qs(rig.state.Pattern_LBL.text()), pattern);
    const QString message = qs(rig.rxText.text());
    // Rows are counted from 1 for the user, so index 1 is called row 2.
    QVERIFY2(message.startsWith("History row 2 was not sent: ") && message.contains(reason),
             qPrintable(message));
}

void TestHistoryReplay::stepping_movesAndReplaysWithoutWrap_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QStringList>("sent");

    // The three cases that send something all end on the middle row, each reaching it by another
    // button, so they expect the same CB75.
    QTest::newRow("Send on the middle row") << 1 << "Send" << 1 << QStringList{"CB75"};
    QTest::newRow("Send Next from the first row") << 0 << "Next" << 1 << QStringList{"CB75"};
    QTest::newRow("Send Prev from the last row") << 2 << "Prev" << 1 << QStringList{"CB75"};
    // At the end of the list the button does nothing: it neither goes round to the first row nor
    // sends the last one again.
    QTest::newRow("Send Next on the last row") << 2 << "Next" << 2 << QStringList{};
    QTest::newRow("Send Prev on the first row") << 0 << "Prev" << 0 << QStringList{};
    QTest::newRow("Send without selection") << -1 << "Send" << -1 << QStringList{};
    // Without a selection Next does not start at the first row, nor does Prev start at the last.
    QTest::newRow("Send Next without selection") << -1 << "Next" << -1 << QStringList{};
    QTest::newRow("Send Prev without selection") << -1 << "Prev" << -1 << QStringList{};
}

void TestHistoryReplay::stepping_movesAndReplaysWithoutWrap() {
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(int, selectedAfter);
    QFETCH(QStringList, sent);

    Rig rig;
    rig.addRows({"GSWindow50", "ColorBars75", "Overscan"});
    rig.history.User_LB.select(selected);
    // A reference, so the click reaches the history's own button. Any text other than Send or Next
    // stands for Prev.
    PushButton& pressed = button == "Send"   ? rig.history.Send_PB
                          : button == "Next" ? rig.history.SendNext_PB
                                             : rig.history.SendPrev_PB;
    pressed.click();

    QCOMPARE(rig.history.User_LB.selectedIndex(), selectedAfter);
    QCOMPARE(rig.transcript(), sent);
}

void TestHistoryReplay::afterDrag_sendAndNextFollowTheNewOrder() {
    Rig rig;
    rig.addRows({"GSWindow50", "ColorBars75", "Overscan"});
    // Moves Overscan to the top, which gives Overscan, GSWindow50, ColorBars75.
    rig.history.User_LB.moveRow(2, 0);
    // Selects the top row outright, so the test does not depend on where the move leaves the
    // selection.
    rig.history.User_LB.select(0);

    rig.history.Send_PB.click();
    rig.history.SendNext_PB.click();

    // Next sends GSWindow50, the second row of the new order, as NormalGS and GS50. The extra
    // parentheses keep the macro from reading the commas in the braces as separate arguments.
    QCOMPARE(rig.transcript(), (QStringList{"Overscan", "NormalGS", "GS50"}));
    QCOMPARE(rig.history.User_LB.selectedIndex(), 1);
}

QTEST_GUILESS_MAIN(TestHistoryReplay)
#include "tst_history_replay.moc"
