// The program's picture of the generator: start marks, the current-index rule, the 10-bit rule and
// the label routines UpdateLabels, UpdateChannelStatus and UpdateWindowsBorderStatus.
#include <vector>

#include <QList>
#include <QString>
#include <QtTest>

#include "state/generator_state.h"
#include "state/generator_tables.h"
#include "state/menu_availability.h"
#include "support/control_text.h"
#include "support/menu_marks.h"

using namespace kvr;
using kvr::test::markedFormats;
using kvr::test::marksOf;
using kvr::test::textOf;

namespace {

// Tests GeneratorState on its own, with no port, unit or menu handlers. A typical test puts marks,
// radio selections and flags in place, calls one routine and compares the labels and marks it
// leaves. The helpers here set up known starting points, since an array can hold several marks or
// none. UpdateLabels can rewrite marks and flags as well as labels, so its table lists the state
// both before and after the call. The last tests cover the clearing routines, the change signal,
// the list of menu arrays and the enabling pass.
void markOnly(MenuItemArray& array, const QList<int>& indexes) {
    array.unmarkAll();
    for (const int i : indexes) {
        array.mark(i);
    }
}

// What a 2D format handler leaves behind: only its item marked, its flags, its caption shown.
void chooseFormat(GeneratorState& state, int family, int index) {
    // Covers the 2D and 3D families together, so the start mark F5994(0) goes too and the new item
    // ends up as the only marked format.
    state.ClearFormatCheckmarks();
    state.formatArrays().at(family)->mark(index);
    // The menu index is also the row index in the table of the same family, so menus and tables
    // must keep the same order.
    const FormatFlags flags = kFormatTables.at(family).rows[index].flags;
    state.setFormatFlags(flags);
    state.Format_LBL.setText(std::string(kFormatTables.at(family).rows[index].caption));
}

// The values are positions in both formatArrays() and kFormatTables, so their order must match the
// two.
enum Family { F5994 = 0, F60 = 1, F50 = 2 };

// One pattern item to mark before a border test. A data row holds a list of these, which may be
// empty or name several arrays.
struct Mark {
    PatternArray array;
    int index;
};
using Marks = std::vector<Mark>;

}  // namespace

class TestGeneratorState : public QObject {
    Q_OBJECT

private slots:
    void start_labelsEmptyWithDefaultMarks();
    void currentIndex_isHighestMarkedOrZero_data();
    void currentIndex_isHighestMarkedOrZero();
    void tenBitRequired_followsTheRadioGroups_data();
    void tenBitRequired_followsTheRadioGroups();
    void updateLabels_appliesTheBitDepthAndFormatRules_data();
    void updateLabels_appliesTheBitDepthAndFormatRules();
    void updateChannelStatus_usesOutputFamilyTexts_data();
    void updateChannelStatus_usesOutputFamilyTexts();
    void updateWindowsBorderStatus_showsBorderOfGrayWindows_data();
    void updateWindowsBorderStatus_showsBorderOfGrayWindows();
    void clearCheckmarks_unmarkEveryItemOfTheirArrays();
    void setFormatFlags_announcesOnlyAChange();
    void menuArrays_listEveryMenuArrayOnce();
    void enablingPass_appliesAutomaticEnabling();
};

// Setting the default marks writes no label. The texts stay empty until one of the update routines
// runs, even though the menus already have marked items.
void TestGeneratorState::start_labelsEmptyWithDefaultMarks() {
    GeneratorState state;
    state.setDefaultMarks();

    for (const Label* label :
         {&state.Output_LBL, &state.Format_LBL, &state.DeepColor_LBL, &state.Channels_LBL,
          &state.Gray2Color_LBL, &state.Group_LBL, &state.Pattern_LBL, &state.Border_LBL}) {
        QCOMPARE(textOf(*label), QString());
    }
    QCOMPARE(marksOf(state.Output), QList<int>{2});
    QCOMPARE(QString::fromStdString(state.Output.caption(2)), QString("YCbCr 4:4:4"));
    QCOMPARE(marksOf(state.DeepColor), QList<int>{0});
    QCOMPARE(marksOf(state.Channels), QList<int>{0});
    QCOMPARE(marksOf(state.Gray2Color), QList<int>{0});
    // The start format is 1080i59.94, which is not a 2160p format, and this agrees with the
    // default flags checked further down.
    QCOMPARE(markedFormats(state).join(','), QString("F5994(0)"));
    QCOMPARE(marksOf(state.WSize), QList<int>{3});
    QCOMPARE(marksOf(state.CBSize), QList<int>{2});
    QCOMPARE(marksOf(state.GS_PLUGE), QList<int>{0});
    // Walks the pattern arrays by number up to kPatternArrayCount, so an array added to the enum
    // is covered as well. Only Color75 may start with a mark.
    for (std::size_t a = 0; a < kPatternArrayCount; ++a) {
        const auto array = static_cast<PatternArray>(a);
        QCOMPARE(marksOf(state.pattern(array)),
                 array == PatternArray::Color75 ? QList<int>{0} : QList<int>{});
    }
    QCOMPARE(state.KestrelSummit, false);
    QVERIFY(state.formatFlags() == FormatFlags{});
    QCOMPARE(QString::fromStdString(state.BorderValueText), QString());
    QCOMPARE(state.Color_Space.selected(), 0);
    QCOMPARE(state.HDR_RB.selected(), 0);
    QCOMPARE(state.HDR_BitDepth.selected(), 0);
    // Follows from the three selections above: item 0 in both Color_Space and HDR_RB means that
    // nothing asks for 10 bits.
    QCOMPARE(state.TenBitRequired(), false);
}

// Marks in an array are not exclusive, so the current index needs a rule for none and for several.
// With 1 and 2 marked the result is 2. With none it is 0, which a caller cannot tell from a mark
// on item 0.
void TestGeneratorState::currentIndex_isHighestMarkedOrZero_data() {
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("current");

    QTest::newRow("none marked") << QList<int>{} << 0;
    QTest::newRow("first") << QList<int>{0} << 0;
    QTest::newRow("one") << QList<int>{4} << 4;
    QTest::newRow("two: the higher") << QList<int>{1, 2} << 2;
    QTest::newRow("first and last") << QList<int>{0, 4} << 4;
}

void TestGeneratorState::currentIndex_isHighestMarkedOrZero() {
    QFETCH(QList<int>, marked);
    QFETCH(int, current);

    GeneratorState state;
    markOnly(state.Output, marked);
    QCOMPARE(state.Output.currentIndex(), current);
}

// 10 bits are required when Rec 2020 or an HDR mode other than 0 is selected, provided that
// HDR_BitDepth is 0. So 1, 0, 0 gives true, while 1, 0, 1 gives false although Rec 2020 is still
// selected.
void TestGeneratorState::tenBitRequired_followsTheRadioGroups_data() {
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("hdr");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<bool>("required");

    QTest::newRow("Rec 709, HDR off") << 0 << 0 << 0 << false;
    QTest::newRow("Rec 2020") << 1 << 0 << 0 << true;
    QTest::newRow("HDR10_1") << 0 << 1 << 0 << true;
    QTest::newRow("HDR10_2") << 0 << 2 << 0 << true;
    QTest::newRow("HLG") << 0 << 3 << 0 << true;
    QTest::newRow("Rec 2020 and HLG") << 1 << 3 << 0 << true;
    QTest::newRow("Rec 2020, 8 bits allowed") << 1 << 0 << 1 << false;
    QTest::newRow("HDR10_1, 8 bits allowed") << 0 << 1 << 1 << false;
    QTest::newRow("Rec 709, HDR off, 8 bits allowed") << 0 << 0 << 1 << false;
}

void TestGeneratorState::tenBitRequired_followsTheRadioGroups() {
    QFETCH(int, colorSpace);
    QFETCH(int, hdr);
    QFETCH(int, bitDepth);
    QFETCH(bool, required);

    GeneratorState state;
    state.Color_Space.select(colorSpace);
    state.HDR_RB.select(hdr);
    state.HDR_BitDepth.select(bitDepth);
    QCOMPARE(state.TenBitRequired(), required);
}

// The columns up to outputLabelBefore describe the state before the call and the others the state
// after it. The 10-bit rule comes first: a 4:2:0 format under it ends at 4:2:2 10-bit and not at
// 4:2:0. Next comes 4:2:0 operation, and only then does the marked output decide.
void TestGeneratorState::updateLabels_appliesTheBitDepthAndFormatRules_data() {
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("hdr");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<bool>("summit");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("outputMarks");
    QTest::addColumn<QList<int>>("deepMarks");
    // The old label text belongs to the starting state. Under the 10-bit rule at 2160p, the rows
    // that start with "YCbCr 4:2:0" lose their format mark and caption, while those that start
    // with an RGB text keep both.
    QTest::addColumn<QString>("outputLabelBefore");

    QTest::addColumn<QString>("outputLabel");
    QTest::addColumn<QString>("deepLabel");
    QTest::addColumn<QString>("formatLabel");
    QTest::addColumn<QList<int>>("outputMarksAfter");
    QTest::addColumn<QList<int>>("deepMarksAfter");
    QTest::addColumn<QString>("formatsMarked");
    QTest::addColumn<bool>("previous420");

    // 10 bits required with a 2160p format: 4:2:2 10-bit, deep colour not applicable.
    QTest::newRow("10-bit, 4:2:0 shown: format cleared")
        << 1 << 0 << 0 << false << int(F60) << 8 << QList<int>{} << QList<int>{0} << "YCbCr 4:2:0"
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "" << QList<int>{1} << QList<int>{0} << "" << false;
    // HDR item 1 with bit depth 0 requires 10 bits. The chosen format had set Previous_420, and
    // the call must drop it together with the format mark. The deep-colour mark on item 1 stays
    // although its label reads N/A.
    QTest::newRow("10-bit, Summit 59.94 4:2:0 with HDR10")
        << 0 << 1 << 0 << true << int(F5994) << 10 << QList<int>{} << QList<int>{1} << "YCbCr 4:2:0"
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "" << QList<int>{1} << QList<int>{1} << "" << false;
    // The output moves from item 4 to item 1, but the deep-colour mark on item 2 is left alone. At
    // 2160p the depth comes from the 4:2:2 10-bit output, so only the label changes to N/A.
    QTest::newRow("10-bit, 2160p60 RGB-PC keeps format")
        << 0 << 3 << 0 << true << int(F60) << 7 << QList<int>{4} << QList<int>{2} << "RGB-PC"
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "2160p60" << QList<int>{1} << QList<int>{2} << "F60(7)" << false;
    QTest::newRow("10-bit, 2160p25")
        << 1 << 0 << 0 << false << int(F50) << 6 << QList<int>{3} << QList<int>{0} << "RGB-Video"
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "2160p25" << QList<int>{1} << QList<int>{0} << "F50(6)" << false;
    // 10 bits required, 4:4:4 or RGB output: 10-bit deep colour.
    QTest::newRow("10-bit, RGB-PC 12-bit: 10-bit marked too")
        << 1 << 0 << 0 << false << int(F5994) << 1 << QList<int>{4} << QList<int>{2} << ""
        << "RGB-PC"
        << "10-Bits"
        << "1080p59.94" << QList<int>{4} << QList<int>{1, 2} << "F5994(1)" << false;
    // Here the mark on item 0 is replaced, so {0} becomes {1}. In the row above, the 12-bit mark
    // stays beside the new one and {2} becomes {1, 2}. The rule takes away the 8-bit item only.
    QTest::newRow("10-bit, YCbCr 4:4:4 8-bit")
        << 0 << 2 << 0 << true << int(F60) << 0 << QList<int>{2} << QList<int>{0} << ""
        << "YCbCr 4:4:4"
        << "10-Bits"
        << "1080i60" << QList<int>{2} << QList<int>{1} << "F60(0)" << false;
    // 10 bits required, 4:2:2 output: the 10-bit one.
    QTest::newRow("10-bit, 4:2:2 8-bit becomes 10-bit")
        << 1 << 0 << 0 << false << int(F50) << 0 << QList<int>{0} << QList<int>{0} << ""
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "1080i50" << QList<int>{1} << QList<int>{0} << "F50(0)" << false;
    // The output already carries 10 bits, so no mark moves. The 12-bit deep-colour mark stays as
    // it was, because the deep-colour rule is for the 4:4:4 and RGB outputs.
    QTest::newRow("10-bit, 4:2:2 10-bit stays")
        << 0 << 1 << 0 << false << int(F5994) << 4 << QList<int>{1} << QList<int>{2} << ""
        << "YCbCr 4:2:2 10-bit"
        << "N/A"
        << "720p59.94" << QList<int>{1} << QList<int>{2} << "F5994(4)" << false;
    // 4:2:0 operation: no output marked.
    QTest::newRow("4:2:0, Kestrel 2160p60-420")
        << 0 << 0 << 0 << false << int(F60) << 8 << QList<int>{2} << QList<int>{0} << ""
        << "YCbCr 4:2:0"
        << "N/A"
        << "2160p60-420" << QList<int>{} << QList<int>{0} << "F60(8)" << true;
    // A Kestrel unit runs 2160p60 as 4:2:0 even though the plain format was chosen, so the RGB-PC
    // mark is removed. Previous_420 still ends false, since that flag comes with the -420 formats
    // and not with the 4:2:0 operation itself.
    QTest::newRow("4:2:0, Kestrel 2160p60")
        << 0 << 0 << 0 << false << int(F60) << 7 << QList<int>{4} << QList<int>{2} << ""
        << "YCbCr 4:2:0"
        << "N/A"
        << "2160p60" << QList<int>{} << QList<int>{2} << "F60(7)" << false;
    // On a Summit unit it takes a -420 format to reach 4:2:0 operation. This row loses its output
    // mark, while 2160p60 in the next row keeps item 2.
    QTest::newRow("4:2:0, Summit 2160p50-420")
        << 0 << 0 << 1 << true << int(F50) << 8 << QList<int>{2} << QList<int>{0} << ""
        << "YCbCr 4:2:0"
        << "N/A"
        << "2160p50-420" << QList<int>{} << QList<int>{0} << "F50(8)" << true;
    // The marked output; deep colour not applicable at 2160p 24 to 30 Hz.
    QTest::newRow("Summit 2160p60 shows deep colour")
        << 0 << 0 << 0 << true << int(F60) << 7 << QList<int>{2} << QList<int>{1} << ""
        << "YCbCr 4:4:4"
        << "10-Bits"
        << "2160p60" << QList<int>{2} << QList<int>{1} << "F60(7)" << false;
    // Only the format differs from the row above. F60(6) carries Format4K24 in place of
    // Format4K6050, which turns the label from "10-Bits" to N/A while the mark on item 1 stays.
    QTest::newRow("Summit 2160p30: deep colour N/A")
        << 0 << 0 << 0 << true << int(F60) << 6 << QList<int>{2} << QList<int>{1} << ""
        << "YCbCr 4:4:4"
        << "N/A"
        << "2160p30" << QList<int>{2} << QList<int>{1} << "F60(6)" << false;
    // A 2160p format at 23.98 Hz does not put a Kestrel unit into 4:2:0 operation, so the
    // RGB-Video mark survives and only the deep-colour label is affected.
    QTest::newRow("Kestrel 2160p23.98: deep colour N/A")
        << 0 << 0 << 0 << false << int(F5994) << 7 << QList<int>{3} << QList<int>{0} << ""
        << "RGB-Video"
        << "N/A"
        << "2160p23.98" << QList<int>{3} << QList<int>{0} << "F5994(7)" << false;
    // Rec 2020 and HDR10 are both selected, but bit depth 1 lifts the requirement, so RGB-PC keeps
    // its 12-bit deep colour and no mark is added.
    QTest::newRow("HDR with 8 bits allowed")
        << 1 << 1 << 1 << false << int(F5994) << 0 << QList<int>{4} << QList<int>{2} << ""
        << "RGB-PC"
        << "12-Bits"
        << "1080i59.94" << QList<int>{4} << QList<int>{2} << "F5994(0)" << false;
    // With no deep-colour mark the current index is 0, which gives the 8-bit text. The call reads
    // the missing mark that way but does not set one.
    QTest::newRow("no deep colour marked reads 8 bits")
        << 0 << 0 << 0 << false << int(F50) << 1 << QList<int>{3} << QList<int>{} << ""
        << "RGB-Video"
        << "8-Bits/Off"
        << "1080p50" << QList<int>{3} << QList<int>{} << "F50(1)" << false;
    // The current index of an array without marks is 0, so the label names output item 0. The old
    // "YCbCr 4:2:0" text must not survive, and the list of marks stays empty.
    QTest::newRow("no output marked reads output 0")
        << 0 << 0 << 0 << true << int(F60) << 1 << QList<int>{} << QList<int>{1} << "YCbCr 4:2:0"
        << "YCbCr 4:2:2 8-bit"
        << "10-Bits"
        << "1080p60" << QList<int>{} << QList<int>{1} << "F60(1)" << false;
}

// The preparation follows an order. Default marks come first so that the row's own marks can
// replace them, and UpdateLabels runs last because it works from the selections, unit type, flags,
// marks and label text set before it.
void TestGeneratorState::updateLabels_appliesTheBitDepthAndFormatRules() {
    QFETCH(int, colorSpace);
    QFETCH(int, hdr);
    QFETCH(int, bitDepth);
    QFETCH(bool, summit);
    QFETCH(int, family);
    QFETCH(int, format);
    QFETCH(QList<int>, outputMarks);
    QFETCH(QList<int>, deepMarks);
    QFETCH(QString, outputLabelBefore);
    QFETCH(QString, outputLabel);
    QFETCH(QString, deepLabel);
    QFETCH(QString, formatLabel);
    QFETCH(QList<int>, outputMarksAfter);
    QFETCH(QList<int>, deepMarksAfter);
    QFETCH(QString, formatsMarked);
    QFETCH(bool, previous420);

    GeneratorState state;
    state.setDefaultMarks();
    state.Color_Space.select(colorSpace);
    state.HDR_RB.select(hdr);
    state.HDR_BitDepth.select(bitDepth);
    state.KestrelSummit = summit;
    chooseFormat(state, family, format);
    markOnly(state.Output, outputMarks);
    markOnly(state.DeepColor, deepMarks);
    state.Output_LBL.setText(outputLabelBefore.toStdString());

    state.UpdateLabels();

    QCOMPARE(textOf(state.Output_LBL), outputLabel);
    QCOMPARE(textOf(state.DeepColor_LBL), deepLabel);
    QCOMPARE(textOf(state.Format_LBL), formatLabel);
    QCOMPARE(marksOf(state.Output), outputMarksAfter);
    QCOMPARE(marksOf(state.DeepColor), deepMarksAfter);
    QCOMPARE(markedFormats(state).join(','), formatsMarked);
    QCOMPARE(state.Previous_420(), previous420);
    // The expected value is the last element, so the rows must list their marks in ascending
    // order. After {1, 2} the current index is 2, although the label reads "10-Bits": label and
    // current index can differ once the 10-bit rule has added its mark.
    QCOMPARE(state.DeepColor.currentIndex(),
             deepMarksAfter.isEmpty() ? 0 : deepMarksAfter.constLast());
}

// Outputs 3 and 4 give the RGB texts, outputs 0 and 2 the YCbCr ones. Both arrays fall back to
// item 0 without a mark, so an empty output list reads as YCbCr and an empty channel list as the
// text for the full signal.
void TestGeneratorState::updateChannelStatus_usesOutputFamilyTexts_data() {
    QTest::addColumn<QList<int>>("outputMarks");
    QTest::addColumn<QList<int>>("channelMarks");
    QTest::addColumn<QString>("label");

    QTest::newRow("RGB-Video, channel 3") << QList<int>{3} << QList<int>{3} << "R Only";
    QTest::newRow("YCbCr 4:4:4, channel 3") << QList<int>{2} << QList<int>{3} << "Cr Only";
    QTest::newRow("RGB-PC, channel 6") << QList<int>{4} << QList<int>{6} << "BR Only";
    QTest::newRow("RGB-PC, channel 0") << QList<int>{4} << QList<int>{0} << "GBR";
    QTest::newRow("4:2:2 8-bit, channel 4") << QList<int>{0} << QList<int>{4} << "YCb Only";
    QTest::newRow("no output marked reads YCbCr") << QList<int>{} << QList<int>{1} << "Y Only";
    QTest::newRow("nothing marked") << QList<int>{} << QList<int>{} << "YCbCr";
    QTest::newRow("RGB, no channel marked") << QList<int>{3} << QList<int>{} << "GBR";
}

void TestGeneratorState::updateChannelStatus_usesOutputFamilyTexts() {
    QFETCH(QList<int>, outputMarks);
    QFETCH(QList<int>, channelMarks);
    QFETCH(QString, label);

    GeneratorState state;
    markOnly(state.Output, outputMarks);
    markOnly(state.Channels, channelMarks);
    state.UpdateChannelStatus();
    QCOMPARE(textOf(state.Channels_LBL), label);
}

// A border is shown only for windows in the three Grayscale arrays, and bars in the same arrays
// give N/A. The default is 0% for Grayscale10 and Grayscale100 but 100% for Grayscale109. A custom
// text such as 50% takes the place of the default, and the word "(Default)" goes with it.
void TestGeneratorState::updateWindowsBorderStatus_showsBorderOfGrayWindows_data() {
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<QString>("borderValueText");
    QTest::addColumn<QString>("borderLine");

    using A = PatternArray;
    // The custom level is ignored here, because Color75 has no gray border to show.
    QTest::newRow("Color75 with a custom level") << Marks{{A::Color75, 0}} << "50%"
                                                 << "N/A";
    QTest::newRow("Color75 gray window") << Marks{{A::Color75, 8}} << ""
                                         << "N/A";
    QTest::newRow("nothing marked") << Marks{} << ""
                                    << "N/A";
    QTest::newRow("GS100(7) 50% window") << Marks{{A::Grayscale100, 7}} << ""
                                         << "Gray Border 0% (Default)";
    // Index 3 is a window in this array, while index 2, used further down, is still bars. The pair
    // of rows pins the point where the border starts to apply.
    QTest::newRow("GS10(3) 1% window") << Marks{{A::Grayscale10, 3}} << ""
                                       << "Gray Border 0% (Default)";
    QTest::newRow("GS10(13) user window") << Marks{{A::Grayscale10, 13}} << ""
                                          << "Gray Border 0% (Default)";
    QTest::newRow("GS109(7) 104.5% window") << Marks{{A::Grayscale109, 7}} << ""
                                            << "Gray Border 100% (Default)";
    QTest::newRow("GS109(13) user window") << Marks{{A::Grayscale109, 13}} << ""
                                           << "Gray Border 100% (Default)";
    QTest::newRow("GS100(0) bars") << Marks{{A::Grayscale100, 0}} << ""
                                   << "N/A";
    QTest::newRow("GS10(2) bars, custom level") << Marks{{A::Grayscale10, 2}} << "50%"
                                                << "N/A";
    QTest::newRow("GS109(1) bars") << Marks{{A::Grayscale109, 1}} << ""
                                   << "N/A";
    QTest::newRow("Grayfield 50%") << Marks{{A::Grayfield, 8}} << ""
                                   << "N/A";
    QTest::newRow("GS100(7) custom 50%") << Marks{{A::Grayscale100, 7}} << "50%"
                                         << "Gray Border 50%";
    QTest::newRow("GS109(12) custom 8-bit") << Marks{{A::Grayscale109, 12}} << "200 8-bit"
                                            << "Gray Border 200 8-bit";
    QTest::newRow("GS10(3) custom 10-bit") << Marks{{A::Grayscale10, 3}} << "64 10-bit"
                                           << "Gray Border 64 10-bit";
    // Item 4 is marked in both arrays, whose defaults differ. The result must be the 100% of
    // Grayscale109 and not the 0% of Grayscale100.
    QTest::newRow("GS100 and GS109 marked: the high range wins")
        << Marks{{A::Grayscale109, 4}, {A::Grayscale100, 4}} << ""
        << "Gray Border 100% (Default)";
}

void TestGeneratorState::updateWindowsBorderStatus_showsBorderOfGrayWindows() {
    QFETCH(Marks, marks);
    QFETCH(QString, borderValueText);
    QFETCH(QString, borderLine);

    GeneratorState state;
    state.setDefaultMarks();
    // The default marks include Color75(0). It is removed so that only the row's own marks count,
    // and so that the row without marks really has none.
    state.ClearPatternCheckmarks();
    for (const auto& mark : marks) {
        state.pattern(mark.array).mark(mark.index);
    }
    state.BorderValueText = borderValueText.toStdString();
    // A leftover text shows that the routine writes the label in the N/A cases too, and does not
    // simply leave it untouched.
    state.Border_LBL.setText("stale");

    state.UpdateWindowsBorderStatus();
    QCOMPARE(textOf(state.Border_LBL), borderLine);
}

// Marks are set on several families and on items far down their menus, such as Grayfield(14), so a
// clearing loop that skipped an array or ended early would leave one behind. The three clearing
// routines are then run one after another to show that each keeps to its own arrays.
void TestGeneratorState::clearCheckmarks_unmarkEveryItemOfTheirArrays() {
    GeneratorState state;
    state.setDefaultMarks();
    state.F60.mark(8);
    state.F50.mark(0);
    state.F3DFP.mark(7);
    state.F3DSSH.mark(13);
    state.F3DTB.mark(10);
    state.Output.mark(4);
    state.pattern(PatternArray::Grayfield).mark(14);
    state.pattern(PatternArray::Special).mark(12);

    state.ClearFormatCheckmarks();
    QCOMPARE(markedFormats(state).join(','), QString());
    // Item 2 is the default and item 4 was added above. mark() does not remove other marks, and
    // clearing the formats must not touch the outputs.
    QCOMPARE(marksOf(state.Output), (QList<int>{2, 4}));

    state.ClearOutputCheckmarks();
    QCOMPARE(marksOf(state.Output), QList<int>{});

    state.ClearPatternCheckmarks();
    // This includes Color75, whose default mark on item 0 was never cleared by hand.
    for (const auto& array : state.patterns) {
        QCOMPARE(marksOf(array), QList<int>{});
    }
    // The other selections are left alone.
    QCOMPARE(marksOf(state.DeepColor), QList<int>{0});
    QCOMPARE(marksOf(state.WSize), QList<int>{3});
}

// The count goes to 1 for the first k4K420, stays at 1 when the same flags are set again, and
// reaches 2 with kNoFlags. The comparison is by value, so writing equal flags must not notify the
// listeners.
void TestGeneratorState::setFormatFlags_announcesOnlyAChange() {
    GeneratorState state;
    int announced = 0;
    // The lambda refers to the counter, so the subscription is declared after it and is destroyed
    // before it.
    const auto subscription = state.formatFlagsChanged.connect([&] { ++announced; });

    state.setFormatFlags(k4K420);
    QCOMPARE(announced, 1);
    QCOMPARE(state.Format4K(), true);
    QCOMPARE(state.Format4K6050(), true);
    QCOMPARE(state.Format4K24(), false);
    QCOMPARE(state.Previous_420(), true);

    state.setFormatFlags(k4K420);
    QCOMPARE(announced, 1);

    state.setFormatFlags(kNoFlags);
    QCOMPARE(announced, 2);
    QVERIFY(state.formatFlags() == kNoFlags);
}

// Code that walks menuArrays(), as the next test does, would miss an array absent from the list
// and handle a repeated one twice. The order is checked too, so a new menu array has to be added
// here at its right place.
void TestGeneratorState::menuArrays_listEveryMenuArrayOnce() {
    GeneratorState state;
    QStringList names;
    for (const MenuItemArray* array : state.menuArrays()) {
        names << QString::fromStdString(array->name());
    }
    QCOMPARE(
        names,
        (QStringList{"Output",      "DeepColor",    "Channels",     "Gray2Color", "F5994", "F60",
                     "F50",         "F3DFP",        "F3DSSH",       "F3DTB",      "WSize", "CBSize",
                     "GS_PLUGE",    "Color75",      "Color100",     "Special",    "CMB",   "PLUGE",
                     "Grayscale10", "Grayscale100", "Grayscale109", "Grayfield"}));
}

// Starts from the opposite of the expected result, so the pass has to change an item for the check
// to succeed. Items with automatic enabling start disabled and must end enabled, while the channel
// items start enabled and must end disabled.
void TestGeneratorState::enablingPass_appliesAutomaticEnabling() {
    GeneratorState state;
    // A Kestrel Summit unit with nothing marked, where no availability rule takes an item away.
    state.KestrelSummit = true;
    // No default marks are set before this point, since a marked output or format could bring an
    // availability rule into play and disable items for a reason of its own.
    for (MenuItemArray* array : state.menuArrays()) {
        for (int i = 0; i < array->count(); ++i) {
            array->setEnabled(i, !array->autoEnable());
        }
    }

    applyMenuAvailability(state);

    for (const MenuItemArray* array : state.menuArrays()) {
        for (int i = 0; i < array->count(); ++i) {
            // Only the channel items are created without automatic enabling.
            QVERIFY2(array->isEnabled(i) == (array != &state.Channels),
                     qPrintable(QString::fromStdString(array->name()) + QString::number(i)));
        }
    }
}

// Creates only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestGeneratorState)
#include "tst_generator_state.moc"
