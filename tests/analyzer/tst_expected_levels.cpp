// The arithmetic of the measurement runs: the levels of every step, the 10-bit command values and
// the conversions to the display depth, with their rounding, truncation and saturation.
#include <limits>

#include <QtTest>

#include "analyzer/expected_levels.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {
// The two ends of the 64-bit range serve as inputs whose scaled value or difference no longer fits
// the type.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, then runs the test once per row. Rename the two together, and keep the names and types in
// QFETCH equal to those given to addColumn.
class TestExpectedLevels : public QObject {
    Q_OBJECT

private slots:
    void greyLevels_matchTheUnitsTableWithHalvesAwayFromZero_data();
    void greyLevels_matchTheUnitsTableWithHalvesAwayFromZero();
    void colourAndBlackLevels_addBlackAfterRounding_data();
    void colourAndBlackLevels_addBlackAfterRounding();
    void argumentLine_isTwelveDigitsOfTenBitCodes_data();
    void argumentLine_isTwelveDigitsOfTenBitCodes();
    void conversions_followTheFirstMatchingRow_data();
    void conversions_followTheFirstMatchingRow();
    void hugeValues_saturateInsteadOfOverflowing();
};

// Video spans 16 to 235 at 8 bits and 64 to 940 at 10 bits; PC spans 0 to 255 or 1023. A step adds
// tenths of the span to black, so 8-bit video at 50 % is 16 + 219 / 2 = 125.5, listed as 126.
void TestExpectedLevels::greyLevels_matchTheUnitsTableWithHalvesAwayFromZero_data() {
    QTest::addColumn<bool>("pc");
    QTest::addColumn<int>("usbDepth");
    QTest::addColumn<QList<int>>("levels");  // 0 %, 10 % ... 100 %

    QTest::newRow("video 8-bit (50 % is 125.5)")
        << false << 8 << QList<int>{16, 38, 60, 82, 104, 126, 147, 169, 191, 213, 235};
    QTest::newRow("video 10-bit") << false << 10 << QList<int>{64,  152, 239, 327, 414, 502,
                                                               590, 677, 765, 852, 940};
    // The odd steps land on 25.5, 76.5, 127.5, 178.5 and 229.5. Rounding halves to even would give
    // 76 and 178 at 30 % and 70 %, so this row tells the two rules apart.
    QTest::newRow("PC 8-bit (five halves)")
        << true << 8 << QList<int>{0, 26, 51, 77, 102, 128, 153, 179, 204, 230, 255};
    QTest::newRow("PC 10-bit (50 % is 511.5)")
        << true << 10 << QList<int>{0, 102, 205, 307, 409, 512, 614, 716, 818, 921, 1023};
}

void TestExpectedLevels::greyLevels_matchTheUnitsTableWithHalvesAwayFromZero() {
    QFETCH(bool, pc);
    QFETCH(int, usbDepth);
    QFETCH(QList<int>, levels);

    // The levels are gathered first because QCOMPARE on two lists reports the first index that
    // differs, which here is the step number.
    QList<int> actual;
    for (int step = 0; step <= 10; ++step) {
        actual << greyLevel(pc ? UsbRange::Pc : UsbRange::Video, usbDepth, step);
    }
    QCOMPARE(actual, levels);
}

// For 8-bit video, 75 % of 219 is 164.25, which rounds to 164, and black at 16 makes it 180. At 10
// bits 75 % of 876 is exactly 657, plus 64 gives 721. PC black is 0, so 191.25 and 767.25 simply
// round down.
void TestExpectedLevels::colourAndBlackLevels_addBlackAfterRounding_data() {
    QTest::addColumn<bool>("pc");
    QTest::addColumn<int>("usbDepth");
    QTest::addColumn<int>("black");
    QTest::addColumn<int>("colour");

    QTest::newRow("video 8-bit") << false << 8 << 16 << 180;
    QTest::newRow("video 10-bit") << false << 10 << 64 << 721;
    QTest::newRow("PC 8-bit") << true << 8 << 0 << 191;
    QTest::newRow("PC 10-bit") << true << 10 << 0 << 767;
}

void TestExpectedLevels::colourAndBlackLevels_addBlackAfterRounding() {
    QFETCH(bool, pc);
    QFETCH(int, usbDepth);
    QFETCH(int, black);
    QFETCH(int, colour);

    const UsbRange range = pc ? UsbRange::Pc : UsbRange::Video;
    QCOMPARE(blackLevel(range, usbDepth), black);
    QCOMPARE(colourLevel75(range, usbDepth), colour);
}

// Each component takes four digits with leading zeros, and 8-bit values are multiplied by 4 first:
// 180, 16, 16 becomes 0720, 0064, 0064.
void TestExpectedLevels::argumentLine_isTwelveDigitsOfTenBitCodes_data() {
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<int>("usbDepth");
    QTest::addColumn<QString>("line");

    QTest::newRow("8-bit grey 126 is sent as 504")
        << QList<int>{126, 126, 126} << 8 << "050405040504";
    QTest::newRow("8-bit 75 % red") << QList<int>{180, 16, 16} << 8 << "072000640064";
    QTest::newRow("8-bit black is zero-padded") << QList<int>{0, 0, 0} << 8 << "000000000000";
    QTest::newRow("8-bit 255 becomes 1020, not 1023")
        << QList<int>{255, 255, 255} << 8 << "102010201020";
    // Three different values, so swapped components would show up here.
    QTest::newRow("10-bit values unchanged") << QList<int>{1023, 64, 5} << 10 << "102300640005";
}

void TestExpectedLevels::argumentLine_isTwelveDigitsOfTenBitCodes() {
    QFETCH(QList<int>, rgb);
    QFETCH(int, usbDepth);
    QFETCH(QString, line);

    QCOMPARE(qs(colourArgumentLine(rgb[0], rgb[1], rgb[2], usbDepth)), line);
}

// Row names give the USB depth, the analyzer depth and the display choice. A shown USB value
// depends on the USB depth and the display alone, while a measured one needs both depths, because
// "USB Bits" takes its target from the USB side.
void TestExpectedLevels::conversions_followTheFirstMatchingRow_data() {
    QTest::addColumn<int>("usbDepth");
    QTest::addColumn<int>("analyzerDepth");
    QTest::addColumn<int>("display");  // DisplayBits_RB index
    QTest::addColumn<qint64>("usbValue");
    QTest::addColumn<qint64>("shownUsb");
    QTest::addColumn<qint64>("measured");
    QTest::addColumn<qint64>("shownMeasured");

    // USB Bits
    QTest::newRow("8/12 USB Bits: /16") << 8 << 12 << 0 << 126ll << 126ll << 2016ll << 126ll;
    // 2031 / 16 is 126.94, which rounding would turn into 127.
    QTest::newRow("8/12 USB Bits: /16 truncates")
        << 8 << 12 << 0 << 126ll << 126ll << 2031ll << 126ll;
    QTest::newRow("10/12 USB Bits: /4 truncates")
        << 10 << 12 << 0 << 502ll << 502ll << 2011ll << 502ll;
    QTest::newRow("8/10 USB Bits: /4") << 8 << 10 << 0 << 235ll << 235ll << 943ll << 235ll;
    QTest::newRow("10/8 USB Bits: x4") << 10 << 8 << 0 << 940ll << 940ll << 235ll << 940ll;
    QTest::newRow("8/8 USB Bits: unchanged") << 8 << 8 << 0 << 16ll << 16ll << 17ll << 17ll;
    QTest::newRow("10/10 USB Bits: unchanged") << 10 << 10 << 0 << 64ll << 64ll << 65ll << 65ll;
    // 10-Bits
    QTest::newRow("8/8 10-Bits: x4") << 8 << 8 << 1 << 235ll << 940ll << 235ll << 940ll;
    QTest::newRow("10/12 10-Bits: /4") << 10 << 12 << 1 << 940ll << 940ll << 3760ll << 940ll;
    QTest::newRow("8/10 10-Bits: unchanged") << 8 << 10 << 1 << 16ll << 64ll << 64ll << 64ll;
    // 12-Bits
    QTest::newRow("8/8 12-Bits: x16") << 8 << 8 << 2 << 16ll << 256ll << 16ll << 256ll;
    QTest::newRow("10/10 12-Bits: 1023 shown as 4092")
        << 10 << 10 << 2 << 1023ll << 4092ll << 1023ll << 4092ll;
    QTest::newRow("8/12 12-Bits: unchanged") << 8 << 12 << 2 << 235ll << 3760ll << 3760ll << 3760ll;
    // Depths the analyzer should not report leave measured values as they are.
    QTest::newRow("depth 0 (no reply)") << 8 << 0 << 2 << 16ll << 256ll << 7ll << 7ll;
    QTest::newRow("depth 16") << 10 << 16 << 0 << 64ll << 64ll << 99ll << 99ll;
    // -17 / 16 is -1.06. An arithmetic right shift by four would give -2, so it cannot stand in
    // for the division.
    QTest::newRow("negative measured truncates toward zero")
        << 8 << 12 << 0 << 0ll << 0ll << -17ll << -1ll;
}

void TestExpectedLevels::conversions_followTheFirstMatchingRow() {
    QFETCH(int, usbDepth);
    QFETCH(int, analyzerDepth);
    QFETCH(int, display);
    QFETCH(qint64, usbValue);
    QFETCH(qint64, shownUsb);
    QFETCH(qint64, measured);
    QFETCH(qint64, shownMeasured);

    // The cast relies on the enum's numbering matching the column: 0 for USB Bits, 1 for 10-Bits,
    // 2 for 12-Bits.
    const auto depth = static_cast<DisplayDepth>(display);
    QCOMPARE(qint64(shownUsbValue(usbValue, usbDepth, depth)), shownUsb);
    QCOMPARE(qint64(shownMeasuredValue(measured, usbDepth, analyzerDepth, depth)), shownMeasured);
}

// Signed overflow is undefined in C++, so a result cannot be computed first and clipped
// afterwards. kMax / 3 is well inside the range, yet four times that is not. delta subtracts its
// second argument, so kMax with -5 would land five past the top.
void TestExpectedLevels::hugeValues_saturateInsteadOfOverflowing() {
    QCOMPARE(qint64(shownMeasuredValue(kMax, 8, 8, DisplayDepth::TwelveBits)), kMax);
    QCOMPARE(qint64(shownMeasuredValue(kMax / 3, 10, 8, DisplayDepth::UsbBits)), kMax);
    QCOMPARE(qint64(shownMeasuredValue(-kMax, 8, 10, DisplayDepth::TwelveBits)), kMin);
    QCOMPARE(qint64(delta(kMax, -5)), kMax);
    QCOMPARE(qint64(delta(-kMax, 4092)), kMin);
    QCOMPARE(qint64(delta(kMin, 0)), kMin);
    QCOMPARE(qint64(delta(2016, 2016)), 0ll);
}

// This main creates no application object, which plain arithmetic does not need.
QTEST_APPLESS_MAIN(TestExpectedLevels)
#include "tst_expected_levels.moc"
