// One client's connection to the window's control socket, on a plain non-blocking AF_UNIX socket
// watched by the event loop: what has arrived waits in a bounded buffer until the server takes it,
// and what is written goes out as far as the socket takes it now, the rest as it drains, so the
// window never waits on a slow client and never loses the tail of a reply.
#pragma once

#include <QByteArray>
#include <QObject>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
QT_END_NAMESPACE

namespace kvr {

class WindowSocketConnection final : public QObject {
    Q_OBJECT

public:
    // Takes `fd`, a connected non-blocking socket, and closes it. At most `maxBuffered` bytes wait
    // unread; the rest stays in the socket until the server takes some.
    WindowSocketConnection(int fd, qsizetype maxBuffered, QObject* parent = nullptr);
    ~WindowSocketConnection() override;
    WindowSocketConnection(const WindowSocketConnection&) = delete;
    WindowSocketConnection& operator=(const WindowSocketConnection&) = delete;
    WindowSocketConnection(WindowSocketConnection&&) = delete;
    WindowSocketConnection& operator=(WindowSocketConnection&&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qsizetype bytesAvailable() const { return m_received.size(); }
    QByteArray peek(qsizetype maxBytes) const { return m_received.left(maxBytes); }
    QByteArray read(qsizetype maxBytes);

    // Reads what the system holds for this connection now, without waiting; readyRead tells of
    // anything new, and closed of a client that has gone.
    void readArrived();

    // Queued behind what is still unsent; never waits. Nothing once the connection is closed.
    void write(const QByteArray& bytes);
    // Stops reading and closes once everything written is out.
    void closeAfterWriting();

signals:
    void readyRead();
    // Once, when the client has gone or the connection was closed; nothing is read or sent after.
    void closed();

private:
    void sendQueued();
    void closeNow();
    void updateReading();

    int m_fd;
    qsizetype m_maxBuffered;
    QByteArray m_received;
    QByteArray m_unsent;
    qsizetype m_unsentFrom = 0;
    bool m_closing = false;
    QSocketNotifier* m_readable;
    QSocketNotifier* m_writable;
};

}  // namespace kvr
