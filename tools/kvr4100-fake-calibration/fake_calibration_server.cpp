/*
 * Builds XML patch messages with a length prefix and plays a scripted list of byte chunks to one
 * TCP client. A new connection resets the send position and sends the first chunk at once; after
 * that a single-shot timer calls sendNext again for each further step. All of this runs from Qt
 * signals, so an event loop must be running. Set the script before a client connects, since the
 * position goes back to zero only on connection.
 */
#include "fake_calibration_server.h"

#include <QString>

namespace kvr::fake {

QByteArray patchXml(const ServerPatch& p) {
    const auto fraction = [&p](double value) {
        // QString::number writes a dot whatever the locale, so the comma form is made by replacing
        // it: 0.45 becomes 0,45.
        QString text = QString::number(value);
        return p.decimalComma ? text.replace(QLatin1Char('.'), QLatin1Char(',')) : text;
    };
    const QString inner = QStringLiteral(
                              "<color red=\"%1\" green=\"%2\" blue=\"%3\" bits=\"%4\"/>"
                              "<background red=\"0\" green=\"0\" blue=\"0\" bits=\"%4\"/>"
                              "<geometry x=\"%5\" y=\"%6\" cx=\"%7\" cy=\"%8\"/>")
                              .arg(p.red)
                              .arg(p.green)
                              .arg(p.blue)
                              .arg(p.bits)
                              .arg(fraction(p.x), fraction(p.y), fraction(p.cx), fraction(p.cy));
    const QString body = p.shapes ? QStringLiteral("<shapes><rectangle>") + inner +
                                        QStringLiteral("</rectangle></shapes>")
                                  : inner;
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><calibration>") + body +
            QStringLiteral("</calibration>"))
        .toUtf8();
}

// Shifting puts the high byte first on any host: 300 gives 00 00 01 2c.
QByteArray lengthBytes(quint32 length) {
    QByteArray out;
    out.append(static_cast<char>((length >> 24) & 0xff));
    out.append(static_cast<char>((length >> 16) & 0xff));
    out.append(static_cast<char>((length >> 8) & 0xff));
    out.append(static_cast<char>(length & 0xff));
    return out;
}

QByteArray framed(const QByteArray& body) {
    return lengthBytes(static_cast<quint32>(body.size())) + body;
}

FakeCalibrationServer::FakeCalibrationServer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { onNewConnection(); });
    QObject::connect(&m_timer, &QTimer::timeout, [this] { sendNext(); });
}

bool FakeCalibrationServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeCalibrationServer::setScript(std::vector<QByteArray> chunks, int intervalMs,
                                      bool closeAfter) {
    m_chunks = std::move(chunks);
    m_intervalMs = intervalMs;
    m_closeAfter = closeAfter;
}

void FakeCalibrationServer::onNewConnection() {
    while (QTcpSocket* next = m_server.nextPendingConnection()) {
        if (!m_client.isNull()) {
            // One generator at a time, as calibration software serves one.
            next->abort();
            next->deleteLater();
            continue;
        }
        m_client = next;
        m_sent = 0;
        sendNext();
    }
}

void FakeCalibrationServer::sendNext() {
    if (m_client.isNull()) {
        return;
    }
    // With interval 0 the loop writes all the chunks in one call and leaves through the finishing
    // branch. Otherwise it runs once and rearms the timer, so the end comes one interval after the
    // last chunk: two chunks at 500 ms go out at about 0 and 500, and finished runs at about 1000.
    do {
        if (m_sent == static_cast<int>(m_chunks.size())) {
            if (m_closeAfter) {
                m_client->flush();
                m_client->disconnectFromHost();
            }
            if (finished) {
                finished();
            }
            return;
        }
        m_client->write(m_chunks[static_cast<std::size_t>(m_sent++)]);
    } while (m_intervalMs == 0);
    m_client->flush();
    m_timer.start(m_intervalMs);
}

}  // namespace kvr::fake
