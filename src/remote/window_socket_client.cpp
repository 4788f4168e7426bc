#include "remote/window_socket_client.h"

#include <QFileInfo>
#include <QLocalSocket>

#include "remote/remote_protocol.h"

namespace kvr {

namespace {

constexpr int kConnectMs = 2000;
// A window asked who it is answers at once, or after the command it is running.
constexpr int kIdentityMs = 30000;

// One request on a fresh connection; false when the window did not answer within the time (-1:
// no limit).
bool exchange(const QString& socketPath, const std::vector<std::string>& words, int answerMs,
              QByteArray* answer, QString* problem) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectMs)) {
        *problem = socket.errorString();
        return false;
    }
    socket.write(remoteRequestLine(words));
    if (!socket.waitForBytesWritten(kConnectMs)) {
        *problem = socket.errorString();
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerMs)) {
            *problem = socket.state() == QLocalSocket::ConnectedState
                           ? QStringLiteral("the window did not answer")
                           : QStringLiteral("the window closed the connection");
            return false;
        }
    }
    *answer = socket.readLine();
    return true;
}

}  // namespace

std::vector<RunningWindow> runningWindows(const WindowSocketFolder& folder) {
    std::vector<RunningWindow> windows;
    for (const QString& path : folder.socketPaths()) {
        QByteArray answer;
        QString problem;
        if (!exchange(path, {}, kIdentityMs, &answer, &problem)) {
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
    QString problem;
    if (!exchange(socketPath, words, -1, &answer, &problem)) {
        CtlResult result;
        result.status = CtlResult::kFailed;
        result.problem = "the window at " + socketPath.toStdString() +
                         " gave no answer: " + problem.toStdString();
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
