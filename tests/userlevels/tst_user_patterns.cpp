// The six user pattern buttons and the two border buttons: the lines each press sends, the history
// row, the status labels, the pattern checkmark and the border line, whatever the unit answers.
#include <QtTest>

#include "user_levels_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Answers keeps the rig's usual replies, Refuses makes each expected line come back as an error,
// and Demo builds the rig without authorization, so nothing is sent.
enum class Unit { Answers, Refuses, Demo };

// The first six record a row in the history; the two border buttons do not. The values travel
// through the table as ints.
enum Button {
    FieldB,
    WindowB,
    CheckerbdB,
    InvCheckerbdB,
    ColorWindowB,
    ColorFieldB,
    WindowsBorderB,
    DefaultBordersB
};

// The value is used as an index into this array, so the array must list the buttons in the order
// of the enum. A button added to one needs the same place in the other.
PushButton& buttonOf(UserLevelsPanel& panel, int button) {
    PushButton* buttons[] = {&panel.Field_BB,         &panel.Window_BB,        &panel.Checkerbd_BB,
                             &panel.InvCheckerbd_BB,  &panel.ColorWindow_BB,   &panel.ColorField_BB,
                             &panel.WindowsBorder_PB, &panel.DefaultBorders_PB};
    return *buttons[button];
}

}  // namespace

// The large table checks the end result of a press, and the smaller tests cover what a single
// press cannot show: the order of repaints and commands, a border that outlives later changes, and
// the menu items behind the checkmarks.
class TestUserPatterns : public QObject {
    Q_OBJECT

private slots:
    void press_sendsLinesAndShowsPattern_data();
    void press_sendsLinesAndShowsPattern();
    void labels_repaintBeforeTheUnitIsAsked();
    void customBorder_staysAcrossModeChangeAndWindowSets();
    void checkmarkItems_areTheUserValueItems();
};

// Percent levels go out as they are, under the "Uval" commands. 8-bit and 10-bit levels go out as
// 10-bit codes, under commands ending in "10". The history row and the pattern label keep the
// level in the mode it was typed in: 235 in 8-bit is sent as 940 but shown and recorded as 235.
void TestUserPatterns::press_sendsLinesAndShowsPattern_data() {
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fullRange");
    QTest::addColumn<bool>("recordAll");
    QTest::addColumn<QStringList>("fields");  // Gray, Red, Green, Blue
    // Written as array name and index, such as "Grayscale109(7)". Empty leaves the rig's start
    // mark, Color75(0).
    QTest::addColumn<QString>("showing");     // a pattern item marked before the press
    // The border text held in the state before the press; empty stands for the default border.
    QTest::addColumn<QString>("borderBefore");
    // The lines for an authorized rig; the demo rows replace them with an empty list.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("row");  // empty: no row appended
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("border");

    // Holds one press without the unit, which the loops at the end of this function add. Its
    // members otherwise follow the order of the columns.
    struct Press {
        const char* tag;
        Button button;
        UserValueMode mode;
        bool fullRange, recordAll;
        QStringList fields;
        const char *showing, *borderBefore;
        QStringList sent, row;
        const char *pattern, *group;
        QStringList marked;
        const char* border;
    };
    const auto P = UserValueMode::Percent;
    const auto E = UserValueMode::EightBit;
    const auto T = UserValueMode::TenBit;
    // The colour window in 8-bit and 10-bit sends all three codes in one line, four digits each:
    // 235,16,16 becomes 0940, 0064 and 0064, hence "094000640064". The colour field sends one
    // command per component, without padding. With Full range, "300", "abc" and "-5" are clamped
    // to 255, 0 and 0, so the line is "102000000000". A history row holds the name, then gray,
    // red, green and blue, with the unused levels left empty.
    const Press presses[] = {
        {"color window, percent 75,0,0",
         ColorWindowB,
         P,
         false,
         true,
         {"", "75", "0", "0"},
         "",
         "",
         {"UvalColorR", "75", "UvalColorG", "0", "UvalColorB", "0", "UColorWin"},
         {"ColorWindow%", "", "75", "0", "0"},
         "User Color Window 75%,0%,0%",
         "Color 75",
         {"Color75(8)"},
         "N/A"},
        {"color window, 8-bit 235,16,16",
         ColorWindowB,
         E,
         false,
         true,
         {"", "235", "16", "16"},
         "",
         "",
         {"UColorRGB10", "094000640064", "UColorWin"},
         {"ColorWindow8b", "", "235", "16", "16"},
         "User Color Window 235,16,16  8b",
         "Color 75",
         {"Color75(8)"},
         "N/A"},
        {"color window, 10-bit 64,64,64",
         ColorWindowB,
         T,
         false,
         true,
         {"", "64", "64", "64"},
         "",
         "",
         {"UColorRGB10", "006400640064", "UColorWin"},
         {"ColorWindow10b", "", "64", "64", "64"},
         "User Color Window 64,64,64  10b",
         "Color 75",
         {"Color75(8)"},
         "N/A"},
        {"color window, 8-bit full, clamped",
         ColorWindowB,
         E,
         true,
         true,
         {"", "300", "abc", "-5"},
         "",
         "",
         {"UColorRGB10", "102000000000", "UColorWin"},
         {"ColorWindow8b", "", "255", "0", "0"},
         "User Color Window 255,0,0  8b",
         "Color 75",
         {"Color75(8)"},
         "N/A"},
        {"color field, 8-bit 235,16,16",
         ColorFieldB,
         E,
         false,
         true,
         {"", "235", "16", "16"},
         "",
         "",
         {"UColorR10", "940", "UColorG10", "64", "UColorB10", "64", "UColorField"},
         {"ColorField8b", "", "235", "16", "16"},
         "User Color Field 235,16,16  8b",
         "Color 100",
         {"Color100(15)"},
         "N/A"},
        {"color field, percent clamped",
         ColorFieldB,
         P,
         false,
         true,
         {"", "120", "abc", "75.9"},
         "",
         "",
         {"UvalColorR", "109", "UvalColorG", "0", "UvalColorB", "75", "UColorField"},
         {"ColorField%", "", "109", "0", "75"},
         "User Color Field 109%,0%,75%",
         "Color 100",
         {"Color100(15)"},
         "N/A"},
        {"color field, 10-bit",
         ColorFieldB,
         T,
         false,
         true,
         {"", "1023", "64", "0"},
         "",
         "",
         {"UColorR10", "1019", "UColorG10", "64", "UColorB10", "4", "UColorField"},
         {"ColorField10b", "", "1019", "64", "4"},
         "User Color Field 1019,64,4  10b",
         "Color 100",
         {"Color100(15)"},
         "N/A"},
        {"field, percent 50",
         FieldB,
         P,
         false,
         true,
         {"50", "", "", ""},
         "",
         "",
         {"UvalField", "50", "GFUser"},
         {"GrayField%", "50", "", "", ""},
         "User Grayfield 50%",
         "Grayfield",
         {"Grayfield(14)"},
         "N/A"},
        {"window, 8-bit 235",
         WindowB,
         E,
         false,
         true,
         {"235", "", "", ""},
         "",
         "",
         {"NormalGS", "UWindow10", "940", "GSUser"},
         {"GrayWindow8b", "235", "", "", ""},
         "User Gray Window 235 8-bit",
         "Grayscale 0%-100%",
         {"Grayscale100(13)"},
         "Gray Border 0% (Default)"},
        {"window, 8-bit 300 clamps to 254",
         WindowB,
         E,
         false,
         true,
         {"300", "", "", ""},
         "",
         "",
         {"NormalGS", "UWindow10", "1016", "GSUser"},
         {"GrayWindow8b", "254", "", "", ""},
         "User Gray Window 254 8-bit",
         "Grayscale 0%-100%",
         {"Grayscale100(13)"},
         "Gray Border 0% (Default)"},
        {"window, 10-bit, custom border",
         WindowB,
         T,
         false,
         true,
         {"512", "", "", ""},
         "",
         "16 8-bit",
         {"NormalGS", "UWindow10", "512", "GSUser"},
         {"GrayWindow10b", "512", "", "", ""},
         "User Gray Window 512 10-bit",
         "Grayscale 0%-100%",
         {"Grayscale100(13)"},
         "Gray Border 16 8-bit"},
        {"checkerboard, 10-bit, empty",
         CheckerbdB,
         T,
         false,
         true,
         {"", "", "", ""},
         "",
         "",
         {"UChkrBd10", "4", "UCheckerBd"},
         {"Checkerboard10b", "4", "", "", ""},
         "User Checkerboard 4 10-bit",
         "Special",
         {"Special(10)"},
         "N/A"},
        {"inv checkerboard, percent 100",
         InvCheckerbdB,
         P,
         false,
         true,
         {"100", "", "", ""},
         "",
         "",
         {"UvalChkrBd", "100", "UInvChkerBd"},
         {"InvCheckerboard%", "100", "", "", ""},
         "User Inv Checkerboard 100%",
         "Special",
         {"Special(11)"},
         "N/A"},
        {"field, user-only record mode still records",
         FieldB,
         E,
         false,
         false,
         {"16", "", "", ""},
         "",
         "",
         {"UField10", "64", "GFUser"},
         {"GrayField8b", "16", "", "", ""},
         "User Grayfield 16 8-bit",
         "Grayfield",
         {"Grayfield(14)"},
         "N/A"},
        {"color window, user-only record mode still records",
         ColorWindowB,
         P,
         false,
         false,
         {"", "1", "2", "3"},
         "",
         "",
         {"UvalColorR", "1", "UvalColorG", "2", "UvalColorB", "3", "UColorWin"},
         {"ColorWindow%", "", "1", "2", "3"},
         "User Color Window 1%,2%,3%",
         "Color 75",
         {"Color75(8)"},
         "N/A"},
        {"field, a pasted command stays out",
         FieldB,
         P,
         false,
         true,
         {"5\r\nGS50,9", "", "", ""},
         "",
         "",
         {"UvalField", "5", "GFUser"},
         {"GrayField%", "5", "", "", ""},
         "User Grayfield 5%",
         "Grayfield",
         {"Grayfield(14)"},
         "N/A"},
        {"windows border, percent 20",
         WindowsBorderB,
         P,
         false,
         true,
         {"20", "", "", ""},
         "",
         "",
         {"UvalWBorder", "20", "GSUser"},
         {},
         "",
         "",
         {"Grayscale100(13)"},
         "Gray Border 20%"},
        {"windows border, 8-bit 16",
         WindowsBorderB,
         E,
         false,
         true,
         {"16", "", "", ""},
         "",
         "",
         {"UWBorder10", "64", "GSUser"},
         {},
         "",
         "",
         {"Grayscale100(13)"},
         "Gray Border 16 8-bit"},
        {"windows border, 10-bit on a colour pattern",
         WindowsBorderB,
         T,
         false,
         true,
         {"2000", "", "", ""},
         "Color75(3)",
         "",
         {"UWBorder10", "1019", "GSUser"},
         {},
         "",
         "",
         {"Grayscale100(13)"},
         "Gray Border 1019 10-bit"},
        {"default borders, 100%-109% window",
         DefaultBordersB,
         P,
         false,
         true,
         {"", "", "", ""},
         "Grayscale109(7)",
         "20%",
         {"UWBorderF"},
         {},
         "",
         "",
         {"Grayscale109(7)"},
         "Gray Border 100% (Default)"},
        {"default borders, no window",
         DefaultBordersB,
         P,
         false,
         true,
         {"", "", "", ""},
         "",
         "20%",
         {"UWBorderF"},
         {},
         "",
         "",
         {"Color75(0)"},
         "N/A"},
    };
    // The outer loop repeats each press for all three units, so a new press is written once and
    // tested three ways.
    const std::pair<Unit, const char*> units[] = {
        {Unit::Answers, "connected"}, {Unit::Refuses, "unit answers ER"}, {Unit::Demo, "demo"}};
    for (const auto& [unit, unitTag] : units) {
        for (const auto& p : presses) {
            // Only the sent lines depend on the unit. Row, labels, checkmark and border are
            // expected to be the same when it refuses or when nothing is sent, so the display must
            // not wait for a good answer.
            QTest::addRow("%s, %s", p.tag, unitTag)
                << unit << int(p.button) << int(p.mode) << p.fullRange << p.recordAll << p.fields
                << QString(p.showing) << QString(p.borderBefore)
                << (unit == Unit::Demo ? QStringList{} : p.sent) << p.row << QString(p.pattern)
                << QString(p.group) << p.marked << QString(p.border);
        }
    }
}

void TestUserPatterns::press_sendsLinesAndShowsPattern() {
    QFETCH(Unit, unit);
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(bool, fullRange);
    QFETCH(bool, recordAll);
    QFETCH(QStringList, fields);
    QFETCH(QString, showing);
    QFETCH(QString, borderBefore);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, row);
    QFETCH(QString, pattern);
    QFETCH(QString, group);
    QFETCH(QStringList, marked);
    QFETCH(QString, border);

    UserLevelsRig rig(unit != Unit::Demo);
    if (unit == Unit::Refuses) {
        // Replies are looked up by the exact line, so each expected line is refused. The
        // transcript must still hold all of them: an error on the first line may not hold back the
        // rest.
        for (const auto& line : sent) {
            rig.unit.replies[line.toStdString()] = "ER 01\r\n";
        }
    }
    if (fullRange) {
        rig.panel.Range_RB.select(1);
    }
    if (!recordAll) {
        // One click leaves the mode in which everything is recorded. User patterns are expected in
        // the history in both modes.
        rig.controller.history.RecordUser_PB.click();
    }
    rig.panel.UserValuesRB.select(mode);
    // Has to match the order of the "fields" column: gray first, then red, green and blue.
    TextField* fieldsInOrder[] = {&rig.panel.Gray_TF, &rig.panel.Red_TF, &rig.panel.Green_TF,
                                  &rig.panel.Blue_TF};
    for (int i = 0; i < 4; ++i) {
        fieldsInOrder[i]->setText(fields[i].toStdString());
    }
    if (!showing.isEmpty()) {
        // The start mark is removed first, so the pattern named by the row is the only one marked.
        rig.state.ClearPatternCheckmarks();
        const QStringList parts = showing.split('(');
        for (auto& array : rig.state.patterns) {
            if (QString::fromStdString(array.name()) == parts[0]) {
                // For "Grayscale109(7)" the split leaves "Grayscale109" and "7)"; dropping the
                // last character gives index 7.
                array.mark(parts[1].chopped(1).toInt());
            }
        }
    }
    // Set directly and not by a border button, so the press under test meets a custom border
    // without any border command or label change before it.
    rig.state.BorderValueText = borderBefore.toStdString();
    // Must come after the setup, since choosing the Full range sends a command of its own. From
    // here on the transcript holds the press alone.
    rig.unit.clearTranscript();

    buttonOf(rig.panel, button).click();

    QCOMPARE(rig.transcript(), sent);
    const auto& list = rig.controller.history.User_LB;
    if (row.isEmpty()) {
        // An empty list means the press may not touch the history at all, as for the two border
        // buttons.
        QCOMPARE(list.rowCount(), 0);
    } else {
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(rig.historyRow(0), row);
        // The row just added is also the selected one.
        QCOMPARE(list.selectedIndex(), 0);
    }
    // For the border buttons both texts are expected empty: they have not been written since the
    // start, and a border press leaves them so.
    QCOMPARE(textOf(rig.state.Pattern_LBL), pattern);
    QCOMPARE(textOf(rig.state.Group_LBL), group);
    // Setting a custom border moves the mark to Grayscale100(13), even from a colour pattern,
    // because a window is then shown. Returning to the default borders leaves the mark where it
    // was.
    QCOMPARE(rig.markedPatterns(), marked);
    // The border line depends on the marked pattern. A window set shows the custom text if there
    // is one, otherwise its own default, 0% for Grayscale100 and 100% for Grayscale109. Other
    // patterns show "N/A", even with "20%" stored beforehand.
    QCOMPARE(textOf(rig.state.Border_LBL), border);
    // The fields keep exactly what was typed.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(textOf(*fieldsInOrder[i]), fields[i]);
    }
}

// Fixes the order inside one press: pattern label, colour levels, group label, and then the
// command that shows the window.
void TestUserPatterns::labels_repaintBeforeTheUnitIsAsked() {
    UserLevelsRig rig;
    rig.panel.UserValuesRB.select(1);
    rig.panel.Red_TF.setText("235");
    rig.unit.clearTranscript();
    // Each repaint stores the transcript as it stands at that moment, replacing an earlier one.
    QStringList patternShownAt, groupShownAt;
    Subscription pattern =
        rig.state.Pattern_LBL.repaintRequested.connect([&] { patternShownAt = rig.transcript(); });
    Subscription group =
        rig.state.Group_LBL.repaintRequested.connect([&] { groupShownAt = rig.transcript(); });

    rig.panel.ColorWindow_BB.click();
    QCOMPARE(patternShownAt, QStringList{});
    // The levels have gone out but "UColorWin" has not. Green and blue are empty, which reads as 1
    // in 8-bit Standard and is sent as 4, so the line is 0940, 0004, 0004.
    QCOMPARE(groupShownAt, (QStringList{"UColorRGB10", "094000040004"}));
    QCOMPARE(textOf(rig.state.Pattern_LBL), QStringLiteral("User Color Window 235,1,1  8b"));
}

// The border is kept as finished text, including the mode it was set in, and not as a number to be
// shown again in the current mode.
void TestUserPatterns::customBorder_staysAcrossModeChangeAndWindowSets() {
    UserLevelsRig rig;
    rig.panel.UserValuesRB.select(1);
    rig.panel.Gray_TF.setText("16");
    // This press also marks the window of Grayscale100, which makes it the first of the three
    // window sets to show the border.
    rig.panel.WindowsBorder_PB.click();
    // Back in percent, the text must still say "16 8-bit"; nothing is converted.
    rig.panel.UserValuesRB.select(0);
    QCOMPARE(rig.state.BorderValueText, std::string("16 8-bit"));
    QCOMPARE(textOf(rig.state.Border_LBL), QStringLiteral("Gray Border 16 8-bit"));

    // Any window pattern afterwards, of any of the three window sets, shows the custom border.
    rig.state.pattern(PatternArray::Grayscale109).trigger(7);
    QCOMPARE(textOf(rig.state.Border_LBL), QStringLiteral("Gray Border 16 8-bit"));
    rig.state.pattern(PatternArray::Grayscale10).trigger(3);
    QCOMPARE(textOf(rig.state.Border_LBL), QStringLiteral("Gray Border 16 8-bit"));
    // A colour pattern has no window border, so the label says so although a custom border was
    // set.
    rig.state.pattern(PatternArray::Color75).trigger(1);
    QCOMPARE(textOf(rig.state.Border_LBL), QStringLiteral("N/A"));

    // A window is needed again before the default is restored, since on the colour pattern the
    // label would read "N/A" whatever the border is.
    rig.state.pattern(PatternArray::Grayscale109).trigger(7);
    rig.panel.DefaultBorders_PB.click();
    // Restoring the default empties the text, and the label then falls back to the default of the
    // set being shown, 100% for Grayscale109.
    QCOMPARE(rig.state.BorderValueText, std::string());
    QCOMPARE(textOf(rig.state.Border_LBL), QStringLiteral("Gray Border 100% (Default)"));
}

// The pattern tables point to menu items by array and index, so an item inserted or moved in a
// menu would silently shift the checkmark. Comparing captions catches that.
void TestUserPatterns::checkmarkItems_areTheUserValueItems() {
    const GeneratorState state;
    auto captionOf = [&state](PatternLocation item) {
        return QString::fromStdString(state.pattern(item.array).caption(item.index));
    };
    QCOMPARE(captionOf(kGrayUserPatterns[0].item), QStringLiteral("User-Value Field"));
    QCOMPARE(captionOf(kGrayUserPatterns[1].item), QStringLiteral("User-Value Window"));
    QCOMPARE(captionOf(kGrayUserPatterns[2].item), QStringLiteral("User Checkerboard"));
    QCOMPARE(captionOf(kGrayUserPatterns[3].item), QStringLiteral("User Inv Checkerboard"));
    // The two colour patterns share their items with gray patterns, as the captions show, so the
    // same checkmark serves both uses.
    QCOMPARE(captionOf(kColorUserPatterns[0].item), QStringLiteral("75% Gray/User Color Window"));
    QCOMPARE(captionOf(kColorUserPatterns[1].item), QStringLiteral("100% Gray/User Color Field"));
    // The border buttons have no item of their own: a custom border marks the same item as the
    // gray window pattern.
    QCOMPARE(captionOf(kBorderItem), QStringLiteral("User-Value Window"));
}

QTEST_GUILESS_MAIN(TestUserPatterns)
#include "tst_user_patterns.moc"
