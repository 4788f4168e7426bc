// Reading and clamping a typed level across the three modes, both ranges and RGB-PC output; the
// valid range selector and "Default Colors".
#include <string_view>

#include <QtTest>

#include "user_levels_rig.h"

using namespace kvr;
using namespace kvr::test;
using namespace std::string_view_literals;

namespace {

// Unscoped, so a value goes into the int column of the table and compares directly with the int
// fetched back. RgbPcOnStandard leaves the range button on Standard and changes only the marked
// output.
enum Range { Standard, Full, RgbPcOnStandard };

}  // namespace

// Tests that need a panel build their own rig, so no mode, range or typed text carries over from
// one row to the next. Levels are checked by reading a field back, commands by the rig's
// transcript.
class TestUserLevels : public QObject {
    Q_OBJECT

private slots:
    void typedLevel_isReadAndClamped_data();
    void typedLevel_isReadAndClamped();
    void eightBitLevel_reachesUnitAsFourTimesItsValue_data();
    void eightBitLevel_reachesUnitAsFourTimesItsValue();
    void rangeButtons_rewriteLabelsThenSend_data();
    void rangeButtons_rewriteLabelsThenSend();
    void rangeButtonAlreadySelected_sendsNothing();
    void startState_isPercentStandardWithStandardLabels();
    void defaultColors_sendsOneCommandAndChangesNothingElse();
};

// The rows fix the span of each mode: percent 0 to 109 in either range, 8-bit 1 to 254 in Standard
// and 0 to 255 in Full, 10-bit 4 to 1019 and 0 to 1023. RGB-PC output gives the Full span although
// Standard is selected, so an empty 8-bit field reads 0 there and not 1.
void TestUserLevels::typedLevel_isReadAndClamped_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("value");

    struct Case {
        const char* tag;
        // A view carries its own length, which the row with a NUL inside needs: its literal is
        // three characters, "3", NUL and "9", and a plain char pointer would end after the "3".
        std::string_view typed;
        UserValueMode mode;
        Range range;
        int value;
    };
    const auto P = UserValueMode::Percent;
    const auto E = UserValueMode::EightBit;
    const auto T = UserValueMode::TenBit;
    // A level is the whole number at the very start of the text, with an optional sign, up to the
    // first character that does not fit: "75.9" gives 75, while " 60" and "abc" give 0. Clamping
    // comes after that, so "abc" ends as 1 in 8-bit Standard and 4 in 10-bit Standard. Long
    // numbers must saturate and not wrap: 4294967296 cut to 32 bits would be 0, but the row
    // expects 109.
    const Case cases[] = {
        {"empty, percent", "", P, Standard, 0},
        {"empty, 8-bit standard", "", E, Standard, 1},
        {"empty, 10-bit standard", "", T, Standard, 4},
        {"empty, 8-bit full", "", E, Full, 0},
        {"empty, 10-bit full", "", T, Full, 0},
        {"empty, 8-bit on RGB-PC", "", E, RgbPcOnStandard, 0},
        {"empty, 10-bit on RGB-PC", "", T, RgbPcOnStandard, 0},
        {"300, 8-bit standard", "300", E, Standard, 254},
        {"300, 8-bit full", "300", E, Full, 255},
        {"1023, 10-bit standard", "1023", T, Standard, 1019},
        {"1023, 10-bit on RGB-PC", "1023", T, RgbPcOnStandard, 1023},
        {"1023, 10-bit full", "1023", T, Full, 1023},
        {"120, percent standard", "120", P, Standard, 109},
        {"120, percent full", "120", P, Full, 109},
        {"109, percent", "109", P, Standard, 109},
        {"-5, percent", "-5", P, Standard, 0},
        {"-5, 8-bit standard", "-5", E, Standard, 1},
        {"75.9 drops the fraction", "75.9", P, Standard, 75},
        {"50%", "50%", P, Standard, 50},
        {"abc, percent", "abc", P, Standard, 0},
        {"abc, 8-bit standard", "abc", E, Standard, 1},
        {"abc, 10-bit standard", "abc", T, Standard, 4},
        {"inside the span unchanged", "235", E, Standard, 235},
        // Typed in percent, pressed in 10-bit: taken as the 10-bit code.
        {"100 read as a 10-bit code", "100", T, Standard, 100},
        // Pasted and mistyped text: the number at the start, saturated, then clamped.
        {"twenty digits", "99999999999999999999", T, Full, 1023},
        {"twenty digits negative", "-99999999999999999999", E, Standard, 1},
        {"past 32 bits", "4294967296", P, Standard, 109},
        {"plus sign", "+7", P, Standard, 7},
        {"comma", "1,5", P, Standard, 1},
        {"leading comma", ",5", P, Standard, 0},
        {"trailing tab", "60\t", P, Standard, 60},
        {"leading blank", " 60", P, Standard, 0},
        {"line break and a command", "5\r\nGS50", P, Standard, 5},
        {"lone CR", "7\rRangeFull", E, Standard, 7},
        {"non-ASCII digits", "\xef\xbc\x95\xef\xbc\x90", P, Standard, 0},  // fullwidth "50"
        {"non-ASCII after the number", "40\xc2\xb0", P, Standard, 40},
        {"NUL inside", "3\0009"sv, P, Standard, 3},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.tag) << bytesOf(c.typed) << int(c.mode) << int(c.range) << c.value;
    }
}

void TestUserLevels::typedLevel_isReadAndClamped() {
    QFETCH(QByteArray, typed);
    QFETCH(int, mode);
    QFETCH(int, range);
    QFETCH(int, value);

    UserLevelsRig rig;
    // The mode's enum value doubles as the index of its radio button, so the two orders have to
    // match.
    rig.panel.UserValuesRB.select(mode);
    if (range == Full) {
        rig.panel.Range_RB.select(1);
    } else if (range == RgbPcOnStandard) {
        // The range button is left at its start position, so the wider limits these rows expect
        // can come only from the output mark.
        rig.state.ClearOutputCheckmarks();
        rig.state.Output.mark(4);
    }
    // The length is passed explicitly; built from the pointer alone, the text would stop at the
    // NUL and that row would test nothing more than "3".
    const std::string text(typed.constData(), static_cast<std::size_t>(typed.size()));
    rig.panel.Gray_TF.setText(text);

    const Level level = rig.controller.levels.readLevel(rig.panel.Gray_TF);
    QCOMPARE(level.value, value);
    // The text that goes with a level is the clamped number, not what was typed: "300" in 8-bit
    // Standard comes back as "254".
    QCOMPARE(QString::fromStdString(level.text), QString::number(value));
    // A level that is already limited passes through the limit unchanged, so limiting twice does
    // no harm.
    QCOMPARE(rig.controller.levels.LimitValue(value), value);
    // The field keeps what was typed.
    QCOMPARE(rig.panel.Gray_TF.text(), text);
}

// An 8-bit level becomes a 10-bit code by a shift of two bits, so 235 gives 940. The top level 255
// gives 1020, which leaves the codes 1021 to 1023 out of reach from 8-bit mode.
void TestUserLevels::eightBitLevel_reachesUnitAsFourTimesItsValue_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("code");
    QTest::newRow("16") << 16 << 64;
    QTest::newRow("235") << 235 << 940;
    QTest::newRow("254") << 254 << 1016;
    QTest::newRow("255 is a shift, never 1023") << 255 << 1020;
    QTest::newRow("0") << 0 << 0;
}

void TestUserLevels::eightBitLevel_reachesUnitAsFourTimesItsValue() {
    QFETCH(int, level);
    QFETCH(int, code);
    QCOMPARE(tenBitCode(level, UserValueMode::EightBit), code);
    // In the other two modes the number is handed on as it is; a percent level is not turned into
    // a code.
    QCOMPARE(tenBitCode(level, UserValueMode::TenBit), level);
    QCOMPARE(tenBitCode(level, UserValueMode::Percent), level);
}

// One expected transcript covers both presses, Full and then back to Standard. Without
// authorization it stays empty, though the labels are expected to change just the same.
void TestUserLevels::rangeButtons_rewriteLabelsThenSend_data() {
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("connected") << true << QStringList{"RangeFull", "RangeStd"};
    QTest::newRow("demo: labels still change") << false << QStringList{};
}

void TestUserLevels::rangeButtons_rewriteLabelsThenSend() {
    QFETCH(bool, authorized);
    QFETCH(QStringList, sent);
    UserLevelsRig rig(authorized);
    rig.panel.Gray_TF.setText("300");
    rig.panel.UserValuesRB.select(1);

    QStringList sentAtFullLabel;
    // Takes the transcript at the first label change only, so the later return to Standard cannot
    // overwrite it. The added marker tells a change seen before any command from no change at all;
    // had the command gone first, the list would begin with "RangeFull".
    Subscription watch = rig.panel.Label_8b.changed.connect([&] {
        if (sentAtFullLabel.isEmpty()) {
            sentAtFullLabel = rig.transcript() << QStringLiteral("(labels written)");
        }
    });
    rig.panel.Range_RB.select(1);
    QCOMPARE(textOf(rig.panel.Label_8b), QStringLiteral("8-bit  16-235 0-255 min-max"));
    QCOMPARE(textOf(rig.panel.Label_10b), QStringLiteral("10-bit  64-940 0-1023 min-max"));
    // Labels first, then the command.
    QCOMPARE(sentAtFullLabel, QStringList{"(labels written)"});
    // The same typed 300 now stops at 255 instead of 254, so the new range applies to text that
    // was already in the field.
    QCOMPARE(rig.controller.levels.readLevel(rig.panel.Gray_TF).value, 255);

    rig.panel.Range_RB.select(0);
    QCOMPARE(textOf(rig.panel.Label_8b), QStringLiteral("8-bit  16-235 1-254 min-max"));
    QCOMPARE(textOf(rig.panel.Label_10b), QStringLiteral("10-bit  64-940 4-1019 min-max"));
    QCOMPARE(rig.transcript(), sent);
    // Nothing typed is rewritten.
    QCOMPARE(textOf(rig.panel.Gray_TF), QStringLiteral("300"));
}

// Range index 0 is selected from the start, so choosing it again is no change. The mode buttons
// only alter how typed text is read, and the unit is not told.
void TestUserLevels::rangeButtonAlreadySelected_sendsNothing() {
    UserLevelsRig rig;
    rig.panel.Range_RB.select(0);
    rig.panel.UserValuesRB.select(2);
    rig.panel.UserValuesRB.select(0);
    QCOMPARE(rig.transcript(), QStringList{});
}

// Other tests build on this state: rows for the Standard range never press a range button, and
// percent is the mode until another is chosen.
void TestUserLevels::startState_isPercentStandardWithStandardLabels() {
    UserLevelsRig rig;
    QCOMPARE(rig.controller.levels.mode(), UserValueMode::Percent);
    QCOMPARE(rig.panel.Range_RB.selected(), 0);
    QCOMPARE(textOf(rig.panel.Label_8b), QStringLiteral("8-bit  16-235 1-254 min-max"));
    QCOMPARE(textOf(rig.panel.Label_10b), QStringLiteral("10-bit  64-940 4-1019 min-max"));
    for (const TextField* field :
         {&rig.panel.Red_TF, &rig.panel.Green_TF, &rig.panel.Blue_TF, &rig.panel.Gray_TF}) {
        QCOMPARE(textOf(*field), QString());
    }
}

// The red level and the history row are put there beforehand so that a handler that cleared or
// added something would show. Color75(0) is the mark the rig starts with, and it must stay.
void TestUserLevels::defaultColors_sendsOneCommandAndChangesNothingElse() {
    UserLevelsRig rig;
    rig.panel.Red_TF.setText("75");
    rig.controller.history.User_LB.appendRow({"ColorBars75"});
    rig.panel.DefaultColor_PB.click();
    QCOMPARE(rig.transcript(), QStringList{"UvalColorF"});
    QCOMPARE(textOf(rig.panel.Red_TF), QStringLiteral("75"));
    QCOMPARE(rig.controller.history.User_LB.rowCount(), 1);
    QCOMPARE(rig.markedPatterns(), QStringList{"Color75(0)"});
    QCOMPARE(textOf(rig.state.Pattern_LBL), QString());
}

// Runs with a core application only, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestUserLevels)
#include "tst_user_levels.moc"
