// bench_patch_verify: the network patch source with "Verify Patches with the Analyzer" on.
// 1. Pacing: from a patch message in the program's hands to its verdict, through the patch source,
//    the verifier, the channel and the QtSerialPort binding, against the raw termios round trips of
//    the same lines (the patch's lines and its "@Cval?"), taking turns; target <= 1.25.
// 2. Memory: the real window on an emulated unit, verifying a session of 10,000 patches sent back
//    to back by a calibration server (the oldest waiting dropped past the bound), then paced so
//    that every one is checked, each against a session of 100; each session is a child process
//    of this benchmark, which serves the patches itself so that only the program's memory counts.
//    Peak resident memory of both is printed; target: within 10 MB.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/resource.h>

#include "app/controller.h"
#include "calibration/posix_tcp/posix_tcp_connection.h"
#include "cpu_pinning.h"
#include "emulator_launch.h"
#include "fake_calibration_server.h"
#include "link/qt/qt_serial_port.h"
#include "paired_units.h"
#include "program_rig.h"
#include "raw_termios_client.h"
#include "sample_figures.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRawTimeout = std::chrono::milliseconds(2000);
constexpr double kPacingTarget = 1.25;
constexpr double kMemoryTargetMb = 10.0;
constexpr int kShortSession = 100;
constexpr int kLongSession = 10'000;
constexpr int kSessionTimeoutMs = 10 * 60 * 1000;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A 10-bit window patch at the size marked at start (no window-size line): four lines with its
// "@Cval?".
std::string patchMessage(int level) {
    return kvr::fake::patchXml({level, level, level, 10, 0.3, 0.3, 0.3286, 0.3286}).toStdString();
}

std::vector<std::string> patchLines(int level) {
    char codes[16];
    std::snprintf(codes, sizeof codes, "%04d%04d%04d", level, level, level);
    return {"UColorRGB10", codes, "UColorWin", "@Cval?"};
}

bool measurePacing() {
    constexpr int kWarmUp = 20;
    constexpr int kPatches = 400;
    bench::PairedUnits units;
    if (!units.start("bench_patch_verify")) {
        return false;
    }
    bench::RawTermiosClient& client = units.client;
    bench::ProgramRig program(units.programUnit.devicePath());
    kvr::Controller& controller = program.controller;
    controller.start();
    if (!controller.channel.Authorized()) {
        std::fprintf(stderr, "bench_patch_verify: the program did not find the emulated unit\n");
        return false;
    }
    controller.calibrationPanel.VerifyPatches.setChecked(true);
    controller.patchSource.resetCount();

    std::vector<double> patchUs;
    std::vector<double> rawUs;
    for (int i = 0; i < kWarmUp + kPatches; ++i) {
        // Levels that move every patch, all multiples of four below 1019.
        const int level = 64 + 4 * (i % 200);
        const std::optional<double> raw =
            bench::sumOfRoundTripsUs(client, patchLines(level), kRawTimeout, "bench_patch_verify");
        if (!raw) {
            return false;
        }
        const std::string message = patchMessage(level);
        const auto start = Clock::now();
        controller.patchSource.receive(message);
        const double us = microsecondsSince(start);
        if (i >= kWarmUp) {
            patchUs.push_back(us);
            rawUs.push_back(*raw);
        }
    }
    const auto& counts = controller.patchVerifier.counts();
    if (counts.checked != kWarmUp + kPatches || counts.mismatched != 0 || counts.noReply != 0) {
        std::fprintf(stderr, "bench_patch_verify: %d checked, %d mismatched, %d no reply\n",
                     counts.checked, counts.mismatched, counts.noReply);
        return false;
    }
    std::printf(
        "patch with verification (4 lines with @Cval?), %zu patches, median (90th "
        "percentile):\n",
        patchUs.size());
    bench::printAgainstFloor("message to its verdict", patchUs, "sum of its raw round trips", rawUs,
                             kPacingTarget);
    return true;
}

// The child: the real window on its own emulated unit, connected to the benchmark's server,
// verifying until `patches` have been checked; prints its peak resident memory in kilobytes.
int runSession(quint16 serverPort, int patches) {
    bench::EmulatorLaunch unit({});
    if (unit.devicePath().empty()) {
        std::fprintf(stderr, "bench_patch_verify: %s\n", unit.error().c_str());
        return 1;
    }
    // The window's own TCP connection to the calibration software, as the program's main hands it.
    bench::ProgramRig program(
        unit.devicePath(), /*quietDialogs=*/false,
        kvr::makePosixTcpConnection(kvr::CalibrationClient::kReadBufferBytes));
    kvr::Controller& controller = program.controller;
    kvr::MainWindow window(controller);
    window.show();
    controller.start();
    if (!controller.channel.Authorized()) {
        std::fprintf(stderr, "bench_patch_verify: the window did not find the emulated unit\n");
        return 1;
    }
    controller.calibrationPanel.VerifyPatches.setChecked(true);
    // Back to back, more patches arrive than the program shows: past the waiting bound the oldest
    // waiting are dropped, each gap said in one log row. The session is over when every patch was
    // either checked or dropped.
    int dropped = 0;
    const kvr::Subscription counting = controller.commandLog.changed.connect([&] {
        const kvr::CommandLog& log = controller.commandLog;
        if (log.size() == 0) {
            return;
        }
        const std::string& text = log.entry(log.size() - 1).text;
        constexpr std::string_view kDropRow = "Calibration: ";
        if (text.starts_with(kDropRow) && text.find(" dropped (") != std::string::npos) {
            dropped += std::atoi(text.c_str() + kDropRow.size());
        }
    });
    controller.calibration.connectTo("127.0.0.1", serverPort);
    QElapsedTimer waited;
    waited.start();
    while (controller.patchVerifier.counts().checked + dropped < patches) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (waited.elapsed() > kSessionTimeoutMs) {
            std::fprintf(stderr, "bench_patch_verify: %d checked and %d dropped of %d in time\n",
                         controller.patchVerifier.counts().checked, dropped, patches);
            return 1;
        }
    }
    const auto& counts = controller.patchVerifier.counts();
    if (counts.mismatched != 0 || counts.noReply != 0) {
        std::fprintf(stderr, "bench_patch_verify: %d mismatched, %d no reply\n", counts.mismatched,
                     counts.noReply);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %d\n", usage.ru_maxrss, counts.checked);
    controller.calibration.disconnect();
    return 0;
}

struct SessionFigures {
    double peakMb = 0;
    double seconds = 0;
    int checked = 0;
};

// Serves `patches` messages to a child session, back to back or one every `intervalMs`: its peak
// memory and how many of the patches it checked (the rest were dropped while waiting).
std::optional<SessionFigures> sessionFigures(const QString& self, int patches, int intervalMs) {
    std::vector<QByteArray> chunks;
    chunks.reserve(static_cast<std::size_t>(patches));
    for (int i = 0; i < patches; ++i) {
        chunks.push_back(
            kvr::fake::framed(QByteArray::fromStdString(patchMessage(64 + 4 * (i % 200)))));
    }
    kvr::fake::FakeCalibrationServer server;
    if (!server.listen(0)) {
        std::fprintf(stderr, "bench_patch_verify: the server cannot listen\n");
        return std::nullopt;
    }
    server.setScript(std::move(chunks), intervalMs, false);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(self, {QStringLiteral("--child-session"), QString::number(server.port()),
                       QString::number(patches)});
    // The server lives on this event loop: turn it until the session ends.
    while (child.state() != QProcess::NotRunning) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    bool kbRead = false;
    bool checkedRead = false;
    const long kb = words.value(0).toLong(&kbRead);
    const int checked = words.value(1).toInt(&checkedRead);
    if (child.exitCode() != 0 || !kbRead || !checkedRead) {
        std::fprintf(stderr, "bench_patch_verify: the %d-patch session failed\n", patches);
        return std::nullopt;
    }
    return SessionFigures{static_cast<double>(kb) / 1024.0,
                          static_cast<double>(timer.elapsed()) / 1000.0, checked};
}

// Back to back, the program drops the oldest waiting patches it cannot show in time; paced at one
// patch a millisecond (faster than any meter reads), it checks every one. Both must stay flat.
bool measureMemory(const QString& self) {
    constexpr int kPacedIntervalMs = 1;
    for (const int intervalMs : {0, kPacedIntervalMs}) {
        const auto shortSession = sessionFigures(self, kShortSession, intervalMs);
        const auto longSession =
            shortSession ? sessionFigures(self, kLongSession, intervalMs) : std::nullopt;
        if (!shortSession || !longSession) {
            return false;
        }
        const double growth = longSession->peakMb - shortSession->peakMb;
        std::printf("peak resident memory of the window verifying a session, %s:\n",
                    intervalMs == 0 ? "back to back" : "one patch a millisecond");
        for (const auto& [patches, figures] :
             {std::pair{kShortSession, *shortSession}, {kLongSession, *longSession}}) {
            std::printf("  %6d patches %8.1f MB  (%.1f s; %d checked, the rest dropped waiting)\n",
                        patches, figures.peakMb, figures.seconds, figures.checked);
        }
        std::printf("  growth %.1f MB, target <= %.0f MB: %s\n", growth, kMemoryTargetMb,
                    growth <= kMemoryTargetMb ? "PASS" : "FAIL");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Each figure shows as it is measured, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Not "--session": QApplication takes that one for the session manager.
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--child-session")) {
        return runSession(static_cast<quint16>(arguments[2].toUInt()), arguments[3].toInt());
    }
    const bool memoryOnly = arguments.contains(QStringLiteral("--memory"));
    if (!arguments.contains(QStringLiteral("--spread"))) {
        bench::pinToCurrentCpu();
    }
    const bool ok =
        (memoryOnly || measurePacing()) && measureMemory(QCoreApplication::applicationFilePath());
    return ok ? 0 : 1;
}
