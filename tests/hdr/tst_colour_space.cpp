// The colour-space and bit-depth groups and the primaries presets against a scripted unit: the
// gray-to-colour and 4:2:0 rules, the Kestrel 2160p cascade, and presets that send nothing.
#include <QtTest>

#include "hdr_rig.h"

using kvr::test::HdrRig;
using kvr::test::qs;

// Checks which commands a click on a colour-space, bit-depth or preset control sends, and which
// selections it leaves behind. Each test builds a fresh HdrRig, brings it to a starting point,
// acts on a control and compares the transcript with the expected lines in order. What arrange
// runs does not count as sent, but the state it leaves is what the handlers then read. The groups
// are coupled: an HDR mode pulls the colour space along, and the bit depth decides whether a 4:2:0
// format may have either.
class TestColourSpace : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name, through the `_data` suffix. Rename both
    // together, or the QFETCH calls find no data.
    void rec2020Click_followsFourTwoZeroRule_data();
    void rec2020Click_followsFourTwoZeroRule();
    void grayToColourActive_revertsToRec709SendingNothing();
    void standard10Bits_kestrelCascade_data();
    void standard10Bits_kestrelCascade();
    void allow8Bits_onlySendsItsCommand();
    void preset_fillsChromaticitiesSendsNothing_data();
    void preset_fillsChromaticitiesSendsNothing();
};

void TestColourSpace::rec2020Click_followsFourTwoZeroRule_data() {
    QTest::addColumn<bool>("allow8Bits");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("selectedAfter");

    // Both rows use the same 4:2:0 format, so the bit depth alone decides whether the click falls
    // back to 0 or stays at 1.
    QTest::newRow("Standard 10-bits: stays Rec 709, nothing sent") << false << QStringList{} << 0;
    QTest::newRow("Allow 8-bits: Rec 2020 sent") << true << QStringList{"Rec2020"} << 1;
}

void TestColourSpace::rec2020Click_followsFourTwoZeroRule() {
    QFETCH(bool, allow8Bits);
    QFETCH(QStringList, sent);
    QFETCH(int, selectedAfter);
    HdrRig rig;
    rig.arrange([&] {
        rig.makeFormatCurrent(rig.state.F50, 8, kvr::k4K420);
        rig.state.HDR_BitDepth.select(allow8Bits ? 1 : 0);
        // Set last, because the bit-depth handler can rewrite this label and wipe the marker.
        rig.state.Output_LBL.setText("as before");
    });

    rig.state.Color_Space.select(1);

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.state.Color_Space.selected(), selectedAfter);
    // The status is updated before the command, and only when one goes out.
    QCOMPARE(rig.state.Output_LBL.text() == "as before", sent.isEmpty());
}

void TestColourSpace::grayToColourActive_revertsToRec709SendingNothing() {
    HdrRig rig;
    rig.state.Gray2Color.unmarkAll();
    rig.state.Gray2Color.mark(1);

    rig.state.Color_Space.select(1);
    QCOMPARE(rig.state.Color_Space.selected(), 0);
    // An HDR mode selects Rec 2020 through the same handler, which again tells the unit nothing.
    rig.state.HDR_RB.select(3);

    // HLG chosen from Off normally gives Rec2020 and then HLG. Here the colour-space handler puts
    // itself back to 0 and its line is missing, yet the mode is still accepted.
    QCOMPARE(rig.transcript(), QStringList{"HLG"});
    QCOMPARE(rig.state.Color_Space.selected(), 0);
}

void TestColourSpace::standard10Bits_kestrelCascade_data() {
    QTest::addColumn<bool>("summit");
    QTest::addColumn<int>("index");  // of F60
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("colourSpaceAfter");
    QTest::addColumn<int>("modeAfter");

    QTest::newRow("Kestrel, 2160p60: Rec 2020 and HDR turned off first")
        << false << 7 << QStringList{"Rec709", "HDROff", "R2020HDR_Std"} << 0 << 0;
    // The new bit depth already counts when the two handlers run, so they meet a 4:2:0 format
    // under Standard 10-bits and send nothing. Both selections still end at 0.
    QTest::newRow("Kestrel, 2160p60-420: both handlers stop at the 4:2:0 rule")
        << false << 8 << QStringList{"R2020HDR_Std"} << 0 << 0;
    QTest::newRow("Kestrel, 1080p60: unchanged")
        << false << 1 << QStringList{"R2020HDR_Std"} << 1 << 1;
    QTest::newRow("Kestrel Summit, 2160p60: nothing else touched")
        << true << 7 << QStringList{"R2020HDR_Std"} << 1 << 1;
    QTest::newRow("Kestrel Summit, 2160p60-420: nothing else touched")
        << true << 8 << QStringList{"R2020HDR_Std"} << 1 << 1;
}

void TestColourSpace::standard10Bits_kestrelCascade() {
    QFETCH(bool, summit);
    QFETCH(int, index);
    QFETCH(QStringList, sent);
    QFETCH(int, colourSpaceAfter);
    QFETCH(int, modeAfter);
    // The flags have to match the entry of F60: 8 is the 4:2:0 variant, 7 is plain 2160p60, and 1
    // is 1080p60, which has none.
    const kvr::FormatFlags flags = index == 8   ? kvr::k4K420
                                   : index == 7 ? kvr::k4K6050
                                                : kvr::kNoFlags;
    HdrRig rig;
    rig.state.KestrelSummit = summit;
    rig.arrange([&] {
        // Allow 8-bits comes first: under Standard 10-bits the 4:2:0 rows would refuse HDR10_1 and
        // leave nothing for the cascade to turn off.
        rig.state.HDR_BitDepth.select(1);
        rig.makeFormatCurrent(rig.state.F60, index, flags);
        rig.state.HDR_RB.select(1);
    });
    // Confirms that HDR10_1 pulled the colour space to Rec 2020; otherwise an expected 0 below
    // would prove nothing.
    QCOMPARE(rig.state.Color_Space.selected(), 1);

    rig.state.HDR_BitDepth.select(0);

    QCOMPARE(rig.transcript(), sent);
    QCOMPARE(rig.state.Color_Space.selected(), colourSpaceAfter);
    QCOMPARE(rig.state.HDR_RB.selected(), modeAfter);
}

void TestColourSpace::allow8Bits_onlySendsItsCommand() {
    HdrRig rig;
    rig.state.KestrelSummit = false;
    rig.makeFormatCurrent(rig.state.F60, 7, kvr::k4K6050);
    rig.arrange([&] { rig.state.HDR_RB.select(3); });

    // The same unit and format cascade on the way to Standard 10-bits; in this direction the mode
    // and colour space must stay.
    rig.state.HDR_BitDepth.select(1);

    QCOMPARE(rig.transcript(), QStringList{"R2020HDR_8B"});
    QCOMPARE(rig.state.Color_Space.selected(), 1);
    QCOMPARE(rig.state.HDR_RB.selected(), 3);
    // 8 bits allowed: the 2160p60 labels no longer force 4:2:2 10-bit.
    QCOMPARE(qs(rig.state.Output_LBL.text()), QString("YCbCr 4:2:0"));
}

void TestColourSpace::preset_fillsChromaticitiesSendsNothing_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("preset");  // 0 Rec 2020, 1 DCI-P3, 2 Rec 709
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("codes");

    // The order is red, green, blue, white, with x before y. A code joins the decimals of one
    // point, so 0.7080 and 0.2920 give 70802920.
    const QStringList rec2020{"0.7080", "0.2920", "0.1700", "0.7970",
                              "0.1310", "0.0460", "0.3127", "0.3290"};
    const QStringList dciP3{"0.6800", "0.3200", "0.2650", "0.6900",
                            "0.1500", "0.0600", "0.3127", "0.3290"};
    const QStringList rec709{"0.6400", "0.3300", "0.3000", "0.6000",
                             "0.1500", "0.0600", "0.3127", "0.3290"};
    QTest::newRow("set 1, Rec 2020")
        << 1 << 0 << rec2020 << QStringList{"70802920", "17007970", "13100460", "31273290"};
    QTest::newRow("set 1, DCI-P3")
        << 1 << 1 << dciP3 << QStringList{"68003200", "26506900", "15000600", "31273290"};
    QTest::newRow("set 1, Rec 709")
        << 1 << 2 << rec709 << QStringList{"64003300", "30006000", "15000600", "31273290"};
    QTest::newRow("set 2, Rec 2020")
        << 2 << 0 << rec2020 << QStringList{"70802920", "17007970", "13100460", "31273290"};
    QTest::newRow("set 2, DCI-P3")
        << 2 << 1 << dciP3 << QStringList{"68003200", "26506900", "15000600", "31273290"};
    QTest::newRow("set 2, Rec 709")
        << 2 << 2 << rec709 << QStringList{"64003300", "30006000", "15000600", "31273290"};
}

void TestColourSpace::preset_fillsChromaticitiesSendsNothing() {
    QFETCH(int, set);
    QFETCH(int, preset);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, codes);
    HdrRig rig;
    kvr::HdrMetadataSet& fields = set == 1 ? rig.panel.set1 : rig.panel.set2;
    // Typed over first, so that every field visibly changes; the luminances and EOTF must not.
    for (kvr::TextField* field : {&fields.Red_x, &fields.Red_y, &fields.Green_x, &fields.Green_y,
                                  &fields.Blue_x, &fields.Blue_y, &fields.White_x, &fields.White_y,
                                  &fields.MaxL, &fields.MinL, &fields.MaxCLL, &fields.MaxFALL}) {
        // The defaults of set 1 already give the DCI-P3 codes and those of set 2 the Rec 2020
        // codes, so two rows would otherwise pass with a button that does nothing.
        field->setText("9");
    }
    fields.EOTF_RB.select(0);
    // Indexed by the `preset` column, so the order here must match its numbering.
    kvr::PushButton* buttons[] = {&fields.R2020_Primaries, &fields.DCIP3_Primaries,
                                  &fields.R709_Primaries};

    buttons[preset]->click();

    QCOMPARE(rig.transcript(), QStringList{});
    const QStringList written{qs(fields.Red_x.text()),   qs(fields.Red_y.text()),
                              qs(fields.Green_x.text()), qs(fields.Green_y.text()),
                              qs(fields.Blue_x.text()),  qs(fields.Blue_y.text()),
                              qs(fields.White_x.text()), qs(fields.White_y.text())};
    QCOMPARE(written, texts);
    QCOMPARE(
        qs(fields.MaxL.text() + fields.MinL.text() + fields.MaxCLL.text() + fields.MaxFALL.text()),
        QString("9999"));
    QCOMPARE(fields.EOTF_RB.selected(), 0);

    // The preset's primaries reach the unit with the next HDR10 choice of that set.
    rig.state.HDR_RB.select(set);
    const QStringList sent = rig.transcript();
    // From Off, the mode word, Rec2020 and the EOTF line take places 0 to 2. Names and codes then
    // alternate: HDR_R is at 3 and its code at 4, which puts the four codes at 4, 6, 8 and 10.
    QCOMPARE((QStringList{sent[4], sent[6], sent[8], sent[10]}), codes);
}

QTEST_APPLESS_MAIN(TestColourSpace)
#include "tst_colour_space.moc"
