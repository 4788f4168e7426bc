// bench_round_trip: how close a command round trip over the channel and the QtSerialPort binding
// comes to a bare termios client on the same emulated unit (and the same with the command log open
// in its dock), how close a click on "HDR10_1" in the real window comes to the same 20 lines sent
// by that client, how close an analyzer Grayscale run comes to the bare round trips of the lines it
// sends, and the same for a Colors run (alone, and clicked in the window with the analyzer chart
// shown), and how much CPU the
// channel burns while it waits out a time-out on a silent unit; and how close the network patch
// source comes to the raw round trips of the lines a patch becomes.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>

#include "analyzer/analyzer_panel.h"
#include "analyzer/expected_levels.h"
#include "analyzer/measurement_runs.h"
#include "app/controller.h"
#include "cpu_pinning.h"
#include "emulator_launch.h"
#include "hdr/metadata_transmission.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/command_log.h"
#include "link/qt/qt_serial_port.h"
#include "link/reply_area.h"
#include "paired_units.h"
#include "panel/text_control.h"
#include "program_rig.h"
#include "raw_termios_client.h"
#include "sample_figures.h"
#include "ui/command_log_dock.h"
#include "ui/main_window.h"
#include "ui/paint_helper_thread.h"

namespace {

using bench::percentile;
using bench::pinToCurrentCpu;
using bench::printAgainstFloor;

using Clock = std::chrono::steady_clock;

constexpr int kWarmUp = 200;
constexpr int kCommands = 2000;
constexpr double kRatioTarget = 1.5;
constexpr double kWaitCpuTargetMs = 20.0;
constexpr int kHdrWarmUp = 5;
constexpr int kHdrClicks = 60;
constexpr double kHdrRatioTarget = 1.25;
constexpr auto kRawTimeout = std::chrono::milliseconds(2000);
// A run through the analyzer core alone, and clicked in the window with its repaint at each step.
constexpr double kCoreRunTarget = 1.25;
constexpr double kWindowRunTarget = 1.5;
const std::string kCommand = "ver?";
const std::string kReply = "KVR-4100 v1.30\r\nOK\r\n";

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double cpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// What the window's event loop does between two clicks. processEvents() alone, outside exec(),
// leaves the objects given to deleteLater() alive, and Qt Charts deletes what a chart let go that
// way: kept, they would be drawn again at every later repaint.
void turnEventLoop() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What a turn asked for is drawn at the next (the analyzer chart, following a run, lays itself
    // out a turn later), as it is long before a user's next click.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's side of the link: binding, clock, reply area and channel, as the window has them.
struct ChannelRig {
    explicit ChannelRig(const std::string& devicePath) : port({devicePath}), channel(port, clock) {
        shown = showInReplyArea(channel.replyAreaText, rxText);
        channel.setAuthorized(true);
        port.portNames();
        port.bind(0);
        port.setBaudRate(115200);
    }

    kvr::QtSerialPortBinding port;
    kvr::SteadyClock clock;
    kvr::TextArea rxText;
    kvr::CommandChannel channel;
    kvr::Subscription shown;
};

bool sendOverChannel(ChannelRig& rig, std::vector<double>* samples) {
    const auto start = Clock::now();
    rig.channel.SendCommand(kCommand);
    const double us = microsecondsSince(start);
    if (!rig.channel.ReplyReceived() || rig.channel.Reply() != kReply) {
        std::fprintf(stderr, "bench_round_trip: a channel reply was wrong or missing\n");
        return false;
    }
    if (samples) {
        samples->push_back(us);
    }
    return true;
}

bool sendRaw(bench::RawTermiosClient& client, std::vector<double>* samples) {
    static const std::string line = kCommand + '\r';
    std::string reply;
    const auto start = Clock::now();
    const bool ok = client.exchange(line, kRawTimeout, reply);
    const double us = microsecondsSince(start);
    if (!ok || reply != kReply) {
        std::fprintf(stderr, "bench_round_trip: a raw reply was wrong or missing\n");
        return false;
    }
    if (samples) {
        samples->push_back(us);
    }
    return true;
}

struct Samples {
    std::vector<double> channelUs;
    std::vector<double> rawUs;
};

// Each client has its own emulator, and they take turns command by command, so that whatever
// else the machine is doing hits both alike. betweenCommands runs after each pair, untimed: the
// window's turn of the event loop between two handlers.
template <typename Between>
bool alternate(bench::RawTermiosClient& client, ChannelRig& rig, Samples& samples,
               Between betweenCommands) {
    samples.channelUs.reserve(kCommands);
    samples.rawUs.reserve(kCommands);
    for (int i = 0; i < kWarmUp + kCommands; ++i) {
        const bool measured = i >= kWarmUp;
        if (!sendRaw(client, measured ? &samples.rawUs : nullptr) ||
            !sendOverChannel(rig, measured ? &samples.channelUs : nullptr)) {
            return false;
        }
        betweenCommands();
    }
    return true;
}

// Runs `measure` with the raw client and a channel rig, each on an emulator of its own.
template <typename Measure>
bool withPairedChannel(Measure measure) {
    bench::PairedUnits units;
    if (!units.start("bench_round_trip")) {
        return false;
    }
    ChannelRig rig(units.programUnit.devicePath());
    if (!rig.port.open()) {
        std::fprintf(stderr, "bench_round_trip: the binding cannot open %s\n",
                     units.programUnit.devicePath().c_str());
        return false;
    }
    return measure(units.client, rig);
}

void printRatio(const char* channelLabel, const Samples& samples) {
    printAgainstFloor(channelLabel, samples.channelUs, "raw termios floor", samples.rawUs,
                      kRatioTarget);
}

bool measureRoundTrips() {
    return withPairedChannel([](bench::RawTermiosClient& client, ChannelRig& rig) {
        Samples samples;
        if (!alternate(client, rig, samples, [] {})) {
            return false;
        }
        std::printf("round trip of \"%s\", %zu commands each, median (90th percentile):\n",
                    kCommand.c_str(), samples.channelUs.size());
        printRatio("SendCommand over QtSerialPort", samples);
        return true;
    });
}

// The same round trip with the command log recording and its dock open on screen, the view
// catching up between commands as the event loop has it do; the catch-up is timed on its own.
bool measureRoundTripsWithLogOpen() {
    return withPairedChannel([](bench::RawTermiosClient& client, ChannelRig& rig) {
        kvr::CommandLog log(rig.channel, rig.clock.now());
        kvr::CommandLogDock dock(log, [] {});
        dock.resize(800, 300);
        dock.show();
        Samples samples;
        std::vector<double> catchUpUs;
        catchUpUs.reserve(kWarmUp + kCommands);
        const bool ok = alternate(client, rig, samples, [&catchUpUs] {
            const auto start = Clock::now();
            QCoreApplication::processEvents();
            catchUpUs.push_back(microsecondsSince(start));
        });
        if (!ok) {
            return false;
        }
        std::printf("the same with the command log open (%zu entries kept):\n", log.size());
        printRatio("SendCommand, log open", samples);
        std::printf(
            "  the window's turn between commands (view catch-up and paint), median "
            "%.1f us, outside the round trip\n",
            percentile(catchUpUs, 0.5));
        return true;
    });
}

// The lines a click on "HDR10_1" sends from the start-up state: the mode word, "Rec2020" from the
// colour-space group, then the 18 lines of set 1.
std::vector<std::string> hdr10Set1Lines(const kvr::HdrPanel& panel) {
    std::vector<std::string> lines{"HDR10_1", "Rec2020"};
    for (std::string& line : kvr::metadataLines(panel.set1, "HDR10_1")) {
        lines.push_back(std::move(line));
    }
    return lines;
}

// The whole path of a user's click: the window open (offscreen), its radio button, the binder,
// the controller's handlers, the channel and the QtSerialPort binding. Between clicks the event
// loop runs and "Off" is clicked, untimed, so that every timed click changes the mode again.
bool measureHdrClick() {
    bench::PairedUnits units;
    if (!units.start("bench_round_trip")) {
        return false;
    }
    bench::RawTermiosClient& client = units.client;

    bench::ProgramRig program(units.programUnit.devicePath());
    kvr::Controller& controller = program.controller;
    kvr::MainWindow window(controller);
    window.show();
    controller.start();
    // The HDR tab's page is built when the tab is first chosen; the first tab is shown again
    // afterwards, so that the figure stays comparable with those measured before pages were built
    // late.
    window.tabs()->setCurrentIndex(kvr::MainWindow::HdrTab);
    window.tabs()->setCurrentIndex(kvr::MainWindow::UserValuesTab);
    auto* off = window.findChild<QRadioButton*>(QStringLiteral("HDR_RB(0)"));
    auto* hdr10 = window.findChild<QRadioButton*>(QStringLiteral("HDR_RB(1)"));
    if (!controller.channel.Authorized() || off == nullptr || hdr10 == nullptr) {
        std::fprintf(stderr, "bench_round_trip: the window did not connect to the emulator\n");
        return false;
    }
    QApplication::processEvents();

    std::vector<std::string> rawLines;
    for (const std::string& line : hdr10Set1Lines(controller.hdr)) {
        rawLines.push_back(line + '\r');
    }
    std::vector<double> clickUs;
    std::vector<double> rawUs;
    for (int i = 0; i < kHdrWarmUp + kHdrClicks; ++i) {
        const bool measured = i >= kHdrWarmUp;
        std::string reply;
        const auto rawStart = Clock::now();
        for (const std::string& line : rawLines) {
            if (!client.exchange(line, kRawTimeout, reply) || reply != "OK\r\n") {
                std::fprintf(stderr, "bench_round_trip: a raw reply was wrong or missing\n");
                return false;
            }
        }
        const double raw = microsecondsSince(rawStart);

        const auto clickStart = Clock::now();
        hdr10->click();
        const double click = microsecondsSince(clickStart);
        if (!hdr10->isChecked() || controller.channel.Reply() != "OK\r\n") {
            std::fprintf(stderr, "bench_round_trip: the click did not complete its sequence\n");
            return false;
        }
        turnEventLoop();
        off->click();
        turnEventLoop();
        if (measured) {
            rawUs.push_back(raw);
            clickUs.push_back(click);
        }
    }

    std::printf(
        "click on \"HDR10_1\" to its last reply (%zu lines), %zu clicks, median (90th "
        "percentile):\n",
        rawLines.size(), clickUs.size());
    printAgainstFloor("window, controller, QtSerialPort", clickUs, "its raw termios round trips",
                      rawUs, kHdrRatioTarget);
    return true;
}

bool measureTimeoutCpu() {
    bench::EmulatorLaunch emulator({"--silent"});
    if (emulator.devicePath().empty()) {
        std::fprintf(stderr, "bench_round_trip: %s\n", emulator.error().c_str());
        return false;
    }
    ChannelRig rig(emulator.devicePath());
    if (!rig.port.open()) {
        std::fprintf(stderr, "bench_round_trip: the binding cannot open the silent device\n");
        return false;
    }
    const double cpuBefore = cpuMilliseconds();
    const auto start = Clock::now();
    rig.channel.SendCmdWOAuth(kCommand);
    const double wallMs = microsecondsSince(start) / 1e3;
    const double cpuMs = cpuMilliseconds() - cpuBefore;
    if (rig.channel.ReplyReceived()) {
        std::fprintf(stderr, "bench_round_trip: the silent emulator answered\n");
        return false;
    }
    std::printf("time-out of SendCmdWOAuth (60 ticks) on a silent unit:\n");
    std::printf("  wall %.1f ms, CPU %.2f ms, target <= %.0f ms CPU: %s\n", wallMs, cpuMs,
                kWaitCpuTargetMs, cpuMs <= kWaitCpuTargetMs ? "PASS" : "FAIL");
    return true;
}

// A run as the bench drives it: its button, the lines it sends at its start settings (8-bit video
// values) and its number of steps.
struct RunSpec {
    const char* name;
    std::vector<std::string> lines;
    std::size_t steps;
};

// The 35 lines of a Grayscale run: the two queries, then the colour command, its argument line
// and the measurement query for each of the 11 steps.
RunSpec grayscaleRun() {
    RunSpec run{"Grayscale run", {"@InType?", "@BitDepth?"}, 11};
    for (int step = 0; step <= 10; ++step) {
        const int level = kvr::greyLevel(kvr::UsbRange::Video, 8, step);
        run.lines.push_back("UColorRGB10");
        run.lines.push_back(kvr::colourArgumentLine(level, level, level, 8));
        run.lines.push_back("@Cval?");
    }
    return run;
}

// The 20 lines of a Colors run: the two queries, then red, green, blue, yellow, cyan and magenta
// at 75 %, each set and measured.
RunSpec colorsRun() {
    RunSpec run{"Colors run", {"@InType?", "@BitDepth?"}, 6};
    const int on = kvr::colourLevel75(kvr::UsbRange::Video, 8);
    const int off = kvr::blackLevel(kvr::UsbRange::Video, 8);
    const bool mixes[6][3] = {{true, false, false}, {false, true, false}, {false, false, true},
                              {true, true, false},  {false, true, true},  {true, false, true}};
    for (const auto& mix : mixes) {
        run.lines.push_back("UColorRGB10");
        run.lines.push_back(
            kvr::colourArgumentLine(mix[0] ? on : off, mix[1] ? on : off, mix[2] ? on : off, 8));
        run.lines.push_back("@Cval?");
    }
    return run;
}

// Times runs started by `click` against the sum of the raw round trips of their lines, taking
// turns run by run, and prints the figures under `title`. The event loop turns after each run,
// untimed: what the window draws then (the chart following the run) is timed on its own and
// printed when `turnLabel` is given.
bool timeRuns(const char* title, const RunSpec& run, bench::RawTermiosClient& client,
              const kvr::RunResults& results, const std::function<void()>& click, double target,
              double& ratio, const char* turnLabel = nullptr) {
    constexpr int kRunWarmUp = 5;
    constexpr int kRuns = 60;
    std::vector<double> runUs;
    std::vector<double> rawSumUs;
    std::vector<double> turnUs;
    for (int i = 0; i < kRunWarmUp + kRuns; ++i) {
        const bool measured = i >= kRunWarmUp;
        const std::optional<double> sum =
            bench::sumOfRoundTripsUs(client, run.lines, kRawTimeout, "bench_round_trip");
        if (!sum) {
            return false;
        }
        const auto start = Clock::now();
        click();
        const double us = microsecondsSince(start);
        const bool allMeasured = std::ranges::all_of(
            results.steps(), [](const kvr::RunStep& step) { return step.measuredOk(); });
        if (results.steps().size() != run.steps || !allMeasured) {
            std::fprintf(stderr, "bench_round_trip: the %s measured %zu steps, not %zu\n", run.name,
                         results.steps().size(), run.steps);
            return false;
        }
        const auto turnStart = Clock::now();
        turnEventLoop();
        const double turn = microsecondsSince(turnStart);
        if (measured) {
            runUs.push_back(us);
            rawSumUs.push_back(*sum);
            turnUs.push_back(turn);
        }
    }
    std::printf("%s (%zu lines), %zu runs each, median (90th percentile):\n", title,
                run.lines.size(), runUs.size());
    ratio = printAgainstFloor(run.name, runUs, "sum of its raw round trips", rawSumUs, target);
    if (turnLabel != nullptr) {
        std::printf("  %s, median %.1f us, outside the run\n", turnLabel, percentile(turnUs, 0.5));
    }
    return true;
}

// Whole Grayscale and Colors runs through the program's analyzer core, channel and QtSerialPort
// binding; then the same runs clicked in the real window on the "Analyzer Demo" tab, the testfield
// repainted at each step and the chart following at the next turn of the event loop.
bool measureAnalyzerRuns() {
    bench::EmulatorLaunch rawUnit({});
    bench::EmulatorLaunch channelUnit({});
    bench::EmulatorLaunch windowUnit({});
    for (const bench::EmulatorLaunch* unit : {&rawUnit, &channelUnit, &windowUnit}) {
        if (unit->devicePath().empty()) {
            std::fprintf(stderr, "bench_round_trip: %s\n", unit->error().c_str());
            return false;
        }
    }
    bench::RawTermiosClient client;
    if (const std::string error = client.open(rawUnit.devicePath()); !error.empty()) {
        std::fprintf(stderr, "bench_round_trip: %s\n", error.c_str());
        return false;
    }
    ChannelRig rig(channelUnit.devicePath());
    if (!rig.port.open()) {
        std::fprintf(stderr, "bench_round_trip: the binding cannot open %s\n",
                     channelUnit.devicePath().c_str());
        return false;
    }
    const RunSpec grayscale = grayscaleRun();
    const RunSpec colors = colorsRun();
    kvr::AnalyzerPanel panel;
    kvr::MeasurementRuns runs(panel, rig.channel);
    double coreRatio = 0;
    double coreColorsRatio = 0;
    if (!timeRuns(
            "analyzer Grayscale run", grayscale, client, runs.results(),
            [&] { panel.AnzGrayscale_BB.click(); }, kCoreRunTarget, coreRatio) ||
        !timeRuns(
            "analyzer Colors run", colors, client, runs.results(),
            [&] { panel.AnzColors_BB.click(); }, kCoreRunTarget, coreColorsRatio)) {
        return false;
    }

    bench::ProgramRig program(windowUnit.devicePath());
    kvr::Controller& controller = program.controller;
    kvr::MainWindow window(controller);
    window.show();
    controller.start();
    // The tab is chosen before its widgets are looked for: a tab not shown yet has none.
    window.tabs()->setCurrentIndex(kvr::MainWindow::AnalyzerTab);
    auto* grayscaleButton = window.findChild<QPushButton*>(QStringLiteral("AnzGrayscale_BB"));
    auto* colorsButton = window.findChild<QPushButton*>(QStringLiteral("AnzColors_BB"));
    auto* chart = window.findChild<QWidget*>(QStringLiteral("RunChart"));
    if (!controller.channel.Authorized() || grayscaleButton == nullptr || colorsButton == nullptr ||
        chart == nullptr) {
        std::fprintf(stderr, "bench_round_trip: the window did not connect to the emulator\n");
        return false;
    }
    QApplication::processEvents();
    if (!chart->isVisible()) {
        std::fprintf(stderr, "bench_round_trip: the analyzer chart is not shown\n");
        return false;
    }
    const kvr::RunResults& results = controller.analyzerRuns.results();
    const char* chartTurn = "the next turn of the event loop (the chart drawn)";
    double windowRatio = 0;
    double windowColorsRatio = 0;
    if (!timeRuns(
            "the Grayscale run clicked in the window, chart shown", grayscale, client, results,
            [&] { grayscaleButton->click(); }, kWindowRunTarget, windowRatio, chartTurn) ||
        !timeRuns(
            "the Colors run clicked in the window, chart shown", colors, client, results,
            [&] { colorsButton->click(); }, kWindowRunTarget, windowColorsRatio, chartTurn)) {
        return false;
    }
    // The same window with the chart hidden: what the chart itself adds to each run.
    chart->parentWidget()->hide();
    QApplication::processEvents();
    double withoutChartRatio = 0;
    if (!timeRuns(
            "the Grayscale run clicked in the window, chart hidden", grayscale, client, results,
            [&] { grayscaleButton->click(); }, kWindowRunTarget, withoutChartRatio)) {
        return false;
    }
    std::printf(
        "  Grayscale ratio with the chart shown %.2f, hidden %.2f, the core alone %.2f; Colors "
        "with the chart shown %.2f, the core alone %.2f\n",
        windowRatio, withoutChartRatio, coreRatio, windowColorsRatio, coreColorsRatio);
    return true;
}

// Three patches of the calibration software, as their messages: a 10 % window, a 20 % window (the
// window size changes each time) and a full field; 15 lines on the unit.
std::vector<std::string> patchMessages() {
    auto message = [](int r, int g, int b, double side) {
        char xml[320];
        std::snprintf(xml, sizeof xml,
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><calibration><color red=\"%d\" "
                      "green=\"%d\" blue=\"%d\" bits=\"10\"/><background red=\"0\" green=\"0\" "
                      "blue=\"0\" bits=\"10\"/><geometry x=\"0\" y=\"0\" cx=\"%.4f\" "
                      "cy=\"%.4f\"/></calibration>",
                      r, g, b, side, side);
        return std::string(xml);
    };
    return {message(940, 64, 512, 0.3163), message(512, 512, 512, 0.4473),
            message(940, 64, 512, 1.0)};
}

const std::vector<std::string> kPatchLines{"WSize10",   "UColorRGB10", "094000640512", "UColorWin",
                                           "WSize20",   "UColorRGB10", "051205120512", "UColorWin",
                                           "UColorR10", "940",         "UColorG10",    "64",
                                           "UColorB10", "512",         "UColorField"};

// The network patch source's pacing: from a message in the program's hands to the unit's reply to
// its last line, through the patch source, the controller's handlers, the channel and the
// QtSerialPort binding, against the raw round trips of the same lines, taking turns.
bool measurePatchPacing() {
    constexpr int kPatchWarmUp = 5;
    constexpr int kPatchRounds = 100;
    constexpr double kPacingTarget = 1.25;
    bench::PairedUnits units;
    if (!units.start("bench_round_trip")) {
        return false;
    }
    bench::RawTermiosClient& client = units.client;
    bench::ProgramRig program(units.programUnit.devicePath());
    kvr::Controller& controller = program.controller;
    controller.start();
    if (!controller.channel.Authorized()) {
        std::fprintf(stderr, "bench_round_trip: the program did not find the emulated unit\n");
        return false;
    }
    std::size_t replies = 0;
    const kvr::Subscription counting =
        controller.channel.exchanged.connect([&replies](const kvr::ChannelEvent& event) {
            replies += event.kind == kvr::ChannelEvent::Kind::Reply ? 1 : 0;
        });
    const std::vector<std::string> messages = patchMessages();

    std::vector<double> patchUs;
    std::vector<double> rawSumUs;
    for (int i = 0; i < kPatchWarmUp + kPatchRounds; ++i) {
        const std::optional<double> sum =
            bench::sumOfRoundTripsUs(client, kPatchLines, kRawTimeout, "bench_round_trip");
        if (!sum) {
            return false;
        }
        replies = 0;
        double program = 0.0;
        for (const std::string& message : messages) {
            const auto start = Clock::now();
            controller.patchSource.receive(message);
            program += microsecondsSince(start);
        }
        if (replies != kPatchLines.size()) {
            std::fprintf(stderr, "bench_round_trip: the patches drew %zu replies, not %zu\n",
                         replies, kPatchLines.size());
            return false;
        }
        if (i >= kPatchWarmUp) {
            patchUs.push_back(program);
            rawSumUs.push_back(*sum);
        }
    }
    std::printf(
        "calibration patches (3 messages, %zu lines), %zu rounds each, median (90th "
        "percentile):\n",
        kPatchLines.size(), patchUs.size());
    printAgainstFloor("message to the unit's last reply", patchUs, "sum of its raw round trips",
                      rawSumUs, kPacingTarget);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's serial port needs the thread's event dispatcher for its notifiers; the window is shown
    // offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--spread"))) {
        std::printf("placement left to the scheduler\n");
    } else {
        pinToCurrentCpu();
    }
    // The window paints with Qt's thread pool set as the program sets it.
    const auto paintHelper = kvr::startPaintHelperThread();
    const bool ok = measureRoundTrips() && measureRoundTripsWithLogOpen() && measureHdrClick() &&
                    measureTimeoutCpu() && measureAnalyzerRuns() && measurePatchPacing();
    return ok ? 0 : 1;
}
