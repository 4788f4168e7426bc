// The calibration client on a scripted connection and a timer fired by hand: it tries again every
// second while the software's server is not up or after it closed the connection, gives up on any
// other failure, cuts the stream into patches wherever the bytes break, refuses an oversized
// length, says how the connection ended, and keeps a burst's newest patches. No event loop runs.
#include <memory>

#include <QtTest>

#include "calibration/calibration_client.h"
#include "fake_calibration_server.h"
#include "support/control_text.h"
#include "support/controller_rig.h"
#include "support/fake_network_connection.h"
#include "support/fake_timer.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::ServerPatch;
using Failure = NetworkConnection::Failure;

namespace {

// The text the fake connection records for an attempt to this address; it is compared with entries
// of its calls list.
const std::string kOpen = "open 127.0.0.1:20002";

std::string bytes(const QByteArray& raw) {
    return raw.toStdString();
}

// Just the colour varies from test to test; the remaining values are fixed so that the expected
// transcript depends on nothing else.
QByteArray framedField(int red, int green, int blue) {
    return kvr::fake::framed(kvr::fake::patchXml({red, green, blue, 10, 0, 0, 1, 1}));
}

// One patch gives seven lines: a name and a value for each colour, then UColorField. The order is
// part of the check, and lists for several patches can simply be added together.
QStringList fieldLines(int red, int green, int blue) {
    return {"UColorR10", QString::number(red),  "UColorG10",  QString::number(green),
            "UColorB10", QString::number(blue), "UColorField"};
}

// The status line without the last patch that follows the connection's own text.
QString connectionText(const QString& status) {
    // Section 0 is everything before the first separator, or the whole text when there is none, so
    // this also works on a status that mentions no patch.
    return status.section(QStringLiteral("; patch "), 0, 0);
}

// The controller's own client stays idle; this one takes over the panel it reports to.
struct ClientRig {
    // The order of the members matters. The client is built last because its constructor uses the
    // rig, the timer and the connection, and it is destroyed first, while the panel and the timer
    // it refers to still exist.
    ControllerRig rig;
    FakeTimer retry;
    std::unique_ptr<FakeNetworkConnection> owned = std::make_unique<FakeNetworkConnection>();
    // Bound before the pointer is moved into the client. Moving a unique_ptr leaves the object
    // where it is, so this reference stays good for as long as the client keeps the connection,
    // whereas owned is null afterwards.
    FakeNetworkConnection& network = *owned;
    CalibrationClient client{rig.controller.calibrationPanel, rig.controller.patchSource, retry,
                             std::move(owned)};

    QString status() const { return textOf(rig.controller.calibrationPanel.Calibration_LBL); }
    bool disconnectEnabled() const {
        return rig.controller.calibrationPanel.DisconnectCalibration.isEnabled();
    }
    // Clearing the transcript last means that a test's comparison starts at the first patch it
    // sends, whatever connecting put there.
    void connectAndAccept() {
        client.connectTo("127.0.0.1", 20002);
        network.accept();
        rig.unit.clearTranscript();
    }
};

}  // namespace

// Each test builds its own ClientRig, so no connection, count or log passes from one to the next.
// A slot ending in _data supplies the rows for the slot of the same name.
class TestCalibrationClient : public QObject {
    Q_OBJECT

private slots:
    void serverNotUp_triedAgainEverySecondUntilItIs();
    void otherFailure_givesUpWithReason_data();
    void otherFailure_givesUpWithReason();
    void disconnectWhileWaiting_stopsTrying();
    void stream_cutIntoPatchesWhereverTheBytesBreak_data();
    void stream_cutIntoPatchesWhereverTheBytesBreak();
    void oversizedLength_closesAfterThePatchesBeforeIt_data();
    void oversizedLength_closesAfterThePatchesBeforeIt();
    void peerCloses_saysWhatWasLeftUnfinished_data();
    void peerCloses_saysWhatWasLeftUnfinished();
    void peerClosed_triedAgainUntilBack_silenceKeepsItUp();
    void burstArrivingTogether_newestShown_oldestWaitingDropped();
};

// Refuses three attempts, firing the timer by hand after each, then accepts the fourth and sends a
// patch to show that the retried connection really carries data.
void TestCalibrationClient::serverNotUp_triedAgainEverySecondUntilItIs() {
    ClientRig r;
    r.client.connectTo("127.0.0.1", 20002);
    QCOMPARE(r.status(), QStringLiteral("connecting to 127.0.0.1:20002"));
    for (int refusal = 1; refusal <= 3; ++refusal) {
        r.network.fail(Failure::Unreachable, "Connection refused");
        QCOMPARE(r.client.status(), CalibrationClient::Status::Waiting);
        QVERIFY(r.disconnectEnabled());
        QCOMPARE(r.status(), QStringLiteral("waiting for the calibration software at "
                                            "127.0.0.1:20002 (trying every second)"));
        QCOMPARE(r.retry.delay, std::chrono::milliseconds(1000));
        // Here the number of opens still equals the number of refusals: a failure arms the timer
        // but opens nothing. On the first pass connectTo made the one open, and the second comes
        // with fire().
        QCOMPARE(r.network.opens(), refusal);
        // A true result means the timer was armed; if it was not, the retrying would have stopped
        // here.
        QVERIFY(r.retry.fire());
    }
    // Each attempt starts from a closed socket.
    QCOMPARE(r.network.calls, (std::vector<std::string>{"abort", kOpen, "abort", kOpen, "abort",
                                                        kOpen, "abort", kOpen}));

    r.network.accept();
    QCOMPARE(r.client.status(), CalibrationClient::Status::Connected);
    QCOMPARE(r.status(), QStringLiteral("connected to 127.0.0.1:20002"));
    // A timer left running would start another attempt, and its abort would cut the connection
    // just made.
    QVERIFY(!r.retry.isActive());
    r.rig.unit.clearTranscript();
    r.network.send(bytes(framedField(100, 200, 300)));
    QCOMPARE(r.rig.transcript(), fieldLines(100, 200, 300));
}

void TestCalibrationClient::otherFailure_givesUpWithReason_data() {
    QTest::addColumn<bool>("connectedFirst");
    // The failure travels through the table as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("description");

    QTest::newRow("refused by the system while trying")
        << false << int(Failure::Other) << "Permission denied";
    // Once connected, a lost network is not a server still coming up.
    QTest::newRow("network lost while connected")
        << true << int(Failure::Unreachable) << "Network unreachable";
    QTest::newRow("socket error while connected") << true << int(Failure::Other) << "Socket error";
}

void TestCalibrationClient::otherFailure_givesUpWithReason() {
    QFETCH(bool, connectedFirst);
    QFETCH(int, failure);
    QFETCH(QString, description);
    ClientRig r;
    r.client.connectTo("127.0.0.1", 20002);
    // The state at the time of the failure decides the outcome: Unreachable leads to waiting
    // during an attempt, as in the refusal test, but to Idle once the connection was accepted.
    if (connectedFirst) {
        r.network.accept();
    }

    r.network.fail(static_cast<Failure>(failure), description.toStdString());
    QCOMPARE(r.client.status(), CalibrationClient::Status::Idle);
    QVERIFY(!r.disconnectEnabled());
    QVERIFY(!r.retry.isActive());
    // The last call on the connection is an abort, so the client closes the socket itself and does
    // not leave a half-dead one behind.
    QCOMPARE(r.network.calls.back(), std::string("abort"));
    // The whole status is compared here, without connectionText, because no patch was sent that
    // could add to it.
    QCOMPARE(r.status(),
             "disconnected from 127.0.0.1:20002: the connection failed (" + description + ")");
}

void TestCalibrationClient::disconnectWhileWaiting_stopsTrying() {
    ClientRig r;
    r.client.connectTo("127.0.0.1", 20002);
    r.network.fail(Failure::Unreachable, "Connection refused");
    QVERIFY(r.retry.isActive());

    // Clicking the panel's button instead of calling the client also checks that the button
    // reaches this client, which shares the panel with the controller's own one.
    r.rig.controller.calibrationPanel.DisconnectCalibration.click();
    QCOMPARE(r.client.status(), CalibrationClient::Status::Idle);
    QVERIFY(!r.retry.isActive());
    QCOMPARE(r.status(), QStringLiteral("disconnected from 127.0.0.1:20002"));
    // A failure reported late, after the user's choice, starts nothing again.
    r.network.fail(Failure::Unreachable, "Connection refused");
    QVERIFY(!r.retry.isActive());
    QCOMPARE(r.status(), QStringLiteral("disconnected from 127.0.0.1:20002"));
    // The single open is the one from connectTo; neither the click nor the late failure added
    // another.
    QCOMPARE(r.network.opens(), 1);
}

void TestCalibrationClient::stream_cutIntoPatchesWhereverTheBytesBreak_data() {
    // Zero stands for the whole stream in one piece.
    QTest::addColumn<int>("pieceBytes");
    QTest::newRow("both messages in one piece") << 0;
    QTest::newRow("byte by byte") << 1;
    // Three is less than the four bytes of a length, so no length fits in one piece, and some
    // pieces hold the end of one part and the start of the next.
    QTest::newRow("pieces across lengths and bodies") << 3;
    QTest::newRow("large pieces") << 97;
}

void TestCalibrationClient::stream_cutIntoPatchesWhereverTheBytesBreak() {
    QFETCH(int, pieceBytes);
    ClientRig r;
    r.connectAndAccept();
    const std::string stream = bytes(framedField(100, 200, 300) + framedField(400, 500, 600));
    // Zero has to be replaced before the loop, which would otherwise never advance.
    const std::size_t step = pieceBytes == 0 ? stream.size() : std::size_t(pieceBytes);

    // The last piece may be shorter than the step; substr stops at the end of the stream. Whatever
    // the step, the pieces joined together are exactly the stream.
    for (std::size_t at = 0; at < stream.size(); at += step) {
        r.network.send(std::string_view(stream).substr(at, step));
    }
    QCOMPARE(r.rig.transcript(), fieldLines(100, 200, 300) + fieldLines(400, 500, 600));
    QCOMPARE(r.rig.controller.patchSource.patchCount(), 2);
    QCOMPARE(r.client.status(), CalibrationClient::Status::Connected);
}

void TestCalibrationClient::oversizedLength_closesAfterThePatchesBeforeIt_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");

    // 1U << 30 is the 1073741824 in the reason. Just 64 bytes follow the length, so the refusal
    // has to come from the length alone and cannot wait for the body.
    QTest::newRow("1 GB announced")
        << kvr::fake::lengthBytes(1U << 30) + QByteArray(64, '<') << QStringList{}
        << "a message of 1073741824 bytes was announced; at most "
           "65536 are accepted";
    // 65537 is 64 x 1024 + 1, the first length refused. The patch before it arrives in the same
    // send and must still be shown, so the messages already cut out are handled before the
    // connection is closed.
    QTest::newRow("a patch, then 64 KiB and one byte announced")
        << framedField(100, 200, 300) + kvr::fake::lengthBytes(65537) << fieldLines(100, 200, 300)
        << "a message of 65537 bytes was announced; at most 65536 are accepted";
}

void TestCalibrationClient::oversizedLength_closesAfterThePatchesBeforeIt() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    ClientRig r;
    r.connectAndAccept();

    r.network.send(bytes(stream));
    QCOMPARE(r.rig.transcript(), lines);
    QCOMPARE(r.client.status(), CalibrationClient::Status::Idle);
    QVERIFY(!r.disconnectEnabled());
    QCOMPARE(r.network.calls.back(), std::string("abort"));
    // The row with a patch before the bad length leaves a patch text in the status, so the
    // connection's part is compared on its own.
    QCOMPARE(connectionText(r.status()), "disconnected from 127.0.0.1:20002: " + reason);
}

void TestCalibrationClient::peerCloses_saysWhatWasLeftUnfinished_data() {
    QTest::addColumn<QByteArray>("stream");
    // True sends the bytes with the usual notice. False leaves them to be found when the
    // connection closes, which fails if the client does not read what is left before it deals with
    // the close.
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    const QString closed = "the calibration software at 127.0.0.1:20002 closed the connection";
    const QString retrying = "; trying again every second";
    QTest::newRow("between messages")
        << framedField(100, 200, 300) << true << fieldLines(100, 200, 300) << closed + retrying;
    // The last bytes and the close come in one go: the patch is still shown.
    QTest::newRow("last patch arriving with the close")
        << framedField(100, 200, 300) << false << fieldLines(100, 200, 300) << closed + retrying;
    // The count includes the length itself: 4 bytes of length and 50 of the 200 announced make 54.
    QTest::newRow("in the middle of a message")
        << kvr::fake::lengthBytes(200) + QByteArray(50, '<') << true << QStringList{}
        << closed + " in the middle of a message (54 bytes of it unfinished, dropped)" + retrying;
    // The size is given because the text starts with a zero byte, and without it the array would
    // be empty.
    QTest::newRow("in the middle of a length")
        << QByteArray("\x00\x00", 2) << false << QStringList{}
        << closed + " in the middle of a message (2 bytes of it unfinished, dropped)" + retrying;
}

void TestCalibrationClient::peerCloses_saysWhatWasLeftUnfinished() {
    QFETCH(QByteArray, stream);
    QFETCH(bool, announced);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    ClientRig r;
    r.connectAndAccept();

    if (announced) {
        r.network.send(bytes(stream));
    } else {
        r.network.sendUnannounced(bytes(stream));
    }
    r.network.hangUp();
    // Complete patches are shown and an unfinished one leaves no line at all, so no half-read
    // colour reaches the unit.
    QCOMPARE(r.rig.transcript(), lines);
    // Noticed at once, and waited for again.
    QCOMPARE(r.client.status(), CalibrationClient::Status::Waiting);
    QVERIFY(r.disconnectEnabled());
    QVERIFY(r.retry.isActive());
    QCOMPARE(r.retry.delay, std::chrono::milliseconds(1000));
    QCOMPARE(connectionText(r.status()), text);
}

// Follows one client through a close, two refused attempts, a successful one and a second close,
// so it also covers what must be carried over between connections: the patch count and the reason
// for waiting.
void TestCalibrationClient::peerClosed_triedAgainUntilBack_silenceKeepsItUp() {
    ClientRig r;
    r.connectAndAccept();
    // Nothing is armed while connected: no quiet spell between patches ends the connection.
    QVERIFY(!r.retry.isActive());
    // The number of starts is compared as well as isActive(), since a timer started and stopped
    // again while the patch was handled would look idle afterwards.
    const int armed = r.retry.starts;
    r.network.send(bytes(framedField(100, 200, 300)));
    QCOMPARE(r.retry.starts, armed);
    QCOMPARE(r.client.status(), CalibrationClient::Status::Connected);

    r.network.hangUp();
    const QString closed = QStringLiteral(
        "the calibration software at 127.0.0.1:20002 closed the connection; trying again every "
        "second");
    QCOMPARE(connectionText(r.status()), closed);
    // The software is not back yet: the status keeps saying why the program waits.
    for (int refusal = 0; refusal < 2; ++refusal) {
        QVERIFY(r.retry.fire());
        r.network.fail(Failure::Unreachable, "Connection refused");
        QCOMPARE(r.client.status(), CalibrationClient::Status::Waiting);
        // After a close the refusals keep the text about the close. A client that was never
        // connected shows "waiting for the calibration software" instead, as in the refusal test.
        QCOMPARE(connectionText(r.status()), closed);
    }
    QVERIFY(r.retry.fire());
    // One open from connectTo, two from the timer in the loop and one from the shot just fired.
    QCOMPARE(r.network.opens(), 4);
    r.network.accept();
    QCOMPARE(connectionText(r.status()), QStringLiteral("connected to 127.0.0.1:20002"));
    QVERIFY(!r.retry.isActive());
    r.rig.unit.clearTranscript();
    r.network.send(bytes(framedField(400, 500, 600)));
    QCOMPARE(r.rig.transcript(), fieldLines(400, 500, 600));
    // Counted on from the patches before the close.
    QCOMPARE(r.rig.controller.patchSource.patchCount(), 2);

    // Only Disconnect ends the retrying.
    r.network.hangUp();
    QVERIFY(r.retry.isActive());
    r.rig.controller.calibrationPanel.DisconnectCalibration.click();
    QCOMPARE(r.client.status(), CalibrationClient::Status::Idle);
    QVERIFY(!r.retry.isActive());
    QCOMPARE(connectionText(r.status()), QStringLiteral("disconnected from 127.0.0.1:20002"));
}

// Sends 100 patches in one go, each with its own red code from 10 to 1000, so the transcript tells
// exactly which ones were kept and in which order.
void TestCalibrationClient::burstArrivingTogether_newestShown_oldestWaitingDropped() {
    ClientRig r;
    r.connectAndAccept();
    QByteArray burst;
    for (int n = 1; n <= 100; ++n) {
        burst += framedField(n * 10, 64, 64);
    }
    r.network.send(bytes(burst));

    // What arrived together waits together: the oldest 36 of the 100 go, the newest 64 are shown.
    QStringList expected;
    // 100 - 64 = 36 are dropped, so the first one shown is number 37, with red 370.
    for (int n = 37; n <= 100; ++n) {
        expected += fieldLines(n * 10, 64, 64);
    }
    QCOMPARE(r.rig.transcript(), expected);
    // The count covers the patches shown, not the 100 received.
    QCOMPARE(r.rig.controller.patchSource.patchCount(), 64);
    const CommandLog& log = r.rig.controller.commandLog;
    // The whole burst must give one row with the total. A row for each dropped patch would make
    // this 36 and flood the log.
    int dropRows = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log.entry(i).text.find("dropped") != std::string::npos) {
            ++dropRows;
            QCOMPARE(QString::fromStdString(log.entry(i).text),
                     QStringLiteral("Calibration: 36 waiting patches dropped (more than 64 were "
                                    "waiting; the oldest go first)"));
        }
    }
    QCOMPARE(dropRows, 1);
    // Dropping patches is not an error: the connection stays up.
    QCOMPARE(r.client.status(), CalibrationClient::Status::Connected);
}

QTEST_MAIN(TestCalibrationClient)
#include "tst_calibration_client.moc"
