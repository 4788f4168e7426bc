// kvr4100-ctl's plain-socket connection to the calibration software against a real local server:
// it must tell the calibration client what the window's QTcpSocket tells it (connected, a refused
// server as Unreachable, bytes arrived, the peer's close after its last bytes) and read no more
// than it is asked for.
#include <memory>
#include <string>
#include <vector>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "calibration/posix_tcp/posix_tcp_connection.h"

using kvr::NetworkConnection;

namespace {

constexpr int kWaitMs = 5000;

struct Recorder {
    int connected = 0;
    std::vector<NetworkConnection::Failure> failures;
    int readable = 0;
    int closedByPeer = 0;
    std::string readOnClose;

    NetworkConnection::Events events(NetworkConnection& connection) {
        return {
            .connected = [this] { ++connected; },
            .failed = [this](NetworkConnection::Failure failure,
                             const std::string&) { failures.push_back(failure); },
            .readable = [this] { ++readable; },
            .closedByPeer =
                [this, &connection] {
                    ++closedByPeer;
                    // The client reads what is left when told of the close.
                    readOnClose = connection.read(connection.bytesAvailable());
                },
        };
    }
};

// A connection to a local server, up and accepted, with the server's end of it.
struct ConnectedPair {
    QTcpServer server;
    std::unique_ptr<NetworkConnection> connection = kvr::makePosixTcpConnection();
    Recorder recorder;
    QTcpSocket* peer = nullptr;

    // Fails the test (and leaves peer null) when the connection does not come up.
    void connect() {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connection->setEvents(recorder.events(*connection));
        connection->open("127.0.0.1", server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.connected, 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kWaitMs);
        peer = server.nextPendingConnection();
    }
};

}  // namespace

class TestPosixTcpConnection : public QObject {
    Q_OBJECT

private slots:
    void connectsReadsBoundedAndSeesThePeerClose();
    void refusedServer_isUnreachable();
    void abort_reportsNothing();
};

void TestPosixTcpConnection::connectsReadsBoundedAndSeesThePeerClose() {
    ConnectedPair pair;
    pair.connect();
    QVERIFY(pair.peer != nullptr);

    pair.peer->write("hello world");
    pair.peer->flush();
    QTRY_VERIFY_WITH_TIMEOUT(pair.recorder.readable > 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(pair.connection->bytesAvailable(), std::size_t{11}, kWaitMs);
    QCOMPARE(pair.connection->read(5), std::string("hello"));
    QCOMPARE(pair.connection->bytesAvailable(), std::size_t{6});
    QCOMPARE(pair.connection->read(100), std::string(" world"));
    QCOMPARE(pair.recorder.closedByPeer, 0);

    // Bytes sent just before the close are still there to read when the close is told.
    pair.peer->write("last");
    pair.peer->flush();
    pair.peer->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(pair.recorder.closedByPeer, 1, kWaitMs);
    QCOMPARE(pair.recorder.readOnClose, std::string("last"));
    QCOMPARE(pair.recorder.failures,
             std::vector<NetworkConnection::Failure>{NetworkConnection::Failure::PeerClosed});
    // Told once.
    QTest::qWait(50);
    QCOMPARE(pair.recorder.closedByPeer, 1);
}

void TestPosixTcpConnection::refusedServer_isUnreachable() {
    quint16 port = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const auto connection = kvr::makePosixTcpConnection();
    Recorder recorder;
    connection->setEvents(recorder.events(*connection));
    connection->open("127.0.0.1", port);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.failures.size(), std::size_t{1}, kWaitMs);
    QCOMPARE(recorder.failures.front(), NetworkConnection::Failure::Unreachable);
    QCOMPARE(recorder.connected, 0);

    // An unknown host, too, is a server that is not there (yet).
    connection->open("no-such-host.invalid", 20002);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.failures.size(), std::size_t{2}, kWaitMs);
    QCOMPARE(recorder.failures.back(), NetworkConnection::Failure::Unreachable);
}

void TestPosixTcpConnection::abort_reportsNothing() {
    ConnectedPair pair;
    pair.connect();
    QVERIFY(pair.peer != nullptr);
    pair.connection->abort();
    QCOMPARE(pair.connection->bytesAvailable(), std::size_t{0});
    pair.peer->write("late");
    pair.peer->disconnectFromHost();
    QTest::qWait(100);
    QCOMPARE(pair.recorder.readable, 0);
    QCOMPARE(pair.recorder.closedByPeer, 0);
    QVERIFY(pair.recorder.failures.empty());
}

QTEST_GUILESS_MAIN(TestPosixTcpConnection)
#include "tst_posix_tcp_connection.moc"
