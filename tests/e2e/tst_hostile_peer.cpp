// A device that floods the port, over the real QtSerialPort binding on a pseudo-terminal: every
// wait still returns, the reply stays bounded, the reply area shows a screenful, and the event loop
// keeps turning while the flood goes on outside a wait.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "link/clock.h"
#include "link/command_channel.h"
#include "link/qt/qt_serial_port.h"
#include "link/reply_area.h"
#include "panel/text_control.h"
#include "support/hostile_peer.h"

using kvr::CommandChannel;
using kvr::QtSerialPortBinding;
using kvr::test::HostilePeer;

namespace {

struct Link {
    explicit Link(const std::string& devicePath)
        : port({devicePath}, QtSerialPortBinding::SystemPorts::Skip), channel(port, clock) {
        shown = kvr::showInReplyArea(channel.replyAreaText, rxText);
        channel.setAuthorized(true);
        port.portNames();
        port.bind(0);
        port.setBaudRate(115200);
    }

    QtSerialPortBinding port;
    kvr::SteadyClock clock;
    kvr::TextArea rxText;
    CommandChannel channel;
    kvr::Subscription shown;
};

constexpr std::size_t kFiftyMegabytes = 50 * 1024 * 1024;

}  // namespace

class TestHostilePeer : public QObject {
    Q_OBJECT

private slots:
    void floodDuringWait_waitReturnsWithBoundedReply_data();
    void floodDuringWait_waitReturnsWithBoundedReply();
    void floodWhileIdle_eventLoopTurnsAndBytesAreDropped();
};

void TestHostilePeer::floodDuringWait_waitReturnsWithBoundedReply_data() {
    QTest::addColumn<bool>("withoutAuth");
    QTest::addColumn<qulonglong>("floodBytes");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("ending");

    QTest::newRow("printable without end, 1 s wait")
        << true << qulonglong(HostilePeer::kEndless) << 'x' << QByteArray();
    QTest::newRow("NULs without end, 1 s wait")
        << true << qulonglong(HostilePeer::kEndless) << '\0' << QByteArray();
    QTest::newRow("0xFF without end, 5 s wait")
        << false << qulonglong(HostilePeer::kEndless) << '\xff' << QByteArray();
    QTest::newRow("50 MB burst, then OK")
        << false << qulonglong(kFiftyMegabytes) << 'x' << QByteArray("\r\nOK\r\n");
}

void TestHostilePeer::floodDuringWait_waitReturnsWithBoundedReply() {
    QFETCH(bool, withoutAuth);
    QFETCH(qulonglong, floodBytes);
    QFETCH(char, fill);
    QFETCH(QByteArray, ending);
    HostilePeer peer({"", floodBytes, fill, ending.toStdString()});
    QVERIFY(!peer.devicePath().empty());
    Link link(peer.devicePath());
    QVERIFY(link.port.open());

    const std::int64_t timeoutTicks = withoutAuth ? CommandChannel::kSendCmdWOAuthTimeoutTicks
                                                  : CommandChannel::kSendCommandTimeoutTicks;
    QElapsedTimer timer;
    timer.start();
    if (withoutAuth) {
        link.channel.SendCmdWOAuth("ver?");
    } else {
        link.channel.SendCommand("ver?");
    }
    const qint64 elapsedMs = timer.elapsed();

    // The wait returns, at the latest about when its time-out says (the margin is for a loaded
    // machine; the benchmark measures it closely).
    QVERIFY2(elapsedMs < timeoutTicks * 1000 / 60 + 1500, qPrintable(QString::number(elapsedMs)));
    QCOMPARE(link.channel.Reply().size(), CommandChannel::kReplyLimit);
    QVERIFY(link.channel.ReplyDropped() > 0);
    if (link.channel.ReplyReceived()) {
        // A long but finished reply completes as before, and nothing was lost from the count.
        QVERIFY(!ending.isEmpty());
        QCOMPARE(link.channel.Reply().size() + link.channel.ReplyDropped(),
                 floodBytes + static_cast<std::size_t>(ending.size()));
    }
    if (withoutAuth) {
        const std::string& shown = link.rxText.text();
        QVERIFY2(shown.size() <= kvr::kReplyAreaMaxChars + 48,
                 qPrintable(QString::number(shown.size())));
        QVERIFY(shown.ends_with(" more bytes not shown]"));
    }
}

void TestHostilePeer::floodWhileIdle_eventLoopTurnsAndBytesAreDropped() {
    HostilePeer peer({"OK\r\n", HostilePeer::kEndless, 'x', {}});
    QVERIFY(!peer.devicePath().empty());
    Link link(peer.devicePath());
    QVERIFY(link.port.open());
    link.channel.SendCommand("ver?");
    QVERIFY(link.channel.ReplyReceived());

    // A timer that must keep firing while the flood is read and dropped.
    int turns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&turns] { ++turns; });
    timer.start(20);
    QTest::qWait(1500);
    timer.stop();

    QVERIFY2(turns >= 20, qPrintable(QString::number(turns)));
    QVERIFY(link.channel.Reply().size() <= CommandChannel::kReplyLimit);
    QVERIFY(link.channel.ReplyDropped() > 0);
    // The idle collector did read the flood rather than leave it to pile up.
    QVERIFY(link.channel.Reply().size() + link.channel.ReplyDropped() > 1024 * 1024);

    // A send during the flood still returns by its time-out.
    QElapsedTimer elapsed;
    elapsed.start();
    link.channel.SendCmdWOAuth("ver?");
    QVERIFY2(elapsed.elapsed() < 2500, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(link.channel.Reply().size(), CommandChannel::kReplyLimit);
}

QTEST_GUILESS_MAIN(TestHostilePeer)
#include "tst_hostile_peer.moc"
