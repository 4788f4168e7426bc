// Runs the unit emulator on a pseudo-terminal for end-to-end tests: starts it, hands out its
// device path and the command lines it received, and stops it when the test is done.
#pragma once

#include <string>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvr::test {

class EmulatorProcess {
public:
    // Starts the emulator at once with the given options; a transcript file is added unless the
    // options name one. devicePath() is empty when the start failed (errorText() says why).
    explicit EmulatorProcess(QStringList arguments = {});
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;
    // Stops it (SIGTERM, then SIGKILL).
    ~EmulatorProcess();

    static QString executablePath();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    const std::string& devicePath() const { return m_devicePath; }
    const QString& errorText() const { return m_error; }
    qint64 processId() const { return m_pid; }

    // Every command line the emulator received so far, in order, without the CR.
    std::vector<std::string> transcript() const;

    // The unit vanishes at once, as when its cable is pulled. Safe to call from another thread.
    void kill();
    bool waitForExit(int timeoutMs);
    QString standardError();
    // For checks of how the emulator itself ended.
    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QString m_transcriptPath;
    QProcess m_process;
    std::string m_devicePath;
    qint64 m_pid = 0;
    QString m_error;
};

}  // namespace kvr::test
