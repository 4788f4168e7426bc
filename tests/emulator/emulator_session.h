// A raw serial client of the emulator's pseudo-terminal, as a program without Qt would talk to it.
#pragma once

#include <cerrno>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace emutest {

constexpr int kWaitMs = 2000;

// A raw, non-echoing client of the emulator's pseudo-terminal.
class PortClient {
public:
    PortClient() = default;
    PortClient(const PortClient&) = delete;
    PortClient& operator=(const PortClient&) = delete;
    ~PortClient() { close(); }

    bool open(const QString& device) {
        close();
        m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        termios settings{};
        if (::tcgetattr(m_fd, &settings) != 0)
            return false;
        ::cfmakeraw(&settings);
        return ::tcsetattr(m_fd, TCSANOW, &settings) == 0;
    }

    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool write(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
            if (n > 0) {
                done += n;
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd pfd{m_fd, POLLOUT, 0};
                ::poll(&pfd, 1, kWaitMs);
            } else {
                return false;
            }
        }
        return true;
    }

    // Reads until a complete reply ("OK" CR LF at the end, or "ER"... CR LF)
    // or the time-out; returns what arrived. `pieces` counts the reads.
    QByteArray readReply(int timeoutMs = kWaitMs, int* pieces = nullptr) {
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        while (!isComplete(reply)) {
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0 || !readSome(reply, static_cast<int>(left)))
                break;
            if (pieces)
                ++*pieces;
        }
        return reply;
    }

    // Everything that arrives within the given time.
    QByteArray readFor(int ms) {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        for (qint64 left = ms; left > 0; left = ms - timer.elapsed())
            readSome(bytes, static_cast<int>(left));
        return bytes;
    }

    QByteArray exchange(const QByteArray& line) {
        if (!write(line + '\r'))
            return {};
        return readReply();
    }

    // True when the emulator hung up: read returns 0 or fails with EIO.
    bool waitForHangUp(int timeoutMs = kWaitMs) {
        QElapsedTimer timer;
        timer.start();
        char buffer[256];
        while (timer.elapsed() < timeoutMs) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(timeoutMs - timer.elapsed())) <= 0)
                return false;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno == EIO))
                return true;
            if (pfd.revents & POLLHUP)
                return true;
        }
        return false;
    }

private:
    static bool isComplete(const QByteArray& reply) {
        return reply.endsWith("OK\r\n") || (reply.startsWith("ER") && reply.endsWith("\r\n"));
    }

    bool readSome(QByteArray& into, int timeoutMs) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        into.append(buffer, n);
        return true;
    }

    int m_fd = -1;
};

}  // namespace emutest
