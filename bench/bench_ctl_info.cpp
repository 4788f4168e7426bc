// kvr4100-ctl info from process start to exit, against a bare Qt Core program measured in the same
// run that opens the same port with QSerialPort and sends the same queries: the scan's "ver?", the
// firmware gate's "ver?" and "Model?", then the identity queries. Both run as processes against one
// emulated unit; the bare program is this benchmark itself, started with --bare-info.
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSerialPort>
#include <QTemporaryDir>

#include "emulator_launch.h"
#include "process_timing.h"
#include "sample_figures.h"

namespace {

constexpr int kRuns = 20;
const QString kBareInfoOption = QStringLiteral("--bare-info");

// The lines kvr4100-ctl info sends, in order.
constexpr const char* kQueries[] = {"ver?", "ver?", "Model?", "Model?", "id?", "ver?", "@ver?"};

bool complete(const QByteArray& reply) {
    return reply.endsWith("OK\r\n") || (reply.startsWith("ER") && reply.endsWith("\r\n"));
}

// The floor: open the port, send each query and wait for its whole reply, print the identity.
int bareInfo(const QString& device) {
    QSerialPort port(device);
    port.setBaudRate(230400);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "bench_ctl_info: %s\n", qPrintable(port.errorString()));
        return 1;
    }
    for (const char* query : kQueries) {
        port.write(QByteArray(query) + '\r');
        QByteArray reply;
        while (!complete(reply)) {
            if (!port.waitForReadyRead(1000)) {
                return 1;
            }
            reply += port.readAll();
        }
        std::fputs(reply.constData(), stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == kBareInfoOption) {
        return bareInfo(arguments.at(2));
    }

    bench::EmulatorLaunch unit({});
    if (unit.devicePath().empty()) {
        std::fprintf(stderr, "bench_ctl_info: %s\n", unit.error().c_str());
        return 1;
    }
    const QString device = QString::fromStdString(unit.devicePath());
    // A runtime folder of its own, so that no running window takes the command.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    std::vector<double> ctlMs;
    std::vector<double> bareMs;
    // Alternated, so that a slower moment of the machine weighs on both alike.
    for (int run = 0; run < kRuns; ++run) {
        const double c = bench::timeProcess(
            QStringLiteral(KVR_CTL_PATH),
            {QStringLiteral("--port"), device, QStringLiteral("info")}, environment);
        const double b = bench::timeProcess(QCoreApplication::applicationFilePath(),
                                            {kBareInfoOption, device}, environment);
        if (c < 0 || b < 0) {
            return 1;
        }
        ctlMs.push_back(c);
        bareMs.push_back(b);
    }
    const double ctlMedian = bench::median(ctlMs);
    const double bareMedian = bench::median(bareMs);
    std::printf("process start to exit, the same %zu queries, %d runs each, median:\n",
                std::size(kQueries), kRuns);
    std::printf("  kvr4100-ctl --port DEVICE info    %7.1f ms\n", ctlMedian);
    std::printf("  bare Qt Core + QSerialPort        %7.1f ms\n", bareMedian);
    std::printf("  ratio %.2f (target <= 1.5)\n", ctlMedian / bareMedian);
    return 0;
}
