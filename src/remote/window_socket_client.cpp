#include "remote/window_socket_client.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "remote/remote_protocol.h"
#include "remote/unix_socket_address.h"

// A plain AF_UNIX client rather than QLocalSocket: the window's control socket speaks a stream of
// lines on the socket file, and linking Qt Network for this one connection would load it (with the
// libraries it depends on) at every start of kvr4100-ctl.
namespace kvr {

namespace {

using SteadyTime = std::chrono::steady_clock;

constexpr int kConnectMs = 2000;
// A window asked who it is answers at once, or after the command it is running.
constexpr int kIdentityMs = 30000;
// A reply carries a command's whole result, verify's report among them; past this it is not one.
constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024 * 1024;

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The descriptor, closed with its owner.
class SocketDescriptor {
public:
    SocketDescriptor() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~SocketDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    SocketDescriptor(const SocketDescriptor&) = delete;
    SocketDescriptor& operator=(const SocketDescriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for the events on the descriptor until the deadline, or without limit when there is none.
// False when the time ran out or the wait failed.
bool waitFor(int fd, short events, std::optional<SteadyTime::time_point> deadline) {
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyTime::now()).count();
            if (left <= 0) {
                return false;
            }
            timeoutMs = static_cast<int>(left);
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0;
    }
}

bool connectTo(int fd, const std::string& path, std::string* problem) {
    sockaddr_un address{};
    if (!unixSocketAddress(path, &address)) {
        *problem = "the socket's path is too long";
        return false;
    }
    if (::connect(fd, asSocketAddress(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EAGAIN) {
        *problem = errnoText("cannot connect");
        return false;
    }
    // A listener with a full backlog: the connection completes once the window takes it.
    if (!waitFor(fd, POLLOUT, SteadyTime::now() + std::chrono::milliseconds(kConnectMs))) {
        *problem = "the window did not take the connection";
        return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        errno = error;
        *problem = errnoText("cannot connect");
        return false;
    }
    return true;
}

bool sendAll(int fd, const QByteArray& bytes, std::string* problem) {
    const auto deadline = SteadyTime::now() + std::chrono::milliseconds(kConnectMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(done);
        const ssize_t n =
            ::send(fd, rest.data(), static_cast<std::size_t>(rest.size()), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline)) {
            continue;
        }
        *problem = n < 0 ? errnoText("cannot send the request") : "cannot send the request";
        return false;
    }
    return true;
}

// One request on a fresh connection; false when the window did not answer within the time (-1:
// no limit).
bool exchange(const std::string& socketPath, const std::vector<std::string>& words, int answerMs,
              QByteArray* answer, std::string* problem) {
    const SocketDescriptor socket;
    if (socket.fd() < 0) {
        *problem = errnoText("cannot make a socket");
        return false;
    }
    if (!connectTo(socket.fd(), socketPath, problem) ||
        !sendAll(socket.fd(), remoteRequestLine(words), problem)) {
        return false;
    }
    std::optional<SteadyTime::time_point> deadline;
    if (answerMs >= 0) {
        deadline = SteadyTime::now() + std::chrono::milliseconds(answerMs);
    }
    std::string received;
    std::array<char, 16384> buffer{};
    for (;;) {
        const std::size_t lineEnd = received.find('\n');
        if (lineEnd != std::string::npos) {
            *answer = QByteArray(received.data(), static_cast<qsizetype>(lineEnd + 1));
            return true;
        }
        if (received.size() > kMaxReplyBytes) {
            *problem = "the window's answer is too long to be one";
            return false;
        }
        const ssize_t n = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (n > 0) {
            received.append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            *problem = "the window closed the connection";
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            *problem = errnoText("the connection failed");
            return false;
        }
        if (!waitFor(socket.fd(), POLLIN, deadline)) {
            *problem = "the window did not answer";
            return false;
        }
    }
}

}  // namespace

std::vector<RunningWindow> runningWindows(const WindowSocketFolder& folder) {
    std::vector<RunningWindow> windows;
    for (const QString& path : folder.socketPaths()) {
        QByteArray answer;
        std::string problem;
        if (!exchange(QFile::encodeName(path).toStdString(), {}, kIdentityMs, &answer, &problem)) {
            continue;
        }
        RunningWindow window{path, {}};
        if (parseRemoteReply(answer, &window.identity).status == CtlResult::kOk) {
            windows.push_back(std::move(window));
        }
    }
    return windows;
}

CtlResult askWindow(const QString& socketPath, const std::vector<std::string>& words) {
    QByteArray answer;
    std::string problem;
    if (!exchange(QFile::encodeName(socketPath).toStdString(), words, -1, &answer, &problem)) {
        CtlResult result;
        result.status = CtlResult::kFailed;
        result.problem =
            "the window at " + socketPath.toStdString() + " gave no answer: " + problem;
        return result;
    }
    return parseRemoteReply(answer);
}

bool samePortDevice(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    const QString canonicalA = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !canonicalA.isEmpty() &&
           canonicalA == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

}  // namespace kvr
