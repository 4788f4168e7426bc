// The running window's control socket on the emulator: kvr4100-ctl's commands run in the window's
// session and show there as if chosen in the menus, the real program listens in a folder of its
// user's alone, and bad, oversize, overlapping or abandoned requests change nothing.
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include "app/controller.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "remote/remote_protocol.h"
#include "remote/server/window_socket_server.h"
#include "remote/unix_socket_address.h"
#include "remote/window_socket_folder.h"
#include "support/ctl_process.h"
#include "support/emulator_process.h"
#include "support/fake_dialogs.h"
#include "support/menu_marks.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"
#include "ui/main_window.h"

using kvr::test::afterScan;
using kvr::test::CtlRun;
using kvr::test::EmulatorProcess;
using kvr::test::qs;
using kvr::test::qsList;

namespace {

constexpr int kAnswerMs = 30000;

// The window as the program's main() makes it, with the control socket listening in a runtime
// folder of the test's own.
struct SocketWindow {
    SocketWindow(const std::string& devicePath, const QString& preferences, const QString& runtime)
        : binding({devicePath}, kvr::QtSerialPortBinding::SystemPorts::Skip),
          controller(binding, clock, windowDialogs, preferences.toStdString()),
          window(controller),
          folder(runtime),
          server(controller) {
        window.show();
        controller.start();
        listening = server.listen(folder, &problem);
    }

    QString label(const char* name) const {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QStringList sentLines() const {
        QStringList sent;
        for (std::size_t i = 0; i < controller.commandLog.size(); ++i) {
            const kvr::LogEntry& entry = controller.commandLog.entry(i);
            if (entry.kind == kvr::LogEntry::Kind::Sent) {
                sent.append(qs(entry.text).trimmed());
            }
        }
        return sent;
    }

    kvr::QtSerialPortBinding binding;
    kvr::SteadyClock clock;
    kvr::test::FakeDialogs windowDialogs;
    kvr::Controller controller;
    kvr::MainWindow window;
    kvr::WindowSocketFolder folder;
    kvr::WindowSocketServer server;
    bool listening = false;
    QString problem;
};

QStringList historyRows(const kvr::Controller& controller) {
    QStringList rows;
    const kvr::ListBox& list = controller.history.User_LB;
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kvr::HistoryList::kColumnCount; ++column) {
            cells.append(qs(list.cell(row, column)));
        }
        rows.append(cells.join(','));
    }
    return rows;
}

// A client on the window's socket, in this thread: waiting for the answer runs the event loop, and
// with it the window.
struct Client {
    explicit Client(const QString& path) {
        socket.connectToServer(path);
        connected = socket.waitForConnected(kAnswerMs);
    }
    void write(const QByteArray& bytes) {
        socket.write(bytes);
        socket.waitForBytesWritten(kAnswerMs);
    }
    QJsonObject answer() {
        if (!QTest::qWaitFor([this] { return socket.canReadLine(); }, kAnswerMs)) {
            return {};
        }
        return QJsonDocument::fromJson(socket.readLine()).object();
    }
    QJsonObject ask(const std::vector<std::string>& words) {
        write(kvr::remoteRequestLine(words));
        return answer();
    }

    QLocalSocket socket;
    bool connected = false;
};

QProcessEnvironment runtimeEnvironment(const QString& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// The real kvr4100-ctl, while this thread's event loop keeps the window answering.
CtlRun runCtl(const QString& runtime, const QStringList& arguments, const QByteArray& input = {}) {
    return kvr::test::runCtl(arguments, input, runtimeEnvironment(runtime));
}

// A socket file no one listens at, as a window that was killed leaves it.
bool leaveDeadSocket(const QString& path) {
    sockaddr_un address{};
    if (!kvr::unixSocketAddress(QFile::encodeName(path), &address)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, kvr::asSocketAddress(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

class TestWindowSocketE2e : public QObject {
    Q_OBJECT

private slots:
    void ctlThroughTheWindow_showsAsIfChosenInTheMenus();
    void realProgram_listensForItsUserAloneAndRecordsTheCommands();
    void badRequest_refusedAndChangesNothing_data();
    void badRequest_refusedAndChangesNothing();
    void requestWhileAnotherRuns_refusedUnrun();
    void clientGoneMidRequest_windowStaysSound();
    void socketsLeftBehind_removedAndOwnRemovedAtTheEnd();
    void playWithDelay_windowAnswersBetweenRows();
};

void TestWindowSocketE2e::ctlThroughTheWindow_showsAsIfChosenInTheMenus() {
    EmulatorProcess socketUnit({"--firmware", "30"});
    QVERIFY2(!socketUnit.devicePath().empty(), qPrintable(socketUnit.errorText()));
    QTemporaryDir runtime, preferences;
    SocketWindow window(socketUnit.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window.listening, qPrintable(window.problem));

    // No --port, no --window: the ctl finds the window that holds the unit and uses it.
    const CtlRun run =
        runCtl(runtime.path(), {"script", "-"},
               "format 1080p50\noutput RGB-PC\npattern \"Grayscale 0%-100%/50% Window\"\n");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("pattern: Grayscale 0%-100%/50% Window"), qPrintable(run.out));

    // The same choices through the menus of a window of its own.
    EmulatorProcess menuUnit({"--firmware", "30"});
    QTemporaryDir menuPreferences;
    kvr::test::WindowOnEmulator menus(menuUnit.devicePath(), menuPreferences.path());
    kvr::GeneratorState& state = menus.controller.state;
    menus.controller.EnableMenuItems();
    state.F50.trigger(1);
    menus.controller.EnableMenuItems();
    state.Output.trigger(4);
    menus.controller.EnableMenuItems();
    state.pattern(kvr::PatternArray::Grayscale100).trigger(7);

    QVERIFY(afterScan(menuUnit).size() > 3);
    QCOMPARE(afterScan(socketUnit), afterScan(menuUnit));
    for (const char* label : {"Format_LBL", "Output_LBL", "Pattern_LBL"}) {
        QCOMPARE(window.label(label), menus.label(label));
    }
    QCOMPARE(kvr::test::markedFormats(window.controller.state),
             kvr::test::markedFormats(menus.controller.state));
    QCOMPARE(kvr::test::markedPatterns(window.controller.state),
             kvr::test::markedPatterns(menus.controller.state));
    QCOMPARE(historyRows(window.controller), historyRows(menus.controller));
    QCOMPARE(historyRows(window.controller).size(), 1);
    QCOMPARE(window.sentLines(), qsList(menuUnit.transcript()));

    // --window insists on a window, and the window's identity is the unit's.
    const CtlRun info = runCtl(runtime.path(), {"--window", "info"});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QVERIFY2(info.out.startsWith("model: KVR-4100 Kestrel Summit\n"), qPrintable(info.out));
    QCOMPARE(window.windowDialogs.messages, std::vector<std::string>{});
}

void TestWindowSocketE2e::realProgram_listensForItsUserAloneAndRecordsTheCommands() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir home, runtime;
    QProcess desktop;
    QProcessEnvironment environment = runtimeEnvironment(runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    desktop.setProcessEnvironment(environment);
    desktop.start(QStringLiteral(KVR_DESKTOP_PATH),
                  {QStringLiteral("--port"), QString::fromStdString(emulator.devicePath())});
    const auto stopDesktop = qScopeGuard([&desktop] {
        desktop.kill();
        desktop.waitForFinished();
    });
    const QString socket = kvr::WindowSocketFolder(runtime.path()).socketPath(desktop.processId());
    QVERIFY2(QTest::qWaitFor([&socket] { return QFileInfo::exists(socket); }, kAnswerMs),
             desktop.readAllStandardError().constData());

    // Root passes any connection check, so the modes themselves are what keeps others out.
    QCOMPARE(QFileInfo(socket).permissions() & kOthers, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(QFileInfo(socket).path()).permissions() & kOthers,
             QFileDevice::Permissions());
    QCOMPARE(QFileInfo(QFileInfo(socket).path()).ownerId(), QFileInfo(home.path()).ownerId());

    const CtlRun run =
        runCtl(runtime.path(), {"--window", "pattern", "Grayscale 0%-100%/50% Window"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(afterScan(emulator).isEmpty(), false);
    // The window recorded the row as a menu choice, and its autosave keeps it.
    QFile saved(home.filePath(QStringLiteral("KVR-4100 Desktop.pref")));
    QVERIFY(QTest::qWaitFor([&saved] { return saved.exists() && saved.size() > 0; }, kAnswerMs));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().count('\n'), 1);

    // The window holds the port: without --window, the ctl still goes to it rather than the port.
    const CtlRun send = runCtl(
        runtime.path(), {"--port", QString::fromStdString(emulator.devicePath()), "send", "GS10"});
    QVERIFY2(send.exitCode == 0, qPrintable(send.err));
    QCOMPARE(afterScan(emulator).last(), QStringLiteral("GS10"));
    QCOMPARE(desktop.state(), QProcess::Running);
}

void TestWindowSocketE2e::badRequest_refusedAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("connectionKept");
    const QByteArray huge(kvr::kMaxRequestBytes + 1, 'x');
    QTest::newRow("over 4 KiB, no line end yet") << huge << "longer than 4096 bytes" << false;
    QTest::newRow("over 4 KiB, a whole line") << "[\"send\",\"" + huge + "\"]\n"
                                              << "longer than 4096 bytes" << false;
    QTest::newRow("words, not JSON")
        << QByteArray("format 1080p50\n") << "not a JSON array" << true;
    QTest::newRow("a number for a word")
        << QByteArray("[\"format\",1080]\n") << "must be a string" << true;
    QTest::newRow("a format there is none of")
        << QByteArray("[\"format\",\"1081p\"]\n") << "there is no format" << true;
    QTest::newRow("ports, which would probe the window's port")
        << QByteArray("[\"ports\"]\n") << "the window's own among them" << true;
}

void TestWindowSocketE2e::badRequest_refusedAndChangesNothing() {
    QFETCH(QByteArray, request);
    QFETCH(QString, problem);
    QFETCH(bool, connectionKept);
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir runtime, preferences;
    SocketWindow window(emulator.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window.listening, qPrintable(window.problem));
    const QString formatBefore = window.label("Format_LBL");

    Client client(window.server.socketPath());
    QVERIFY(client.connected);
    client.write(request);
    const QJsonObject reply = client.answer();
    QCOMPARE(reply["status"].toInt(), 2);
    QVERIFY2(reply["problem"].toString().contains(problem),
             qPrintable(reply["problem"].toString()));
    QCOMPARE(afterScan(emulator), QStringList{});
    QCOMPARE(window.label("Format_LBL"), formatBefore);

    if (connectionKept) {
        // The connection, and the window, serve the next request as usual.
        QCOMPARE(client.ask({"format", "1080p50"})["status"].toInt(), 0);
        QVERIFY(afterScan(emulator).contains("1080p50"));
    } else {
        // The rest of an oversize line is not read: the window closes the connection.
        QVERIFY(QTest::qWaitFor(
            [&client] { return client.socket.state() == QLocalSocket::UnconnectedState; },
            kAnswerMs));
    }
}

void TestWindowSocketE2e::requestWhileAnotherRuns_refusedUnrun() {
    // Each reply takes long enough that the second request surely comes in during the first.
    EmulatorProcess emulator({"--firmware", "30", "--latency-ms", "300"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir runtime, preferences;
    SocketWindow window(emulator.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window.listening, qPrintable(window.problem));

    Client first(window.server.socketPath());
    Client second(window.server.socketPath());
    first.write(kvr::remoteRequestLine({"send", "GS10", "GS20"}));
    second.write(kvr::remoteRequestLine({"send", "GS30"}));
    const QJsonObject firstReply = first.answer();
    const QJsonObject secondReply = second.answer();
    // The window takes whichever it sees first; the other is refused and nothing of it is sent.
    const bool firstRan = firstReply["status"].toInt() == 0;
    const QJsonObject& refused = firstRan ? secondReply : firstReply;
    QCOMPARE((firstRan ? firstReply : secondReply)["status"].toInt(), 0);
    QCOMPARE(refused["status"].toInt(), 2);
    QCOMPARE(refused["problem"].toString(), qs(kvr::WindowSocketServer::kBusy));
    QCOMPARE(afterScan(emulator), firstRan ? QStringList({"GS10", "GS20"}) : QStringList{"GS30"});

    // A window waiting on a person in a modal box runs nothing from outside either.
    window.server.setWindowWaiting([] { return true; });
    const QJsonObject waiting = first.ask({"format", "1080p50"});
    QCOMPARE(waiting["problem"].toString(), qs(kvr::WindowSocketServer::kWindowWaiting));
    QVERIFY(!afterScan(emulator).contains("1080p50"));
    // Asking who is there changes nothing, so it is answered even then.
    const QJsonObject identity = first.ask({});
    QCOMPARE(identity["status"].toInt(), 0);
    QCOMPARE(identity["window"].toObject()["port"].toString(), qs(emulator.devicePath()));
}

void TestWindowSocketE2e::clientGoneMidRequest_windowStaysSound() {
    EmulatorProcess emulator({"--firmware", "30", "--latency-ms", "200"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir runtime, preferences;
    SocketWindow window(emulator.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window.listening, qPrintable(window.problem));

    {
        // Gone half-way through writing its request: nothing of it runs.
        Client halfWritten(window.server.socketPath());
        halfWritten.write(R"(["format","1080)");
    }
    {
        // Gone while its command runs: the command ends as it would, the reply goes nowhere.
        Client impatient(window.server.socketPath());
        impatient.write(kvr::remoteRequestLine({"send", "GS10"}));
    }
    QVERIFY(
        QTest::qWaitFor([&emulator] { return afterScan(emulator).contains("GS10"); }, kAnswerMs));
    Client next(window.server.socketPath());
    const QJsonObject reply = next.ask({"send", "GS20"});
    QCOMPARE(reply["status"].toInt(), 0);
    QCOMPARE(reply["text"].toString(), QStringLiteral("OK\n"));
    QCOMPARE(afterScan(emulator), (QStringList{"GS10", "GS20"}));
}

void TestWindowSocketE2e::socketsLeftBehind_removedAndOwnRemovedAtTheEnd() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir runtime, preferences;
    kvr::WindowSocketFolder folder(runtime.path());
    QString problem;
    QVERIFY2(folder.prepare(&problem), qPrintable(problem));
    const QString killed = folder.socketPath(999999);
    QVERIFY(leaveDeadSocket(killed));
    // Another window, alive: its socket stays.
    QLocalServer other;
    QVERIFY(other.listen(folder.socketPath(999998)));

    auto window =
        std::make_unique<SocketWindow>(emulator.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window->listening, qPrintable(window->problem));
    const QString own = window->server.socketPath();
    QStringList listed = folder.socketPaths();
    listed.sort();
    QStringList expected{own, other.fullServerName()};
    expected.sort();
    QCOMPARE(listed, expected);
    Client client(own);
    QVERIFY(client.connected);
    QCOMPARE(client.ask({})["status"].toInt(), 0);

    // A window that closes takes its socket with it.
    window.reset();
    QCOMPARE(folder.socketPaths(), QStringList{other.fullServerName()});
}

void TestWindowSocketE2e::playWithDelay_windowAnswersBetweenRows() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir runtime, preferences, files;
    SocketWindow window(emulator.devicePath(), preferences.path(), runtime.path());
    QVERIFY2(window.listening, qPrintable(window.problem));
    const QString history = files.filePath(QStringLiteral("two rows.txt"));
    QFile file(history);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ColorBars75,,,,\nRedWindow75,,,,\n");
    file.close();

    const QString before = window.label("Pattern_LBL");
    Client player(window.server.socketPath());
    player.write(kvr::remoteRequestLine({"play", history.toStdString(), "--delay-ms", "2000"}));
    // The first row shows in the window while the play waits out its pause, unanswered...
    QVERIFY(QTest::qWaitFor([&] { return window.label("Pattern_LBL") != before; }, kAnswerMs));
    const QString firstRow = window.label("Pattern_LBL");
    QVERIFY(!player.socket.canReadLine());
    // ...and the window answers meanwhile: another request is refused at once, unrun.
    Client other(window.server.socketPath());
    const QJsonObject busy = other.ask({"format", "1080p50"});
    QCOMPARE(busy["problem"].toString(), qs(kvr::WindowSocketServer::kBusy));
    QVERIFY(!player.socket.canReadLine());
    QVERIFY(!afterScan(emulator).contains("1080p50"));

    const QJsonObject played = player.answer();
    QCOMPARE(played["status"].toInt(), 0);
    QVERIFY2(played["text"].toString().contains("row 2: "), qPrintable(played["text"].toString()));
    QVERIFY(window.label("Pattern_LBL") != firstRow);
    QCOMPARE(historyRows(window.controller).size(), 2);
    // The play is over: the window runs the next request.
    QCOMPARE(other.ask({"format", "1080p50"})["status"].toInt(), 0);
}

QTEST_MAIN(TestWindowSocketE2e)
#include "tst_window_socket_e2e.moc"
