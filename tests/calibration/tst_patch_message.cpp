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

QByteArray framed(const QByteArray& body) {
    QByteArray out;
    const auto n = static_cast<quint32>(body.size());
    out.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16));
    out.append(static_cast<char>(n >> 8)).append(static_cast<char>(n));
    return out + body;
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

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
    void readPatch_bothShapes_giveColourAndGeometry();
    void readPatch_badInput_refusedWithReason_data();
    void readPatch_badInput_refusedWithReason();
    void readPatch_unknownElementsAndAttributes_ignored();
};

void TestPatchMessage::framer_cutsMessagesWhereverTheBytesBreak() {
    const QByteArray stream = framed(kPlain) + framed(kShapes) + framed({});
    // Every split point of the stream: one piece, then the rest.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        MessageFramer framer;
        auto first = framer.feed(view(stream.left(cut)));
        auto second = framer.feed(view(stream.mid(cut)));
        QVERIFY(first.error.empty() && second.error.empty());
        first.messages.insert(first.messages.end(), second.messages.begin(), second.messages.end());
        QCOMPARE(first.messages.size(), std::size_t{3});
        QCOMPARE(bytesOf(first.messages[0]), kPlain);
        QCOMPARE(bytesOf(first.messages[1]), kShapes);
        QCOMPARE(bytesOf(first.messages[2]), QByteArray());
        QCOMPARE(framer.pendingBytes(), std::size_t{0});
    }
}

void TestPatchMessage::framer_lengthBeyond64KiB_refusedBeforeKeepingIt_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("refused");
    QTest::newRow("1 GB announced") << QByteArray("\x40\x00\x00\x00", 4) << true;
    QTest::newRow("4 GB - 1 announced") << QByteArray("\xff\xff\xff\xff", 4) << true;
    QTest::newRow("64 KiB + 1") << QByteArray("\x00\x01\x00\x01", 4) << true;
    QTest::newRow("exactly 64 KiB") << QByteArray("\x00\x01\x00\x00", 4) << false;
}

void TestPatchMessage::framer_lengthBeyond64KiB_refusedBeforeKeepingIt() {
    QFETCH(QByteArray, header);
    QFETCH(bool, refused);
    MessageFramer framer;
    const auto result = framer.feed(view(header + QByteArray(1000, 'x')));
    QCOMPARE(!result.error.empty(), refused);
    QVERIFY(result.messages.empty());
    // Refused: nothing of it is kept, and the stream stays closed.
    QCOMPARE(framer.pendingBytes(), refused ? std::size_t{0} : std::size_t{1004});
    if (refused) {
        QVERIFY(!framer.feed(view(framed(kPlain))).error.empty());
    }
}

void TestPatchMessage::framer_truncatedLength_heldBackAsPending() {
    MessageFramer framer;
    const auto result = framer.feed(view(QByteArray("\x00\x00", 2)));
    QVERIFY(result.error.empty());
    QVERIFY(result.messages.empty());
    // A peer closing now leaves these unfinished; the client reports it.
    QCOMPARE(framer.pendingBytes(), std::size_t{2});
}

void TestPatchMessage::readPatch_bothShapes_giveColourAndGeometry() {
    const PatchRead plain = readPatch(view(kPlain));
    QVERIFY2(plain.patch.has_value(), plain.problem.c_str());
    QCOMPARE(plain.patch->color.red, 940);
    QCOMPARE(plain.patch->color.green, 64);
    QCOMPARE(plain.patch->color.blue, 512);
    QCOMPARE(plain.patch->color.bits, 10);
    QVERIFY(plain.patch->background.has_value());
    QVERIFY(!plain.patch->geometry.isFullScreen());
    QCOMPARE(plain.patch->geometry.area(), 0.2 * 0.2);

    const PatchRead shapes = readPatch(view(kShapes));
    QVERIFY2(shapes.patch.has_value(), shapes.problem.c_str());
    QCOMPARE(shapes.patch->color.red, 235);
    QCOMPARE(shapes.patch->color.bits, 8);
    QVERIFY(shapes.patch->geometry.isFullScreen());
}

void TestPatchMessage::readPatch_badInput_refusedWithReason_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reasonContains");
    QTest::newRow("DTD with entities")
        << QByteArray(
               R"(<?xml version="1.0"?><!DOCTYPE c [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><calibration><color red="&b;" green="0" blue="0" bits="8"/></calibration>)")
        << "DTD";
    QTest::newRow("external entity")
        << QByteArray(R"(<!DOCTYPE c SYSTEM "file:///etc/passwd"><calibration/>)") << "DTD";
    QTest::newRow("undeclared entity")
        << QByteArray(R"(<calibration><color red="&x;" green="0" blue="0"/></calibration>)")
        << "XML";
    QTest::newRow("word for a number")
        << QByteArray(
               R"(<calibration><color red="ten" green="0" blue="0" bits="8"/></calibration>)")
        << "red is not a number";
    QTest::newRow("number then letters")
        << QByteArray(
               R"(<calibration><color red="10" green="5x" blue="0" bits="8"/></calibration>)")
        << "green is not a number";
    QTest::newRow("not finite")
        << QByteArray(
               R"(<calibration><color red="0" green="0" blue="0"/><geometry x="nan"/></calibration>)")
        << "x is not a number";
    QTest::newRow("bits neither 8 nor 10")
        << QByteArray(R"(<calibration><color red="0" green="0" blue="0" bits="12"/></calibration>)")
        << "bits";
    QTest::newRow("garbage bytes") << QByteArray("\x01\xff\xfe garbage <<<", 16) << "XML";
    QTest::newRow("cut off") << kPlain.left(60) << "XML";
    QTest::newRow("other document")
        << QByteArray("<html><color red=\"1\"/></html>") << "not a calibration message";
    QTest::newRow("no colour") << QByteArray("<calibration><geometry x=\"0\"/></calibration>")
                               << "no colour";
    QTest::newRow("empty") << QByteArray() << "XML";
}

void TestPatchMessage::readPatch_badInput_refusedWithReason() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, reasonContains);
    const PatchRead read = readPatch(view(xml));
    QVERIFY(!read.patch.has_value());
    QVERIFY2(qs(read.problem).contains(reasonContains), read.problem.c_str());
}

void TestPatchMessage::readPatch_unknownElementsAndAttributes_ignored() {
    const QByteArray xml =
        R"(<calibration version="9"><meta note="x"/><color red="16.4" green="235" blue="128" bits="8" alpha="1"/><extra><geometry x="0.25" y="0.25" cx="0.5" cy="0.5" z="3"/></extra></calibration>)";
    const PatchRead read = readPatch(view(xml));
    QVERIFY2(read.patch.has_value(), read.problem.c_str());
    QCOMPARE(read.patch->color.red, 16);  // rounded to the nearest code
    QCOMPARE(read.patch->color.green, 235);
    QCOMPARE(read.patch->geometry.area(), 0.25);
    QVERIFY(!read.patch->background.has_value());
}

QTEST_GUILESS_MAIN(TestPatchMessage)
#include "tst_patch_message.moc"
