// bench_hostile_peer: a device that floods the port, against the real QtSerialPort binding, the
// command channel and the reply area's widget. Per probe: how long the wait took against its
// time-out, the peak memory against a floor probe (the same program talking to a well-behaved
// device), and for a flood while idle the rate at which bytes are read and dropped and the memory
// held afterwards. Each probe runs in a process of its own so that its peak is its own.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/clock.h"
#include "link/command_channel.h"
#include "link/qt/qt_serial_port.h"
#include "link/reply_area.h"
#include "panel/text_control.h"
#include "support/hostile_peer.h"
#include "ui/bindings.h"

namespace {

using kvr::CommandChannel;
using kvr::test::HostilePeer;

constexpr double kPeakTargetMb = 100.0;
constexpr double kWaitMarginMs = 100.0;
constexpr int kIdleMs = 3000;

// The script gives, in order, the text sent first, how many flood bytes follow, the byte repeated
// and the text sent after them. withoutAuth selects the command call and with it the time-out;
// idleFlood adds a second measurement after the command.
struct Probe {
    const char* name;
    HostilePeer::Script script;
    bool withoutAuth;
    bool idleFlood;
};

// Memory resident now, unlike the peak that the parent reads. The offset 6 skips "VmRSS:", and
// strtod() passes over the blanks and stops before the unit: 51200 kB gives 50.0. Without such a
// line the result is 0.
double heldMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0.0;
}

// Runs in the child: the program's side of the cable with a real reply area on screen.
int runProbe(const Probe& probe, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HostilePeer peer(probe.script);
    if (peer.devicePath().empty()) {
        std::fprintf(stderr, "bench_hostile_peer: no pseudo-terminal\n");
        return 1;
    }
    kvr::QtSerialPortBinding port({peer.devicePath()}, kvr::QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    CommandChannel channel(port, clock);
    kvr::TextArea rxText;
    const kvr::Subscription shown = kvr::showInReplyArea(channel.replyAreaText, rxText);
    QPlainTextEdit area;
    area.setReadOnly(true);
    kvr::Binder().bind(&area, rxText);
    area.resize(640, 240);
    area.show();
    channel.setAuthorized(true);
    port.portNames();
    port.bind(0);
    port.setBaudRate(115200);
    if (!port.open()) {
        std::fprintf(stderr, "bench_hostile_peer: cannot open the pseudo-terminal\n");
        return 1;
    }

    // Time-outs are counted in ticks of a sixtieth of a second, so 60 ticks make 1000 ms.
    const double timeoutMs = (probe.withoutAuth ? CommandChannel::kSendCmdWOAuthTimeoutTicks
                                                : CommandChannel::kSendCommandTimeoutTicks) *
                             1000.0 / 60.0;
    QElapsedTimer timer;
    timer.start();
    if (probe.withoutAuth) {
        channel.SendCmdWOAuth("ver?");
    } else {
        channel.SendCommand("ver?");
    }
    // Taken before the event loop turns, so that drawing the reply area is not counted as waiting.
    const double waitMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QApplication::processEvents();

    std::printf("%-42s wait %7.1f ms of %6.0f ms: %s", probe.name, waitMs, timeoutMs,
                waitMs <= timeoutMs + kWaitMarginMs ? "PASS" : "FAIL");
    std::printf("  reply kept %zu B, dropped %zu B, area %zu B\n", channel.Reply().size(),
                channel.ReplyDropped(), rxText.text().size());

    if (probe.idleFlood) {
        // Kept and dropped bytes together stand for all that was read. Subtracting this starting
        // sum leaves what arrived during the idle phase, whether it was kept or not.
        const std::size_t before = channel.Reply().size() + channel.ReplyDropped();
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
        // An unhindered loop would fire this about 300 times in the 3 seconds; a much lower count
        // means that reading the flood holds up the rest of the program.
        ticker.start(10);
        QElapsedTimer idle;
        idle.start();
        // qWait() keeps the event loop running, which a plain sleep would not, so reads and the
        // ticker go on. The rate uses the measured time, as the wait can overrun.
        QTest::qWait(kIdleMs);
        const double seconds = static_cast<double>(idle.nsecsElapsed()) / 1e9;
        const std::size_t read = channel.Reply().size() + channel.ReplyDropped() - before;
        std::printf(
            "%-42s discarded %.1f MB/s while idle; event loop turned %d times in %.1f s "
            "(10 ms timer); held %.1f MB\n",
            "", static_cast<double>(read) / seconds / 1e6, turns, seconds, heldMb());
    }
    // The child leaves through _Exit(), which does not flush stdio; without this its figures could
    // be lost when stdout is a pipe.
    std::fflush(stdout);
    return 0;
}

// Returns the child's peak in units of 1024 KiB, or -1 when it was killed by a signal or exited
// with a non-zero status.
double runInChild(const Probe& probe, int argc, char** argv) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // The child builds its own QApplication, and the parent has none to be duplicated. _Exit()
        // also skips the exit handlers and static destructors inherited from the parent.
        std::_Exit(runProbe(probe, argc, argv));
    }
    int status = 0;
    rusage usage{};
    // wait4() reports the usage of this one child, whereas RUSAGE_CHILDREN would give the largest
    // peak of all children so far.
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t fiftyMb = 50 * 1024 * 1024;
    const Probe floor{"floor: a device that answers OK", {"OK\r\n", 0, 'x', {}}, false, false};
    // The first three never send an OK, so their commands last until the time-out. The fourth puts
    // its OK on a line of its own after 52,428,800 bytes, and the fifth answers at once so that
    // its flood meets an idle program.
    const Probe probes[] = {
        {"printable flood during SendCmdWOAuth", {"", HostilePeer::kEndless, 'x', {}}, true, false},
        {"NUL flood during SendCmdWOAuth", {"", HostilePeer::kEndless, '\0', {}}, true, false},
        {"0xFF flood during SendCommand", {"", HostilePeer::kEndless, '\xff', {}}, false, false},
        {"50 MB burst, then OK, during SendCommand",
         {"", fiftyMb, 'x', "\r\nOK\r\n"},
         false,
         false},
        {"answers OK, then floods while idle",
         {"OK\r\n", HostilePeer::kEndless, 'x', {}},
         false,
         true},
    };

    const double floorMb = runInChild(floor, argc, argv);
    if (floorMb < 0) {
        return 1;
    }
    bool ok = true;
    for (const Probe& probe : probes) {
        const double peak = runInChild(probe, argc, argv);
        if (peak < 0) {
            return 1;
        }
        const bool pass = peak < kPeakTargetMb;
        // A missed target does not stop the remaining probes, while a failed child ends the
        // benchmark at once.
        ok = ok && pass;
        std::printf("%-42s peak %.1f MB = %.2f x the floor's %.1f MB, target < %.0f MB: %s\n\n", "",
                    peak, peak / floorMb, floorMb, kPeakTargetMb, pass ? "PASS" : "FAIL");
    }
    // Only the memory peaks decide the exit status; the verdict on each wait appears in the
    // child's printed line.
    return ok ? 0 : 1;
}
