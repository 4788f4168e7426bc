// The calibration software's messages: the length framing with its 64 KiB bound, and the XML read
// as a patch, refusing what the network must not get through (a DTD, an entity, a non-number).
#include <optional>

#include <QtTest>

#include "calibration/message_framer.h"
#include "calibration/patch_message.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Puts the body's size in front as four bytes, highest first: 200 bytes give 00 00 00 C8. Each
// cast keeps the low eight bits of the shifted value. An empty body gives four zero bytes and
// nothing else.
QByteArray framed(const QByteArray& body) {
    QByteArray out;
    const auto n = static_cast<quint32>(body.size());
    out.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16));
    out.append(static_cast<char>(n >> 8)).append(static_cast<char>(n));
    return out + body;
}

// The view does not own the bytes. Made from a temporary, it lasts until the end of the full
// expression, which is enough for one call but not for keeping it in a variable. The explicit size
// lets zero bytes through.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The two forms a patch comes in: here the colour stands directly under the root with 10-bit
// codes, in kShapes it is nested in shapes and rectangle with 8-bit codes.
const QByteArray kPlain =
    R"(<?xml version="1.0" encoding="utf-8"?><calibration><color red="940" green="64" blue="512" bits="10"/><background red="64" green="64" blue="64" bits="10"/><geometry x="0.4" y="0.4" cx="0.2" cy="0.2"/></calibration>)";
const QByteArray kShapes =
    R"(<calibration><shapes><rectangle><color red="235" green="16" blue="16" bits="8"/><background red="16" green="16" blue="16" bits="8"/><geometry x="0" y="0" cx="1" cy="1"/></rectangle></shapes></calibration>)";

}  // namespace

class TestPatchMessage : public QObject {
    Q_OBJECT

private slots:
    void framer_cutsMessagesWhereverTheBytesBreak();
    void framer_lengthBeyond64KiB_refusedBeforeKeepingIt_data();
    void framer_lengthBeyond64KiB_refusedBeforeKeepingIt();
    void framer_truncatedLength_heldBackAsPending();
    void readPatch_messageVariants_giveColourAndGeometry_data();
    void readPatch_messageVariants_giveColourAndGeometry();
    void readPatch_badInput_refusedWithReason_data();
    void readPatch_badInput_refusedWithReason();
    void readPatch_unknownElementsAndAttributes_ignored();
};

void TestPatchMessage::framer_cutsMessagesWhereverTheBytesBreak() {
    // The empty third message checks that a length of zero gives an empty message and is not
    // skipped or taken for the end.
    const QByteArray stream = framed(kPlain) + framed(kShapes) + framed({});
    // Every split point of the stream: one piece, then the rest.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        MessageFramer framer;
        auto first = framer.feed(view(stream.left(cut)));
        auto second = framer.feed(view(stream.mid(cut)));
        QVERIFY(first.error.empty() && second.error.empty());
        // Where the cut falls decides which call returns a message, so the two results are joined
        // in order before they are compared.
        first.messages.insert(first.messages.end(), second.messages.begin(), second.messages.end());
        QCOMPARE(first.messages.size(), std::size_t{3});
        QCOMPARE(bytesOf(first.messages[0]), kPlain);
        QCOMPARE(bytesOf(first.messages[1]), kShapes);
        QCOMPARE(bytesOf(first.messages[2]), QByteArray());
        // Nothing may be left over once the last message is complete, or a later close would be
        // reported as being in the middle of one.
        QCOMPARE(framer.pendingBytes(), std::size_t{0});
    }
}

void TestPatchMessage::framer_lengthBeyond64KiB_refusedBeforeKeepingIt_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("refused");
    QTest::newRow("1 GB announced") << QByteArray("\x40\x00\x00\x00", 4) << true;
    // With its top bit set this length would be negative if read as a signed number, and would
    // then pass a check against the upper bound.
    QTest::newRow("4 GB - 1 announced") << QByteArray("\xff\xff\xff\xff", 4) << true;
    // The bytes 00 01 00 01 make 65536 + 1; the next row, one less, is the largest length
    // accepted. The sizes are given because the zero bytes would otherwise end the text.
    QTest::newRow("64 KiB + 1") << QByteArray("\x00\x01\x00\x01", 4) << true;
    QTest::newRow("exactly 64 KiB") << QByteArray("\x00\x01\x00\x00", 4) << false;
}

void TestPatchMessage::framer_lengthBeyond64KiB_refusedBeforeKeepingIt() {
    QFETCH(QByteArray, header);
    QFETCH(bool, refused);
    MessageFramer framer;
    // The 1000 bytes are far fewer than any length in the rows, so no message can come out, and
    // the accepted row holds back 4 + 1000 = 1004 bytes.
    const auto result = framer.feed(view(header + QByteArray(1000, 'x')));
    QCOMPARE(!result.error.empty(), refused);
    QVERIFY(result.messages.empty());
    // Refused: nothing of it is kept, and the stream stays closed.
    QCOMPARE(framer.pendingBytes(), refused ? std::size_t{0} : std::size_t{1004});
    if (refused) {
        // A good message after the refusal is refused too. With the body of the refused one not
        // followed, the framer cannot know where the next length starts.
        QVERIFY(!framer.feed(view(framed(kPlain))).error.empty());
    }
}

void TestPatchMessage::framer_truncatedLength_heldBackAsPending() {
    MessageFramer framer;
    // Two of the four length bytes are neither an error nor a message; they wait for the rest.
    const auto result = framer.feed(view(QByteArray("\x00\x00", 2)));
    QVERIFY(result.error.empty());
    QVERIFY(result.messages.empty());
    // A peer closing now leaves these unfinished; the client reports it.
    QCOMPARE(framer.pendingBytes(), std::size_t{2});
}

void TestPatchMessage::readPatch_messageVariants_giveColourAndGeometry_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QList<int>>("color");  // red, green, blue, bits
    QTest::addColumn<bool>("background");
    QTest::addColumn<QList<double>>("geometry");  // x, y, cx, cy

    QTest::newRow("10-bit form") << kPlain << QList<int>{940, 64, 512, 10} << true
                                 << QList<double>{0.4, 0.4, 0.2, 0.2};
    QTest::newRow("8-bit form in shapes and rectangle")
        << kShapes << QList<int>{235, 16, 16, 8} << true << QList<double>{0, 0, 1, 1};
    // The replacing is done on a copy, and it changes all four geometry values while the "1.0" of
    // the XML declaration stays as it is.
    QTest::newRow("decimal commas in the 10-bit form")
        << QByteArray(kPlain).replace("0.4", "0,4").replace("0.2", "0,2")
        << QList<int>{940, 64, 512, 10} << true << QList<double>{0.4, 0.4, 0.2, 0.2};
    // The spaces around 0,25 are ignored. This message also has no background, which is allowed
    // and leaves that part of the patch unset.
    QTest::newRow("decimal commas in the rectangle, spaces around")
        << QByteArray(
               R"(<calibration><shapes><rectangle><color red="235" green="16" blue="16" bits="8"/><geometry x=" 0,25 " y="0" cx="0,5" cy="1,0"/></rectangle></shapes></calibration>)")
        << QList<int>{235, 16, 16, 8} << false << QList<double>{0.25, 0, 0.5, 1};
    // Each value is judged by itself, so commas and points may be mixed within one element, and .3
    // needs no leading zero. The colour gives no bits, which counts as 8.
    QTest::newRow("comma and point side by side")
        << QByteArray(
               R"(<calibration><color red="1" green="2" blue="3"/><geometry x="0.1" y="0,2" cx=".3" cy="0,4"/></calibration>)")
        << QList<int>{1, 2, 3, 8} << false << QList<double>{0.1, 0.2, 0.3, 0.4};
}

void TestPatchMessage::readPatch_messageVariants_giveColourAndGeometry() {
    QFETCH(QByteArray, xml);
    QFETCH(QList<int>, color);
    QFETCH(bool, background);
    QFETCH(QList<double>, geometry);
    const PatchRead read = readPatch(view(xml));
    // This has to come before the patch is dereferenced: a failing QVERIFY2 leaves the test, and
    // it prints the reader's own reason.
    QVERIFY2(read.patch.has_value(), read.problem.c_str());
    const Patch& patch = *read.patch;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{patch.color.red, patch.color.green, patch.color.blue, patch.color.bits}),
             color);
    QCOMPARE(patch.background.has_value(), background);
    QCOMPARE(
        (QList<double>{patch.geometry.x, patch.geometry.y, patch.geometry.cx, patch.geometry.cy}),
        geometry);
}

void TestPatchMessage::readPatch_badInput_refusedWithReason_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reasonContains");
    // The reason has to name the DTD. If the entities were expanded, red would be 40 letters and
    // the message would be refused as not a number, after the work this refusal is there to avoid.
    QTest::newRow("DTD with entities")
        << QByteArray(
               R"(<?xml version="1.0"?><!DOCTYPE c [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><calibration><color red="&b;" green="0" blue="0" bits="8"/></calibration>)")
        << "DTD";
    QTest::newRow("external entity")
        << QByteArray(R"(<!DOCTYPE c SYSTEM "file:///etc/passwd"><calibration/>)") << "DTD";
    // No DTD here, so nothing declares the entity and the XML itself is in error.
    QTest::newRow("undeclared entity")
        << QByteArray(R"(<calibration><color red="&x;" green="0" blue="0"/></calibration>)")
        << "XML";
    QTest::newRow("word for a number")
        << QByteArray(
               R"(<calibration><color red="ten" green="0" blue="0" bits="8"/></calibration>)")
        << "red is not a number";
    // The whole value has to be a number; the leading 5 is not taken from 5x. Red is good here, so
    // the reason must name green.
    QTest::newRow("number then letters")
        << QByteArray(
               R"(<calibration><color red="10" green="5x" blue="0" bits="8"/></calibration>)")
        << "green is not a number";
    // Number parsers commonly accept "nan" as a floating-point value, so reading it without an
    // error is not enough: a geometry value has to be finite.
    QTest::newRow("not finite")
        << QByteArray(
               R"(<calibration><color red="0" green="0" blue="0"/><geometry x="nan"/></calibration>)")
        << "x is not a number";
    // A comma is a decimal point only where it cannot be anything else.
    QTest::newRow("two commas in a geometry value")
        << QByteArray(
               R"(<calibration><color red="0" green="0" blue="0"/><geometry cx="0,5,1"/></calibration>)")
        << "cx is not a number";
    // Read as a thousands separator the comma would give 1000.5, and as a decimal point it would
    // leave a second one. The value is refused instead of choosing.
    QTest::newRow("comma beside a point in a geometry value")
        << QByteArray(
               R"(<calibration><color red="0" green="0" blue="0"/><geometry y="1,000.5"/></calibration>)")
        << "y is not a number";
    // The decimal comma is allowed in geometry values but not in colour codes, although a code
    // with a point, such as 16.4, is accepted.
    QTest::newRow("comma in a code")
        << QByteArray(
               R"(<calibration><color red="16,4" green="0" blue="0" bits="8"/></calibration>)")
        << "red is not a number";
    // 12 is a proper number, so this is refused for its value.
    QTest::newRow("bits neither 8 nor 10")
        << QByteArray(R"(<calibration><color red="0" green="0" blue="0" bits="12"/></calibration>)")
        << "bits";
    QTest::newRow("garbage bytes") << QByteArray("\x01\xff\xfe garbage <<<", 16) << "XML";
    // The first 60 bytes end inside the color tag, so the XML breaks off before any attribute is
    // read.
    QTest::newRow("cut off") << kPlain.left(60) << "XML";
    // The root element decides: a color element inside another kind of document does not make it a
    // patch.
    QTest::newRow("other document")
        << QByteArray("<html><color red=\"1\"/></html>") << "not a calibration message";
    QTest::newRow("no colour") << QByteArray("<calibration><geometry x=\"0\"/></calibration>")
                               << "no colour";
    // The framer passes an empty message on, so the reader has to answer it with a reason as well.
    QTest::newRow("empty") << QByteArray() << "XML";
}

void TestPatchMessage::readPatch_badInput_refusedWithReason() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, reasonContains);
    const PatchRead read = readPatch(view(xml));
    QVERIFY(!read.patch.has_value());
    QVERIFY2(qs(read.problem).contains(reasonContains), read.problem.c_str());
    // The message after a refused one reads as if it came first, and the next row's refused
    // message comes after this one.
    const PatchRead next = readPatch(view(kPlain));
    QVERIFY2(next.patch.has_value(), next.problem.c_str());
    QCOMPARE(next.patch->color.red, 940);
}

void TestPatchMessage::readPatch_unknownElementsAndAttributes_ignored() {
    // The geometry sits inside an unknown element and is still read: unknown elements are passed
    // over, but what they contain is not.
    const QByteArray xml =
        R"(<calibration version="9"><meta note="x"/><color red="16.4" green="235" blue="128" bits="8" alpha="1"/><extra><geometry x="0.25" y="0.25" cx="0.5" cy="0.5" z="3"/></extra></calibration>)";
    const PatchRead read = readPatch(view(xml));
    QVERIFY2(read.patch.has_value(), read.problem.c_str());
    QCOMPARE(read.patch->color.red, 16);  // rounded to the nearest code
    QCOMPARE(read.patch->color.green, 235);
    // 0.5 x 0.5, which binary floating point holds exactly.
    QCOMPARE(read.patch->geometry.area(), 0.25);
    QVERIFY(!read.patch->background.has_value());
}

// Runs with a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestPatchMessage)
#include "tst_patch_message.moc"
