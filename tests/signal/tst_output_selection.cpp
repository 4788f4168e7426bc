// The Output, Deep-Color, Channels and Gray2Color menus: the words each sends, the labels and
// channel captions they rewrite, the controls of the other tabs they reconfigure, and the 8-bit
// warning of the analyzer tab.
#include <QtTest>

#include "signal/check4_warning.h"
#include "signal/signal_rig.h"

using namespace kvr;
using namespace kvr::test;

// Triggers items of the output, deep-colour, channel and gray menus on a SignalRig and reads back
// the transcript, marks, labels and the controls of other panels. The handlers share one
// GeneratorState: the marked output selects the family of channel texts and takes part in the
// 8-bit warning, and the flag of an earlier 4:2:0 format outlives an output choice. Some tests
// therefore chain choices on one rig, and the order of the triggers is part of the case. The last
// test calls SetRec2020Menu directly, without going through a menu.
class TestOutputSelection : public QObject {
    Q_OBJECT

private slots:
    void output_sendsBitDepthBeforeFormat_data();
    void output_sendsBitDepthBeforeFormat();
    void rgbPc_locksRangeGroupsAndFollowsAnalyzerOutput_data();
    void rgbPc_locksRangeGroupsAndFollowsAnalyzerOutput();
    void rgbPc_runsAnalyzerHandlersBeforeOutputWord();
    void output_rewritesChannelCaptionsKeepingTheMark();
    void output_during420_clearsFormatDisplayKeepsPrevious420();
    void labels_repaintedBeforeCommandsGoOut_data();
    void labels_repaintedBeforeCommandsGoOut();
    void deepColor_sendsWordAndWritesLabel_data();
    void deepColor_sendsWordAndWritesLabel();
    void channels_sendSameWordForBothOutputFamilies_data();
    void channels_sendSameWordForBothOutputFamilies();
    void gray2Color_resetsChannelMaskAndLocksHdrControls();
    void check4Warning_showsWhenGeneratorSendsEightBits_data();
    void check4Warning_showsWhenGeneratorSendsEightBits();
    void setRec2020Menu_selectsColourSpace();
};

// Only the two 4:2:2 outputs send a pair of words. The second, YCbCr422, is the same for both, so
// the bit-depth word in front is the only thing that separates item 0 from item 1.
void TestOutputSelection::output_sendsBitDepthBeforeFormat_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("format4K");
    QTest::addColumn<QList<int>>("deepColorMarks");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("outputLabel");
    QTest::addColumn<QString>("deepColorLabel");

    QTest::newRow("4:2:2 8-bit") << 0 << false << QList<int>{2}
                                 << QStringList{"YCC422B8", "YCbCr422"} << "YCbCr 4:2:2 8-bit"
                                 << "N/A";
    QTest::newRow("4:2:2 10-bit, whatever deep colour")
        << 1 << false << QList<int>{1} << QStringList{"YCC422B10", "YCbCr422"}
        << "YCbCr 4:2:2 10-bit"
        << "N/A";
    QTest::newRow("4:4:4, deep colour off")
        << 2 << false << QList<int>{0} << QStringList{"YCbCr444"} << "YCbCr 4:4:4"
        << "8-Bits/Off";
    QTest::newRow("RGB-Video, 12-bit")
        << 3 << false << QList<int>{2} << QStringList{"RGBVideo"} << "RGB-Video"
        << "12-Bits";
    // Format4K alone is set here, without Format4K6050, and that makes the deep-colour label read
    // N/A even for an RGB output.
    QTest::newRow("RGB-PC at 2160p")
        << 4 << true << QList<int>{0} << QStringList{"RGBPC"} << "RGB-PC"
        << "N/A";
    // After the 10-bit rule two items can be marked; the lowest decides here.
    QTest::newRow("4:4:4, 10-bit and 12-bit marked")
        << 2 << false << QList<int>{1, 2} << QStringList{"YCbCr444"} << "YCbCr 4:4:4"
        << "10-Bits";
}

void TestOutputSelection::output_sendsBitDepthBeforeFormat() {
    QFETCH(int, index);
    QFETCH(bool, format4K);
    QFETCH(QList<int>, deepColorMarks);
    QFETCH(QStringList, sent);
    QFETCH(QString, outputLabel);
    QFETCH(QString, deepColorLabel);
    SignalRig rig;
    FormatFlags flags;
    flags.format4K = format4K;
    rig.state.setFormatFlags(flags);
    // The default mark on item 0 has to go first. As the lowest mark it would otherwise decide the
    // label in the rows that list 1 or 2.
    rig.state.DeepColor.unmarkAll();
    for (const int d : deepColorMarks) {
        rig.state.DeepColor.mark(d);
    }
    rig.state.Output.trigger(index);
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(marksOf(rig.state.Output), QList<int>{index});
    QCOMPARE(textOf(rig.state.Output_LBL), outputLabel);
    QCOMPARE(textOf(rig.state.DeepColor_LBL), deepColorLabel);
    // The deep-colour marks are the deep-colour handler's business.
    QCOMPARE(marksOf(rig.state.DeepColor), deepColorMarks);
}

// With the manual box unchecked, USBOut_RB goes to 1 for RGB-PC and back to 0 for RGB-Video. With
// it checked, the selection stays at 0 through both choices.
void TestOutputSelection::rgbPc_locksRangeGroupsAndFollowsAnalyzerOutput_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<int>("usbOutAfterPc");
    QTest::addColumn<int>("usbOutAfterVideo");

    QTest::newRow("analyzer output follows") << false << 1 << 0;
    QTest::newRow("set independently: analyzer output stays") << true << 0 << 0;
}

// Item 4 locks the range groups of two panels and item 3 releases them. Both steps run on one rig,
// since the second half shows what is undone and what is not.
void TestOutputSelection::rgbPc_locksRangeGroupsAndFollowsAnalyzerOutput() {
    QFETCH(bool, manual);
    QFETCH(int, usbOutAfterPc);
    QFETCH(int, usbOutAfterVideo);
    SignalRig rig;
    rig.analyzer.ManualUSBOutBox.setChecked(manual);
    rig.state.Output.trigger(4);
    QVERIFY(!rig.userLevels.GroupBox4.isEnabled());
    QVERIFY(!rig.analyzer.GroupBox14.isEnabled());
    QCOMPARE(rig.analyzer.USBRange_RB.selected(), 1);
    QCOMPARE(rig.analyzer.USBOut_RB.selected(), usbOutAfterPc);
    // The user-levels range is locked but its selection is not moved, unlike the range of the
    // analyzer.
    QCOMPARE(rig.userLevels.Range_RB.selected(), 0);

    rig.state.Output.trigger(3);
    QVERIFY(rig.userLevels.GroupBox4.isEnabled());
    QVERIFY(rig.analyzer.GroupBox14.isEnabled());
    // The range is left at "Full".
    QCOMPARE(rig.analyzer.USBRange_RB.selected(), 1);
    QCOMPARE(rig.analyzer.USBOut_RB.selected(), usbOutAfterVideo);
}

void TestOutputSelection::rgbPc_runsAnalyzerHandlersBeforeOutputWord() {
    // The analyzer's range and output handlers, as their own feature sends them.
    SignalRig rig;
    // A handler that sends a word makes the moment it runs visible in the transcript. One
    // RangeFull per group must stand before RGBPC, so both selections have to change before the
    // output word is sent.
    rig.analyzer.USBRange_RB.setHandler([&rig](int) { rig.channel.SendCommand("RangeFull"); });
    rig.analyzer.USBOut_RB.setHandler([&rig](int) { rig.channel.SendCommand("RangeFull"); });
    rig.state.Output.trigger(4);
    QCOMPARE(rig.transcript(), (QStringList{"RangeFull", "RangeFull", "RGBPC"}));
}

// The mark stays on item 2 while its text changes from "B only" to "Cb only", because an index
// means the same channel position in both families. Menu captions end in "only" and the label in
// "Only", so the two texts cannot be built from one string unchanged.
void TestOutputSelection::output_rewritesChannelCaptionsKeepingTheMark() {
    SignalRig rig;
    rig.state.Channels.unmarkAll();
    rig.state.Channels.mark(2);
    rig.state.Output.trigger(3);
    QCOMPARE(qs(rig.state.Channels.caption(2)), QString("B only"));
    QCOMPARE(qs(rig.state.Channels.caption(0)), QString("GBR"));
    QCOMPARE(marksOf(rig.state.Channels), QList<int>{2});
    QCOMPARE(textOf(rig.state.Channels_LBL), QString("B Only"));
    rig.state.Output.trigger(2);
    QCOMPARE(qs(rig.state.Channels.caption(2)), QString("Cb only"));
    QCOMPARE(qs(rig.state.Channels.caption(6)), QString("CbCr only"));
    QCOMPARE(textOf(rig.state.Channels_LBL), QString("Cb Only"));
}

// The output marks go from none under 2160p60-420 to item 3, and then to item 2 with the next 2D
// format. Previous_420 has to survive the output choice for that last step to happen, even though
// it replaces the RGB-Video mark.
void TestOutputSelection::output_during420_clearsFormatDisplayKeepsPrevious420() {
    SignalRig rig;
    rig.state.F60.trigger(8);
    // Drops the two lines sent by the format choice, so the later comparisons start with the
    // output word.
    rig.unit.clearTranscript();
    rig.state.Output.trigger(3);
    QCOMPARE(rig.transcript(), QStringList{"RGBVideo"});
    QCOMPARE(markedFormats(rig.state), QStringList{});
    QCOMPARE(textOf(rig.state.Format_LBL), QString());
    QVERIFY(rig.state.Previous_420());
    // The next 2D choice returns the marks to 4:4:4 without an output word.
    rig.state.F60.trigger(1);
    QCOMPARE(marksOf(rig.state.Output), QList<int>{2});
    QCOMPARE(rig.transcript(), (QStringList{"RGBVideo", "HDFR60.00", "1080p60"}));
}

void TestOutputSelection::labels_repaintedBeforeCommandsGoOut_data() {
    QTest::addColumn<bool>("after420");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("repaints");

    QTest::newRow("4:2:2, whose bit-depth word goes first")
        << false << 0 << QStringList{"Output YCbCr 4:2:2 8-bit after 0 lines"};
    QTest::newRow("RGB-PC, whose range follows")
        << false << 4 << QStringList{"Output RGB-PC after 0 lines"};
    // Two entries are expected in a fixed order, the output label before the format label. The
    // double space comes from the format text, which is already empty when the repaint is
    // requested.
    QTest::newRow("after a 4:2:0 format, the format display cleared too")
        << true << 3 << QStringList{"Output RGB-Video after 0 lines", "Format  after 0 lines"};
}

void TestOutputSelection::labels_repaintedBeforeCommandsGoOut() {
    QFETCH(bool, after420);
    QFETCH(int, index);
    QFETCH(QStringList, repaints);
    SignalRig rig;
    if (after420) {
        rig.state.F60.trigger(8);
    }
    // The entries count transcript lines, so the two words of the preparing format choice must be
    // gone, or the entries would read "after 2 lines".
    rig.unit.clearTranscript();
    // Created after the preparing choice, so that the repaint caused by that choice is not
    // recorded.
    RepaintLog log(rig.unit,
                   {{"Output", &rig.state.Output_LBL}, {"Format", &rig.state.Format_LBL}});
    rig.state.Output.trigger(index);
    QCOMPARE(log.entries, repaints);
    QVERIFY(!rig.transcript().isEmpty());
}

void TestOutputSelection::deepColor_sendsWordAndWritesLabel_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("label");
    QTest::newRow("off") << 0 << "DeepColor8"
                         << "8-Bits/Off";
    QTest::newRow("10-bit") << 1 << "DeepColor10"
                            << "10-Bits";
    QTest::newRow("12-bit") << 2 << "DeepColor12"
                            << "12-Bits";
}

// With the default mark on item 0, items 0, 1 and 2 are all marked before the choice. The handler
// has to remove the others and leave just the chosen one.
void TestOutputSelection::deepColor_sendsWordAndWritesLabel() {
    QFETCH(int, index);
    QFETCH(QString, command);
    QFETCH(QString, label);
    SignalRig rig;
    rig.state.DeepColor.mark(1);
    rig.state.DeepColor.mark(2);
    rig.state.DeepColor.trigger(index);
    QCOMPARE(rig.transcript(), QStringList{command});
    QCOMPARE(marksOf(rig.state.DeepColor), QList<int>{index});
    QCOMPARE(textOf(rig.state.DeepColor_LBL), label);
}

// The word follows from the channel index alone, the label also from the marked output: index 3
// sends ChR both times but reads "Cr Only" under output 2 and "R Only" under output 3.
void TestOutputSelection::channels_sendSameWordForBothOutputFamilies_data() {
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("label");
    QTest::newRow("YCbCr, Cr only") << 2 << 3 << "ChR"
                                    << "Cr Only";
    QTest::newRow("RGB, R only") << 3 << 3 << "ChR"
                                 << "R Only";
    QTest::newRow("RGB-PC, all") << 4 << 0 << "ChGBR"
                                 << "GBR";
    QTest::newRow("4:2:2, CbCr only") << 0 << 6 << "ChBR"
                                      << "CbCr Only";
}

void TestOutputSelection::channels_sendSameWordForBothOutputFamilies() {
    QFETCH(int, output);
    QFETCH(int, index);
    QFETCH(QString, command);
    QFETCH(QString, label);
    SignalRig rig;
    rig.state.Output.unmarkAll();
    // The output is marked and not triggered, so that the transcript holds only the channel word.
    rig.state.Output.mark(output);
    // The channel items are enabled only by the menu-enabling pass.
    rig.state.Channels.setEnabled(index, true);
    rig.state.Channels.trigger(index);
    QCOMPARE(rig.transcript(), QStringList{command});
    QCOMPARE(marksOf(rig.state.Channels), QList<int>{index});
    QCOMPARE(textOf(rig.state.Channels_LBL), label);
}

// Channels starts at item 3 to make the reset to item 0 visible. Gray2Green is the only word
// expected, so the reset of the channel mark must not send a channel word of its own.
void TestOutputSelection::gray2Color_resetsChannelMaskAndLocksHdrControls() {
    SignalRig rig;
    rig.state.Channels.unmarkAll();
    rig.state.Channels.mark(3);
    rig.state.Gray2Color.trigger(1);
    QCOMPARE(rig.transcript(), QStringList{"Gray2Green"});
    QCOMPARE(marksOf(rig.state.Channels), QList<int>{0});
    QCOMPARE(textOf(rig.state.Channels_LBL), QString("YCbCr"));
    QCOMPARE(textOf(rig.state.Gray2Color_LBL), QString("Green"));
    QVERIFY(!rig.state.Color_Space.isEnabled());
    QVERIFY(!rig.state.HDR_RB.isEnabled());
    QVERIFY(!rig.hdr.Update_PB.isEnabled());
    // The selections behind the locked controls stay as they were.
    QCOMPARE(rig.state.HDR_RB.selected(), 0);

    // With RGB-Video marked, the same channel item 0 reads "GBR" where it read "YCbCr" before.
    // Gray item 0 then has to release the three locked controls.
    rig.state.Output.trigger(3);
    rig.state.Gray2Color.trigger(0);
    QCOMPARE(rig.transcript(), (QStringList{"Gray2Green", "RGBVideo", "Gray2Off"}));
    QCOMPARE(textOf(rig.state.Channels_LBL), QString("GBR"));
    QCOMPARE(textOf(rig.state.Gray2Color_LBL), QString("Off"));
    QVERIFY(rig.state.Color_Space.isEnabled());
    QVERIFY(rig.state.HDR_RB.isEnabled());
    QVERIFY(rig.hdr.Update_PB.isEnabled());
}

// A warning needs USB bits at 1 and an 8-bit generator. Output 0 is 8-bit even with deep colour at
// 2, output 2 is 8-bit only through deep colour 0, and output 1 is 10-bit whatever the deep
// colour.
void TestOutputSelection::check4Warning_showsWhenGeneratorSendsEightBits_data() {
    QTest::addColumn<int>("usbBits");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("deepColor");
    QTest::addColumn<bool>("warns");
    QTest::newRow("10-bit USB, 4:2:2 8-bit") << 1 << 0 << 2 << true;
    QTest::newRow("10-bit USB, 4:4:4 deep colour off") << 1 << 2 << 0 << true;
    QTest::newRow("10-bit USB, 4:2:2 10-bit deep colour off") << 1 << 1 << 0 << false;
    QTest::newRow("10-bit USB, RGB 10-bit") << 1 << 3 << 1 << false;
    QTest::newRow("8-bit USB, 4:2:2 8-bit") << 0 << 0 << 0 << false;
}

void TestOutputSelection::check4Warning_showsWhenGeneratorSendsEightBits() {
    QFETCH(int, usbBits);
    QFETCH(int, output);
    QFETCH(int, deepColor);
    QFETCH(bool, warns);
    SignalRig rig;
    rig.analyzer.USBRes_RB.select(usbBits);
    // In the first row this choice sets 12 bits under 4:4:4, which needs no warning. The output
    // choice after it brings 8 bits, so the output handler has to bring the warning up to date as
    // well.
    rig.state.DeepColor.trigger(deepColor);
    rig.state.Output.trigger(output);
    QCOMPARE(textOf(rig.analyzer.WarningLabel),
             warns ? QString("GENERATOR SET TO OUTPUT 8-BITS  -  USB Values set to 10-bits  -  "
                             "Expect Errors")
                   : QString());
}

// Three calls make two changes: the first selects item 1, the repeated one finds it selected
// already, and the last returns to item 0. The function itself sends nothing.
void TestOutputSelection::setRec2020Menu_selectsColourSpace() {
    SignalRig rig;
    int handled = 0;
    rig.state.Color_Space.setHandler([&handled](int) { ++handled; });
    SetRec2020Menu(rig.state, true);
    QCOMPARE(rig.state.Color_Space.selected(), 1);
    SetRec2020Menu(rig.state, true);
    SetRec2020Menu(rig.state, false);
    QCOMPARE(rig.state.Color_Space.selected(), 0);
    // The group's handler runs for a change only.
    QCOMPARE(handled, 2);
    QCOMPARE(rig.transcript(), QStringList{});
}

// No application object is created and no event loop runs. Results are read as soon as trigger()
// returns, so the handlers must finish their work within that call.
QTEST_APPLESS_MAIN(TestOutputSelection)
#include "tst_output_selection.moc"
