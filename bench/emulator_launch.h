// Starts the unit emulator for a benchmark and stops it at the end.
#pragma once

#include <string>

#include <QProcess>
#include <QStringList>

namespace bench {

class EmulatorLaunch {
public:
    explicit EmulatorLaunch(const QStringList& arguments);
    EmulatorLaunch(const EmulatorLaunch&) = delete;
    EmulatorLaunch& operator=(const EmulatorLaunch&) = delete;
    ~EmulatorLaunch();

    // Empty when the emulator did not start; error() then says why.
    const std::string& devicePath() const { return m_devicePath; }
    const std::string& error() const { return m_error; }

private:
    QProcess m_process;
    std::string m_devicePath;
    std::string m_error;
};

}  // namespace bench
