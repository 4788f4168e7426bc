// The control socket's protocol and its choices, without a window: which lines are requests,
// replies read back whole, which window kvr4100-ctl picks, and a socket folder no other user can
// enter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

#include "remote/remote_protocol.h"
#include "remote/window_choice.h"
#include "remote/window_socket_folder.h"
#include "support/qt_text.h"

using kvr::CtlResult;
using kvr::RunningWindow;
using kvr::WindowChoice;

// Lets Outcome be a test column, whose values QtTest handles through the meta-type system. The
// macro has to stand at global scope and before the first addColumn for the type.
Q_DECLARE_METATYPE(WindowChoice::Outcome)

namespace {

// The permission bits beyond the owner's. Masking a folder's permissions with them gives nothing
// exactly when group and others have no access: 0700 passes, 0750 leaves two bits.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// chooseWindow takes this as its rule for whether two port names match. Plain equality lets the
// tests use paths such as /dev/a that need not exist.
bool sameName(const std::string& a, const std::string& b) {
    return a == b;
}

}  // namespace

class TestRemoteProtocol : public QObject {
    Q_OBJECT

private slots:
    void parseRequest_onlyAnArrayOfStringsWithinTheLimit_data();
    void parseRequest_onlyAnArrayOfStringsWithinTheLimit();
    void reply_readsBackWhole();
    void chooseWindow_heldPortDecides_data();
    void chooseWindow_heldPortDecides();
    void socketFolder_isTheUsersAlone();
    void socketFolder_ofAnotherKindIsRefused();
};

void TestRemoteProtocol::parseRequest_onlyAnArrayOfStringsWithinTheLimit_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("problem");  // a part of it; empty for a request

    QTest::newRow("words") << QByteArray(R"(["pattern","Grayscale 0%-100%/50% Window"])")
                           << QStringList{"pattern", "Grayscale 0%-100%/50% Window"} << QString();
    // An empty array is a valid request without words, so it is the problem text, not the empty
    // word list, that tells it from a refusal.
    QTest::newRow("no words: who is there") << QByteArray("[]") << QStringList{} << QString();
    QTest::newRow("unicode and escapes")
        << QByteArray(R"(["send","\u00e9\"x"])") << QStringList{"send", "\u00e9\"x"} << QString();
    QTest::newRow("plain words") << QByteArray("format 1080p50") << QStringList{}
                                 << "not a JSON array";
    QTest::newRow("an object") << QByteArray(R"({"format":"1080p50"})") << QStringList{}
                               << "not a JSON array";
    QTest::newRow("unclosed") << QByteArray(R"(["format")") << QStringList{} << "not a JSON array";
    QTest::newRow("a number among the words")
        << QByteArray(R"(["format",1080])") << QStringList{} << "must be a string";
    QTest::newRow("nested array") << QByteArray(R"(["send",["x"]])") << QStringList{}
                                  << "must be a string";
    // The text around the x's takes 9 bytes before and 2 after, hence the 11. With the limit of
    // 4096 that the refusal names, 4085 x's make a line of exactly 4096 bytes; the next row has
    // one x more and is refused.
    const QByteArray atLimit = "[\"send\",\"" + QByteArray(kvr::kMaxRequestBytes - 11, 'x') + "\"]";
    QTest::newRow("exactly at the limit")
        << atLimit << QStringList{"send", QString(kvr::kMaxRequestBytes - 11, 'x')} << QString();
    QTest::newRow("one byte over the limit")
        << "[\"send\",\"" + QByteArray(kvr::kMaxRequestBytes - 10, 'x') + "\"]" << QStringList{}
        << "longer than 4096 bytes";
}

void TestRemoteProtocol::parseRequest_onlyAnArrayOfStringsWithinTheLimit() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, words);
    QFETCH(QString, problem);
    const kvr::RemoteRequest request = kvr::parseRemoteRequest(line);
    // Checked for refusals too: the word format in front of the number 1080 must not survive as
    // half a request.
    QCOMPARE(kvr::test::qsList(request.words), words);
    // An accepted request also makes the round trip through remoteRequestLine. The last character
    // of that line is chopped off, since parseRemoteRequest is given lines without their ending.
    if (problem.isEmpty()) {
        QCOMPARE(kvr::test::qs(request.problem), QString());
        // What the client writes for these words is the same line, read the same.
        QCOMPARE(kvr::parseRemoteRequest(kvr::remoteRequestLine(request.words).chopped(1)).words,
                 request.words);
    } else {
        QVERIFY2(kvr::test::qs(request.problem).contains(problem), request.problem.c_str());
    }
}

void TestRemoteProtocol::reply_readsBackWhole() {
    CtlResult result;
    // The fields get distinct values, so one lost or swapped on the way shows. The newlines inside
    // the text have to be escaped, or the reply would break into several lines.
    result.status = CtlResult::kNoUnit;
    result.text = "line one\nline two\n";
    result.problem = "the link to the unit was lost";
    result.json["chosen"] = QStringLiteral("RGB-PC");
    const QByteArray line = kvr::remoteReplyLine(result, {4242, "/dev/ttyUSB0"});
    // One line: the client reads up to the first newline.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.endsWith('\n'));

    kvr::WindowIdentity window;
    const CtlResult read = kvr::parseRemoteReply(line, &window);
    QCOMPARE(read.status, result.status);
    QCOMPARE(read.text, result.text);
    QCOMPARE(read.problem, result.problem);
    QCOMPARE(read.json, result.json);
    QCOMPARE(window.processId, 4242);
    QCOMPARE(window.port, std::string("/dev/ttyUSB0"));

    // Input that is no reply at all becomes a failed result with a problem to show, and the window
    // argument may be left out.
    const CtlResult garbage = kvr::parseRemoteReply("<html>\n");
    QCOMPARE(garbage.status, CtlResult::kFailed);
    QVERIFY(!garbage.problem.empty());
}

// What chosen holds depends on the outcome: an index into windowPorts for UseWindow, the refusal's
// status for Refuse, and a -1 that is not read for OpenPortHere.
void TestRemoteProtocol::chooseWindow_heldPortDecides_data() {
    QTest::addColumn<QStringList>("windowPorts");  // one window each; "" = it holds no unit
    QTest::addColumn<QStringList>("ports");        // --port
    QTest::addColumn<bool>("required");            // --window
    QTest::addColumn<WindowChoice::Outcome>("outcome");
    QTest::addColumn<int>("chosen");  // the window used, or the refusal's status
    using O = WindowChoice::Outcome;
    const QStringList none;
    QTest::newRow("no window: the port here") << none << none << false << O::OpenPortHere << -1;
    QTest::newRow("no window, --window") << none << none << true << O::Refuse << 3;
    QTest::newRow("one window holding a unit")
        << QStringList{"/dev/a"} << none << false << O::UseWindow << 0;
    // A window without a unit does not keep the port from being opened here; with --window, in the
    // next row, it is the one to use.
    QTest::newRow("one window without a unit: the port here")
        << QStringList{""} << none << false << O::OpenPortHere << -1;
    QTest::newRow("one window without a unit, --window")
        << QStringList{""} << none << true << O::UseWindow << 0;
    // Refusals differ in status: 3 above, where there is no window at all, and 2 where windows
    // exist but none can be picked.
    QTest::newRow("two windows: refused with the list")
        << QStringList{"/dev/a", "/dev/b"} << none << false << O::Refuse << 2;
    QTest::newRow("two windows, --port names the second")
        << QStringList{"/dev/a", "/dev/b"} << QStringList{"/dev/b"} << false << O::UseWindow << 1;
    QTest::newRow("another port than the window's: the port here")
        << QStringList{"/dev/a"} << QStringList{"/dev/c"} << false << O::OpenPortHere << -1;
    QTest::newRow("another port than the window's, --window")
        << QStringList{"/dev/a"} << QStringList{"/dev/c"} << true << O::Refuse << 2;
    // One match in the --port list is enough, and it need not come first: no window holds /dev/c,
    // the first holds /dev/a.
    QTest::newRow("--port among several, one held")
        << QStringList{"/dev/a", "/dev/b"} << QStringList{"/dev/c", "/dev/a"} << true
        << O::UseWindow << 0;
}

void TestRemoteProtocol::chooseWindow_heldPortDecides() {
    QFETCH(QStringList, windowPorts);
    QFETCH(QStringList, ports);
    QFETCH(bool, required);
    QFETCH(WindowChoice::Outcome, outcome);
    QFETCH(int, chosen);
    std::vector<RunningWindow> windows;
    // The size before each push numbers the window: the first is /run/w0 with process id 100, the
    // second /run/w1 with 101.
    for (const QString& port : windowPorts) {
        windows.push_back({QStringLiteral("/run/w%1").arg(windows.size()),
                           {100 + static_cast<qint64>(windows.size()), port.toStdString()}});
    }
    std::vector<std::string> portList;
    for (const QString& port : ports) {
        portList.push_back(port.toStdString());
    }
    const WindowChoice choice = kvr::chooseWindow(windows, portList, required, &sameName);
    QCOMPARE(choice.outcome, outcome);
    if (outcome == WindowChoice::Outcome::UseWindow) {
        // Compares addresses: the choice points into the caller's vector, so windows must neither
        // grow nor go away while the choice is in use.
        QCOMPARE(choice.window, &windows[static_cast<std::size_t>(chosen)]);
    } else if (outcome == WindowChoice::Outcome::Refuse) {
        QCOMPARE(choice.refusal.status, chosen);
        // A refusal among windows names each, so the user can pick one with --port.
        for (const RunningWindow& window : windows) {
            QVERIFY2(choice.refusal.problem.find(std::to_string(window.identity.processId)) !=
                         std::string::npos,
                     choice.refusal.problem.c_str());
        }
    }
}

void TestRemoteProtocol::socketFolder_isTheUsersAlone() {
    QTemporaryDir runtime;
    kvr::WindowSocketFolder folder(runtime.path());
    QString problem;
    QVERIFY2(folder.prepare(&problem), qPrintable(problem));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QCOMPARE(QFileInfo(folder.path()).permissions() & kOthers, QFileDevice::Permissions());

    // Only sockets named as windows name them count as windows.
    QLocalServer server;
    // Has to be set before listen() to apply to the socket it creates.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(server.listen(folder.socketPath(77)));
    // Two near misses: a plain file called window-notes, and a real socket whose name is not one a
    // window gives. Neither may be listed.
    QFile stray(QDir(folder.path()).filePath("window-notes"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QLocalServer otherSocket;
    QVERIFY(otherSocket.listen(QDir(folder.path()).filePath("notes-78")));
    QCOMPARE(folder.socketPaths(), QStringList{folder.socketPath(77)});

    // A folder left open to others, by hand or by an older program: its sockets could be anyone's,
    // so the ctl trusts none; the next window narrows it again.
    QVERIFY(QFile::setPermissions(folder.path(), QFileInfo(folder.path()).permissions() | kOthers));
    // The server is still listening; the folder's permissions alone make the list empty.
    QCOMPARE(folder.socketPaths(), QStringList{});
    QVERIFY2(folder.prepare(&problem), qPrintable(problem));
    QCOMPARE(QFileInfo(folder.path()).permissions() & kOthers, QFileDevice::Permissions());
    // The same socket is back: prepare() narrowed the existing folder and left its contents alone.
    QCOMPARE(folder.socketPaths(), QStringList{folder.socketPath(77)});
}

void TestRemoteProtocol::socketFolder_ofAnotherKindIsRefused() {
    QTemporaryDir runtime;
    QTemporaryDir elsewhere;
    // A link could lead a window to put its socket where others can reach it.
    QVERIFY(QFile::link(elsewhere.path(), QDir(runtime.path()).filePath("kvr4100-desktop")));
    // The link carries the name WindowSocketFolder uses under the path it is given, so prepare()
    // must meet it. Its target is a real folder made by the same user: it is the link itself that
    // is refused.
    kvr::WindowSocketFolder linked(runtime.path());
    QString problem;
    QVERIFY(!linked.prepare(&problem));
    QVERIFY2(problem.contains("not a folder of this user's own"), qPrintable(problem));

    // A second runtime folder, because the link already takes the name kvr4100-desktop in the
    // first. Here a plain file holds that name.
    QTemporaryDir other;
    QFile file(QDir(other.path()).filePath("kvr4100-desktop"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    kvr::WindowSocketFolder plainFile(other.path());
    QVERIFY(!plainFile.prepare(&problem));
}

QTEST_MAIN(TestRemoteProtocol)
#include "tst_remote_protocol.moc"
