// How close kvr4100-ctl's verify of one format and output, both runs, settle time 0, comes to the
// bare round trips of the lines it sends: the session, Quick Setup, the choices, the runs and the
// report over the QtSerialPort binding, against a raw termios client sending the same lines to an
// emulator of its own. The two take turns, verify by verify.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include "app/controller.h"
#include "cli/ctl_session.h"
#include "cpu_pinning.h"
#include "link/qt/qt_serial_port.h"
#include "paired_units.h"
#include "program_rig.h"
#include "raw_termios_client.h"
#include "sample_figures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUp = 3;
constexpr int kVerifies = 30;
constexpr double kRatioTarget = 1.25;
constexpr auto kRawTimeout = std::chrono::milliseconds(2000);

bool measureVerify() {
    bench::PairedUnits units;
    if (!units.start("bench_ctl_verify")) {
        return false;
    }
    bench::RawTermiosClient& client = units.client;

    bench::ProgramRig program(units.programUnit.devicePath(), /*quietDialogs=*/true);
    kvr::Controller& controller = program.controller;
    kvr::CtlSession session(controller);
    // As kvr4100-ctl verify without --json: the report's JSON is built only for --json or --json
    // FILE.
    session.jsonWanted = false;
    if (session.start().status != kvr::CtlResult::kOk) {
        std::fprintf(stderr, "bench_ctl_verify: no unit on %s\n",
                     units.programUnit.devicePath().c_str());
        return false;
    }
    // The lines one verify sends, as written, for the raw client to send in turn.
    std::vector<std::string> lines;
    const kvr::Subscription sent =
        controller.channel.exchanged.connect([&lines](const kvr::ChannelEvent& event) {
            if (event.kind == kvr::ChannelEvent::Kind::Sent) {
                lines.emplace_back(event.text);
            }
        });
    const std::vector<std::string> verify{"verify",    "--formats",   "1080p50", "--outputs",
                                          "RGB-Video", "--settle-ms", "0"};

    std::vector<double> verifyUs;
    std::vector<double> rawUs;
    for (int i = 0; i < kWarmUp + kVerifies; ++i) {
        lines.clear();
        const auto start = Clock::now();
        const kvr::CtlResult result = session.run(verify);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (result.status != kvr::CtlResult::kOk) {
            std::fprintf(stderr, "bench_ctl_verify: verify ended with status %d: %s\n",
                         result.status, result.problem.c_str());
            return false;
        }
        // What was written, without its carriage return, which the raw client adds.
        for (std::string& line : lines) {
            line.pop_back();
        }
        const std::optional<double> raw =
            bench::sumOfRoundTripsUs(client, lines, kRawTimeout, "bench_ctl_verify");
        if (!raw) {
            return false;
        }
        if (i >= kWarmUp) {
            verifyUs.push_back(us);
            rawUs.push_back(*raw);
        }
    }
    std::printf(
        "verify of one format and output, both runs, settle 0 (%zu lines), %zu each, median "
        "(90th percentile):\n",
        lines.size(), verifyUs.size());
    bench::printAgainstFloor("kvr4100-ctl verify", verifyUs, "sum of its raw round trips", rawUs,
                             kRatioTarget);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--spread"))) {
        std::printf("placement left to the scheduler\n");
    } else {
        bench::pinToCurrentCpu();
    }
    return measureVerify() ? 0 : 1;
}
