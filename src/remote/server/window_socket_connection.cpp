#include "remote/server/window_socket_connection.h"

#include <algorithm>
#include <cerrno>
#include <span>

#include <QByteArrayView>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

namespace kvr {

WindowSocketConnection::WindowSocketConnection(int fd, qsizetype maxBuffered, QObject* parent)
    : QObject(parent),
      m_fd(fd),
      m_maxBuffered(maxBuffered),
      m_readable(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
      m_writable(new QSocketNotifier(fd, QSocketNotifier::Write, this)) {
    m_writable->setEnabled(false);
    connect(m_readable, &QSocketNotifier::activated, this, &WindowSocketConnection::readArrived);
    connect(m_writable, &QSocketNotifier::activated, this, &WindowSocketConnection::sendQueued);
}

WindowSocketConnection::~WindowSocketConnection() {
    m_readable->setEnabled(false);
    m_writable->setEnabled(false);
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

QByteArray WindowSocketConnection::read(qsizetype maxBytes) {
    QByteArray bytes = m_received.left(maxBytes);
    m_received.remove(0, bytes.size());
    updateReading();
    return bytes;
}

void WindowSocketConnection::readArrived() {
    if (m_fd < 0 || m_closing) {
        return;
    }
    bool arrived = false;
    bool ended = false;
    bool failed = false;
    while (m_received.size() < m_maxBuffered) {
        const qsizetype before = m_received.size();
        m_received.resize(m_maxBuffered);
        const std::span<char> room =
            std::span(m_received.data(), static_cast<std::size_t>(m_received.size()))
                .subspan(static_cast<std::size_t>(before));
        const ssize_t got = ::recv(m_fd, room.data(), room.size(), 0);
        const int error = errno;
        m_received.resize(before + std::max<qsizetype>(got, 0));
        if (got > 0) {
            arrived = true;
        } else if (got == 0) {
            ended = true;
            break;
        } else if (error != EINTR) {
            failed = error != EAGAIN && error != EWOULDBLOCK;
            break;
        }
    }
    updateReading();
    const QPointer<WindowSocketConnection> alive(this);
    if (arrived) {
        // The server answers what came before the end of the stream first.
        emit readyRead();
    }
    if (alive.isNull() || m_fd < 0) {
        return;
    }
    if (failed) {
        closeNow();
    } else if (ended) {
        // The client may have closed only its sending side and still wait for the reply: it
        // goes out first, and a client that is wholly gone makes the sending fail.
        closeAfterWriting();
    }
}

void WindowSocketConnection::write(const QByteArray& bytes) {
    if (m_fd < 0) {
        return;
    }
    m_unsent.append(bytes);
    sendQueued();
}

void WindowSocketConnection::closeAfterWriting() {
    if (m_fd < 0) {
        return;
    }
    m_closing = true;
    m_received.clear();
    updateReading();
    if (m_unsent.isEmpty()) {
        closeNow();
    }
}

void WindowSocketConnection::sendQueued() {
    while (m_unsentFrom < m_unsent.size()) {
        // MSG_NOSIGNAL: a client gone meanwhile must not take the window down with SIGPIPE.
        const QByteArrayView rest = QByteArrayView(m_unsent).sliced(m_unsentFrom);
        const ssize_t sent =
            ::send(m_fd, rest.data(), static_cast<std::size_t>(rest.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            m_unsentFrom += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The rest goes as the client reads; the window goes on meanwhile.
            m_writable->setEnabled(true);
            return;
        }
        // The client has gone: what is left goes nowhere.
        closeNow();
        return;
    }
    m_unsent.clear();
    m_unsentFrom = 0;
    m_writable->setEnabled(false);
    if (m_closing) {
        closeNow();
    }
}

void WindowSocketConnection::closeNow() {
    if (m_fd < 0) {
        return;
    }
    m_readable->setEnabled(false);
    m_writable->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    m_received.clear();
    m_unsent.clear();
    m_unsentFrom = 0;
    emit closed();
}

void WindowSocketConnection::updateReading() {
    // A full buffer waits for the server to take some; the socket holds the rest meanwhile.
    m_readable->setEnabled(m_fd >= 0 && !m_closing && m_received.size() < m_maxBuffered);
}

}  // namespace kvr
