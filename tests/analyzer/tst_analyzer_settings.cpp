// The analyzer's settings and Quick Setup against a scripted unit: the lines each handler sends,
// its DemoMessage text, the selections it makes and the handlers those selections run.
#include <QtTest>

#include "analyzer/demo_messages.h"
#include "analyzer_rig.h"
#include "state/generator_tables.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// "USBOut_RB 1", "ManualUSBOutBox 0", "Output 4" (the output mark alone, as the output handler
// leaves it).
void apply(AnalyzerRig& rig, const QString& operation) {
    // An operation needs one blank between control and value. A value that is not a number becomes
    // 0 without a failure, so a typing error there goes unnoticed.
    const QStringList parts = operation.split(' ');
    const int value = parts.at(1).toInt();
    const QString& control = parts.at(0);
    if (control == "USBRes_RB") {
        rig.panel.USBRes_RB.select(value);
    } else if (control == "USBOut_RB") {
        rig.panel.USBOut_RB.select(value);
    } else if (control == "USBRange_RB") {
        rig.panel.USBRange_RB.select(value);
    } else if (control == "ManualUSBOutBox") {
        rig.panel.ManualUSBOutBox.setChecked(value != 0);
    } else if (control == "Output") {
        // Clearing first leaves a single output marked. mark() is used instead of trigger(), so
        // the row exercises only the analyzer's reaction to the mark.
        rig.state.ClearOutputCheckmarks();
        rig.state.Output.mark(value);
    } else {
        // QFAIL returns from this helper only; the calling test still runs its remaining
        // operations.
        QFAIL(qPrintable("unknown control " + control));
    }
}

// Lists every marked item, so comparing with a one-item list also proves that no other item is
// marked. An array named Output with only item 3 marked gives "Output(3)"; no marks give an empty
// list.
QStringList marksOf(const MenuItemArray& array) {
    QStringList marked;
    for (int i = 0; i < array.count(); ++i) {
        if (array.isMarked(i)) {
            marked << QString("%1(%2)").arg(qs(array.name())).arg(i);
        }
    }
    return marked;
}

}  // namespace

// Qt Test runs the private slots in order, and the one ending in _data supplies rows to the test
// of the same name. Each test builds its own rig, so none depends on what another left behind.
class TestAnalyzerSettings : public QObject {
    Q_OBJECT

private slots:
    void atStart_startTextAndUsbValuesLocked();
    void handlers_sendRangeAndExplain_data();
    void handlers_sendRangeAndExplain();
    void rgbPcOutput_runsBothAnalyzerHandlersBeforeItsCommand();
    void usbBits10_onAnEightBitOutput_showsTheWarning();
    void quickSetup_from2160p_sendsSixteenStepsWithLabelsFirst();
    void quickSetup_fromDefaults_sendsOnlyGeneratorCommands();
};

void TestAnalyzerSettings::atStart_startTextAndUsbValuesLocked() {
    AnalyzerRig rig;
    QCOMPARE(qs(rig.panel.DemoMessage.text()),
             QStringLiteral("Connect Generator output to Analyzer input through a Device Under "
                            "Test or HDMI cable.\n\nSelect a User Color Pattern and position the "
                            "Analyzer cursors over the color, or click the Quick Setup button to "
                            "initialize demo."));
    // GroupBox13 stays locked until ManualUSBOutBox is ticked; GroupBox14 is open because RGB-PC
    // is not the output at the start.
    QVERIFY(!rig.panel.GroupBox13.isEnabled());
    QVERIFY(rig.panel.GroupBox14.isEnabled());
    QCOMPARE(rig.panel.USBOut_RB.selected(), 0);
    QCOMPARE(rig.panel.USBRes_RB.selected(), 0);
    QCOMPARE(rig.panel.USBRange_RB.selected(), 0);
    QCOMPARE(rig.panel.DisplayBits_RB.selected(), 0);
    QVERIFY(!rig.panel.ManualUSBOutBox.isChecked());
}

// Each row gives the operations in order, the complete list of lines they send, the message left
// at the end, the selected buttons of USBOut_RB and USBRange_RB, and whether GroupBox13 is
// enabled.
void TestAnalyzerSettings::handlers_sendRangeAndExplain_data() {
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("usbValues");
    QTest::addColumn<int>("validRange");
    QTest::addColumn<bool>("usbValuesEnabled");

    // A row that expects this text shows that none of its operations ran a handler that replaces
    // the message.
    const QString start = qs(kDemoStartText);
    const QString tenBit =
        "USB Values have 10-bit resolution\n\nSet DeepColor 10b or YCbCr 4:2:2 10b\n"
        "else only 8-bit values are output";
    const QString video =
        "USB Values are video range\n\nBlack-Reference White  16-235, "
        "64-940\n\nSet Output to RGB-video or YCbCr";
    const QString rgbPc =
        "USB Values are RGB-PC range\n\nBlack-Reference White  0-255, "
        "0-1023\n\nSet Output to RGB-PC";
    const QString standard =
        "HDMI Valid Video Range\n\n8-bit 1-254 min-max\n10-bit  4-1019 min-max";
    const QString full = "HDMI Valid RGB-PC Range\n\n8-bit  0-255 min-max\n10-bit  0-1023 min-max";

    QTest::newRow("10-Bit: nothing sent")
        << QStringList{"USBRes_RB 1"} << QStringList{} << tenBit << 0 << 0 << false;
    // Button 0 is selected at the start, so the row must move to 1 first for the return to 0 to
    // run the handler.
    QTest::newRow("8-Bit after 10-Bit")
        << QStringList{"USBRes_RB 1", "USBRes_RB 0"} << QStringList{}
        << "USB Values have 8-bit resolution" << 0 << 0 << false;
    // Selecting RGB-PC moves USBRange_RB from 0 to 1, whose handler sends one RangeFull, and the
    // RGB-PC handler sends the other. The RGB-PC text is the one that remains.
    QTest::newRow("RGB-PC with Standard: Full, then RangeFull twice")
        << QStringList{"ManualUSBOutBox 1", "USBOut_RB 1"} << QStringList{"RangeFull", "RangeFull"}
        << rgbPc << 1 << 1 << true;
    // The first RangeFull comes from the row's own range selection and the second from RGB-PC. A
    // range handler run again for an unchanged selection would make it three.
    QTest::newRow("RGB-PC with Full already: the range handler stays quiet")
        << QStringList{"USBRange_RB 1", "ManualUSBOutBox 1", "USBOut_RB 1"}
        << QStringList{"RangeFull", "RangeFull"} << rgbPc << 1 << 1 << true;
    // RGB-PC accounts for the first two lines, the return to Standard for RangeStd, and Video for
    // the last RangeFull. Video leaves USBRange_RB alone, so the expected range is still 0.
    QTest::newRow("Video sends RangeFull although Standard shows")
        << QStringList{"ManualUSBOutBox 1", "USBOut_RB 1", "USBRange_RB 0", "USBOut_RB 0"}
        << QStringList{"RangeFull", "RangeFull", "RangeStd", "RangeFull"} << video << 0 << 0
        << true;
    QTest::newRow("Full") << QStringList{"USBRange_RB 1"} << QStringList{"RangeFull"} << full << 0
                          << 1 << false;
    QTest::newRow("Standard after Full")
        << QStringList{"USBRange_RB 1", "USBRange_RB 0"} << QStringList{"RangeFull", "RangeStd"}
        << standard << 0 << 0 << false;
    QTest::newRow("re-selecting Standard runs nothing")
        << QStringList{"USBRange_RB 0", "USBOut_RB 0", "USBRes_RB 0"} << QStringList{} << start << 0
        << 0 << false;
    QTest::newRow("ticking the box unlocks USB Values")
        << QStringList{"ManualUSBOutBox 1"} << QStringList{} << start << 0 << 0 << true;
    // Output 4 is RGB-PC. Clearing the box moves USB Values from 0 to 1 and the range with it,
    // hence two lines, and locks the group again.
    QTest::newRow("clearing the box under RGB-PC output selects RGB-PC")
        << QStringList{"Output 4", "ManualUSBOutBox 1", "ManualUSBOutBox 0"}
        << QStringList{"RangeFull", "RangeFull"} << rgbPc << 1 << 1 << false;
    // The third RangeFull is Video's own. Nothing moves the range back, so USBRange_RB remains at
    // 1 while USBOut_RB returns to 0.
    QTest::newRow("clearing the box under another output selects Video, range stays Full")
        << QStringList{"ManualUSBOutBox 1", "USBOut_RB 1", "ManualUSBOutBox 0"}
        << QStringList{"RangeFull", "RangeFull", "RangeFull"} << video << 0 << 1 << false;
}

void TestAnalyzerSettings::handlers_sendRangeAndExplain() {
    QFETCH(QStringList, operations);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    QFETCH(int, usbValues);
    QFETCH(int, validRange);
    QFETCH(bool, usbValuesEnabled);

    AnalyzerRig rig;
    // Drops whatever building the rig sent, so the transcript holds only lines the operations
    // caused.
    rig.unit.clearTranscript();
    for (const QString& operation : operations) {
        apply(rig, operation);
    }
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(qs(rig.panel.DemoMessage.text()), message);
    QCOMPARE(rig.panel.USBOut_RB.selected(), usbValues);
    QCOMPARE(rig.panel.USBRange_RB.selected(), validRange);
    QCOMPARE(rig.panel.GroupBox13.isEnabled(), usbValuesEnabled);
}

void TestAnalyzerSettings::rgbPcOutput_runsBothAnalyzerHandlersBeforeItsCommand() {
    AnalyzerRig rig;
    rig.unit.clearTranscript();
    // trigger() runs the output's handler, unlike the bare mark that apply sets. Both analyzer
    // selections start at 0 and move to 1, giving two RangeFull lines ahead of the output's own
    // command.
    rig.state.Output.trigger(4);
    QCOMPARE(rig.transcript(), (QStringList{"RangeFull", "RangeFull", "RGBPC"}));
    QCOMPARE(rig.panel.USBRange_RB.selected(), 1);
    QCOMPARE(rig.panel.USBOut_RB.selected(), 1);
    QCOMPARE(qs(rig.panel.DemoMessage.text()), qs(kDemoRgbPcText));
    QVERIFY(!rig.panel.GroupBox14.isEnabled());
}

void TestAnalyzerSettings::usbBits10_onAnEightBitOutput_showsTheWarning() {
    AnalyzerRig rig;
    rig.panel.USBRes_RB.select(1);
    QCOMPARE(qs(rig.panel.WarningLabel.text()),
             QStringLiteral("GENERATOR SET TO OUTPUT 8-BITS  -  USB Values set to 10-bits  -  "
                            "Expect Errors"));
    // Going back to 8 bits must empty the label, not just change its wording.
    rig.panel.USBRes_RB.select(0);
    QCOMPARE(qs(rig.panel.WarningLabel.text()), QString());
}

void TestAnalyzerSettings::quickSetup_from2160p_sendsSixteenStepsWithLabelsFirst() {
    AnalyzerRig rig;
    // The starting state differs from Quick Setup's result in format, flags, output, deep color
    // and USB selections, so each later check can fail if a step is left out. Marks are set
    // directly and send nothing.
    rig.state.ClearFormatCheckmarks();
    rig.state.F5994.mark(10);
    rig.state.setFormatFlags({true, true, true, true});
    rig.state.Format_LBL.setText("2160p59.94-420");
    rig.state.ClearOutputCheckmarks();
    rig.state.Output.mark(4);
    // Two marks at once let the later check show that Quick Setup clears them all, not just one.
    rig.state.DeepColor.mark(1);
    rig.state.DeepColor.mark(2);
    rig.panel.ManualUSBOutBox.setChecked(true);
    // This also moves the range to Full, which gives Quick Setup a range to bring back to
    // Standard.
    rig.panel.USBOut_RB.select(1);
    rig.panel.USBRes_RB.select(1);
    rig.panel.DisplayBits_RB.select(2);
    rig.unit.clearTranscript();

    // One log of repaints and lines sent, to see that each label is on screen before its command.
    QStringList events;
    // The subscriptions must be kept for the whole test, since a connection ends with its
    // Subscription. Declared after events, they are also destroyed before the log they write to.
    std::vector<Subscription> watching;
    for (auto [label, name] : {std::pair{&rig.state.Format_LBL, "Format_LBL"},
                               {&rig.state.Group_LBL, "Group_LBL"},
                               {&rig.state.Pattern_LBL, "Pattern_LBL"},
                               {&rig.state.Output_LBL, "Output_LBL"},
                               {&rig.state.Channels_LBL, "Channels_LBL"}}) {
        watching.push_back(label->repaintRequested.connect(
            [&events, label, name] { events << QString("%1 %2").arg(name, qs(label->text())); }));
    }
    // The wrapper logs each line and then hands it to the original hook; without that call the
    // scripted unit would get nothing to record or answer.
    auto answer = rig.port.onWrite;
    rig.port.onWrite = [&](int port, std::string_view bytes) {
        events << "sent " + qs(bytes).trimmed();
        answer(port, bytes);
    };

    rig.panel.QuickSetup_BB.click();

    // RangeFull comes from USB Values returning to Video and RangeStd from the range returning to
    // Standard. The format command is sent at both the start and the end.
    QCOMPARE(rig.transcript(), (QStringList{"1080p60", "UColorField", "RGBVideo", "DeepColor8",
                                            "RangeFull", "RangeStd", "1080p60"}));
    // Only the first eight events are compared: the format, pattern and output commands, each
    // directly preceded by the repaint of its labels.
    QCOMPARE(events.mid(0, 8),
             (QStringList{"Format_LBL 1080p59.94", "sent 1080p60", "Group_LBL Color 75",
                          "Pattern_LBL 75% Gray/User Color Field", "sent UColorField",
                          "Output_LBL RGB-Video", "Channels_LBL GBR", "sent RGBVideo"}));
    QCOMPARE(events.last(), QStringLiteral("sent 1080p60"));

    QCOMPARE(qs(rig.state.Format_LBL.text()), QStringLiteral("1080p59.94"));
    // Item 10 was marked before the click, so a list holding only item 1 proves that the old
    // format mark is gone.
    QCOMPARE(marksOf(rig.state.F5994), QStringList{"F5994(1)"});
    QVERIFY(rig.state.formatFlags() == kNoFlags);
    QCOMPARE(marksOf(rig.state.pattern(PatternArray::Color75)), QStringList{"Color75(15)"});
    QCOMPARE(qs(rig.state.Group_LBL.text()), QStringLiteral("Color 75"));
    QCOMPARE(qs(rig.state.Pattern_LBL.text()), QStringLiteral("75% Gray/User Color Field"));
    QCOMPARE(marksOf(rig.state.Output), QStringList{"Output(3)"});
    QCOMPARE(qs(rig.state.Output_LBL.text()), QStringLiteral("RGB-Video"));
    QCOMPARE(qs(rig.state.Channels_LBL.text()), QStringLiteral("GBR"));
    // Only the label: the channel items keep the captions they had.
    QCOMPARE(qs(rig.state.Channels.caption(0)), QStringLiteral("YCbCr"));
    QCOMPARE(marksOf(rig.state.DeepColor), QStringList{"DeepColor(0)"});
    QCOMPARE(qs(rig.state.DeepColor_LBL.text()), QStringLiteral("8-Bits/Off"));

    QCOMPARE(rig.panel.USBOut_RB.selected(), 0);
    QCOMPARE(rig.panel.USBRes_RB.selected(), 0);
    QCOMPARE(rig.panel.USBRange_RB.selected(), 0);
    // Still the 2 selected before the click: Quick Setup leaves the display bits alone.
    QCOMPARE(rig.panel.DisplayBits_RB.selected(), 2);
    QVERIFY(!rig.panel.ManualUSBOutBox.isChecked());
    QVERIFY(!rig.panel.GroupBox13.isEnabled());
    QVERIFY(rig.panel.GroupBox14.isEnabled());
    // The range handler writes the last message, since the return to Standard follows the return
    // to Video.
    QCOMPARE(qs(rig.panel.DemoMessage.text()), qs(kDemoStandardText));
    // Quick Setup sends a user pattern command but adds no history row, unlike a press of the
    // pattern button.
    QCOMPARE(rig.controller.history.User_LB.rowCount(), 0);
}

void TestAnalyzerSettings::quickSetup_fromDefaults_sendsOnlyGeneratorCommands() {
    AnalyzerRig rig;
    rig.unit.clearTranscript();
    rig.panel.QuickSetup_BB.click();
    // The analyzer selections already have their target values, so their handlers stay quiet: five
    // lines instead of seven, without RangeFull and RangeStd, and the start text remains.
    QCOMPARE(rig.transcript(),
             (QStringList{"1080p60", "UColorField", "RGBVideo", "DeepColor8", "1080p60"}));
    QCOMPARE(qs(rig.panel.DemoMessage.text()), qs(kDemoStartText));
}

// This main creates no application object, so the tests must not come to need widgets or a running
// event loop.
QTEST_APPLESS_MAIN(TestAnalyzerSettings)
#include "tst_analyzer_settings.moc"
