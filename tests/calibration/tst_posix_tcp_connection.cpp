// The programs' plain-socket connection to the calibration software against a real local server: it
// must tell the calibration client what a QTcpSocket would (connected, a refused server or unknown
// host as Unreachable, bytes arrived, the peer's close after its last bytes), offer no more than
// its read buffer per arrival, and look a host name up without holding the event loop, safely
// dropped when the connection is closed or destroyed meanwhile.
#include <algorithm>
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
constexpr std::size_t kReadBufferBytes = 64;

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
    std::unique_ptr<NetworkConnection> connection = kvr::makePosixTcpConnection(kReadBufferBytes);
    Recorder recorder;
    QTcpSocket* peer = nullptr;

    // Fails the test (and leaves peer null) when the connection does not come up.
    void connect(const std::string& host = "127.0.0.1") {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connection->setEvents(recorder.events(*connection));
        connection->open(host, server.serverPort());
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
    void burstOverTheReadBuffer_offeredOneBufferPerArrival();
    void hostName_lookedUpOffTheEventLoop();
    void closedOrDestroyedWhileLookingUp_nothingArrives();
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

void TestPosixTcpConnection::burstOverTheReadBuffer_offeredOneBufferPerArrival() {
    ConnectedPair pair;
    pair.connect();
    QVERIFY(pair.peer != nullptr);
    const QByteArray burst(static_cast<qsizetype>(3 * kReadBufferBytes), 'x');
    pair.peer->write(burst);
    pair.peer->flush();

    // Drained as the calibration client drains an arrival: while anything is offered.
    std::string received;
    int arrivals = 0;
    std::size_t largestArrival = 0;
    NetworkConnection::Events drain;
    drain.readable = [&] {
        ++arrivals;
        std::string arrival;
        while (pair.connection->bytesAvailable() > 0) {
            arrival += pair.connection->read(1000);
        }
        largestArrival = std::max(largestArrival, arrival.size());
        received += arrival;
    };
    pair.connection->setEvents(drain);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), static_cast<std::size_t>(burst.size()), kWaitMs);
    QCOMPARE(largestArrival, kReadBufferBytes);
    QVERIFY(arrivals >= 3);
}

void TestPosixTcpConnection::hostName_lookedUpOffTheEventLoop() {
    // A name, so the lookup runs; the connection comes up as for an address.
    ConnectedPair pair;
    pair.connect("localhost");
    QVERIFY(pair.peer != nullptr);
    pair.peer->write("hello");
    pair.peer->flush();
    QTRY_COMPARE_WITH_TIMEOUT(pair.connection->bytesAvailable(), std::size_t{5}, kWaitMs);
    QCOMPARE(pair.connection->read(100), std::string("hello"));

    // open() returns before the name service answers: even a name there is none of is told of
    // from the event loop, never from within open().
    const auto connection = kvr::makePosixTcpConnection(kReadBufferBytes);
    Recorder recorder;
    connection->setEvents(recorder.events(*connection));
    connection->open("no-such-host.invalid", 20002);
    QVERIFY(recorder.failures.empty());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.failures.size(), std::size_t{1}, kWaitMs);
    QCOMPARE(recorder.failures.front(), NetworkConnection::Failure::Unreachable);
}

void TestPosixTcpConnection::closedOrDestroyedWhileLookingUp_nothingArrives() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Recorder recorder;
    {
        // Destroyed with its lookup under way: the answer has no one left to reach.
        auto destroyed = kvr::makePosixTcpConnection(kReadBufferBytes);
        destroyed->setEvents(recorder.events(*destroyed));
        destroyed->open("localhost", server.serverPort());
    }
    const auto connection = kvr::makePosixTcpConnection(kReadBufferBytes);
    connection->setEvents(recorder.events(*connection));
    // Aborted, and opened again, with lookups under way: only the last one's answer counts.
    connection->open("localhost", server.serverPort());
    connection->abort();
    connection->open("no-such-host.invalid", 20002);
    connection->open("localhost", server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.connected, 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kWaitMs);
    server.nextPendingConnection();
    // Time for every other lookup to come back, had it reached anyone.
    QTest::qWait(200);
    QCOMPARE(recorder.connected, 1);
    QVERIFY(recorder.failures.empty());
    QVERIFY(!server.hasPendingConnections());
}

void TestPosixTcpConnection::refusedServer_isUnreachable() {
    quint16 port = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const auto connection = kvr::makePosixTcpConnection(kReadBufferBytes);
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
