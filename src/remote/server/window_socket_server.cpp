#include "remote/server/window_socket_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/controller.h"
#include "cli/ctl_outcome.h"
#include "cli/ctl_play.h"
#include "remote/server/window_socket_connection.h"
#include "remote/unix_socket_address.h"
#include "remote/window_socket_folder.h"

// A plain AF_UNIX socket on Qt Core's event loop rather than QLocalServer: linking Qt Network for
// this one socket would load it (with the libraries it depends on) at every start of the window.
namespace kvr {

namespace {

// What a connection holds unread: enough to see that a request has no line end within the limit.
constexpr qsizetype kMaxBufferedBytes = kMaxRequestBytes + 2;

// A socket no one listens at any more, left by a window that ended without removing it.
bool refusesConnections(const QByteArray& path) {
    sockaddr_un address{};
    if (!unixSocketAddress(path, &address)) {
        return false;
    }
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    const bool refused =
        ::connect(probe, asSocketAddress(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

}  // namespace

WindowSocketServer::WindowSocketServer(Controller& controller, QObject* parent)
    : QObject(parent), m_controller(controller), m_session(controller) {
    m_playTimer.setSingleShot(true);
    m_playTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_playTimer, &QTimer::timeout, this, &WindowSocketServer::stepPlay);
}

WindowSocketServer::~WindowSocketServer() {
    m_playTimer.stop();
    // Removes the socket, so no client finds a window that is gone.
    stopListening();
}

bool WindowSocketServer::listen(WindowSocketFolder& folder, QString* problem) {
    stopListening();
    if (!folder.prepare(problem)) {
        return false;
    }
    for (const QString& path : folder.socketPaths()) {
        if (refusesConnections(QFile::encodeName(path))) {
            QFile::remove(path);
        }
    }
    const QString path = folder.socketPath(QCoreApplication::applicationPid());
    const QByteArray encoded = QFile::encodeName(path);
    const auto cannot = [&](const char* why) {
        *problem = QStringLiteral("cannot listen at %1: %2").arg(path, QString::fromLocal8Bit(why));
        return false;
    };
    sockaddr_un address{};
    if (!unixSocketAddress(encoded, &address)) {
        return cannot("the path is too long for a socket");
    }
    ::unlink(encoded.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return cannot(std::strerror(errno));
    }
    // The folder is this user's alone, so no one else can reach the socket in the moment before
    // it is narrowed to its owner (read and write, as QLocalServer's user-only access made it).
    if (::bind(listener, asSocketAddress(&address), sizeof address) != 0 ||
        ::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(listener);
        ::unlink(encoded.constData());
        return cannot(std::strerror(error));
    }
    m_listener = listener;
    m_path = path;
    m_incoming = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(m_incoming, &QSocketNotifier::activated, this, &WindowSocketServer::accept);
    return true;
}

void WindowSocketServer::stopListening() {
    if (m_listener < 0) {
        return;
    }
    delete m_incoming;
    m_incoming = nullptr;
    ::close(m_listener);
    m_listener = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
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
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        auto* connection = new WindowSocketConnection(fd, kMaxBufferedBytes, this);
        m_connections.emplace_back(connection);
        connect(connection, &WindowSocketConnection::readyRead, this,
                [this, connection] { serve(connection); });
        connect(connection, &WindowSocketConnection::closed, connection, &QObject::deleteLater);
        connect(connection, &QObject::destroyed, this, [this] {
            std::erase_if(m_connections,
                          [](const QPointer<WindowSocketConnection>& c) { return c.isNull(); });
        });
    }
}

void WindowSocketServer::serve(WindowSocketConnection* connection) {
    const QPointer<WindowSocketConnection> alive(connection);
    while (!alive.isNull() && connection->bytesAvailable() > 0) {
        const QByteArray head = connection->peek(kMaxBufferedBytes);
        const qsizetype end = head.indexOf('\n');
        if (end < 0) {
            if (connection->bytesAvailable() > kMaxRequestBytes) {
                // The rest of the line is not worth reading: the reply ends the connection.
                reply(connection, ctlRefused(parseRemoteRequest(head).problem));
                connection->closeAfterWriting();
            }
            return;
        }
        const QByteArray line = connection->read(end + 1).chopped(1);
        const RemoteRequest request = parseRemoteRequest(line);
        if (!request.problem.empty()) {
            reply(connection, ctlRefused(request.problem));
        } else if (request.words.empty()) {
            // Who is there: answered even while a command runs, as it changes nothing.
            reply(connection, CtlResult{});
        } else if (m_running) {
            reply(connection, ctlRefused(std::string(kBusy)));
        } else if (m_windowWaiting && m_windowWaiting()) {
            reply(connection, ctlRefused(std::string(kWindowWaiting)));
        } else if (request.words.front() == "play") {
            startPlay(connection, {request.words.begin() + 1, request.words.end()});
        } else {
            const CtlResult result = run(request.words);
            // Before the reply: once it is out, the client's next request is no longer one that
            // came in meanwhile.
            refuseArrivedMeanwhile(connection);
            if (!alive.isNull()) {
                reply(connection, result);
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

void WindowSocketServer::startPlay(WindowSocketConnection* connection,
                                   const std::vector<std::string>& args) {
    auto play = std::make_unique<CtlPlay>(m_controller);
    if (const std::optional<CtlResult> refused = play->prepare(args)) {
        reply(connection, *refused);
        return;
    }
    m_running = true;
    m_play = std::move(play);
    m_playClient = connection;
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

void WindowSocketServer::reply(WindowSocketConnection* connection, const CtlResult& result) {
    const WindowIdentity window{QCoreApplication::applicationPid(), heldPort(m_controller)};
    connection->write(remoteReplyLine(result, window));
}

void WindowSocketServer::refuseArrivedMeanwhile(WindowSocketConnection* running) {
    m_running = true;
    // Connections made meanwhile are taken in first, so what they sent is read below.
    if (m_listener >= 0) {
        accept();
    }
    // Copied: a connection refused here may end and leave the list.
    const std::vector<QPointer<WindowSocketConnection>> others = m_connections;
    for (const QPointer<WindowSocketConnection>& other : others) {
        if (!other.isNull() && other != running) {
            // Reads what the system holds for it now; its readyRead finds a command running.
            other->readArrived();
        }
    }
    m_running = false;
}

}  // namespace kvr
