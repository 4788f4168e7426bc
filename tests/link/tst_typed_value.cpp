// The rule for a value sent as typed: printable ASCII passes whole, anything else is refused with a
// reason that names where it was typed.
#include <string_view>

#include <QByteArray>
#include <QtTest>

#include "link/typed_value.h"
#include "support/qt_text.h"

using kvr::test::qs;

namespace {

// Runs byte strings through the check and through the refusal text and requires the two to agree:
// the refusal is empty exactly when the value may be sent. The view carries the length, so a NUL
// inside a value is seen and does not end it.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

class TestTypedValue : public QObject {
    Q_OBJECT

private slots:
    void value_sendableOnlyAsPrintableAscii_data();
    void value_sendableOnlyAsPrintableAscii();
};

void TestTypedValue::value_sendableOnlyAsPrintableAscii_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("sendable");

    QTest::newRow("number") << QByteArray("1000") << true;
    QTest::newRow("empty: sent as an empty line") << QByteArray() << true;
    QTest::newRow("blanks and punctuation, as typed") << QByteArray(" 1,000 cd/m2 ~") << true;
    // All 95 bytes from 0x20 to 0x7e in one value; the rows for 0x1f and 0x7f below test the
    // neighbours on either side.
    QTest::newRow("every printable byte") << [] {
        QByteArray all;
        for (int byte = 0x20; byte <= 0x7e; ++byte) {
            all.append(static_cast<char>(byte));
        }
        return all;
    }() << true;
    QTest::newRow("carriage return and line feed: a second command")
        << QByteArray("1000\r\nHDROff") << false;
    QTest::newRow("line feed alone") << QByteArray("1000\n") << false;
    QTest::newRow("tab") << QByteArray("40\t00") << false;
    QTest::newRow("escape") << QByteArray("\x1b[2J") << false;
    // The explicit length keeps the NUL as a fifth byte. Without it the value would end at 4000,
    // which is sendable.
    QTest::newRow("NUL") << QByteArray("4000\0", 5) << false;
    QTest::newRow("unit separator, just below blank") << QByteArray("4\x1f") << false;
    QTest::newRow("DEL, just above tilde") << QByteArray("4\x7f") << false;
    QTest::newRow("UTF-8 superscript two") << QByteArray("1000 cd/m\xc2\xb2") << false;
    QTest::newRow("Latin-1 byte") << QByteArray("350 \xb5") << false;
    // Where char is signed this byte is -1, so a comparison has to refuse negative values too.
    QTest::newRow("byte 0xff") << QByteArray("\xff") << false;
}

void TestTypedValue::value_sendableOnlyAsPrintableAscii() {
    QFETCH(QByteArray, value);
    QFETCH(bool, sendable);

    QCOMPARE(kvr::sendableAsTyped(viewOf(value)), sendable);
    // The place is passed in as words and opens the sentence; the refused value itself is not
    // repeated in it.
    const QString refusal = qs(kvr::asTypedRefusal("its Max L field", viewOf(value)));
    QCOMPARE(refusal, sendable ? QString()
                               : QStringLiteral("its Max L field holds a control "
                                                "character or a character outside ASCII"));
}

QTEST_APPLESS_MAIN(TestTypedValue)
#include "tst_typed_value.moc"
