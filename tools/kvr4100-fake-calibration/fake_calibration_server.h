// A stand-in for calibration software: a TCP server that, once a generator connects, sends it a
// list of length-framed patch messages, one every interval, then optionally closes. Used by the
// example tool and by the tests, which also send it deliberately broken bytes.
#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kvr::fake {

struct ServerPatch {
    int red = 0;
    int green = 0;
    int blue = 0;
    int bits = 10;
    double x = 0.45;
    double y = 0.45;
    double cx = 0.1;
    double cy = 0.1;
    // The second shape of the protocol: the same elements inside <shapes><rectangle>.
    bool shapes = false;
    // The geometry written with a decimal comma ("0,5"), as some software does in some languages.
    bool decimalComma = false;
};

// The XML body of a patch message (a dark background).
QByteArray patchXml(const ServerPatch& patch);
// The 4-byte big-endian length followed by the body.
QByteArray framed(const QByteArray& body);
// The 4-byte big-endian length alone, whatever the body that follows.
QByteArray lengthBytes(quint32 length);

class FakeCalibrationServer {
public:
    FakeCalibrationServer();

    // Port 0 takes any free port; port() says which.
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

    // What to send to the next client: raw byte chunks (usually framed messages), one every
    // intervalMs (all at once when 0), then closes the connection when closeAfter.
    void setScript(std::vector<QByteArray> chunks, int intervalMs, bool closeAfter);

    bool clientConnected() const {
        return m_client && m_client->state() == QAbstractSocket::ConnectedState;
    }
    // Chunks sent so far to the current client.
    int sent() const { return m_sent; }
    // Called after the last chunk went out (and the close, if asked for).
    std::function<void()> finished;

private:
    void onNewConnection();
    void sendNext();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QTimer m_timer;
    std::vector<QByteArray> m_chunks;
    int m_intervalMs = 0;
    bool m_closeAfter = false;
    int m_sent = 0;
};

}  // namespace kvr::fake
