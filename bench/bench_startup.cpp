// How long the program takes from its start to a drawn window, against a bare Qt window measured
// in the same run: both are started as processes, draw their window offscreen once, save the
// picture read back from what it drew (the program's own windowPicture) and quit. The program is
// connected to an emulated unit, so its start-up includes the scan, the firmware check and the
// preferences file; the bare window is this program itself, started with --bare-window. Then, in
// starts of their own, where the time goes: the phases each marks in the file KVR_STARTUP_TRACE
// names, from the process's start to its end; the bare window marks the steps it shares with the
// program, which shows what of each step is the floor. A window with a menu bar and a label is
// timed and traced beside them, for reference: what Qt itself costs the first time a window has a
// menu bar and text.
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/startup_trace.h"
#include "emulator_launch.h"
#include "page_faults.h"
#include "process_timing.h"
#include "sample_figures.h"
#include "ui/window_picture.h"

namespace {

constexpr int kRuns = 20;
constexpr int kTracedRuns = 10;
constexpr int kFaultSamplePages = 4096;
constexpr double kRatioTarget = 1.5;
const QString kBareWindowOption = QStringLiteral("--bare-window");
const QString kTextWindowOption = QStringLiteral("--text-window");

using SteadyClock = std::chrono::steady_clock;

long long microsecondsOf(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// Shows the window, then at the first turn of the event loop lets it draw, saves its picture and
// quits, as the program's own screenshot does.
int showDrawAndSave(QApplication& app, QWidget& window, const QString& picturePath) {
    window.resize(800, 600);
    window.show();
    kvr::markStartupPhase("window shown");
    QTimer::singleShot(0, &window, [&] {
        const QPixmap picture = kvr::windowPicture(window);
        kvr::markStartupPhase("picture drawn");
        const bool saved = picture.save(picturePath);
        kvr::markStartupPhase("picture saved");
        app.exit(saved ? 0 : 1);
    });
    return QApplication::exec();
}

// The floor: the least a Qt Widgets program does to show a window and save it.
int showBareWindow(QApplication& app, const QString& picturePath) {
    QWidget window;
    return showDrawAndSave(app, window, picturePath);
}

// Not the floor, a reference: the least window with a menu bar and a line of text, which pays Qt's
// own first use of a menu bar (its icons' image plugins) and of fonts, as any real window does.
int showTextWindow(QApplication& app, const QString& picturePath) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Output:")));
    return showDrawAndSave(app, window, picturePath);
}

// The phases of one start in their order, each with the time it took in milliseconds: from the
// process's start to the first mark, between marks, and from the last mark to the process's end.
using Phases = std::vector<std::pair<std::string, double>>;

// One traced start; nothing when it failed or wrote no mark.
std::optional<Phases> tracedStart(const QString& program, const QStringList& arguments,
                                  QProcessEnvironment environment, const QString& tracePath) {
    QFile::remove(tracePath);
    environment.insert(QString::fromLatin1(kvr::kStartupTraceVariable), tracePath);
    const auto started = SteadyClock::now();
    if (bench::timeProcess(program, arguments, environment) < 0) {
        return std::nullopt;
    }
    const auto ended = SteadyClock::now();
    QFile trace(tracePath);
    if (!trace.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_startup: the program wrote no trace\n");
        return std::nullopt;
    }
    Phases phases;
    long long last = microsecondsOf(started);
    while (!trace.atEnd()) {
        const QString line = QString::fromUtf8(trace.readLine()).trimmed();
        const qsizetype space = line.lastIndexOf(u' ');
        bool ok = false;
        const long long at = line.mid(space + 1).toLongLong(&ok);
        if (space <= 0 || !ok) {
            continue;
        }
        phases.emplace_back(line.left(space).toStdString(), static_cast<double>(at - last) / 1e3);
        last = at;
    }
    if (phases.empty()) {
        return std::nullopt;
    }
    phases.emplace_back("exit", static_cast<double>(microsecondsOf(ended) - last) / 1e3);
    return phases;
}

// The median of each phase over the traced starts, in the order of the first start.
bool printPhases(const char* title, const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment, const QString& tracePath) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> samples;
    for (int run = 0; run < kTracedRuns; ++run) {
        const std::optional<Phases> phases =
            tracedStart(program, arguments, environment, tracePath);
        if (!phases) {
            return false;
        }
        for (const auto& [name, ms] : *phases) {
            if (!samples.contains(name)) {
                order.push_back(name);
            }
            samples[name].push_back(ms);
        }
    }
    std::printf("%s, %d traced starts, median of each phase (up to its end):\n", title,
                kTracedRuns);
    double sum = 0;
    for (const std::string& name : order) {
        const double ms = bench::median(samples[name]);
        sum += ms;
        std::printf("  %-38s %7.1f ms\n", name.c_str(), ms);
    }
    std::printf("  %-38s %7.1f ms\n", "sum of the medians", sum);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> rawArguments(argv, static_cast<std::size_t>(argc));
    const QString mode =
        rawArguments.size() == 3 ? QString::fromLocal8Bit(rawArguments[1]) : QString();
    const bool bare = mode == kBareWindowOption;
    const bool text = mode == kTextWindowOption;
    if (bare || text) {
        kvr::markStartupPhase("libraries loaded");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (bare || text) {
        kvr::markStartupPhase("application");
        const QString picturePath = QApplication::arguments().at(2);
        return bare ? showBareWindow(app, picturePath) : showTextWindow(app, picturePath);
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
    const QStringList textArguments{kTextWindowOption, work.filePath(QStringLiteral("text.png"))};
    const QString self = QApplication::applicationFilePath();

    std::vector<double> programMs;
    std::vector<double> bareMs;
    std::vector<double> textMs;
    std::vector<double> programFaults;
    std::vector<double> bareFaults;
    std::vector<double> textFaults;
    const auto timeWithFaults = [](const QString& path, const QStringList& arguments,
                                   const QProcessEnvironment& env, std::vector<double>& ms,
                                   std::vector<double>& faults) {
        const long faultsBefore = bench::endedChildrenPageFaults();
        const double elapsed = bench::timeProcess(path, arguments, env);
        ms.push_back(elapsed);
        faults.push_back(static_cast<double>(bench::endedChildrenPageFaults() - faultsBefore));
        return elapsed >= 0;
    };
    // Alternated, so that a slower moment of the machine weighs on all alike.
    for (int run = 0; run < kRuns; ++run) {
        if (!timeWithFaults(program, programArguments, programEnvironment, programMs,
                            programFaults) ||
            !timeWithFaults(self, bareArguments, environment, bareMs, bareFaults) ||
            !timeWithFaults(self, textArguments, environment, textMs, textFaults)) {
            return 1;
        }
    }
    const double programMedian = bench::median(programMs);
    const double bareMedian = bench::median(bareMs);
    const double textMedian = bench::median(textMs);
    std::printf("start to a drawn window, offscreen, %d starts each, median:\n", kRuns);
    std::printf("  kvr4100-desktop with an emulated unit  %7.1f ms\n", programMedian);
    std::printf("  bare Qt window                         %7.1f ms\n", bareMedian);
    std::printf("  ratio %.2f, target <= %.2f: %s\n", programMedian / bareMedian, kRatioTarget,
                programMedian / bareMedian <= kRatioTarget ? "PASS" : "FAIL");
    std::printf(
        "  for reference, a Qt window with a menu bar and a label %.1f ms: the program "
        "takes %.2f times that\n",
        textMedian, programMedian / textMedian);
    // Memory touched for the first time costs a page fault: cheap on hardware, many times dearer on
    // a virtual machine, and the program touches more memory than the bare window.
    const double programFaultMedian = bench::median(programFaults);
    const double bareFaultMedian = bench::median(bareFaults);
    const double faultUs = bench::microsecondsPerPageFault(kFaultSamplePages);
    std::printf(
        "  page faults, median: the program %.0f, the bare window %.0f, the window with a "
        "menu bar %.0f\n",
        programFaultMedian, bareFaultMedian, bench::median(textFaults));
    std::printf(
        "  a first touch of a fresh page takes %.2f us on this machine: the program's %.0f "
        "faults more are about %.1f ms of its %.1f ms more than the bare window\n",
        faultUs, programFaultMedian - bareFaultMedian,
        (programFaultMedian - bareFaultMedian) * faultUs / 1e3, programMedian - bareMedian);
    const QString tracePath = work.filePath(QStringLiteral("trace.txt"));
    return printPhases("where the program's time goes", program, programArguments,
                       programEnvironment, tracePath) &&
                   printPhases("the bare window's", self, bareArguments, environment, tracePath) &&
                   printPhases("the window with a menu bar and a label", self, textArguments,
                               environment, tracePath)
               ? 0
               : 1;
}
