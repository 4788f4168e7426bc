// The metadata values as the unit receives them: the ten-thousandths codes with their rounding and
// saturation.
#include <QtTest>

#include "hdr/metadata_encoding.h"
#include "support/qt_text.h"

using kvr::test::qs;

// Feeds field texts to chromaticityCode and minLuminanceText and compares the strings they return.
// Both turn a decimal text into a whole number of ten-thousandths, round halves away from zero and
// stop at the limits of 64 bits. They differ in layout: chromaticityCode joins x and y, each
// padded to at least four digits, while minLuminanceText writes one number without padding.
class TestMetadataEncoding : public QObject {
    Q_OBJECT

private slots:
    void chromaticity_writtenAsTenThousandths_data();
    void chromaticity_writtenAsTenThousandths();
    void minLuminance_writtenWithoutLeadingZeros_data();
    void minLuminance_writtenWithoutLeadingZeros();
};

void TestMetadataEncoding::chromaticity_writtenAsTenThousandths_data() {
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("code");

    QTest::newRow("DCI-P3 red") << "0.6800"
                                << "0.3200"
                                << "68003200";
    QTest::newRow("D65 white") << "0.3127"
                               << "0.3290"
                               << "31273290";
    // The padding keeps the split between x and y readable: 0.1 gives 1000 and .05 gives 0500.
    QTest::newRow("fewer decimals padded") << "0.1"
                                           << ".05"
                                           << "10000500";
    // 0.70804 is 7080.4 steps and goes down to 7080; 0.29196 is 2919.6 steps and goes up to 2920.
    QTest::newRow("more than four decimals rounded") << "0.70804"
                                                     << "0.29196"
                                                     << "70802920";
    QTest::newRow("exactly halfway: away from zero") << "0.00005"
                                                     << "0.12345"
                                                     << "00011235";
    QTest::newRow("just below halfway") << "0.0000499999"
                                        << "0.0000"
                                        << "00000000";
    // Values are not capped at 1: 10000 and 15000 are joined as they are, and the code grows to
    // ten digits.
    QTest::newRow("1 or more: five digits") << "1"
                                            << "1.5"
                                            << "1000015000";
    QTest::newRow("letters give zero") << "abc"
                                       << ""
                                       << "00000000";
    // Reading stops at the first character that cannot continue the number, so the 2 after the y
    // is ignored.
    QTest::newRow("number then letters") << "0.68x"
                                         << "0.3y2"
                                         << "68003000";
    QTest::newRow("exponent is not part of the number") << "1e30"
                                                        << "2E-3"
                                                        << "1000020000";
    // x becomes 999999999990000, which needs more than 32 bits, and y still adds its 0000.
    QTest::newRow("eleven nines") << "99999999999"
                                  << "0"
                                  << "9999999999900000000";
    // The sign stands outside the four digits and must survive a whole part of zero: -0.00005 is
    // half a step, rounds to -1 and is written -0001.
    QTest::newRow("negative") << "-0.5"
                              << "-0.00005"
                              << "-5000-0001";
    // x stops at 9223372036854775807, the largest signed 64-bit value, and y follows as 5000.
    QTest::newRow("beyond 64 bits saturates") << "123456789012345678901234567890"
                                              << "0.5"
                                              << "92233720368547758075000";
    // x rounds up to 10000; y is 0.9 of a step and becomes 0001.
    QTest::newRow("many decimals never overflow") << "0.99999999999999999999999999999999"
                                                  << "0.00009"
                                                  << "100000001";
}

void TestMetadataEncoding::chromaticity_writtenAsTenThousandths() {
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, code);
    QCOMPARE(qs(kvr::chromaticityCode(x.toStdString(), y.toStdString())), code);
}

void TestMetadataEncoding::minLuminance_writtenWithoutLeadingZeros_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sent");

    QTest::newRow("default") << "0.0050"
                             << "50";
    // Dropping leading zeros has to leave one digit standing.
    QTest::newRow("zero is a digit, not an empty line") << "0"
                                                        << "0";
    QTest::newRow("empty field") << ""
                                 << "0";
    QTest::newRow("below one step rounds to zero") << "0.00004"
                                                   << "0";
    QTest::newRow("exactly halfway: away from zero") << "0.00015"
                                                     << "2";
    QTest::newRow("whole number") << "5"
                                  << "50000";
    QTest::newRow("negative") << "-0.0050"
                              << "-50";
    QTest::newRow("huge number saturates") << "1" + QString(40, '9') << "9223372036854775807";
    // The limits are symmetric, so this one stays one above the lowest signed 64-bit value.
    QTest::newRow("huge negative number saturates")
        << "-" + QString(40, '9') << "-9223372036854775807";
}

void TestMetadataEncoding::minLuminance_writtenWithoutLeadingZeros() {
    QFETCH(QString, field);
    QFETCH(QString, sent);
    QCOMPARE(qs(kvr::minLuminanceText(field.toStdString())), sent);
}

QTEST_APPLESS_MAIN(TestMetadataEncoding)
#include "tst_metadata_encoding.moc"
