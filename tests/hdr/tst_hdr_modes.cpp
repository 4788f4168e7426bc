// The HDR mode handler and the Update button against a scripted unit: the command sequences of
// each mode, the colour-space lines the coupling adds, the 4:2:0 rule and the status it leaves.
#include <QtTest>

#include "hdr_rig.h"

using kvr::test::defaultSetLines;
using kvr::test::HdrRig;
using kvr::test::qs;

namespace {

// Drives the HDR mode buttons and Update_PB and compares what the unit receives with the sequence
// that the starting state calls for. Rows name a format, which makeCurrent turns into a menu mark
// and flags on the rig, and take the metadata part from defaultSetLines, adding the lines that
// precede it. The order depends on the path: choosing an HDR10 mode sends its mode word, then the
// colour space if it changes, then the set, while Update puts the colour space ahead of the mode
// word. A refused choice sends nothing at all.
enum class Format { Default1080i, F2160p60, F2160p60_420, F2160p5994_420 };

void makeCurrent(HdrRig& rig, Format format) {
    switch (format) {
        case Format::Default1080i:
            // Keeps the format the rig starts with.
            break;
        case Format::F2160p60:
            rig.makeFormatCurrent(rig.state.F60, 7, kvr::k4K6050);
            break;
        case Format::F2160p60_420:
            rig.makeFormatCurrent(rig.state.F60, 8, kvr::k4K420);
            break;
        case Format::F2160p5994_420:
            // The 4:2:0 entry is number 10 in F5994 but number 8 in F60, so an index cannot be
            // carried over from one array to the other.
            rig.makeFormatCurrent(rig.state.F5994, 10, kvr::k4K420);
            break;
    }
}

}  // namespace

// Lets Format serve as a column type for addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Format)

class TestHdrModes : public QObject {
    Q_OBJECT

private slots:
    void hdr10Set1WithDefaults_sendsTwentyLinesAndUpdatesStatus();
    void modeChoice_sendsItsSequence_data();
    void modeChoice_sendsItsSequence();
    void update_resendsCurrentMode_data();
    void update_resendsCurrentMode();
    void fourTwoZeroGuard_dependsOnBitDepth_data();
    void fourTwoZeroGuard_dependsOnBitDepth();
    void editedSet_readWhenModeIsChosen();
    void textUnitMustNotReceive_refusesWholeSet_data();
    void textUnitMustNotReceive_refusesWholeSet();
    void demoMode_changesPictureSendsNothing();
};

void TestHdrModes::hdr10Set1WithDefaults_sendsTwentyLinesAndUpdatesStatus() {
    HdrRig rig;

    rig.state.HDR_RB.select(1);

    // HDR10_1 goes out twice, once ahead of the colour space and again as the last of the 18 set
    // lines, which makes 2 + 18 = 20.
    QCOMPARE(rig.transcript(), (QStringList{"HDR10_1", "Rec2020"} + defaultSetLines(1)));
    QCOMPARE(rig.transcript().size(), 20);
    QCOMPARE(rig.state.Color_Space.selected(), 1);
    // 10 bits are now required: the 8-bit deep colour gives way to 10-bit.
    QCOMPARE(qs(rig.state.Output_LBL.text()), QString("YCbCr 4:4:4"));
    QCOMPARE(qs(rig.state.DeepColor_LBL.text()), QString("10-Bits"));
    // Entry 1 of this menu is the 10-bit one, so the mark has to agree with the label.
    QVERIFY(rig.state.DeepColor.isMarked(1));
}

void TestHdrModes::modeChoice_sendsItsSequence_data() {
    QTest::addColumn<int>("before");  // HDR mode selected beforehand, in demo mode
    QTest::addColumn<int>("eotf2");   // EOTF button of set 2
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("colourSpace");

    QStringList set2 = defaultSetLines(2);
    QTest::newRow("HDR10_2 from Off")
        << 0 << 2 << 2 << QStringList{"HDR10_2", "Rec2020"} + set2 << 1;
    QTest::newRow("HDR10_2 from HLG: Rec 2020 already selected")
        << 3 << 2 << 2 << QStringList{"HDR10_2"} + set2 << 1;
    QStringList sdr = set2;
    // Of the 18 lines, just the first depends on the transfer function: button 0 gives HDR_SDRG, 1
    // gives HDR_HDRG and 2 gives HDR_2084.
    sdr[0] = "HDR_SDRG";
    QTest::newRow("HDR10_2 with TG SDR")
        << 0 << 0 << 2 << QStringList{"HDR10_2", "Rec2020"} + sdr << 1;
    QStringList hdrg = set2;
    hdrg[0] = "HDR_HDRG";
    QTest::newRow("HDR10_2 with TG HDR")
        << 0 << 1 << 2 << QStringList{"HDR10_2", "Rec2020"} + hdrg << 1;
    // With no metadata set to send, the colour space leads and the mode word closes, the reverse
    // of how an HDR10 choice begins.
    QTest::newRow("HLG from Off: no metadata") << 0 << 2 << 3 << QStringList{"Rec2020", "HLG"} << 1;
    QTest::newRow("Off from HLG") << 3 << 2 << 0 << QStringList{"Rec709", "HDROff"} << 0;
    QTest::newRow("HDR10_1 from HDR10_2")
        << 2 << 2 << 1 << QStringList{"HDR10_1"} + defaultSetLines(1) << 1;
}

void TestHdrModes::modeChoice_sendsItsSequence() {
    QFETCH(int, before);
    QFETCH(int, eotf2);
    QFETCH(int, mode);
    QFETCH(QStringList, sent);
    QFETCH(int, colourSpace);
    HdrRig rig;
    rig.arrange([&] { rig.state.HDR_RB.select(before); });
    // Changing the transfer function sends nothing by itself.
    rig.panel.set2.EOTF_RB.select(eotf2);
    // The channel is authorized again at this point, so the empty transcript is not an effect of
    // demo mode.
    QCOMPARE(rig.transcript(), QStringList{});

    rig.state.HDR_RB.select(mode);

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.state.HDR_RB.selected(), mode);
    QCOMPARE(rig.state.Color_Space.selected(), colourSpace);
}

void TestHdrModes::update_resendsCurrentMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("colourSpace");  // selected beforehand
    QTest::addColumn<Format>("format");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("colourSpaceAfter");

    QTest::newRow("Off, Rec 709") << 0 << 0 << Format::Default1080i << QStringList{"HDROff"} << 0;
    // Choosing Off sends Rec709 before HDROff; Update sends the two the other way round.
    QTest::newRow("Off, Rec 2020: colour space after the mode")
        << 0 << 1 << Format::Default1080i << QStringList{"HDROff", "Rec709"} << 0;
    QTest::newRow("HDR10_1, Rec 709: colour space before the mode")
        << 1 << 0 << Format::Default1080i << QStringList{"Rec2020", "HDR10_1"} + defaultSetLines(1)
        << 1;
    QTest::newRow("HDR10_2, Rec 2020")
        << 2 << 1 << Format::Default1080i << QStringList{"HDR10_2"} + defaultSetLines(2) << 1;
    QTest::newRow("HLG, Rec 709") << 3 << 0 << Format::Default1080i << QStringList{"Rec2020", "HLG"}
                                  << 1;
    QTest::newRow("HLG, Rec 2020") << 3 << 1 << Format::Default1080i << QStringList{"HLG"} << 1;
    // Update has no 4:2:0 rule of its own; the colour-space handler keeps its own.
    QTest::newRow("HLG at 2160p60-420: only the mode word")
        << 3 << 0 << Format::F2160p60_420 << QStringList{"HLG"} << 0;
}

void TestHdrModes::update_resendsCurrentMode() {
    QFETCH(int, mode);
    QFETCH(int, colourSpace);
    QFETCH(Format, format);
    QFETCH(QStringList, sent);
    QFETCH(int, colourSpaceAfter);
    HdrRig rig;
    rig.arrange([&] {
        // The order matters. A mode pulls the colour space along, so the wanted colour space is
        // selected after it, and the format comes last because 4:2:0 under Standard 10-bits would
        // turn the mode back to Off. In the last row, mode 3 moves the colour space to 1, the next
        // step returns it to 0, and then 2160p60-420 becomes current.
        rig.state.HDR_RB.select(mode);
        rig.state.Color_Space.select(colourSpace);
        makeCurrent(rig, format);
    });

    rig.panel.Update_PB.click();

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.state.HDR_RB.selected(), mode);
    // In the 4:2:0 row Update asks for Rec 2020, but the colour-space handler falls back to 0
    // while HLG stays selected.
    QCOMPARE(rig.state.Color_Space.selected(), colourSpaceAfter);
}

void TestHdrModes::fourTwoZeroGuard_dependsOnBitDepth_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("allow8Bits");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("modeAfter");

    QTest::newRow("2160p60-420, Standard 10-bits: Off, nothing sent")
        << Format::F2160p60_420 << false << QStringList{} << 0;
    QTest::newRow("2160p59.94-420, Standard 10-bits: Off, nothing sent")
        << Format::F2160p5994_420 << false << QStringList{} << 0;
    QTest::newRow("2160p60-420, Allow 8-bits: the full sequence")
        << Format::F2160p60_420 << true << QStringList{"HDR10_2", "Rec2020"} + defaultSetLines(2)
        << 2;
    QTest::newRow("2160p60 is not 4:2:0: the full sequence")
        << Format::F2160p60 << false << QStringList{"HDR10_2", "Rec2020"} + defaultSetLines(2) << 2;
}

void TestHdrModes::fourTwoZeroGuard_dependsOnBitDepth() {
    QFETCH(Format, format);
    QFETCH(bool, allow8Bits);
    QFETCH(QStringList, sent);
    QFETCH(int, modeAfter);
    HdrRig rig;
    rig.arrange([&] {
        makeCurrent(rig, format);
        rig.state.HDR_BitDepth.select(allow8Bits ? 1 : 0);
        // The markers follow the bit-depth selection, whose handler can rewrite the labels, so a
        // later change must come from the mode choice.
        rig.state.Output_LBL.setText("as before");
        rig.state.DeepColor_LBL.setText("as before");
    });

    rig.state.HDR_RB.select(2);

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.state.HDR_RB.selected(), modeAfter);
    if (sent.isEmpty()) {
        // A refused mode must not trigger the coupling either: the colour space and both labels
        // stay where they were.
        QCOMPARE(rig.state.Color_Space.selected(), 0);
        QCOMPARE(qs(rig.state.Output_LBL.text()), QString("as before"));
        QCOMPARE(qs(rig.state.DeepColor_LBL.text()), QString("as before"));
    } else {
        QVERIFY(rig.state.Output_LBL.text() != "as before");
    }
}

void TestHdrModes::editedSet_readWhenModeIsChosen() {
    HdrRig rig;
    rig.panel.set1.Red_x.setText("0.64");
    rig.panel.set1.MinL.setText("0.0001");
    rig.panel.set1.MaxL.setText("4000");
    // An empty Max FALL is sent as an empty line, whereas an empty Min L would be converted to
    // "0".
    rig.panel.set1.MaxFALL.setText("");
    // A field edited after the choice goes out with the next choice or Update only.
    rig.state.HDR_RB.select(1);
    rig.panel.set1.MaxCLL.setText("2000");

    const QStringList sent = rig.transcript();
    // Red combines the edited x with the untouched y: 0.64 is padded to 6400 and 0.3200 gives
    // 3200.
    QCOMPARE(sent.mid(2, 3), (QStringList{"HDR_2084", "HDR_R", "64003200"}));
    // Two leading lines and nine lines of EOTF and chromaticities put HDR_MaxL at 11. Max L goes
    // out as typed, Min L in ten-thousandths, so 0.0001 becomes 1.
    QCOMPARE(sent.mid(11, 9), (QStringList{"HDR_MaxL", "4000", "HDR_MinL", "1", "HDR_MaxCLL",
                                           "1000", "HDR_MaxFALL", "", "HDR10_1"}));
}

void TestHdrModes::textUnitMustNotReceive_refusesWholeSet_data() {
    QTest::addColumn<bool>("update");  // else: the mode is chosen
    QTest::addColumn<int>("before");   // HDR mode selected beforehand, in demo mode
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    // The rows use Max L, Max CLL and Max FALL because these go out as typed. The chromaticities
    // and Min L pass through a number conversion, which yields digits and a sign.
    const QString tail = " holds a control character or a character outside ASCII.";
    // A line break would have made the rest of the field a command of its own.
    QTest::newRow("choice of HDR10_2, Max CLL with CR LF")
        << false << 0 << 2 << "MaxCLL" << QByteArray("1000\r\nHDROff")
        << "HDR10_2 was not sent: its Max CLL field" + tail;
    // Starting from HLG shows that a refusal returns to the previous mode and not simply to Off.
    QTest::newRow("choice of HDR10_1 from HLG, Max L with a tab")
        << false << 3 << 1 << "MaxL" << QByteArray("\t1000")
        << "HDR10_1 was not sent: its Max L field" + tail;
    QTest::newRow("choice of HDR10_1, Max FALL with UTF-8")
        << false << 0 << 1 << "MaxFALL" << QByteArray("350 cd/m\xc2\xb2")
        << "HDR10_1 was not sent: its Max FALL field" + tail;
    // In the Update rows `before` equals `mode`, since the button resends the mode already
    // selected.
    QTest::newRow("Update of HDR10_2, Max L with escape")
        << true << 2 << 2 << "MaxL" << QByteArray("1000\x1b")
        << "HDR10_2 was not sent: its Max L field" + tail;
    QTest::newRow("Update of HDR10_1, Max FALL with DEL")
        << true << 1 << 1 << "MaxFALL" << QByteArray("35\x7f")
        << "HDR10_1 was not sent: its Max FALL field" + tail;
}

void TestHdrModes::textUnitMustNotReceive_refusesWholeSet() {
    QFETCH(bool, update);
    QFETCH(int, before);
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    HdrRig rig;
    rig.arrange([&] {
        rig.state.HDR_RB.select(before);
        rig.state.Output_LBL.setText("as before");
    });
    const int colourSpace = rig.state.Color_Space.selected();
    kvr::HdrMetadataSet& set = mode == 2 ? rig.panel.set2 : rig.panel.set1;
    // Any other name ends up at Max FALL, so a row for a further field needs its own branch here.
    kvr::TextField& typed = field == "MaxL"     ? set.MaxL
                            : field == "MaxCLL" ? set.MaxCLL
                                                : set.MaxFALL;
    const std::string good = typed.text();
    typed.setText(text.toStdString());

    // Run twice, first with the bad text and then with the good one. The second choice counts as a
    // change because the refusal put the radio button back to `before`.
    const auto act = [&] {
        if (update) {
            rig.panel.Update_PB.click();
        } else {
            rig.state.HDR_RB.select(mode);
        }
    };
    act();

    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(qs(rig.rxText.text()), message);
    // The radio button is the HDR state: it shows the mode the unit still has.
    QCOMPARE(rig.state.HDR_RB.selected(), before);
    QCOMPARE(rig.state.Color_Space.selected(), colourSpace);
    QCOMPARE(qs(rig.state.Output_LBL.text()), QString("as before"));

    // Mended, the same action sends the whole set.
    typed.setText(good);
    act();
    // What leads the set varies, HDR10_2 and Rec2020 from Off but HDR10_1 alone from HLG, so just
    // the last 18 lines are compared.
    QCOMPARE(rig.transcript().mid(rig.transcript().size() - 18), defaultSetLines(mode));
    QCOMPARE(rig.state.HDR_RB.selected(), mode);
}

void TestHdrModes::demoMode_changesPictureSendsNothing() {
    HdrRig rig;
    // Set directly, because arrange would authorize the channel again before the mode is chosen.
    rig.channel.setAuthorized(false);

    rig.state.HDR_RB.select(1);

    QCOMPARE(rig.transcript(), QStringList{});
    QCOMPARE(rig.state.Color_Space.selected(), 1);
    QCOMPARE(qs(rig.state.DeepColor_LBL.text()), QString("10-Bits"));
}

QTEST_APPLESS_MAIN(TestHdrModes)
#include "tst_hdr_modes.moc"
