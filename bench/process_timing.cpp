/*
 * Runs a program to its end and returns the wall time in milliseconds, process creation and the
 * wait for its exit included.
 */
#include "process_timing.h"

#include <cstdio>

#include <QElapsedTimer>
#include <QProcess>

namespace bench {

namespace {
constexpr int kWaitMs = 30000;
}  // namespace

double timeProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // In order, these catch a failed start or a run beyond 30 s, a crash, and a nonzero status;
    // exitCode() is meaningful only after a normal exit.
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not finish well: %s\n", qPrintable(program),
                     qPrintable(process.errorString()));
        return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace bench
