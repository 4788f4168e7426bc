// The menu-enabling pass: which items each edition and each combination of output, format, HDR
// mode, colour space, bit depth and gray-to-colour leaves enabled, and the one rule that moves a
// mark.
#include <QtTest>

#include "state/generator_state.h"
#include "state/generator_tables.h"
#include "state/menu_availability.h"
#include "support/menu_marks.h"

using namespace kvr;
using kvr::test::marksOf;

namespace {

// The values index both state.formatArrays() and kFormatTables, so their order must match those
// two. NoFormat is no index; the pass test checks for it before it calls chooseFormat.
enum Family { F5994 = 0, F60 = 1, F50 = 2, F3DFP = 3, F3DSSH = 4, F3DTB = 5, NoFormat = -1 };

// The state a 2D format choice leaves: its item marked and its flags; a 3D choice keeps the flags
// of the 2D choice before it.
void chooseFormat(GeneratorState& state, int family, int index) {
    state.ClearFormatCheckmarks();
    state.formatArrays().at(family)->mark(index);
    if (!kFormatTables.at(family).is3D) {
        state.setFormatFlags(kFormatTables.at(family).rows[index].flags);
    }
}

// "Output(0)" for every disabled item of the arrays the rules touch, in menu order; a whole
// disabled array reads "Output(*)".
QStringList disabledItems(GeneratorState& state) {
    // This order fixes the order of the result, and the pass test sorts its expected items the
    // same way. An array added here belongs in that list too.
    std::vector<MenuItemArray*> arrays{&state.Output, &state.DeepColor};
    for (auto* format : state.formatArrays()) {
        arrays.push_back(format);
    }
    arrays.push_back(&state.Channels);
    arrays.push_back(&state.Gray2Color);
    QStringList disabled;
    for (auto* array : arrays) {
        QStringList items;
        for (int i = 0; i < array->count(); ++i) {
            if (!array->isEnabled(i)) {
                items.append(QString("%1(%2)").arg(QString::fromStdString(array->name())).arg(i));
            }
        }
        // Comparing counts after the loop collapses a fully disabled array to one entry, so a row
        // can say "Output(*)" without knowing how many items the menu has.
        if (items.size() == array->count()) {
            items = QStringList{QString("%1(*)").arg(QString::fromStdString(array->name()))};
        }
        disabled += items;
    }
    return disabled;
}

// One table row's input. The rows fill it by position, so a new field goes last: Setup{summit,
// NoFormat, 0, 2, 0, 1, 1} means output 2, HDR off, Rec 2020 and 8 bits allowed. Fields left out
// keep the defaults below.
struct Setup {
    bool summit = true;
    int family = NoFormat;
    int index = 0;
    // An index into Output: 0 is 4:2:2 8-bit, 1 is 4:2:2 10-bit, 4 is RGB-PC. -1 leaves no output
    // marked, as the 4:2:0 rows need.
    int output = 2;
    int hdr = 0;          // HDR_RB: 0 Off, 1 HDR10_1, 2 HDR10_2, 3 HLG
    int colourSpace = 0;  // 0 Rec 709, 1 Rec 2020
    int bitDepth = 0;     // 0 Standard 10-bits, 1 Allow 8-bits
    int gray2Color = 0;
};

}  // namespace

// Lets Setup travel through the QVariant behind addColumn and QFETCH. The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(Setup)

class TestMenuAvailability : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by the _data suffix and runs it first, so the two must
    // be renamed together.
    void pass_enablesWhatTheUnitCanProduce_data();
    void pass_enablesWhatTheUnitCanProduce();
    void r9_forces422TenBitWithoutTouchingLabels();
    void pass_keepsNoStateBetweenRuns();
    void disabledItem_cannotBeChosen();
};

void TestMenuAvailability::pass_enablesWhatTheUnitCanProduce_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QList<int>>("outputMarks");

    // The items disabled on Kestrel whatever else is chosen. The 4:2:0 item of each family follows
    // directly after, as items420 shows: F60(7) is 2160p60, F60(8) is 2160p60-420.
    const QStringList kestrel4K{"F5994(9)", "F60(7)", "F50(7)"};
    const QStringList items420{"F5994(10)", "F60(8)", "F50(8)"};

    for (const bool summit : {false, true}) {
        const QString edition = summit ? "Summit: " : "Kestrel: ";
        const QStringList always = summit ? QStringList{} : kestrel4K;
        QTest::newRow(qPrintable(edition + "start")) << Setup{summit} << always << QList<int>{2};
        // One row per condition of each rule: both 4:2:2 outputs, both ways to require 10 bits,
        // each family's 4:2:0 item.
        QTest::newRow(qPrintable(edition + "4:2:2 8-bit output, no deep colour"))
            << Setup{summit, NoFormat, 0, 0} << QStringList{"DeepColor(*)"} + always
            << QList<int>{0};
        QTest::newRow(qPrintable(edition + "4:2:2 10-bit output, no deep colour"))
            << Setup{summit, NoFormat, 0, 1} << QStringList{"DeepColor(*)"} + always
            << QList<int>{1};
        QTest::newRow(qPrintable(edition + "2160p30: no deep colour"))
            << Setup{summit, F60, 6} << QStringList{"DeepColor(*)"} + always << QList<int>{2};
        QTest::newRow(qPrintable(edition + "2160p30 then 3D: still no deep colour"))
            << Setup{summit, F3DTB, 2} << QStringList{"DeepColor(*)"} + always << QList<int>{2};
        // HDR with the standard bit depth requires 10 bits, which takes away the 8-bit output, the
        // first deep colour item and the 4:2:0 formats. The mark stays on output 2, as that item
        // is still enabled.
        QTest::newRow(qPrintable(edition + "HDR10_1, Standard 10-bits"))
            << Setup{summit, NoFormat, 0, 2, 1}
            << QStringList{"Output(0)", "DeepColor(0)"} + always + items420 << QList<int>{2};
        // Same HDR mode as the row before with only the bit depth changed, so everything the
        // 10-bit requirement disabled must come back.
        QTest::newRow(qPrintable(edition + "HDR10_1, Allow 8-bits"))
            << Setup{summit, NoFormat, 0, 2, 1, 0, 1} << always << QList<int>{2};
        QTest::newRow(qPrintable(edition + "Rec 2020, HDR off, Standard 10-bits"))
            << Setup{summit, NoFormat, 0, 2, 0, 1}
            << QStringList{"Output(0)", "DeepColor(0)"} + always + items420 +
                   QStringList{"Gray2Color(*)"}
            << QList<int>{2};
        // Gray2Color stays disabled though 8 bits are allowed: it depends on the colour space, not
        // on the 10-bit requirement.
        QTest::newRow(qPrintable(edition + "Rec 2020, HDR off, Allow 8-bits"))
            << Setup{summit, NoFormat, 0, 2, 0, 1, 1} << always + QStringList{"Gray2Color(*)"}
            << QList<int>{2};
        QTest::newRow(qPrintable(edition + "gray-to-colour Green: channels off"))
            << Setup{summit, NoFormat, 0, 2, 0, 0, 0, 1} << always + QStringList{"Channels(*)"}
            << QList<int>{2};
        // A 4:2:0 format disables the whole Output menu on Kestrel only, while deep colour and
        // gray-to-colour go on both editions. No output is marked before the pass, and none may be
        // marked after it.
        QTest::newRow(qPrintable(edition + "2160p60-420"))
            << Setup{summit, F60, 8, -1}
            << (summit ? QStringList{} : QStringList{"Output(*)"}) + QStringList{"DeepColor(*)"} +
                   always + QStringList{"Gray2Color(*)"}
            << QList<int>{};
        QTest::newRow(qPrintable(edition + "2160p59.94-420"))
            << Setup{summit, F5994, 10, -1}
            << (summit ? QStringList{} : QStringList{"Output(*)"}) + QStringList{"DeepColor(*)"} +
                   always + QStringList{"Gray2Color(*)"}
            << QList<int>{};
        QTest::newRow(qPrintable(edition + "2160p50-420"))
            << Setup{summit, F50, 8, -1}
            << (summit ? QStringList{} : QStringList{"Output(*)"}) + QStringList{"DeepColor(*)"} +
                   always + QStringList{"Gray2Color(*)"}
            << QList<int>{};
        // Here Output is disabled on Summit too, and the pass itself sets a mark: none before,
        // 4:2:2 10-bit after.
        QTest::newRow(qPrintable(edition + "2160p59.94-420 with HLG: forced 4:2:2 10-bit"))
            << Setup{summit, F5994, 10, -1, 3}
            << QStringList{"Output(*)", "DeepColor(*)"} + always + items420 +
                   QStringList{"Gray2Color(*)"}
            << QList<int>{1};
        // The forced output is not tied to 4:2:0 formats: the mark moves from 4 to 1 at 2160p24,
        // and Gray2Color stays enabled.
        QTest::newRow(qPrintable(edition + "2160p24 with HDR10_2, RGB-PC"))
            << Setup{summit, F60, 5, 4, 2}
            << QStringList{"Output(*)", "DeepColor(*)"} + always + items420 << QList<int>{1};
    }
    // Summit only, since Kestrel has this very item, F60(7), disabled.
    QTest::newRow("Summit: 2160p60, neither deep colour nor gray-to-colour")
        << Setup{true, F60, 7} << QStringList{"DeepColor(*)", "Gray2Color(*)"} << QList<int>{2};
}

void TestMenuAvailability::pass_enablesWhatTheUnitCanProduce() {
    QFETCH(Setup, setup);
    QFETCH(QStringList, disabled);
    QFETCH(QList<int>, outputMarks);
    GeneratorState state;
    state.setDefaultMarks();
    state.KestrelSummit = setup.summit;
    // A 3D choice sets no flags of its own, so 2160p30 is chosen first and its flags must still
    // rule out deep colour once the 3D item is marked.
    if (setup.family == F3DTB) {
        chooseFormat(state, F60, 6);
    }
    if (setup.family != NoFormat) {
        chooseFormat(state, setup.family, setup.index);
    }
    // Drops the default mark, so that a row with output -1 really starts with nothing marked.
    state.Output.unmarkAll();
    if (setup.output >= 0) {
        state.Output.mark(setup.output);
    }
    state.HDR_RB.select(setup.hdr);
    state.Color_Space.select(setup.colourSpace);
    state.HDR_BitDepth.select(setup.bitDepth);
    state.Gray2Color.unmarkAll();
    state.Gray2Color.mark(setup.gray2Color);

    applyMenuAvailability(state);

    // The disabled items are listed in the order of the menus: Output, DeepColor, the formats,
    // Channels, Gray2Color.
    QStringList expected;
    // Rows join their lists in any array order, so this regroups them: F60(7), F5994(10) becomes
    // F5994(10), F60(7). Within one array the row's own order stays, so its indices must ascend.
    // An array not named here would drop out of the expectation.
    const QStringList order{"Output", "DeepColor", "F5994", "F60", "F50", "Channels", "Gray2Color"};
    for (const QString& array : order) {
        for (const QString& item : disabled) {
            if (item.startsWith(array + "(")) {
                expected.append(item);
            }
        }
    }
    QCOMPARE(disabledItems(state), expected);
    QCOMPARE(marksOf(state.Output), outputMarks);
}

void TestMenuAvailability::r9_forces422TenBitWithoutTouchingLabels() {
    GeneratorState state;
    state.setDefaultMarks();
    state.KestrelSummit = true;
    chooseFormat(state, F60, 8);
    state.Output.unmarkAll();
    // Label texts set by hand, so that any write to them by the pass shows up in the comparisons
    // below.
    state.Output_LBL.setText("YCbCr 4:2:0");
    state.DeepColor_LBL.setText("N/A");
    state.Format_LBL.setText("2160p60-420");
    state.HDR_RB.select(3);

    applyMenuAvailability(state);

    QCOMPARE(marksOf(state.Output), QList<int>{1});
    // Forcing the output must leave this flag clear and the 4:2:0 format marked; only the Output
    // mark moves.
    QVERIFY(!state.Previous_420());
    QVERIFY(state.F60.isMarked(8));
    QCOMPARE(state.Output_LBL.text(), std::string("YCbCr 4:2:0"));
    QCOMPARE(state.DeepColor_LBL.text(), std::string("N/A"));
    QCOMPARE(state.Format_LBL.text(), std::string("2160p60-420"));
    // The next pass sees 4:2:2 10-bit marked, which takes deep colour away through R2 too.
    chooseFormat(state, F60, 1);
    // HLG is still selected, but allowing 8 bits lifts the 10-bit requirement. Output and the
    // 4:2:0 items are enabled again, so the deep colour still missing can only come from the
    // marked output.
    state.HDR_BitDepth.select(1);
    applyMenuAvailability(state);
    QCOMPARE(disabledItems(state), QStringList{"DeepColor(*)"});
}

void TestMenuAvailability::pass_keepsNoStateBetweenRuns() {
    GeneratorState state;
    state.setDefaultMarks();
    state.KestrelSummit = true;
    state.Gray2Color.unmarkAll();
    state.Gray2Color.mark(2);
    state.Color_Space.select(1);
    state.HDR_BitDepth.select(1);
    applyMenuAvailability(state);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(disabledItems(state), (QStringList{"Channels(*)", "Gray2Color(*)"}));
    state.Gray2Color.unmarkAll();
    state.Gray2Color.mark(0);
    state.Color_Space.select(0);
    applyMenuAvailability(state);
    // Both menus must be enabled again once their causes are gone, so each run has to work out
    // every item afresh rather than only disable more.
    QCOMPARE(disabledItems(state), QStringList{});
}

void TestMenuAvailability::disabledItem_cannotBeChosen() {
    GeneratorState state;
    state.setDefaultMarks();
    int chosen = -1;
    state.F60.setHandler([&chosen](int i) { chosen = i; });
    applyMenuAvailability(state);  // Kestrel: no 2160p60 without 4:2:0
    state.F60.trigger(7);
    QCOMPARE(chosen, -1);
    // The enabled neighbour does reach the handler, which proves that the -1 above came from the
    // disabled item and not from a handler that never runs.
    state.F60.trigger(8);
    QCOMPARE(chosen, 8);
}

// Runs the tests without creating an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestMenuAvailability)
#include "tst_menu_availability.moc"
