// The socket file's address the window's server and kvr4100-ctl's client build: the longest path
// that fits names the file it says, with its terminating zero, and one byte more is refused
// rather than cut short.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

#include "remote/unix_socket_address.h"

namespace {

constexpr qsizetype kRoom = sizeof(sockaddr_un::sun_path);

// A path in `folder` exactly `length` bytes long.
QByteArray pathOfLength(const QTemporaryDir& folder, qsizetype length) {
    QByteArray path = QFile::encodeName(folder.path()) + '/';
    path.append(length - path.size(), 's');
    return path;
}

}  // namespace

class TestUnixSocketAddress : public QObject {
    Q_OBJECT

private slots:
    void pathLength_fitsOrIsRefused_data();
    void pathLength_fitsOrIsRefused();
};

void TestUnixSocketAddress::pathLength_fitsOrIsRefused_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("fits");
    QTest::newRow("short") << qsizetype{kRoom / 2} << true;
    QTest::newRow("longest, with room for the zero") << kRoom - 1 << true;
    QTest::newRow("no room for the zero") << kRoom << false;
    QTest::newRow("past the room") << kRoom + 20 << false;
}

void TestUnixSocketAddress::pathLength_fitsOrIsRefused() {
    QFETCH(qsizetype, length);
    QFETCH(bool, fits);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY2(QFile::encodeName(folder.path()).size() < kRoom / 2, qPrintable(folder.path()));
    const QByteArray path = pathOfLength(folder, length);
    sockaddr_un address{};
    QCOMPARE(kvr::unixSocketAddress(path, &address), fits);
    if (!fits) {
        return;
    }
    // Bound, the address makes the socket file of that very name, neither cut nor run on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    const bool bound = ::bind(fd, kvr::asSocketAddress(&address), sizeof address) == 0;
    ::close(fd);
    QVERIFY(bound);
    QVERIFY(QFileInfo::exists(QFile::decodeName(path)));
}

QTEST_GUILESS_MAIN(TestUnixSocketAddress)
#include "tst_unix_socket_address.moc"
