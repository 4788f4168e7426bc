// The network patch source end to end: a fake calibration server sends patches, the real window
// connects to it through its Calibration menu, and the emulator's transcript shows what the unit
// received over the real serial binding: both message forms, a message in pieces, a burst, and the
// software closing and coming back. Broken input from the network leaves the program running and
// talking to the unit.
#include <algorithm>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/controller.h"
#include "fake_calibration_server.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::FakeCalibrationServer;
using kvr::fake::ServerPatch;

namespace {

// Upper bound in milliseconds for the waits that cover a whole run of patches. The QTRY macros
// return as soon as their condition holds, so a generous bound costs time only when a test fails.
constexpr int kPatchWaitMs = 20000;
// A side length as a fraction of the screen, used for both width and height: 0.3163 squared is
// about 0.100, and 0.4473 squared below is about 0.200, so the names give the area covered.
constexpr double kTenPercent = 0.3163;
constexpr double kTwentyPercent = 0.4473;

// The window on the emulator, as main() starts it.
struct Program : WindowOnEmulator {
    using WindowOnEmulator::WindowOnEmulator;

    // Read from the label the user sees rather than from the client, so the tests also cover the
    // path from the client to the window.
    QString status() const { return label("Calibration_LBL"); }
};

// One complete message as the server sends it: the XML with its length in front.
QByteArray patch(const ServerPatch& served) {
    return kvr::fake::framed(kvr::fake::patchXml(served));
}

// A port nothing listens on (for now).
quint16 freePort() {
    // Port 0 lets the system pick an unused port. The probe closes when the function returns,
    // which leaves the number free for a server the test starts later.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Answers the "Connect to Calibration Software..." dialog as a user would: reads what it proposes,
// types the port (when given) and presses Connect, or cancels.
int answerDialog(Program& program, std::optional<quint16> port) {
    // Stays -1 if the lambda gives up before reading the box: a QVERIFY inside it returns from the
    // lambda alone, so the caller's comparison has to catch the failure.
    int proposed = -1;
    // Queued before the action is triggered, because trigger() does not come back until the dialog
    // is closed. The timer fires inside the dialog's own event loop, while the captured locals are
    // still alive.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        auto* portBox = dialog->findChild<QSpinBox*>(QStringLiteral("CalibrationPort"));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("CalibrationHost"))->text(),
                 QStringLiteral("127.0.0.1"));
        // Read before setValue() below, otherwise the function would return the port just typed
        // instead of the one proposed.
        proposed = portBox->value();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (port) {
            portBox->setValue(*port);
            buttons->button(QDialogButtonBox::Ok)->click();
        } else {
            buttons->button(QDialogButtonBox::Cancel)->click();
        }
    });
    program.window.menuActions().connectCalibration->trigger();
    return proposed;
}

// Fetches the transcript afresh on each call, so it can be polled inside a QTRY macro. A
// transcript shorter than count is returned whole: 5 lines with a count of 7 give max(0, -2), a
// start at 0.
QStringList lastLines(const EmulatorProcess& emulator, int count) {
    const QStringList all = qsList(emulator.transcript());
    return all.mid(std::max<qsizetype>(0, all.size() - count));
}

}  // namespace

// The tests share one emulator and one window and run in the order declared. The transcript and
// the command log keep growing, so a test marks its starting point or looks at the tail. The first
// test depends on its place: it expects the default port and a unit whose window size has not been
// set by a patch.
class TestCalibrationE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void patches_reachTheUnitInOrder();
    void serverNotUpYet_retriedUntilItIs();
    void messageInPieces_shownWhenWhole();
    void serverCloses_statusSaysSo_reconnectedWhenBack();
    void burst_newestShownInOrder_oldestWaitingDropped();
    // Qt Test pairs this slot with the test of the same name through the _data suffix and runs
    // that test once for each row.
    void badInput_messageAndUnitStillReached_data();
    void badInput_messageAndUnitStillReached();
    void cleanupTestCase();

private:
    // Members are destroyed in reverse order, so the program goes before the emulator whose device
    // it uses and before its preferences directory.
    QTemporaryDir m_preferences;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<Program> m_program;
};

void TestCalibrationE2e::initTestCase() {
    m_emulator = std::make_unique<EmulatorProcess>();
    // An empty path means the emulator did not start. A failure in initTestCase() keeps the tests
    // from running, so they can use both pointers without checking them.
    QVERIFY2(!m_emulator->devicePath().empty(), qPrintable(m_emulator->errorText()));
    m_program = std::make_unique<Program>(m_emulator->devicePath(), m_preferences.path());
    QVERIFY(m_program->controller.channel.Authorized());
}

void TestCalibrationE2e::cleanupTestCase() {
    // The program goes first, while the device it has open still exists.
    m_program.reset();
    m_emulator.reset();
}

void TestCalibrationE2e::patches_reachTheUnitInOrder() {
    Program& program = *m_program;
    std::vector<QByteArray> chunks;
    // A 10-bit grey ramp in a 10 % window, alternating both message shapes.
    for (int step = 0; step < 5; ++step) {
        // Five even steps over the range 64 to 940: 64, 283, 502, 721 and 940. Step 1 is 64 + 876
        // * 1 / 4 = 283, seen in the transcript as 0283 three times.
        const int code = 64 + (940 - 64) * step / 4;
        chunks.push_back(
            patch({code, code, code, 10, 0.34, 0.34, kTenPercent, kTenPercent, step % 2 == 1}));
    }
    // The 8-bit form in a rectangle, and geometry with decimal commas.
    chunks.push_back(patch({235, 16, 16, 8, 0.34, 0.34, kTenPercent, kTenPercent, true}));
    chunks.push_back(
        patch({512, 512, 512, 10, 0.28, 0.28, kTwentyPercent, kTwentyPercent, false, true}));
    chunks.push_back(patch({1023, 0, 512, 10, 0.28, 0.28, kTwentyPercent, kTwentyPercent}));
    chunks.push_back(patch({940, 940, 940, 10, 0, 0, 1, 1}));
    FakeCalibrationServer server;
    QVERIFY(server.listen(0));
    // All at once: each waits for the one before it to reach the unit.
    server.setScript(chunks, 0, false);
    // The shared transcript already holds the lines from start-up, so only what follows this mark
    // is compared.
    const qsizetype before = qsList(m_emulator->transcript()).size();
    const int historyRows = program.controller.history.User_LB.rowCount();

    // Proposed first: the defaults.
    QCOMPARE(answerDialog(program, server.port()), 20002);
    // Nine patches: five ramp steps, the 8-bit one, two in the larger window and the full field.
    QTRY_COMPARE_WITH_TIMEOUT(program.controller.patchSource.patchCount(), 9, kPatchWaitMs);

    // The window size goes out only when it changes: WSize10 once for the first six patches,
    // WSize20 once for the next two. Window colours travel as one string of three four-digit
    // values, field colours as separate unpadded ones. The 8-bit levels are multiplied by 4, so
    // 235,16,16 becomes 940,64,64.
    const QStringList expected{
        "WSize10",     "UColorRGB10",  "006400640064", "UColorWin",  //
        "UColorRGB10", "028302830283", "UColorWin",                  //
        "UColorRGB10", "050205020502", "UColorWin",                  //
        "UColorRGB10", "072107210721", "UColorWin",                  //
        "UColorRGB10", "094009400940", "UColorWin",                  //
        "UColorRGB10", "094000640064", "UColorWin",                  // 8-bit 235,16,16
        "WSize20",     "UColorRGB10",  "051205120512", "UColorWin",  // the window grows
        "UColorRGB10", "101900040512", "UColorWin",                  // clamped
        "UColorR10",   "940",          "UColorG10",    "940",        // full field
        "UColorB10",   "940",          "UColorField"};
    // Polled as well, since the emulator is a separate process and may log the last lines after
    // the program has counted the patch.
    QTRY_COMPARE(qsList(m_emulator->transcript()).mid(before), expected);

    const QString status = program.status();
    QVERIFY2(status.contains(QStringLiteral("connected to 127.0.0.1:%1").arg(server.port())),
             qPrintable(status));
    QVERIFY2(status.contains("patch 9: 940,940,940  10b, field"), qPrintable(status));
    QCOMPARE(program.window.findChild<QLabel*>(QStringLiteral("Pattern_LBL"))->text(),
             QStringLiteral("User Color Field 940,940,940  10b"));
    // The clamp is in the command log, beside the lines it changed.
    const CommandLog& log = program.controller.commandLog;
    bool clampLogged = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        clampLogged = clampLogged ||
                      log.entry(i).text.find("red 1023 to 1019, green 0 to 4") != std::string::npos;
    }
    QVERIFY(clampLogged);
    // A run is not recorded unless asked.
    QCOMPARE(program.controller.history.User_LB.rowCount(), historyRows);
}

void TestCalibrationE2e::serverNotUpYet_retriedUntilItIs() {
    Program& program = *m_program;
    const quint16 port = freePort();
    // The proposed port is ignored here; the next dialog in this test checks that this port was
    // remembered.
    answerDialog(program, port);
    QTRY_VERIFY2_WITH_TIMEOUT(program.status().contains("waiting for the calibration software"),
                              qPrintable(program.status()), 5000);
    QCOMPARE(program.controller.calibration.status(), CalibrationClient::Status::Waiting);
    // The window stays responsive meanwhile: the dialog opens and proposes the port just used.
    QCOMPARE(answerDialog(program, std::nullopt), int{port});

    FakeCalibrationServer server;
    // It has to be the port the client is already trying. Cancelling the second dialog must have
    // left that attempt running, because nothing else in the test connects again.
    QVERIFY(server.listen(port));
    server.setScript({patch({100, 200, 300, 10, 0, 0, 1, 1})}, 0, false);
    QTRY_VERIFY_WITH_TIMEOUT(server.clientConnected(), 5000);
    // A full-field patch is seven lines, three name and value pairs and UColorField, so the last
    // seven show the newest patch whole.
    QTRY_COMPARE(lastLines(*m_emulator, 7), (QStringList{"UColorR10", "100", "UColorG10", "200",
                                                         "UColorB10", "300", "UColorField"}));

    QAction* disconnect = program.window.menuActions().disconnectCalibration;
    QVERIFY(disconnect->isEnabled());
    disconnect->trigger();
    // Idle, not Waiting: a disconnect the user asks for also ends the retries.
    QCOMPARE(program.controller.calibration.status(), CalibrationClient::Status::Idle);
    QVERIFY(!disconnect->isEnabled());
    QVERIFY2(program.status().startsWith("disconnected from 127.0.0.1"),
             qPrintable(program.status()));
}

void TestCalibrationE2e::messageInPieces_shownWhenWhole() {
    Program& program = *m_program;
    // 8-bit levels again, expected below as 235 * 4 = 940, 128 * 4 = 512 and 16 * 4 = 64.
    const QByteArray whole = patch({235, 128, 16, 8, 0, 0, 1, 1, true, true});
    // Cut inside the length, inside a tag and inside an attribute value, a moment apart.
    const qsizetype inTag = whole.indexOf("<calibration") + 5;
    const qsizetype inValue = whole.indexOf("cx=\"") + 5;
    // The first piece is two of the four length bytes, so even the length has to be put together
    // from two reads. Joined, the four pieces are exactly the whole message.
    const std::vector<QByteArray> pieces{whole.left(2), whole.mid(2, inTag - 2),
                                         whole.mid(inTag, inValue - inTag), whole.mid(inValue)};
    FakeCalibrationServer server;
    QVERIFY(server.listen(0));
    // The 100 ms pause keeps the pieces from arriving as one block, which would leave the
    // reassembly untested.
    server.setScript(pieces, 100, false);
    program.controller.calibration.connectTo("127.0.0.1", server.port());
    QTRY_COMPARE_WITH_TIMEOUT(server.sent(), 4, 5000);
    QTRY_COMPARE(lastLines(*m_emulator, 7), (QStringList{"UColorR10", "940", "UColorG10", "512",
                                                         "UColorB10", "64", "UColorField"}));
    QVERIFY2(program.status().contains("235,128,16  8b, field"), qPrintable(program.status()));
    program.controller.calibration.disconnect();
}

void TestCalibrationE2e::serverCloses_statusSaysSo_reconnectedWhenBack() {
    Program& program = *m_program;
    // Held by pointer so that the test can destroy it halfway and free the port for its successor.
    auto first = std::make_unique<FakeCalibrationServer>();
    QVERIFY(first->listen(0));
    const quint16 port = first->port();
    first->setScript({patch({100, 200, 300, 10, 0, 0, 1, 1})}, 0, true);
    program.controller.calibration.connectTo("127.0.0.1", port);

    // Compared as a prefix, so the status may carry more text after it.
    const QString closed = QStringLiteral(
                               "the calibration software at 127.0.0.1:%1 closed the connection; "
                               "trying again every second")
                               .arg(port);
    QTRY_VERIFY2_WITH_TIMEOUT(program.status().startsWith(closed), qPrintable(program.status()),
                              5000);
    QCOMPARE(lastLines(*m_emulator, 7), (QStringList{"UColorR10", "100", "UColorG10", "200",
                                                     "UColorB10", "300", "UColorField"}));
    first.reset();
    // Refused for a few attempts: still waiting, still saying why.
    QTest::qWait(2500);
    QCOMPARE(program.controller.calibration.status(), CalibrationClient::Status::Waiting);
    QVERIFY2(program.status().startsWith(closed), qPrintable(program.status()));
    QVERIFY(program.window.menuActions().disconnectCalibration->isEnabled());

    FakeCalibrationServer back;
    // The same port as before, since the client reconnects by itself with no new connectTo().
    QVERIFY(back.listen(port));
    back.setScript({patch({400, 500, 600, 10, 0, 0, 1, 1})}, 0, false);
    QTRY_COMPARE_WITH_TIMEOUT(
        lastLines(*m_emulator, 7),
        (QStringList{"UColorR10", "400", "UColorG10", "500", "UColorB10", "600", "UColorField"}),
        5000);
    QCOMPARE(program.controller.calibration.status(), CalibrationClient::Status::Connected);
    QVERIFY2(program.status().startsWith(QStringLiteral("connected to 127.0.0.1:%1").arg(port)),
             qPrintable(program.status()));
    program.window.menuActions().disconnectCalibration->trigger();
    QCOMPARE(program.controller.calibration.status(), CalibrationClient::Status::Idle);
}

void TestCalibrationE2e::burst_newestShownInOrder_oldestWaitingDropped() {
    Program& program = *m_program;
    constexpr int kBurst = 100;
    std::vector<QByteArray> chunks;
    for (int n = 1; n <= kBurst; ++n) {
        // Red runs from 10 to 1000 in steps of 10, so its value identifies the patch, and the
        // order of the reds is the order sent.
        chunks.push_back(patch({n * 10, 64, 64, 10, 0, 0, 1, 1}));
    }
    FakeCalibrationServer server;
    QVERIFY(server.listen(0));
    server.setScript(chunks, 0, false);
    const qsizetype before = qsList(m_emulator->transcript()).size();
    // Drop rows are counted from here on, so rows logged by earlier tests cannot enter the sum.
    const std::size_t logBefore = program.controller.commandLog.size();
    program.controller.calibration.connectTo("127.0.0.1", server.port());
    // The first two of the last seven lines are this pair only once the newest patch has arrived
    // complete, with nothing after it. That patch must therefore survive the dropping.
    QTRY_COMPARE_WITH_TIMEOUT(lastLines(*m_emulator, 7).mid(0, 2),
                              (QStringList{"UColorR10", QString::number(kBurst * 10)}),
                              kPatchWaitMs);

    // Every patch is either shown, in the order sent, or counted in a drop row.
    const QStringList lines = qsList(m_emulator->transcript()).mid(before);
    QList<int> shown;
    // Stops one short of the end because each match reads the line after it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == QStringLiteral("UColorR10")) {
            shown << lines[i + 1].toInt();
        }
    }
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    // Sorted order still allows equal neighbours. Finding none makes the sequence strictly
    // increasing, so no patch was shown twice.
    QCOMPARE(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    const CommandLog& log = program.controller.commandLog;
    const QRegularExpression dropRow(QStringLiteral("^Calibration: (\\d+) waiting patch"));
    int dropped = 0;
    for (std::size_t i = logBefore; i < log.size(); ++i) {
        // A row that does not match captures an empty string, which toInt() turns into 0, so other
        // log rows add nothing.
        dropped += dropRow.match(QString::fromStdString(log.entry(i).text)).captured(1).toInt();
    }
    // If 70 patches are shown, the drop rows must add up to 30. The sum would also hold with all
    // 100 shown, hence the separate check that something was dropped.
    QCOMPARE(int(shown.size()) + dropped, kBurst);
    // What arrives in one go waits in one queue, which keeps no more than 64.
    QVERIFY2(dropped > 0, qPrintable(QString::number(shown.size())));
    program.controller.calibration.disconnect();
}

void TestCalibrationE2e::badInput_messageAndUnitStillReached_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("peerCloses");
    // True for the rows whose message is framed correctly but has unacceptable content; false
    // where the length is unusable or the message is cut short.
    QTest::addColumn<bool>("staysConnected");
    QTest::addColumn<QString>("message");

    // The size is given because a C string would end at the first zero byte and leave the array
    // empty.
    QTest::newRow("truncated length")
        << QByteArray("\x00\x00", 2) << true << false
        << "closed the connection in the middle of a message (2 bytes";
    // 1 << 30 is 1073741824. Only 64 bytes follow, so the refusal has to come from the announced
    // length and not from waiting for the rest.
    QTest::newRow("1 GB announced")
        << kvr::fake::lengthBytes(1U << 30) + QByteArray(64, '<') << false << false
        << "a message of 1073741824 bytes was announced";
    QTest::newRow("DTD with entities")
        << kvr::fake::framed(
               R"(<?xml version="1.0"?><!DOCTYPE c [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><calibration><color red="&b;" green="0" blue="0" bits="8"/></calibration>)")
        << false << true << "patch refused: the message declares a document type (DTD)";
    // The 14 counts the leading zero byte too. The text includes a line shaped like a command,
    // GS50, which must not be passed on to the unit.
    QTest::newRow("garbage bytes in a message")
        << kvr::fake::framed(QByteArray("\x00\xff\x1b[2J\r\nGS50\r\n", 14)) << false << true
        << "patch refused: the message is not well-formed XML";
    // The first four characters, "GET ", are taken as the length. In either byte order they make a
    // number far above 65536.
    QTest::newRow("garbage bytes instead of a length")
        << QByteArray("GET / HTTP/1.1\r\n\r\n") << false << false
        << "bytes was announced; at most 65536 are accepted";
    // 200 bytes are announced and 50 sent; with the 4 length bytes that gives the 54 in the
    // message.
    QTest::newRow("peer closes mid-message")
        << kvr::fake::lengthBytes(200) + kvr::fake::patchXml({}).left(50) << true << false
        << "closed the connection in the middle of a message (54 bytes";
}

void TestCalibrationE2e::badInput_messageAndUnitStillReached() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, peerCloses);
    QFETCH(bool, staysConnected);
    QFETCH(QString, message);
    Program& program = *m_program;
    // Taken before connecting, so that the transcript's length can show that the bad input added
    // no line.
    const qsizetype before = qsList(m_emulator->transcript()).size();

    FakeCalibrationServer bad;
    QVERIFY(bad.listen(0));
    bad.setScript({bytes}, 0, peerCloses);
    program.controller.calibration.connectTo("127.0.0.1", bad.port());
    QTRY_VERIFY2_WITH_TIMEOUT(program.status().contains(message), qPrintable(program.status()),
                              5000);
    QCOMPARE(program.controller.calibration.status() == CalibrationClient::Status::Connected,
             staysConnected);
    // Not a byte of it reached the unit, and the unit is still there.
    QCOMPARE(qsList(m_emulator->transcript()).size(), before);
    QVERIFY(program.controller.channel.Authorized());
    QVERIFY(!program.controller.channel.linkDown());

    // No disconnect first: connectTo() has to take over from whatever state the bad server left,
    // whether still connected or not.
    FakeCalibrationServer good;
    QVERIFY(good.listen(0));
    good.setScript({patch({64, 64, 64, 10, 0, 0, 1, 1})}, 0, false);
    program.controller.calibration.connectTo("127.0.0.1", good.port());
    QTRY_COMPARE_WITH_TIMEOUT(
        lastLines(*m_emulator, 7),
        (QStringList{"UColorR10", "64", "UColorG10", "64", "UColorB10", "64", "UColorField"}),
        kPatchWaitMs);
    // Leaves the client idle, so it does not keep trying this server's port once the server is
    // gone.
    program.controller.calibration.disconnect();
}

// With Qt Widgets in use this creates a QApplication, which the window needs. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCalibrationE2e)
#include "tst_calibration_e2e.moc"
