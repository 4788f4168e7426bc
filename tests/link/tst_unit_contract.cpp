// Reading the unit's replies: identity, firmware number, edition, analyzer input, depth and the
// measured triple, and the leading-number reading they all rest on.
#include <cstdint>
#include <limits>
#include <string>

#include <QByteArray>
#include <QtTest>

#include "link/unit_contract.h"
#include "panel/number_text.h"

using namespace kvr;

namespace {

// Feeds unit replies as raw bytes to the reading functions and compares the results, then checks
// the functions that write numbers the other way round. viewOf lends a QByteArray out as a string
// view without copying, so the array must outlive the call, as the fetched locals do here. Qt Test
// runs the _data partner of a test first to fill a table, then runs the test once per row. Bad
// input is expected to give 0, false or a clamped value, so a row's expected columns show what a
// caller sees when a reading fails.
std::string_view viewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Upper end of saturation. The lower end expected below is -kMax, one above the smallest qint64,
// so both ends have the same magnitude.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

}  // namespace

class TestUnitContract : public QObject {
    Q_OBJECT

private slots:
    void versionReply_readsPrefixAndFirmware_data();
    void versionReply_readsPrefixAndFirmware();
    void textTests_findTheirWord_data();
    void textTests_findTheirWord();
    void analyzerDepth_isLeadingNumber_data();
    void analyzerDepth_isLeadingNumber();
    void measuredTriple_readsThreeBlankSeparatedNumbers_data();
    void measuredTriple_readsThreeBlankSeparatedNumbers();
    void leadingNumber_readsSignAndDigitsAndSaturates_data();
    void leadingNumber_readsSignAndDigitsAndSaturates();
    void leadingNumber_neverReadsPastTheText();
    void numberWriters_useTheUnitsFormats_data();
    void numberWriters_useTheUnitsFormats();
};

// The firmware number comes from characters 13 and 14, counted from 1: in "KVR-4100 v1.30" the
// blank is the 9th, "v" the 10th and the point the 12th, which leaves "30". The quote is the first
// 14 characters, or the whole reply if it is shorter.
void TestUnitContract::versionReply_readsPrefixAndFirmware_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("isUnit");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("quote");

    QTest::newRow("full reply") << QByteArray("KVR-4100 v1.30\r\nOK\r\n") << true << 30
                                << QByteArray("KVR-4100 v1.30");
    QTest::newRow("exactly 14 characters")
        << QByteArray("KVR-4100 v1.28") << true << 28 << QByteArray("KVR-4100 v1.28");
    QTest::newRow("13 characters: one digit")
        << QByteArray("KVR-4100 v1.3") << true << 3 << QByteArray("KVR-4100 v1.3");
    QTest::newRow("12 characters: none")
        << QByteArray("KVR-4100 v1.") << true << 0 << QByteArray("KVR-4100 v1.");
    QTest::newRow("prefix only") << QByteArray("KVR") << true << 0 << QByteArray("KVR");
    QTest::newRow("empty") << QByteArray() << false << 0 << QByteArray();
    // Letters in the digits' places give 0 while the prefix still counts, so a recognised unit
    // does not promise a usable firmware number.
    QTest::newRow("non-digits at 13 and 14")
        << QByteArray("KVR-4100 vX.ab\r\nOK\r\n") << true << 0 << QByteArray("KVR-4100 vX.ab");
    QTest::newRow("digit then letter")
        << QByteArray("KVR-4100 v1.3b\r\n") << true << 3 << QByteArray("KVR-4100 v1.3b");
    QTest::newRow("three digits: only two read")
        << QByteArray("KVR-4100 v1.333") << true << 33 << QByteArray("KVR-4100 v1.33");
    // One blank in front shifts everything: the prefix no longer stands first, and characters 13
    // and 14 are now ".3", whose leading number is 0.
    QTest::newRow("KVR at position 2")
        << QByteArray(" KVR-4100 v1.30\r\nOK\r\n") << false << 0 << QByteArray(" KVR-4100 v1.3");
    // The number is read whatever the prefix is, so the 30 says nothing about a unit until
    // isUnitVersionReply has been asked too.
    QTest::newRow("other device") << QByteArray("XYZ-4100 v1.30\r\nOK\r\n") << false << 30
                                  << QByteArray("XYZ-4100 v1.30");
    // Shorter than 14 characters, so the quote keeps the line end; it is cut by length, not
    // trimmed.
    QTest::newRow("error reply") << QByteArray("ER 01\r\n") << false << 0
                                 << QByteArray("ER 01\r\n");
}

void TestUnitContract::versionReply_readsPrefixAndFirmware() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, isUnit);
    QFETCH(int, firmware);
    QFETCH(QByteArray, quote);

    QCOMPARE(isUnitVersionReply(viewOf(reply)), isUnit);
    QCOMPARE(firmwareNumber(viewOf(reply)), firmware);
    QCOMPARE(QByteArray::fromStdString(firmwareQuote(viewOf(reply))), quote);
}

// Both words are looked for at any place in the reply, unlike the version prefix, which must stand
// first.
void TestUnitContract::textTests_findTheirWord_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("summit");
    QTest::addColumn<bool>("rgb");

    QTest::newRow("Summit model") << QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n") << true
                                  << false;
    QTest::newRow("Kestrel model") << QByteArray("KVR-4100 Kestrel\r\nOK\r\n") << false << false;
    QTest::newRow("word anywhere") << QByteArray("xxSummitRGBxx") << true << true;
    QTest::newRow("RGB input") << QByteArray("RGB\r\nOK\r\n") << false << true;
    QTest::newRow("YCbCr input") << QByteArray("YCbCr\r\nOK\r\n") << false << false;
    QTest::newRow("split word") << QByteArray("Sum mit R GB") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void TestUnitContract::textTests_findTheirWord() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, summit);
    QFETCH(bool, rgb);

    QCOMPARE(isSummitModel(viewOf(reply)), summit);
    QCOMPARE(isRgbInput(viewOf(reply)), rgb);
}

// Reading stops at the first character after the digits, so "10-bit" gives 10 and the line end
// after "12" needs no trimming. A result of 0 also stands for "no number".
void TestUnitContract::analyzerDepth_isLeadingNumber_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("depth");

    QTest::newRow("12") << QByteArray("12\r\nOK\r\n") << 12;
    QTest::newRow("8") << QByteArray("8\r\nOK\r\n") << 8;
    QTest::newRow("10 with text") << QByteArray("10-bit\r\nOK\r\n") << 10;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("no number") << QByteArray("ER 01\r\n") << 0;
    // The value fits 64 bits but not an int, so it has to be clamped when narrowed; a plain cast
    // would give 1215752191.
    QTest::newRow("too large for an int") << QByteArray("99999999999") << 2147483647;
}

void TestUnitContract::analyzerDepth_isLeadingNumber() {
    QFETCH(QByteArray, reply);
    QFETCH(int, depth);

    QCOMPARE(analyzerDepth(viewOf(reply)), depth);
}

// Fields are parted at single blanks and each is read by its leading number; a missing or empty
// field is 0. Without a blank the one number counts as the third.
void TestUnitContract::measuredTriple_readsThreeBlankSeparatedNumbers_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    QTest::addColumn<qint64>("third");

    QTest::newRow("normal") << QByteArray("2016 1024 64") << qint64(2016) << qint64(1024)
                            << qint64(64);
    QTest::newRow("trailing OK lines ignored")
        << QByteArray("940 512 64\r\nOK\r\n") << qint64(940) << qint64(512) << qint64(64);
    QTest::newRow("text after the third number")
        << QByteArray("1 2 3 4 OK") << qint64(1) << qint64(2) << qint64(3);
    QTest::newRow("zeros") << QByteArray("0 0 0\r\nOK\r\n") << qint64(0) << qint64(0) << qint64(0);
    // The lone number lands in the third place, so a caller that looks at triple[0] alone sees 0.
    QTest::newRow("no blanks: 0, 0, first number")
        << QByteArray("1023\r\nOK\r\n") << qint64(0) << qint64(0) << qint64(1023);
    QTest::newRow("empty") << QByteArray() << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("no number at the start")
        << QByteArray("xx 01 bad\r\n") << qint64(0) << qint64(1) << qint64(0);
    QTest::newRow("one blank: the number after it second, third 0")
        << QByteArray("2016 1024\r\nOK\r\n") << qint64(2016) << qint64(1024) << qint64(0);
    QTest::newRow("one trailing blank")
        << QByteArray("7 \r\nOK\r\n") << qint64(7) << qint64(0) << qint64(0);
    // By the field rule this would be 0, 1, 0, like the "xx 01 bad" row. An error reply has to be
    // told apart first, or its code would pass for a measured value.
    QTest::newRow("error reply with a code: zeros")
        << QByteArray("ER 01\r\n") << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("error reply with three fields: zeros")
        << QByteArray("ER 01 bad\r\n") << qint64(0) << qint64(0) << qint64(0);
    // Blanks are not merged: the fields are "5", an empty one and "6", and the 7 is a fourth that
    // is dropped.
    QTest::newRow("double blank: the empty field is 0")
        << QByteArray("5  6 7") << qint64(5) << qint64(0) << qint64(6);
    QTest::newRow("huge number saturates")
        << QByteArray("99999999999999999999999 5 6") << kMax << qint64(5) << qint64(6);
    QTest::newRow("huge numbers in every field saturate")
        << QByteArray("99999999999999999999 -99999999999999999999 99999999999999999999\r\n") << kMax
        << -kMax << kMax;
}

void TestUnitContract::measuredTriple_readsThreeBlankSeparatedNumbers() {
    QFETCH(QByteArray, reply);
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    QFETCH(qint64, third);

    const auto triple = measuredTriple(viewOf(reply));
    // QCOMPARE wants the same type on both sides, and std::int64_t and qint64 can be different
    // types of equal width, hence the casts.
    QCOMPARE(qint64(triple[0]), first);
    QCOMPARE(qint64(triple[1]), second);
    QCOMPARE(qint64(triple[2]), third);
}

void TestUnitContract::leadingNumber_readsSignAndDigitsAndSaturates_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");

    QTest::newRow("digits then text") << QByteArray("123abc") << qint64(123);
    QTest::newRow("leading zeros") << QByteArray("0042") << qint64(42);
    QTest::newRow("minus") << QByteArray("-42 ") << qint64(-42);
    QTest::newRow("plus") << QByteArray("+7") << qint64(7);
    QTest::newRow("sign alone") << QByteArray("-") << qint64(0);
    QTest::newRow("sign then text") << QByteArray("-x5") << qint64(0);
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("text first") << QByteArray("abc123") << qint64(0);
    QTest::newRow("decimal point ends it") << QByteArray("12.9") << qint64(12);
    QTest::newRow("largest value") << QByteArray("9223372036854775807") << kMax;
    // One above the largest value. The limit has to be checked before the step that would pass it,
    // since signed overflow is undefined.
    QTest::newRow("overflow saturates") << QByteArray("9223372036854775808") << kMax;
    QTest::newRow("far overflow saturates")
        << QByteArray("123456789012345678901234567890 7") << kMax;
    QTest::newRow("negative overflow saturates") << QByteArray("-99999999999999999999") << -kMax;
}

void TestUnitContract::leadingNumber_readsSignAndDigitsAndSaturates() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);

    QCOMPARE(qint64(leadingNumber(viewOf(text))), value);
}

// A string view carries no closing zero byte, so a C function such as strtoll would run on and
// give 12345 in the first case. The cases cut the text inside the digits, before the first
// character and right after the sign.
void TestUnitContract::leadingNumber_neverReadsPastTheText() {
    // A view into a longer buffer: the digits beyond its end are not part of the number.
    const std::string buffer = "12345";
    QCOMPARE(qint64(leadingNumber(std::string_view(buffer).substr(0, 2))), qint64(12));
    QCOMPARE(qint64(leadingNumber(std::string_view(buffer).substr(0, 0))), qint64(0));
    // The 9 lies just behind the view, so the length must be checked again once the sign has been
    // read.
    const std::string sign = "-9";
    QCOMPARE(qint64(leadingNumber(std::string_view(sign).substr(0, 1))), qint64(0));
}

void TestUnitContract::numberWriters_useTheUnitsFormats_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("unsignedDigits");
    QTest::addColumn<QString>("fourDigits");
    QTest::newRow("zero") << qint64(0) << "0"
                          << "0"
                          << "0000";
    QTest::newRow("one digit") << qint64(7) << "7"
                               << "7"
                               << "0007";
    QTest::newRow("a 10-bit code") << qint64(504) << "504"
                                   << "504"
                                   << "0504";
    QTest::newRow("four digits, no padding") << qint64(1023) << "1023"
                                             << "1023"
                                             << "1023";
    QTest::newRow("more than four digits") << qint64(4092) * 10 << "40920"
                                           << "40920"
                                           << "40920";
    // The level format's negative section carries no minus sign; a delta keeps its sign.
    QTest::newRow("negative") << qint64(-12) << "-12"
                              << "12"
                              << "-0012";
    // The magnitude, 9223372036854775808, is one more than a qint64 can hold, so the digits cannot
    // be had by negating the value in its own type.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9223372036854775808"
                                   << "9223372036854775808"
                                   << "-9223372036854775808";
}

void TestUnitContract::numberWriters_useTheUnitsFormats() {
    QFETCH(qint64, value);
    QFETCH(QString, plain);
    QFETCH(QString, unsignedDigits);
    QFETCH(QString, fourDigits);
    QCOMPARE(QString::fromStdString(kvr::plainNumber(value)), plain);
    QCOMPARE(QString::fromStdString(kvr::unsignedNumber(value)), unsignedDigits);
    // The padding counts digits, not the sign: -12 becomes "-0012", five characters.
    QCOMPARE(QString::fromStdString(kvr::fourDigitNumber(value)), fourDigits);
}

QTEST_GUILESS_MAIN(TestUnitContract)
#include "tst_unit_contract.moc"
