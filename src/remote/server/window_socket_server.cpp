#include "remote/server/window_socket_server.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include "app/controller.h"
#include "cli/ctl_outcome.h"
#include "cli/ctl_play.h"
#include "remote/window_socket_folder.h"

namespace kvr {

WindowSocketServer::WindowSocketServer(Controller& controller, QObject* parent)
    : QObject(parent),
      m_controller(controller),
      m_session(controller),
      m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &WindowSocketServer::accept);
    m_playTimer.setSingleShot(true);
    m_playTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_playTimer, &QTimer::timeout, this, &WindowSocketServer::stepPlay);
}

WindowSocketServer::~WindowSocketServer() {
    m_playTimer.stop();
    // Removes the socket, so no client finds a window that is gone.
    m_server->close();
}

bool WindowSocketServer::listen(WindowSocketFolder& folder, QString* problem) {
    if (!folder.prepare(problem)) {
        return false;
    }
    for (const QString& path : folder.socketPaths()) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.error() == QLocalSocket::ConnectionRefusedError) {
            QLocalServer::removeServer(path);
        }
    }
    const QString path = folder.socketPath(QCoreApplication::applicationPid());
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        *problem = QStringLiteral("cannot listen at %1: %2").arg(path, m_server->errorString());
        return false;
    }
    return true;
}

QString WindowSocketServer::socketPath() const {
    return m_server->fullServerName();
}

std::string WindowSocketServer::heldPort(const Controller& controller) {
    const PopupList& ports = controller.link.PortPopup;
    if (controller.link.Connected_Text.text() != Connection::kConnectedTrue ||
        ports.selected() < 0) {
        return {};
    }
    // A row reads "<index>  <port>".
    const std::string& row = ports.row(ports.selected());
    const std::size_t gap = row.find("  ");
    return gap == std::string::npos ? row : row.substr(gap + 2);
}

void WindowSocketServer::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_connections.emplace_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] {
            std::erase_if(m_connections,
                          [](const QPointer<QLocalSocket>& c) { return c.isNull(); });
        });
        serve(socket);
    }
}

void WindowSocketServer::serve(QLocalSocket* socket) {
    const QPointer<QLocalSocket> alive(socket);
    while (!alive.isNull() && socket->bytesAvailable() > 0) {
        const QByteArray head = socket->peek(kMaxRequestBytes + 2);
        const qsizetype end = head.indexOf('\n');
        if (end < 0) {
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                // The rest of the line is not worth reading: the reply ends the connection.
                reply(socket, ctlRefused(parseRemoteRequest(head).problem));
                socket->disconnectFromServer();
            }
            return;
        }
        const QByteArray line = socket->read(end + 1).chopped(1);
        const RemoteRequest request = parseRemoteRequest(line);
        if (!request.problem.empty()) {
            reply(socket, ctlRefused(request.problem));
        } else if (request.words.empty()) {
            // Who is there: answered even while a command runs, as it changes nothing.
            reply(socket, CtlResult{});
        } else if (m_running) {
            reply(socket, ctlRefused(std::string(kBusy)));
        } else if (m_windowWaiting && m_windowWaiting()) {
            reply(socket, ctlRefused(std::string(kWindowWaiting)));
        } else if (request.words.front() == "play") {
            startPlay(socket, {request.words.begin() + 1, request.words.end()});
        } else {
            const CtlResult result = run(request.words);
            // Before the reply: once it is out, the client's next request is no longer one that
            // came in meanwhile.
            refuseArrivedMeanwhile(socket);
            if (!alive.isNull()) {
                reply(socket, result);
            }
        }
    }
}

CtlResult WindowSocketServer::run(const std::vector<std::string>& words) {
    if (words.front() == "ports") {
        return ctlRefused(
            "ports probes every serial port, the window's own among them: run it without --window");
    }
    if (words.front() == "script") {
        return ctlRefused("a script runs line by line: kvr4100-ctl sends the window its lines");
    }
    m_running = true;
    CtlResult result = m_session.run(words);
    m_running = false;
    return result;
}

void WindowSocketServer::startPlay(QLocalSocket* socket, const std::vector<std::string>& args) {
    auto play = std::make_unique<CtlPlay>(m_controller);
    if (const std::optional<CtlResult> refused = play->prepare(args)) {
        reply(socket, *refused);
        return;
    }
    m_running = true;
    m_play = std::move(play);
    m_playClient = socket;
    stepPlay();
}

void WindowSocketServer::stepPlay() {
    if (m_windowWaiting && m_windowWaiting()) {
        // A person answering a dialog comes first; the row goes out once it is closed.
        m_playTimer.start(kDialogRecheck);
        return;
    }
    if (m_play->sendNext()) {
        m_playTimer.start(m_play->delay());
        return;
    }
    const CtlResult result = m_play->finish();
    m_play.reset();
    m_running = false;
    // Gone mid-play: the play ran to its end all the same, and its answer goes nowhere.
    if (!m_playClient.isNull()) {
        reply(m_playClient, result);
    }
    m_playClient.clear();
}

void WindowSocketServer::reply(QLocalSocket* socket, const CtlResult& result) {
    const WindowIdentity window{QCoreApplication::applicationPid(), heldPort(m_controller)};
    socket->write(remoteReplyLine(result, window));
    socket->flush();
}

void WindowSocketServer::refuseArrivedMeanwhile(QLocalSocket* running) {
    m_running = true;
    // Connections made meanwhile are taken in first (accept() serves what they sent).
    m_server->waitForNewConnection(0);
    // Copied: a connection refused here may end and leave the list.
    const std::vector<QPointer<QLocalSocket>> others = m_connections;
    for (const QPointer<QLocalSocket>& other : others) {
        if (!other.isNull() && other != running) {
            // Reads what the system holds for it now; its readyRead finds a command running.
            other->waitForReadyRead(0);
        }
    }
    m_running = false;
}

}  // namespace kvr
