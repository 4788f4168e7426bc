/*
 * Starts the emulator as a child process, learns its device path from the first line it prints and
 * reads back the transcript file it writes. The constructor does not throw: each failure leaves a
 * text in m_error and returns early. The destructor asks a running child to stop and kills it if
 * it does not.
 */
#include "support/emulator_process.h"

#include <csignal>

#include <QElapsedTimer>
#include <QFile>

#include <sys/types.h>

#ifndef KVR_EMULATOR_PATH
#error "KVR_EMULATOR_PATH must name the kvr4100-emulator executable"
#endif

namespace kvr::test {

namespace {

constexpr int kStartMs = 5000;
constexpr int kStopMs = 2000;

}  // namespace

QString EmulatorProcess::executablePath() {
    return QStringLiteral(KVR_EMULATOR_PATH);
}

EmulatorProcess::EmulatorProcess(QStringList arguments) {
    if (!arguments.contains(QStringLiteral("--transcript"))) {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder for the transcript");
            return;
        }
        m_transcriptPath = m_dir.filePath(QStringLiteral("transcript.txt"));
        arguments << QStringLiteral("--transcript") << m_transcriptPath;
    } else {
        // A caller's own transcript path is reused; if the option comes last with no value,
        // value() yields an empty string.
        m_transcriptPath = arguments.value(arguments.indexOf(QStringLiteral("--transcript")) + 1);
    }

    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(executablePath(), arguments);
    if (!m_process.waitForStarted(kStartMs)) {
        m_error = QStringLiteral("cannot start ") + executablePath() + QStringLiteral(": ") +
                  m_process.errorString();
        return;
    }
    // Kept apart from QProcess so that kill() can use it without touching that object.
    m_pid = m_process.processId();
    // The device path is the first line on standard output, alone.
    QElapsedTimer timer;
    timer.start();
    while (!m_process.canReadLine()) {
        // All the waits share one limit: if output without a line break arrives after 3000 ms, the
        // next wait gets 2000 ms.
        const qint64 left = kStartMs - timer.elapsed();
        if (left <= 0 || !m_process.waitForReadyRead(static_cast<int>(left))) {
            m_error = QStringLiteral("the emulator printed no device path: ") + standardError();
            return;
        }
    }
    m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed().toStdString();
    if (m_devicePath.empty()) {
        m_error = QStringLiteral("the emulator printed an empty device path");
    }
}

EmulatorProcess::~EmulatorProcess() {
    if (!isRunning()) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(kStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopMs);
    }
}

std::vector<std::string> EmulatorProcess::transcript() const {
    std::vector<std::string> lines;
    QFile file(m_transcriptPath);
    // A file that cannot be opened reads as an empty transcript, not as an error.
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    const QList<QByteArray> records = file.readAll().split('\n');
    for (const QByteArray& record : records) {
        lines.push_back(record.toStdString());
    }
    // The file ends with a line break, which leaves one empty piece behind.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

void EmulatorProcess::kill() {
    // Plain kill(2) rather than QProcess::kill, so that it may be called from another thread
    // while the test's own thread is blocked in a wait on the port.
    if (m_pid > 0) {
        ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    }
}

bool EmulatorProcess::waitForExit(int timeoutMs) {
    return !isRunning() || m_process.waitForFinished(timeoutMs);
}

// Reading drains the buffer, so a second call returns only what arrived since.
QString EmulatorProcess::standardError() {
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

}  // namespace kvr::test
