/*
 * The constructor starts the emulator and blocks until a whole first line has arrived, which
 * becomes the device path. A failure on the way leaves the path empty and the reason in m_error.
 * The destructor ends the process.
 */
#include "emulator_launch.h"

#include <QString>

namespace bench {

namespace {

constexpr int kWaitMs = 5000;

}  // namespace

EmulatorLaunch::EmulatorLaunch(const QStringList& arguments) {
    const QString program = QStringLiteral(KVR_EMULATOR_PATH);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kWaitMs)) {
        m_error =
            "cannot start " + program.toStdString() + ": " + m_process.errorString().toStdString();
        return;
    }
    // The device path is the emulator's first line of output.
    while (!m_process.canReadLine()) {
        // The limit applies to each wait, so output without a newline yet starts a fresh one.
        if (!m_process.waitForReadyRead(kWaitMs)) {
            m_error = "the emulator printed no device path";
            return;
        }
    }
    m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed().toStdString();
    if (m_devicePath.empty()) {
        m_error = "the emulator printed an empty device path";
    }
}

EmulatorLaunch::~EmulatorLaunch() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(kWaitMs)) {
        m_process.kill();
        // This second wait collects the killed child before m_process is destroyed.
        m_process.waitForFinished(kWaitMs);
    }
}

}  // namespace bench
