// How long the program takes from its start to a drawn window, against a bare Qt window measured
// in the same run: both are started as processes, draw their window offscreen once, save it as a
// picture and quit. The program is connected to an emulated unit, so its start-up includes the
// scan, the firmware check and the preferences file; the bare window is this program itself,
// started with --bare-window.
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "emulator_launch.h"
#include "process_timing.h"

namespace {

constexpr int kRuns = 20;
const QString kBareWindowOption = QStringLiteral("--bare-window");

// The floor: the least a Qt Widgets program does to show a window and save it.
int showBareWindow(QApplication& app, const QString& picturePath) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, [&] { app.exit(window.grab().save(picturePath) ? 0 : 1); });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == kBareWindowOption) {
        return showBareWindow(app, arguments.at(2));
    }

    bench::EmulatorLaunch unit({});
    if (unit.devicePath().empty()) {
        std::fprintf(stderr, "bench_startup: %s\n", unit.error().c_str());
        return 1;
    }
    QTemporaryDir work;
    // Its own preferences folder, so that the program starts as it would for a new user.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    QProcessEnvironment programEnvironment = environment;
    programEnvironment.insert(QStringLiteral("KVR_SCREENSHOT"),
                              work.filePath(QStringLiteral("program.png")));
    const QString program = QStringLiteral(KVR_DESKTOP_PATH);
    const QStringList programArguments{QStringLiteral("--port"),
                                       QString::fromStdString(unit.devicePath())};
    const QStringList bareArguments{kBareWindowOption, work.filePath(QStringLiteral("bare.png"))};

    std::vector<double> programMs;
    std::vector<double> bareMs;
    // Alternated, so that a slower moment of the machine weighs on both alike.
    for (int run = 0; run < kRuns; ++run) {
        const double p = bench::timeProcess(program, programArguments, programEnvironment);
        const double b =
            bench::timeProcess(QApplication::applicationFilePath(), bareArguments, environment);
        if (p < 0 || b < 0) {
            return 1;
        }
        programMs.push_back(p);
        bareMs.push_back(b);
    }
    const double programMedian = bench::median(programMs);
    const double bareMedian = bench::median(bareMs);
    std::printf("start to a drawn window, offscreen, %d starts each, median:\n", kRuns);
    std::printf("  kvr4100-desktop with an emulated unit  %7.1f ms\n", programMedian);
    std::printf("  bare Qt window                         %7.1f ms\n", bareMedian);
    std::printf("  ratio %.2f\n", programMedian / bareMedian);
    return 0;
}
