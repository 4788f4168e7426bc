// One client's connection to the window's control socket, on a socket pair: a reply larger than
// the socket's buffer reaches a slow reader whole (also when the connection is to close after it),
// what waits unread stays within its bound and the rest is read as the server takes some, and a
// client that has gone ends the connection once, without SIGPIPE.
#include <csignal>
#include <memory>

#include <QSignalSpy>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

#include "remote/server/window_socket_connection.h"

using kvr::WindowSocketConnection;

namespace {

constexpr int kWaitMs = 10000;
// Well past what a socket's buffers hold, so the connection must keep the tail and send it later.
constexpr qsizetype kLargeReply = qsizetype{8} * 1024 * 1024;

QByteArray numberedBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return bytes;
}

// The connection on one end of a socket pair; the test is the client on the other.
struct Pair {
    explicit Pair(qsizetype maxBuffered = 4096) {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) == 0) {
            connection = std::make_unique<WindowSocketConnection>(ends[0], maxBuffered);
            client = ends[1];
        }
    }
    ~Pair() {
        if (client >= 0) {
            ::close(client);
        }
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    // Reads a little at a time, letting the window's event loop run between reads, until the
    // connection closes its end or the expected bytes are in.
    QByteArray readSlowly(qsizetype expected, bool* sawEnd) {
        QByteArray received;
        char piece[4096];
        QElapsedTimer waited;
        waited.start();
        *sawEnd = false;
        while (waited.elapsed() < kWaitMs) {
            const ssize_t got = ::recv(client, piece, sizeof piece, 0);
            if (got > 0) {
                received.append(piece, got);
                continue;
            }
            if (got == 0) {
                *sawEnd = true;
                break;
            }
            if (received.size() >= expected && expected >= 0) {
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return received;
    }

    std::unique_ptr<WindowSocketConnection> connection;
    int client = -1;
};

}  // namespace

class TestWindowSocketConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void largeReply_arrivesWholeToASlowReader_data();
    void largeReply_arrivesWholeToASlowReader();
    void unreadBytes_boundedAndReadOnAsTheServerTakesThem();
    void clientGone_closedOnceWithoutSigpipe();
};

void TestWindowSocketConnection::initTestCase() {
    // A SIGPIPE raised anywhere ends this test as it would end the window.
    std::signal(SIGPIPE, SIG_DFL);
}

void TestWindowSocketConnection::largeReply_arrivesWholeToASlowReader_data() {
    QTest::addColumn<bool>("closeAfter");
    QTest::newRow("connection kept") << false;
    QTest::newRow("closed after the reply") << true;
}

void TestWindowSocketConnection::largeReply_arrivesWholeToASlowReader() {
    QFETCH(bool, closeAfter);
    Pair pair;
    QVERIFY(pair.connection);
    QSignalSpy closed(pair.connection.get(), &WindowSocketConnection::closed);
    const QByteArray reply = numberedBytes(kLargeReply);
    // Returns at once however little the socket takes now.
    pair.connection->write(reply.first(kLargeReply / 2));
    pair.connection->write(reply.sliced(kLargeReply / 2));
    if (closeAfter) {
        pair.connection->closeAfterWriting();
    }
    bool sawEnd = false;
    const QByteArray received = pair.readSlowly(closeAfter ? -1 : kLargeReply, &sawEnd);
    QCOMPARE(received.size(), reply.size());
    QVERIFY(received == reply);
    QCOMPARE(sawEnd, closeAfter);
    QCOMPARE(closed.size(), closeAfter ? 1 : 0);
    QCOMPARE(pair.connection->isOpen(), !closeAfter);
}

void TestWindowSocketConnection::unreadBytes_boundedAndReadOnAsTheServerTakesThem() {
    constexpr qsizetype kBound = 100;
    Pair pair(kBound);
    QVERIFY(pair.connection);
    const QByteArray sent = numberedBytes(10000);
    QCOMPARE(::send(pair.client, sent.constData(), sent.size(), 0), ssize_t{sent.size()});

    // The server takes a little at each arrival, as it takes one request line at a time.
    QByteArray taken;
    qsizetype mostWaiting = 0;
    QObject::connect(pair.connection.get(), &WindowSocketConnection::readyRead, [&] {
        mostWaiting = std::max(mostWaiting, pair.connection->bytesAvailable());
        taken += pair.connection->read(30);
    });
    QTRY_COMPARE_WITH_TIMEOUT(taken.size() + pair.connection->bytesAvailable(), sent.size(),
                              kWaitMs);
    taken += pair.connection->read(sent.size());
    QVERIFY(taken == sent);
    QCOMPARE(mostWaiting, kBound);
}

void TestWindowSocketConnection::clientGone_closedOnceWithoutSigpipe() {
    Pair pair;
    QVERIFY(pair.connection);
    QSignalSpy closed(pair.connection.get(), &WindowSocketConnection::closed);
    ::close(pair.client);
    pair.client = -1;
    // The reply to a client already gone: the send fails, and no signal ends the window.
    pair.connection->write(numberedBytes(1000));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!pair.connection->isOpen());
    pair.connection->write(numberedBytes(1000));
    pair.connection->readArrived();
    QCoreApplication::processEvents();
    QCOMPARE(closed.size(), 1);
}

QTEST_GUILESS_MAIN(TestWindowSocketConnection)
#include "tst_window_socket_connection.moc"
