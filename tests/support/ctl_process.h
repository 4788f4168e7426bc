// Runs the real kvr4100-ctl for end-to-end tests, and reads what the emulated unit received after
// the start-up scan.
#pragma once

#include <string>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "support/emulator_process.h"

namespace kvr::test {

struct CtlRun {
    int exitCode = -1;  // -1: it did not start or did not finish; -2: it crashed
    QString out;
    QString err;
};

// The program with its standard input; this thread's event loop keeps turning while it runs, so a
// window in the test's own process can answer it.
CtlRun runCtl(const QStringList& arguments, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// The same with "--port DEVICE" first.
CtlRun runCtlOnPort(const std::string& device, const QStringList& arguments,
                    const QByteArray& input = {});

// The command lines the unit received after the start-up scan's "ver?", "ver?", "Model?".
QStringList afterScan(const EmulatorProcess& emulator);

}  // namespace kvr::test
