// The unit emulator keeps the unit contract over a real pseudo-terminal.
#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "emulator_session.h"
#include "support/emulator_process.h"

using emutest::PortClient;
using kvr::test::EmulatorProcess;

namespace {

// Bridges the std::string path held by the process wrapper to the QString that PortClient::open
// and the symlink comparison need.
QString deviceOf(const EmulatorProcess& emulator) {
    return QString::fromStdString(emulator.devicePath());
}

}  // namespace

// Each private slot is a test that Qt Test finds by name. A slot ending in _data fills a table,
// and the slot of the same name without the suffix then runs once per row. The tests start their
// own emulator process, so settings, colours and the seed do not leak from one test or row to
// another. Where a PortClient is declared after its EmulatorProcess, it is destroyed first, so the
// port closes before the process wrapper goes.
class TestEmulator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Renaming a test means renaming its _data slot too, because only the shared name ties the
    // table to the test.
    void query_answersPerOption_data();
    void query_answersPerOption();
    void ver_firmwareDigitsAt13And14_data();
    void ver_firmwareDigitsAt13And14();
    void framing_oneReplyPerCrLineLfIgnored();
    void lineLength_overLimitAnsweredEr02AndDiscarded_data();
    void lineLength_overLimitAnsweredEr02AndDiscarded();

    void cval_loopBackThroughCableOrDut_data();
    void cval_loopBackThroughCableOrDut();
    void cval_seededNoiseRepeatableAndBounded();

    void errorOn_answersEr01ForExactCommandOnly();
    void byteByByte_deliversWholeReplyInPieces();
    void stray_precedesEveryReply_data();
    void stray_precedesEveryReply();
    void latency_delaysEveryReply();
    void silent_recordsButNeverAnswers();
    void transcript_recordsEachLineAsReceivedWhileRunning();
    void reopen_portKeepsAnswering();
    void hangupAfter_closesPortAndExitsZero();

    void stopSignal_exitsZeroAndRemovesLink_data();
    void stopSignal_exitsZeroAndRemovesLink();
    void link_refusesToReplaceRegularFile();
    void badOption_exitsTwoWithHint_data();
    void badOption_exitsTwoWithHint();
    void help_exitsZeroAndDocumentsEveryOption();

private:
    // Starts the emulator with the arguments and opens its port.
    // Opens the port of an emulator that started.
    static bool connect(const EmulatorProcess& emulator, PortClient& port);
    // Sends the lines in order, then asks for the analyser reading. On a refused line it returns a
    // message in place of the reply, so the caller's QCOMPARE fails and prints which line it was.
    static QByteArray cvalAfter(PortClient& port, const QByteArrayList& lines);
};

// An empty device path counts as a failed start, and the && keeps open from being tried on it. The
// name hides QObject::connect inside this class, so a signal connection here would need the
// qualified name.
bool TestEmulator::connect(const EmulatorProcess& emulator, PortClient& port) {
    return !emulator.devicePath().empty() && port.open(deviceOf(emulator));
}

// The helper returns a value, so it cannot use QVERIFY, whose failure path is a plain return. A
// command and its value line, such as UColorRGB10 and 050405040504, are separate lines here and
// both must be acknowledged with a bare OK before the next one goes out.
QByteArray TestEmulator::cvalAfter(PortClient& port, const QByteArrayList& lines) {
    for (const QByteArray& line : lines) {
        if (port.exchange(line) != "OK\r\n")
            return "setup line not acknowledged: " + line;
    }
    // The lines were acknowledged one by one, so no earlier reply is left over to be mistaken for
    // the reading.
    return port.exchange("@Cval?");
}

// Qt Test runs this once before the tests and skips them all if it fails. A wrong or unbuilt
// emulator path therefore gives one clear failure instead of a time-out in test after test.
void TestEmulator::initTestCase() {
    QVERIFY2(QFileInfo(QStringLiteral(KVR_EMULATOR_PATH)).isExecutable(), KVR_EMULATOR_PATH);
}

// Rows with an empty argument list pin the defaults: firmware 30, the Summit edition, RGB input
// and depth 12. Other tests rely on the same defaults when they compare whole replies.
void TestEmulator::query_answersPerOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("ver? default firmware")
        << QStringList{} << QByteArray("ver?") << QByteArray("KVR-4100 v1.30\r\nOK\r\n");
    QTest::newRow("Model? default is Summit")
        << QStringList{} << QByteArray("Model?") << QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n");
    // This row and the next also cover the two ways to pass a value: as a separate argument and
    // joined with an equals sign.
    QTest::newRow("Model? Summit") << QStringList{"--edition", "summit"} << QByteArray("Model?")
                                   << QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n");
    QTest::newRow("Model? Kestrel") << QStringList{"--edition=kestrel"} << QByteArray("Model?")
                                    << QByteArray("KVR-4100 Kestrel\r\nOK\r\n");
    QTest::newRow("id?") << QStringList{} << QByteArray("id?")
                         << QByteArray("ID 4100-000123\r\nOK\r\n");
    QTest::newRow("@ver?") << QStringList{} << QByteArray("@ver?")
                           << QByteArray("ANZ v1.05\r\nOK\r\n");
    QTest::newRow("@InType? default RGB")
        << QStringList{} << QByteArray("@InType?") << QByteArray("RGB\r\nOK\r\n");
    QTest::newRow("@InType? YCbCr") << QStringList{"--input", "ycbcr"} << QByteArray("@InType?")
                                    << QByteArray("YCbCr\r\nOK\r\n");
    QTest::newRow("@BitDepth? default 12")
        << QStringList{} << QByteArray("@BitDepth?") << QByteArray("12\r\nOK\r\n");
    QTest::newRow("@BitDepth? 10")
        << QStringList{"--depth", "10"} << QByteArray("@BitDepth?") << QByteArray("10\r\nOK\r\n");
    QTest::newRow("@BitDepth? 8") << QStringList{"--depth", "8"} << QByteArray("@BitDepth?")
                                  << QByteArray("8\r\nOK\r\n");
    // A line that is no known query is still acknowledged with a bare OK, which is also why the
    // upper-case VER? below gets no version text.
    QTest::newRow("setting command") << QStringList{} << QByteArray("GS50") << QByteArray("OK\r\n");
    // exchange appends the CR, so an empty command puts a lone CR on the wire and must still earn
    // one reply.
    QTest::newRow("empty line") << QStringList{} << QByteArray() << QByteArray("OK\r\n");
    QTest::newRow("commands are case-exact")
        << QStringList{} << QByteArray("VER?") << QByteArray("OK\r\n");
    // The explicit length 5 is needed because the literal contains a NUL; without it the array
    // would stop after the x.
    QTest::newRow("NUL and non-ASCII bytes")
        << QStringList{} << QByteArray("x\0\xff\x80y", 5) << QByteArray("OK\r\n");
}

void TestEmulator::query_answersPerOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);

    EmulatorProcess emulator(arguments);
    PortClient port;
    QVERIFY(connect(emulator, port));
    // The comparison covers the whole reply, so extra text before the OK or a missing CR LF fails
    // as well.
    QCOMPARE(port.exchange(command), reply);
}

// The argument is text without padding and the expected digits have a fixed width of two. 99 is
// the top of the range; badOption_exitsTwoWithHint_data holds the refused neighbour, 100.
void TestEmulator::ver_firmwareDigitsAt13And14_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QByteArray>("digits");

    QTest::newRow("0 padded") << "0" << QByteArray("00");
    QTest::newRow("single digit padded") << "7" << QByteArray("07");
    QTest::newRow("lowest supported") << "28" << QByteArray("28");
    QTest::newRow("highest supported") << "32" << QByteArray("32");
    QTest::newRow("99") << "99" << QByteArray("99");
}

void TestEmulator::ver_firmwareDigitsAt13And14() {
    QFETCH(QString, firmware);
    QFETCH(QByteArray, digits);

    EmulatorProcess emulator({"--firmware", firmware});
    PortClient port;
    QVERIFY(connect(emulator, port));
    const QByteArray reply = port.exchange("ver?");
    // Checked before the digits are cut out, so that a missing or garbled reply is shown whole
    // rather than as two odd characters.
    QVERIFY2(reply.startsWith("KVR"), reply.constData());
    // Offset 12 counts from zero, so this takes the 13th and 14th characters. In "KVR-4100 v1.30"
    // the model and space fill offsets 0 to 8, "v1." fills 9 to 11, and "30" sits at 12 and 13.
    QCOMPARE(reply.mid(12, 2), digits);
    QVERIFY(reply.endsWith("\r\nOK\r\n"));
}

void TestEmulator::framing_oneReplyPerCrLineLfIgnored() {
    EmulatorProcess emulator;
    PortClient port;
    QVERIFY(connect(emulator, port));
    // A CR LF sender, two lines in one write: the LF must not make a third, empty line.
    QVERIFY(port.write("ver?\r\nModel?\r\n"));
    const QByteArray first("KVR-4100 v1.30\r\nOK\r\n");
    // readReply looks only at the end of what it has gathered. If both replies arrive in one read,
    // or the first comes with part of the second, this single call returns the two together.
    QByteArray replies = port.readReply();
    // A second read is made only when exactly the first reply came. Reading again after both had
    // arrived would just wait out the full time-out.
    if (replies == first)
        replies += port.readReply();
    QCOMPARE(replies, first + "KVR-4100 Kestrel Summit\r\nOK\r\n");
    // An LF taken as a line of its own would be an empty line and bring another OK, so the port
    // must stay quiet for 100 ms.
    QCOMPARE(port.readFor(100), QByteArray());
}

void TestEmulator::lineLength_overLimitAnsweredEr02AndDiscarded_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("reply");

    // The limit counts the bytes before the CR. exchange adds the CR, so this row sends 4097 bytes
    // and the next one 4098.
    QTest::newRow("4096 bytes is still a line") << 4096 << QByteArray("OK\r\n");
    QTest::newRow("4097 bytes is over the limit") << 4097 << QByteArray("ER 02\r\n");
    QTest::newRow("far over the limit") << 20000 << QByteArray("ER 02\r\n");
}

// A long line can need several writes, since the port is non-blocking; PortClient::write waits for
// room and carries on from where it stopped.
void TestEmulator::lineLength_overLimitAnsweredEr02AndDiscarded() {
    QFETCH(int, length);
    QFETCH(QByteArray, reply);

    QTemporaryDir dir;
    const QString transcript = dir.filePath("transcript.txt");
    EmulatorProcess emulator({"--transcript", transcript});
    PortClient port;
    QVERIFY(connect(emulator, port));
    // The CR comes only after the whole run of A's, so the over-long rows show that the emulator
    // drops the rest of the line up to the CR instead of reading it as a new line.
    QCOMPARE(port.exchange(QByteArray(length, 'A')), reply);
    // Exactly one reply for the whole line, and the line after it is read afresh.
    QCOMPARE(port.exchange("ver?"), QByteArray("KVR-4100 v1.30\r\nOK\r\n"));

    // The emulator is still running here. The reply to ver? has been received, so both lines have
    // been dealt with.
    QFile file(transcript);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A line over the limit leaves no trace in the transcript, not even a shortened one. A line of
    // exactly 4096 bytes is recorded in full, with LF in place of its CR.
    const QByteArray expected =
        reply == "OK\r\n" ? QByteArray(length, 'A') + "\nver?\n" : QByteArray("ver?\n");
    QCOMPARE(file.readAll(), expected);
}

// A value line holds three four-digit codes from 0 to 1023 in red, green, blue order, while the
// RGB reading comes back as green, blue, red. Rows with different components catch a swapped
// order, which grey rows cannot. Rows without --depth read at depth 12.
void TestEmulator::cval_loopBackThroughCableOrDut_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("reply");

    // Grey 504 is 126 times 4, the 10-bit form of an 8-bit 126. At depth 12 it is multiplied by 4
    // again, giving 2016.
    const QByteArrayList grey504{"UColorRGB10", "050405040504"};
    // red 720, green 64, blue 100
    const QByteArrayList colour{"UColorRGB10", "072000640100"};

    QTest::newRow("black before any colour")
        << QStringList{} << QByteArrayList{} << QByteArray("0 0 0\r\nOK\r\n");
    QTest::newRow("8-bit 126 sent as 504 reads 2016 at depth 12")
        << QStringList{} << grey504 << QByteArray("2016 2016 2016\r\nOK\r\n");
    // Red 720, green 64 and blue 100 become 2880, 256 and 400, reported as 256 400 2880.
    QTest::newRow("depth 12: x4 in green blue red order")
        << QStringList{"--depth", "12"} << colour << QByteArray("256 400 2880\r\nOK\r\n");
    QTest::newRow("depth 10: codes unchanged")
        << QStringList{"--depth", "10"} << colour << QByteArray("64 100 720\r\nOK\r\n");
    QTest::newRow("depth 8: quarter, rounded")
        << QStringList{"--depth", "8"} << colour << QByteArray("16 25 180\r\nOK\r\n");
    // 1023 / 4 is 255.75, which rounds to 256; the result must be held at 255, the largest 8-bit
    // code.
    QTest::newRow("depth 8: 1023 rounds up but stays in range")
        << QStringList{"--depth", "8"} << QByteArrayList{"UColorRGB10", "102310231023"}
        << QByteArray("255 255 255\r\nOK\r\n");
    QTest::newRow("later colour replaces earlier")
        << QStringList{"--depth", "10"} << (grey504 + colour) << QByteArray("64 100 720\r\nOK\r\n");
    // This row and the two after it send a value line that must be ignored yet still answered with
    // OK, since cvalAfter accepts nothing else. The earlier grey has to survive.
    QTest::newRow("short value line leaves colour")
        << QStringList{} << (grey504 + QByteArrayList{"UColorRGB10", "12345"})
        << QByteArray("2016 2016 2016\r\nOK\r\n");
    QTest::newRow("code above 1023 leaves colour")
        << QStringList{} << (grey504 + QByteArrayList{"UColorRGB10", "102410241024"})
        << QByteArray("2016 2016 2016\r\nOK\r\n");
    // The fifth character is the letter O, not a zero, so the line has the right length and only
    // the digit check can reject it.
    QTest::newRow("non-digit value line leaves colour")
        << QStringList{} << (grey504 + QByteArrayList{"UColorRGB10", "0504O5040504"})
        << QByteArray("2016 2016 2016\r\nOK\r\n");
    // red 721, green 66, blue 103: none a multiple of four.
    const QByteArrayList odd{"UColorRGB10", "072100660103"};
    // Clearing the two low bits takes 721 to 720, 66 to 64 and 103 to 100, the same reading as the
    // plain colour above. Depth 10 is used so that no scaling hides the loss.
    QTest::newRow("8-bit deep colour drops the two low bits")
        << QStringList{"--depth", "10"} << (QByteArrayList{"DeepColor8"} + odd)
        << QByteArray("64 100 720\r\nOK\r\n");
    QTest::newRow("10-bit deep colour again keeps them")
        << QStringList{"--depth", "10"} << (QByteArrayList{"DeepColor8", "DeepColor10"} + odd)
        << QByteArray("66 103 721\r\nOK\r\n");
    // DeepColor12 is acknowledged but must not bring the low bits back while the 8-bit 4:2:2
    // output is selected.
    QTest::newRow("8-bit 4:2:2 output, deep colour does not apply")
        << QStringList{"--depth", "10"}
        << (QByteArrayList{"YCC422B8", "YCbCr422", "DeepColor12"} + odd)
        << QByteArray("64 100 720\r\nOK\r\n");
    // The only difference from the row above is the closing RGBVideo, after which the DeepColor12
    // sent earlier takes effect.
    QTest::newRow("back to RGB: deep colour applies again")
        << QStringList{"--depth", "10"}
        << (QByteArrayList{"YCC422B8", "YCbCr422", "DeepColor12", "RGBVideo"} + odd)
        << QByteArray("66 103 721\r\nOK\r\n");
    // Here the values are plain decimal numbers without padding, and each applies to one
    // component, leaving the other two alone.
    QTest::newRow("field commands set one component each")
        << QStringList{"--depth", "10"}
        << QByteArrayList{"UColorR10", "721", "UColorG10", "66", "UColorB10", "103"}
        << QByteArray("66 103 721\r\nOK\r\n");
    QTest::newRow("component code above 1023 leaves it")
        << QStringList{"--depth", "10"} << (odd + QByteArrayList{"UColorG10", "1024"})
        << QByteArray("66 103 721\r\nOK\r\n");
    // Gain comes first, then offset, then the clamp: red 600 * 2 + 10 = 1210 is held at 1023,
    // green 200 gives 410 and blue 100 gives 210.
    QTest::newRow("DUT gain and offset, clamped at the top")
        << QStringList{"--depth", "10", "--dut-gain", "2", "--dut-offset", "10"}
        << QByteArrayList{"UColorRGB10", "060002000100"} << QByteArray("410 210 1023\r\nOK\r\n");
    // The offset works on 10-bit codes before scaling to the default depth 12. Red and green 64 -
    // 100 fall below zero and become 0; blue 200 - 100 = 100 is then multiplied by 4 to 400.
    // Applied after scaling, blue would read 700.
    QTest::newRow("DUT offset clamped at zero")
        << QStringList{"--dut-offset", "-100"} << QByteArrayList{"UColorRGB10", "006400640200"}
        << QByteArray("0 400 0\r\nOK\r\n");
    // With YCbCr input the first field is luma and the other two are chroma. Equal components
    // carry no colour, so chroma sits at half scale: 512 at depth 10, 2048 at 12 and 128 at 8.
    QTest::newRow("YCbCr grey at depth 10: chroma mid-scale")
        << QStringList{"--input", "ycbcr", "--depth", "10"}
        << QByteArrayList{"UColorRGB10", "094009400940"} << QByteArray("940 512 512\r\nOK\r\n");
    QTest::newRow("YCbCr grey at depth 12")
        << QStringList{"--input", "ycbcr"} << grey504 << QByteArray("2016 2048 2048\r\nOK\r\n");
    QTest::newRow("YCbCr grey at depth 8") << QStringList{"--input", "ycbcr", "--depth", "8"}
                                           << grey504 << QByteArray("126 128 128\r\nOK\r\n");
}

void TestEmulator::cval_loopBackThroughCableOrDut() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, reply);

    EmulatorProcess emulator(arguments);
    PortClient port;
    QVERIFY(connect(emulator, port));
    QCOMPARE(cvalAfter(port, lines), reply);
}

void TestEmulator::cval_seededNoiseRepeatableAndBounded() {
    const QStringList arguments{"--depth", "10", "--dut-noise", "3", "--seed", "7"};
    // Each call starts a new process with the same arguments, so the noise begins again from the
    // seed. The lambda returns a value and so cannot use QVERIFY; a failed connection gives an
    // empty list instead.
    auto readings = [&arguments]() {
        EmulatorProcess emulator(arguments);
        PortClient port;
        QList<int> values;
        if (!connect(emulator, port))
            return values;
        QByteArray reply = cvalAfter(port, {"UColorRGB10", "051205120512"});
        // The first reading comes from cvalAfter and the later ones from the loop step. The colour
        // is set only once, so differences between readings come from the noise alone.
        for (int i = 0; i < 5; ++i, reply = port.exchange("@Cval?")) {
            // Cutting at the first CR leaves just the numbers, such as "512 510 513", without the
            // LF and the OK line.
            const QList<QByteArray> fields = reply.split('\r').first().split(' ');
            for (const QByteArray& field : fields)
                values << field.toInt();
        }
        return values;
    };

    const QList<int> first = readings();
    // Five readings of three components. This must come before the comparison below, because two
    // failed connections would give two empty lists that compare equal.
    QCOMPARE(first.size(), 15);
    QCOMPARE(readings(), first);
    bool varied = false;
    for (int value : first) {
        // Noise 3 around code 512 at depth 10 allows 509 to 515, both ends included.
        QVERIFY2(value >= 509 && value <= 515, qPrintable(QString::number(value)));
        varied = varied || value != 512;
    }
    // Without this check, a noise option that did nothing would pass, since a constant 512 is both
    // repeatable and within bounds.
    QVERIFY(varied);
}

// The option can be given more than once. GS5 is a prefix of GS50 and must not match, and Model?
// shows that a query loses its normal reply text too.
void TestEmulator::errorOn_answersEr01ForExactCommandOnly() {
    EmulatorProcess emulator({"--error-on", "GS50", "--error-on", "Model?"});
    PortClient port;
    QVERIFY(connect(emulator, port));
    QCOMPARE(port.exchange("GS50"), QByteArray("ER 01\r\n"));
    QCOMPARE(port.exchange("Model?"), QByteArray("ER 01\r\n"));
    QCOMPARE(port.exchange("GS5"), QByteArray("OK\r\n"));
    QCOMPARE(port.exchange("ver?"), QByteArray("KVR-4100 v1.30\r\nOK\r\n"));
}

void TestEmulator::byteByByte_deliversWholeReplyInPieces() {
    EmulatorProcess emulator({"--byte-by-byte"});
    PortClient port;
    QVERIFY(connect(emulator, port));
    // Written and read separately, because exchange has no way to hand back the number of reads.
    QVERIFY(port.write("Model?\r"));
    int pieces = 0;
    QCOMPARE(port.readReply(emutest::kWaitMs, &pieces),
             QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    // Only more than one read is required, not one per byte: bytes that queue up before the client
    // wakes are returned together.
    QVERIFY2(pieces > 1, qPrintable(QString::number(pieces)));
}

void TestEmulator::stray_precedesEveryReply_data() {
    QTest::addColumn<QString>("stray");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain text") << "x" << QByteArray("x");
    // The doubled backslashes hand the emulator a literal \r\n as text, so the row tests its own
    // escape decoding.
    QTest::newRow("escaped line") << "BOOT\\r\\n" << QByteArray("BOOT\r\n");
    // The argument is the text \x00\\, which must decode to a NUL and one backslash. A process
    // argument cannot carry a NUL itself, and the expected value needs its length of 2 for the
    // same reason.
    QTest::newRow("hex and backslash") << "\\x00\\\\" << QByteArray("\0\\", 2);
}

void TestEmulator::stray_precedesEveryReply() {
    QFETCH(QString, stray);
    QFETCH(QByteArray, bytes);

    EmulatorProcess emulator({"--stray", stray});
    PortClient port;
    QVERIFY(connect(emulator, port));
    // The stray bytes come once before the whole reply, not before each of its lines. The second
    // exchange shows that they are sent again for the next reply.
    QCOMPARE(port.exchange("ver?"), bytes + "KVR-4100 v1.30\r\nOK\r\n");
    QCOMPARE(port.exchange("GS50"), bytes + "OK\r\n");
}

void TestEmulator::latency_delaysEveryReply() {
    EmulatorProcess emulator({"--latency-ms", "150"});
    PortClient port;
    QVERIFY(connect(emulator, port));
    // The second round shows that the delay is not limited to the first reply after start-up.
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(port.exchange("GS50"), QByteArray("OK\r\n"));
        // The timer starts before the command is written, so a correct delay cannot measure short.
        // There is no upper bound here, which keeps a busy machine from failing the test.
        QVERIFY2(timer.elapsed() >= 150, qPrintable(QString::number(timer.elapsed())));
    }
}

void TestEmulator::silent_recordsButNeverAnswers() {
    QTemporaryDir dir;
    const QString transcript = dir.filePath("transcript.txt");
    EmulatorProcess emulator({"--silent", "--transcript", transcript});
    PortClient port;
    QVERIFY(connect(emulator, port));
    QVERIFY(port.write("ver?\r"));
    // readFor listens for the full 300 ms, so a late answer is caught too. The same wait gives the
    // emulator time to record the line before the file is read.
    QCOMPARE(port.readFor(300), QByteArray());
    QFile file(transcript);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("ver?\n"));
}

void TestEmulator::transcript_recordsEachLineAsReceivedWhileRunning() {
    QTemporaryDir dir;
    const QString transcript = dir.filePath("transcript.txt");
    EmulatorProcess emulator({"--transcript", transcript});
    PortClient port;
    QVERIFY(connect(emulator, port));

    // The empty line must show up as a lone LF. The third line needs its length of 4 to keep the
    // NUL, and its 0xff byte must be stored unchanged.
    const QByteArrayList lines{"ver?",         "",      QByteArray("a\0b\xff", 4), "UColorRGB10",
                               "050405040504", "@Cval?"};
    QByteArray expected;
    for (const QByteArray& line : lines) {
        // Waiting for each reply before sending the next line means all the lines have been
        // handled by the time the transcript is read.
        QVERIFY(!port.exchange(line).isEmpty());
        expected += line + '\n';
    }
    // Read while the emulator still runs: every line must already be on disk.
    QCOMPARE(emulator.process().state(), QProcess::Running);
    QFile file(transcript);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// Closing the client leaves the pseudo-terminal with no program on its far side. The emulator must
// outlast that and keep the same device path, and open sets raw mode anew each time.
void TestEmulator::reopen_portKeepsAnswering() {
    EmulatorProcess emulator;
    PortClient port;
    QVERIFY(connect(emulator, port));
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(port.exchange("ver?"), QByteArray("KVR-4100 v1.30\r\nOK\r\n"));
        port.close();
        QVERIFY(port.open(deviceOf(emulator)));
    }
    QCOMPARE(port.exchange("Model?"), QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n"));
}

void TestEmulator::hangupAfter_closesPortAndExitsZero() {
    EmulatorProcess emulator({"--hangup-after", "2"});
    PortClient port;
    QVERIFY(connect(emulator, port));
    QCOMPARE(port.exchange("ver?"), QByteArray("KVR-4100 v1.30\r\nOK\r\n"));
    // The hang-up is due after the second reply, and that reply must still arrive complete.
    QCOMPARE(port.exchange("Model?"), QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    QVERIFY(port.waitForHangUp());
    QVERIFY(emulator.process().waitForFinished(emutest::kWaitMs));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(emulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process().exitCode(), 0);
}

void TestEmulator::stopSignal_exitsZeroAndRemovesLink_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("staleLink");

    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    // The stale link points to a name that does not exist in the directory. Unlike the regular
    // file in link_refusesToReplaceRegularFile, it may be replaced.
    QTest::newRow("SIGTERM, stale link replaced") << int(SIGTERM) << true;
}

void TestEmulator::stopSignal_exitsZeroAndRemovesLink() {
    QFETCH(int, signal);
    QFETCH(bool, staleLink);

    QTemporaryDir dir;
    const QString link = dir.filePath("kvr4100");
    if (staleLink)
        QVERIFY(QFile::link(dir.filePath("gone"), link));
    EmulatorProcess emulator({"--link", link});
    PortClient port;
    QVERIFY(connect(emulator, port));
    QCOMPARE(QFileInfo(link).symLinkTarget(), deviceOf(emulator));

    PortClient viaLink;
    // The first client stays open on the same pseudo-terminal but is not reading, so the reply
    // reaches this one.
    QVERIFY(viaLink.open(link));
    QCOMPARE(viaLink.exchange("ver?"), QByteArray("KVR-4100 v1.30\r\nOK\r\n"));

    ::kill(static_cast<pid_t>(emulator.process().processId()), signal);
    QVERIFY(emulator.process().waitForFinished(emutest::kWaitMs));
    QCOMPARE(emulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process().exitCode(), 0);
    // Both checks are needed. exists follows a link and returns false for one whose target has
    // gone, so a leftover link would pass the second check alone.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
}

void TestEmulator::link_refusesToReplaceRegularFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("precious.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    // Closing flushes the text to disk before the emulator starts, so the later comparison sees
    // what was there beforehand.
    file.close();

    QProcess emulator;
    // Started through QProcess directly, because the emulator is expected to exit by itself and no
    // port is needed.
    emulator.start(QStringLiteral(KVR_EMULATOR_PATH), {"--link", path});
    QVERIFY(emulator.waitForFinished(emutest::kWaitMs));
    // Exit code 1 marks a link that cannot be made, as opposed to 2 for a bad command line.
    QCOMPARE(emulator.exitCode(), 1);
    QVERIFY(emulator.readAllStandardError().contains(path.toLocal8Bit()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void TestEmulator::badOption_exitsTwoWithHint_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("unknown option") << QStringList{"--bogus"};
    QTest::newRow("positional argument") << QStringList{"ver?"};
    QTest::newRow("missing value") << QStringList{"--firmware"};
    QTest::newRow("firmware above 99") << QStringList{"--firmware", "100"};
    QTest::newRow("firmware not a number") << QStringList{"--firmware", "3x"};
    QTest::newRow("unsupported depth") << QStringList{"--depth", "9"};
    // Edition names are case-exact: the lower-case summit is accepted in
    // query_answersPerOption_data.
    QTest::newRow("unknown edition") << QStringList{"--edition", "Summit"};
    QTest::newRow("unknown input") << QStringList{"--input", "yuv"};
    QTest::newRow("negative latency") << QStringList{"--latency-ms", "-1"};
    QTest::newRow("negative hang-up count") << QStringList{"--hangup-after", "-1"};
    // Common number parsers accept nan as a floating-point value, so the gain needs a check beyond
    // a successful parse.
    QTest::newRow("gain not a number") << QStringList{"--dut-gain", "nan"};
    // The text \x4 has one hex digit where the escape takes two, as in \x00.
    QTest::newRow("broken stray escape") << QStringList{"--stray", "\\x4"};
    QTest::newRow("flag given a value") << QStringList{"--silent=yes"};
}

void TestEmulator::badOption_exitsTwoWithHint() {
    QFETCH(QStringList, arguments);

    QProcess emulator;
    emulator.start(QStringLiteral(KVR_EMULATOR_PATH), arguments);
    QVERIFY(emulator.waitForFinished(emutest::kWaitMs));
    QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.exitCode(), 2);
    // Standard output must stay empty, with the message going to standard error alone.
    QCOMPARE(emulator.readAllStandardOutput(), QByteArray());
    const QByteArray error = emulator.readAllStandardError();
    QVERIFY2(error.contains("try --help"), error.constData());
    // One newline means the complaint and the hint share a single line, with no usage text after
    // it.
    QCOMPARE(error.count('\n'), 1);
}

void TestEmulator::help_exitsZeroAndDocumentsEveryOption() {
    QProcess emulator;
    emulator.start(QStringLiteral(KVR_EMULATOR_PATH), {"--help"});
    QVERIFY(emulator.waitForFinished(emutest::kWaitMs));
    QCOMPARE(emulator.exitCode(), 0);
    const QByteArray help = emulator.readAllStandardOutput();
    // This list is kept by hand, so a new option goes unchecked until it is added here. The search
    // is for plain text anywhere in the help output.
    const QByteArrayList options{"--edition",    "--firmware",     "--input",     "--depth",
                                 "--latency-ms", "--transcript",   "--link",      "--silent",
                                 "--error-on",   "--byte-by-byte", "--stray",     "--hangup-after",
                                 "--dut-gain",   "--dut-offset",   "--dut-noise", "--seed"};
    for (const QByteArray& option : options)
        QVERIFY2(help.contains(option), option.constData());
}

// Builds a main with a QCoreApplication, so the tests run without a display. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEmulator)
#include "tst_emulator.moc"
