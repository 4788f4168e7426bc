// The scan with K silent ports before the unit, K = 0 to 8: the time from the start of ScanPorts to
// its end with the unit connected (the scan, the firmware gate and the model query), through the
// real QtSerialPort binding to emulators on pseudo-terminals. The floor is one reply time-out of
// the identity query on top of K = 0, measured in the same run; the target is one time-out + 0.3 s.
// Then `kvr4100-ctl ports` over the same ports, process start to exit, held to the same target
// with its own K = 0 under its floor: it asks every port at once too, and waits for each of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "emulator_launch.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/connection.h"
#include "link/link_panel.h"
#include "link/qt/qt_serial_port.h"
#include "panel/dialogs.h"
#include "process_timing.h"
#include "sample_figures.h"

namespace {

constexpr int kMostSilentPorts = 8;
constexpr int kRuns = 3;
constexpr double kTargetSlackMs = 300.0;

// Counts the messages instead of showing them: a scan that shows one did not connect cleanly.
class CountingDialogs final : public kvr::Dialogs {
public:
    int messages = 0;
    void showMessage(std::string_view /*text*/) override { ++messages; }
    Answer ask(Icon /*icon*/, std::string_view /*message*/, std::string_view /*defaultCaption*/,
               std::string_view /*otherCaption*/) override {
        return Answer::DefaultButton;
    }
    std::optional<std::string> chooseOpenFile() override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(std::string_view /*proposedName*/,
                                              FileType /*type*/) override {
        return std::nullopt;
    }
};

// Milliseconds to connected over the given ports; negative when the unit was not connected.
double timeScan(const std::vector<std::string>& ports) {
    kvr::QtSerialPortBinding binding(ports, kvr::QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    kvr::CommandChannel channel(binding, clock);
    kvr::LinkPanel panel;
    CountingDialogs dialogs;
    kvr::Connection connection(channel, panel, dialogs);
    connection.BaudPopup_Open();

    const auto start = std::chrono::steady_clock::now();
    connection.ScanPorts();
    const auto end = std::chrono::steady_clock::now();
    if (panel.Connected_Text.text() != kvr::Connection::kConnectedTrue || !channel.Authorized() ||
        dialogs.messages != 0) {
        std::fprintf(stderr, "bench_scan: the unit was not connected over %zu ports\n",
                     ports.size());
        return -1;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Milliseconds from the start of `kvr4100-ctl ports` over the given ports to its end; negative
// when it failed.
double timeCtlPorts(const std::vector<std::string>& ports, const QProcessEnvironment& environment) {
    QStringList arguments;
    for (const std::string& port : ports) {
        arguments << QStringLiteral("--port") << QString::fromStdString(port);
    }
    arguments << QStringLiteral("ports");
    return bench::timeProcess(QStringLiteral(KVR_CTL_PATH), arguments, environment);
}

// One line per K: the median, the range, the median above the floor (one time-out on top of K = 0),
// and whether the target holds (every K > 0 within one time-out + the slack).
void printByK(const std::vector<std::vector<double>>& samples, double timeOutMs) {
    const double noSilentMs = bench::median(samples[0]);
    std::printf("time-out of the identity query %.0f ms; K = 0 median %.1f ms; target %.0f ms\n",
                timeOutMs, noSilentMs, timeOutMs + kTargetSlackMs);
    std::printf("%3s %10s %21s %16s %8s\n", "K", "median ms", "range ms", "vs time-out+K0",
                "target");
    bool allMet = true;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const std::vector<double>& values = samples[k];
        const double median = bench::median(values);
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        const double floorMs = k == 0 ? noSilentMs : timeOutMs + noSilentMs;
        const bool met = median <= (k == 0 ? noSilentMs : timeOutMs) + kTargetSlackMs;
        allMet = allMet && met;
        std::printf("%3zu %10.1f %10.1f - %8.1f %+15.1f %8s\n", k, median, *low, *high,
                    median - floorMs, met ? "met" : "MISSED");
    }
    std::printf("%s\n", allMet ? "every K within one time-out + 0.3 s" : "target missed");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    std::vector<std::unique_ptr<bench::EmulatorLaunch>> silent;
    for (int i = 0; i < kMostSilentPorts; ++i) {
        silent.push_back(std::make_unique<bench::EmulatorLaunch>(QStringList{"--silent"}));
        if (silent.back()->devicePath().empty()) {
            std::fprintf(stderr, "bench_scan: %s\n", silent.back()->error().c_str());
            return 1;
        }
    }
    const bench::EmulatorLaunch unit({});
    if (unit.devicePath().empty()) {
        std::fprintf(stderr, "bench_scan: %s\n", unit.error().c_str());
        return 1;
    }

    // A runtime folder of its own, so that no running window takes part.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // Runs of every K alternate, so that a slower moment of the machine weighs on all alike.
    std::vector<std::vector<double>> samples(kMostSilentPorts + 1);
    std::vector<std::vector<double>> ctlSamples(kMostSilentPorts + 1);
    for (int run = 0; run < kRuns; ++run) {
        for (int k = 0; k <= kMostSilentPorts; ++k) {
            std::vector<std::string> ports;
            ports.reserve(static_cast<std::size_t>(k) + 1);
            for (int i = 0; i < k; ++i) {
                ports.push_back(silent[static_cast<std::size_t>(i)]->devicePath());
            }
            ports.push_back(unit.devicePath());
            const double ms = timeScan(ports);
            const double ctlMs = timeCtlPorts(ports, environment);
            if (ms < 0 || ctlMs < 0) {
                return 1;
            }
            samples[static_cast<std::size_t>(k)].push_back(ms);
            ctlSamples[static_cast<std::size_t>(k)].push_back(ctlMs);
        }
    }

    const double timeOutMs =
        std::chrono::duration<double, std::milli>(kvr::CommandChannel::kSendCmdWOAuthTimeoutTicks *
                                                  kvr::Clock::kTick)
            .count();
    std::printf("ScanPorts to connected, K silent ports before the unit, %d runs each\n", kRuns);
    printByK(samples, timeOutMs);
    std::printf("\nkvr4100-ctl ports, process start to exit, the same ports, %d runs each\n",
                kRuns);
    printByK(ctlSamples, timeOutMs);
    return 0;
}
