// The Format menu: the frame-rate and format words each choice sends, the format flags a 2D choice
// leaves, and the return from 4:2:0 to 4:4:4 that the unit makes without being told.
#include <utility>
#include <vector>

#include <QtTest>

#include "signal/signal_rig.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Drives the 2D and 3D format menus of a SignalRig and checks the words in the transcript, the
// label texts, the format flags and the marks left in the menus. The data tables name a format by
// its family, which is a position in formatArrays(), and an index into that menu. trigger() runs a
// choice as the menu would, while mark() and setFormatFlags() only prepare state. Sequences run on
// one rig, because the 4:2:0 flag left by one 2D choice decides whether the next one resets the
// output mark.
enum Family { F5994 = 0, F60 = 1, F50 = 2, F3DFP = 3, F3DSSH = 4, F3DTB = 5 };
using Choice = std::pair<int, int>;  // family, index
using Choices = std::vector<Choice>;

}  // namespace

// A test column of this type needs a Qt meta-type id. The macro specializes a Qt template, so it
// has to stay at global scope, after the anonymous namespace has closed.
Q_DECLARE_METATYPE(Choices)

class TestFormatSelection : public QObject {
    Q_OBJECT

private slots:
    void choice_sendsFrameRateThenFormatWord_data();
    void choice_sendsFrameRateThenFormatWord();
    void twoDChoice_setsFlagsAndResetsOutputAfter420_data();
    void twoDChoice_setsFlagsAndResetsOutputAfter420();
    void sequences_followTheUnitsOutputRules_data();
    void sequences_followTheUnitsOutputRules();
    void choices_leaveAtMostOneFormatMarked();
    void demoMode_sendsNothingButUpdatesPicture();
    void label_repaintedBeforeCommandsGoOut_data();
    void label_repaintedBeforeCommandsGoOut();
};

// 59.94 and 60 Hz share their format words: both 1080p rows send 1080p60 and differ only in
// HDFR59.94 against HDFR60.00, while the label shows the exact rate. The 50 Hz rows expect the
// format word alone, so a transcript has one or two lines.
void TestFormatSelection::choice_sendsFrameRateThenFormatWord_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("formatLabel");

    QTest::newRow("59.94 Hz 1080p59.94")
        << int(F5994) << 1 << QStringList{"HDFR59.94", "1080p60"} << "1080p59.94";
    QTest::newRow("60 Hz 1080p60")
        << int(F60) << 1 << QStringList{"HDFR60.00", "1080p60"} << "1080p60";
    QTest::newRow("50 Hz 1080p50") << int(F50) << 1 << QStringList{"1080p50"} << "1080p50";
    QTest::newRow("59.94 Hz 2160p59.94-420")
        << int(F5994) << 10 << QStringList{"HDFR59.94", "2160p60-420"} << "2160p59.94-420";
    QTest::newRow("59.94 Hz 480i") << int(F5994) << 6 << QStringList{"HDFR59.94", "480i"} << "480i";
    QTest::newRow("50 Hz 2160p50-420")
        << int(F50) << 8 << QStringList{"2160p50-420"} << "2160p50-420";
    // Indexes 9 and 10 of this menu lie on either side of the step from 60 to 50 Hz: 9 still sends
    // HDFR60.00 and 10 sends no rate word.
    QTest::newRow("S-S(H) 1080i50, first 50 Hz row")
        << int(F3DSSH) << 10 << QStringList{"1080i50SSH"} << "1080i50 3D S-S(H)";
    QTest::newRow("S-S(H) 720p60, last 60 Hz row")
        << int(F3DSSH) << 9 << QStringList{"HDFR60.00", "720p60SSH"} << "720p60 3D S-S(H)";
    QTest::newRow("T-B 720p59.94")
        << int(F3DTB) << 3 << QStringList{"HDFR59.94", "720p60TB"} << "720p59.94 3D T-B";
    QTest::newRow("T-B 1080p60, first 60 Hz row")
        << int(F3DTB) << 4 << QStringList{"HDFR60.00", "1080p60TB"} << "1080p60 3D T-B";
    QTest::newRow("FP 1080p24") << int(F3DFP) << 4 << QStringList{"HDFR60.00", "1080p24FP"}
                                << "1080p24 3D FP";
    // The program's table holds the 50 Hz 2D words in these two rows, without a frame rate.
    QTest::newRow("FP 1080p25") << int(F3DFP) << 6 << QStringList{"1080p25"} << "1080p25 3D FP";
    QTest::newRow("FP 720p50") << int(F3DFP) << 7 << QStringList{"720p50"} << "720p50 3D FP";
}

void TestFormatSelection::choice_sendsFrameRateThenFormatWord() {
    QFETCH(int, family);
    QFETCH(int, index);
    QFETCH(QStringList, sent);
    QFETCH(QString, formatLabel);
    SignalRig rig;
    rig.state.formatArrays().at(family)->trigger(index);
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(textOf(rig.state.Format_LBL), formatLabel);
    QCOMPARE(
        markedFormats(rig.state),
        QStringList{
            QString("%1(%2)").arg(qs(rig.state.formatArrays().at(family)->name())).arg(index)});
}

// The flags are listed as Format4K, Format4K6050, Format4K24, Previous_420. In the marks column 0
// means the earlier output survived, 2 means it was reset to 4:4:4, and an empty list means 4:2:0
// operation.
void TestFormatSelection::twoDChoice_setsFlagsAndResetsOutputAfter420_data() {
    QTest::addColumn<bool>("previous420");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<bool>>("flagsKSTP");
    QTest::addColumn<QList<int>>("outputMarks");

    const QList<bool> none{false, false, false, false};
    const QList<bool> k24{true, false, true, false};
    const QList<bool> k6050{true, true, false, false};
    const QList<bool> k420{true, true, false, true};
    // Before each choice "YCbCr 4:2:2 8-bit" is marked, so a reset to 4:4:4 shows.
    QTest::newRow("not 2160p") << false << int(F60) << 1 << none << QList<int>{0};
    QTest::newRow("not 2160p after 4:2:0") << true << int(F60) << 1 << none << QList<int>{2};
    QTest::newRow("2160p23.98") << false << int(F5994) << 7 << k24 << QList<int>{0};
    QTest::newRow("2160p25 after 4:2:0") << true << int(F50) << 6 << k24 << QList<int>{2};
    // The rig's unit is a Summit by default, which keeps its marked output at this format. With
    // KestrelSummit false, 2160p60 would run as 4:2:0 and lose the mark.
    QTest::newRow("2160p59.94") << false << int(F5994) << 9 << k6050 << QList<int>{0};
    QTest::newRow("2160p50 after 4:2:0") << true << int(F50) << 7 << k6050 << QList<int>{2};
    // UpdateLabels then unmarks the outputs: the unit runs 4:2:0.
    QTest::newRow("2160p60-420") << false << int(F60) << 8 << k420 << QList<int>{};
    QTest::newRow("2160p60-420 after 4:2:0") << true << int(F60) << 8 << k420 << QList<int>{};
}

void TestFormatSelection::twoDChoice_setsFlagsAndResetsOutputAfter420() {
    QFETCH(bool, previous420);
    QFETCH(int, family);
    QFETCH(int, index);
    QFETCH(QList<bool>, flagsKSTP);
    QFETCH(QList<int>, outputMarks);
    SignalRig rig;
    // The default mark is item 2, the very item a reset selects. Left in place, it would make the
    // rows with a reset look the same as those without one.
    rig.state.Output.unmarkAll();
    rig.state.Output.mark(0);
    FormatFlags before;
    before.previous420 = previous420;
    rig.state.setFormatFlags(before);
    rig.state.formatArrays().at(family)->trigger(index);
    const auto& s = rig.state;
    QCOMPARE((QList<bool>{s.Format4K(), s.Format4K6050(), s.Format4K24(), s.Previous_420()}),
             flagsKSTP);
    QCOMPARE(marksOf(s.Output), outputMarks);
    // No output word goes out for the reset.
    QCOMPARE(rig.transcript().size(), family == F50 ? 1 : 2);
}

void TestFormatSelection::sequences_followTheUnitsOutputRules_data() {
    QTest::addColumn<bool>("summit");
    QTest::addColumn<bool>("hlg");  // HDR "HLG" with "Standard 10-bits": 10 bits required
    QTest::addColumn<Choices>("choices");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<int>>("outputMarks");
    QTest::addColumn<QString>("outputLabel");
    QTest::addColumn<QString>("deepColorLabel");
    QTest::addColumn<bool>("previous420");

    // The first choice clears the output marks and sets Previous_420. The second sees that flag,
    // marks item 2 and drops the flag, so four words go out and none of them names an output.
    QTest::newRow("2160p59.94-420 then 1080p59.94")
        << false << false << Choices{{F5994, 10}, {F5994, 1}}
        << QStringList{"HDFR59.94", "2160p60-420", "HDFR59.94", "1080p60"} << QList<int>{2}
        << "YCbCr 4:4:4"
        << "8-Bits/Off" << false;
    QTest::newRow("2160p60-420 then 2160p50-420")
        << true << false << Choices{{F60, 8}, {F50, 8}}
        << QStringList{"HDFR60.00", "2160p60-420", "2160p50-420"} << QList<int>{} << "YCbCr 4:2:0"
        << "N/A" << true;
    QTest::newRow("Kestrel 2160p60-420: no output marked")
        << false << false << Choices{{F60, 8}} << QStringList{"HDFR60.00", "2160p60-420"}
        << QList<int>{} << "YCbCr 4:2:0"
        << "N/A" << true;
    // The 3D choice does not touch the 2D flags, so Format4K24 from 2160p30 still holds and the
    // deep-colour label stays at N/A under 1080p25 T-B.
    QTest::newRow("2160p30 then a 3D format keeps the labels")
        << true << false << Choices{{F60, 6}, {F3DTB, 9}}
        << QStringList{"HDFR60.00", "2160p30", "1080p25TB"} << QList<int>{2} << "YCbCr 4:4:4"
        << "N/A" << false;
    QTest::newRow("Summit 2160p60, 4:4:4")
        << true << false << Choices{{F60, 7}} << QStringList{"HDFR60.00", "2160p60"}
        << QList<int>{2} << "YCbCr 4:4:4"
        << "8-Bits/Off" << false;
    // The 10-bit rule wins over 4:2:0: the format word still goes out, but the picture ends at
    // output item 1 with Previous_420 false.
    QTest::newRow("10 bits required: 2160p60-420 becomes 4:2:2 10-bit")
        << true << true << Choices{{F60, 8}} << QStringList{"HDFR60.00", "2160p60-420"}
        << QList<int>{1} << "YCbCr 4:2:2 10-bit"
        << "N/A" << false;
}

void TestFormatSelection::sequences_followTheUnitsOutputRules() {
    QFETCH(bool, summit);
    QFETCH(bool, hlg);
    QFETCH(Choices, choices);
    QFETCH(QStringList, sent);
    QFETCH(QList<int>, outputMarks);
    QFETCH(QString, outputLabel);
    QFETCH(QString, deepColorLabel);
    QFETCH(bool, previous420);
    SignalRig rig(true, summit);
    if (hlg) {
        // This has to come before the choices, because the 10-bit rule is applied while a choice
        // is handled.
        rig.state.HDR_RB.select(3);
    }
    for (const auto& [family, index] : choices) {
        rig.state.formatArrays().at(family)->trigger(index);
    }
    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(marksOf(rig.state.Output), outputMarks);
    QCOMPARE(textOf(rig.state.Output_LBL), outputLabel);
    QCOMPARE(textOf(rig.state.DeepColor_LBL), deepColorLabel);
    QCOMPARE(rig.state.Previous_420(), previous420);
}

// F60(6) is 2160p30 and sets Format4K and Format4K24. The 3D choice must move the mark but keep
// both flags, and only the 2D choice F50(0) clears Format4K again.
void TestFormatSelection::choices_leaveAtMostOneFormatMarked() {
    SignalRig rig;
    rig.state.F60.trigger(6);
    rig.state.F3DSSH.trigger(2);
    QCOMPARE(markedFormats(rig.state), QStringList{"F3DSSH(2)"});
    // A 3D choice leaves the flags of the last 2D choice.
    QVERIFY(rig.state.Format4K());
    QVERIFY(rig.state.Format4K24());
    rig.state.F50.trigger(0);
    QCOMPARE(markedFormats(rig.state), QStringList{"F50(0)"});
    QVERIFY(!rig.state.Format4K());
}

// Without authorization the transcript stays empty, yet marks, labels and flags must change as
// usual. A handler that returned early when it cannot send would fail here.
void TestFormatSelection::demoMode_sendsNothingButUpdatesPicture() {
    SignalRig rig(false);
    rig.state.F5994.trigger(10);
    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(textOf(rig.state.Format_LBL), QString("2160p59.94-420"));
    QCOMPARE(textOf(rig.state.Output_LBL), QString("YCbCr 4:2:0"));
    QVERIFY(rig.state.Previous_420());
}

// The number in an entry is the transcript size at the moment of the repaint. A repaint between
// the rate word and the format word would read "after 1 lines".
void TestFormatSelection::label_repaintedBeforeCommandsGoOut_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("repaints");

    QTest::newRow("2D, with a frame-rate word")
        << int(F5994) << 1 << QStringList{"Format 1080p59.94 after 0 lines"};
    QTest::newRow("2D, format word alone")
        << int(F50) << 1 << QStringList{"Format 1080p50 after 0 lines"};
    QTest::newRow("3D") << int(F3DTB) << 3 << QStringList{"Format 720p59.94 3D T-B after 0 lines"};
}

void TestFormatSelection::label_repaintedBeforeCommandsGoOut() {
    QFETCH(int, family);
    QFETCH(int, index);
    QFETCH(QStringList, repaints);
    SignalRig rig;
    // The output label is watched as well, so its absence from the expected lists means that a
    // format choice must not ask for its repaint.
    RepaintLog log(rig.unit,
                   {{"Format", &rig.state.Format_LBL}, {"Output", &rig.state.Output_LBL}});
    rig.state.formatArrays().at(family)->trigger(index);
    QCOMPARE(log.entries, repaints);
    // Without a command sent, "after 0 lines" would prove nothing about the order.
    QVERIFY(!rig.transcript().isEmpty());
}

QTEST_APPLESS_MAIN(TestFormatSelection)
#include "tst_format_selection.moc"
