/*
 * Runs the command-line program to its end and returns its exit code and both output streams, or
 * an error text when it does not start or finish. The port variant only puts the device in front
 * of the arguments, and a separate helper strips the scan from the emulator's transcript.
 */
#include "support/ctl_process.h"

#include <QProcess>
#include <QTest>

#include "support/qt_text.h"

namespace kvr::test {

namespace {
constexpr int kFinishMs = 60'000;
}  // namespace

CtlRun runCtl(const QStringList& arguments, const QByteArray& input,
              const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KVR_CTL_PATH), arguments);
    CtlRun run;
    if (!process.waitForStarted(kFinishMs)) {
        run.err = process.errorString();
        return run;
    }
    process.write(input);
    // Gives the program its end of input; one that reads to the end would otherwise wait until the
    // time limit.
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                         kFinishMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

CtlRun runCtlOnPort(const std::string& device, const QStringList& arguments,
                    const QByteArray& input) {
    return runCtl(QStringList{QStringLiteral("--port"), QString::fromStdString(device)} + arguments,
                  input);
}

QStringList afterScan(const EmulatorProcess& emulator) {
    static const QStringList scan{"ver?", "ver?", "Model?"};
    QStringList lines = qsList(emulator.transcript());
    // Only the complete three-line prefix is removed; any other start is returned whole.
    if (lines.mid(0, scan.size()) == scan) {
        lines = lines.mid(scan.size());
    }
    return lines;
}

}  // namespace kvr::test
