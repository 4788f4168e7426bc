// kvr4100-emulator: a KVR-4100 unit on a pseudo-terminal, for trying and testing the desktop
// program.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "device_link.h"
#include "emulator_loop.h"
#include "help_text.h"
#include "options.h"
#include "pty_device.h"
#include "stop_signal.h"
#include "transcript.h"
#include "unit_model.h"

namespace {

// Start-up failures exit with 1, which keeps them apart from the 2 for a wrong command line.
int fail(const std::string& message) {
    std::fprintf(stderr, "kvr4100-emulator: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const emu::ParseResult parsed = emu::parseOptions(argc, argv);
    if (parsed.showHelp) {
        std::fputs(emu::helpText().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kvr4100-emulator: %s (try --help)\n", parsed.error.c_str());
        return 2;
    }
    const emu::Options& options = parsed.options;

    // Installed before the terminal and the link exist, so that from then on SIGINT and SIGTERM
    // only record a request and main can return normally, running the destructors.
    emu::StopSignal stop;
    if (!stop.install())
        return fail(std::string("cannot watch for signals: ") + std::strerror(errno));

    emu::PtyDevice pty;
    if (auto error = pty.open(); !error.empty())
        return fail(error);

    emu::Transcript transcript;
    if (!options.transcriptPath.empty()) {
        if (auto error = transcript.open(options.transcriptPath); !error.empty())
            return fail(error);
    }
    // Declared after pty and so destroyed before it, on the error returns as well.
    emu::DeviceLink link;
    if (!options.linkPath.empty()) {
        if (auto error = link.create(options.linkPath, pty.slavePath()); !error.empty())
            return fail(error);
    }

    // Tests and scripts take the device from this first line, so it stands alone.
    std::printf("%s\n", pty.slavePath().c_str());
    // Standard output is fully buffered when it is a pipe, so without the flush a script waiting
    // for the path might not get it while the emulator runs.
    std::fflush(stdout);
    std::fprintf(
        stderr, "kvr4100-emulator: %s firmware %02d on %s%s%s\n",
        options.edition == emu::Edition::Summit ? "KVR-4100 Kestrel Summit" : "KVR-4100 Kestrel",
        options.firmware, pty.slavePath().c_str(), options.linkPath.empty() ? "" : " linked as ",
        options.linkPath.c_str());

    // Only an absent option leads to a random seed; 0 is a seed like any other. The same seed and
    // the same measurements in the same order repeat the noise.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    emu::UnitModel unit(options, seed);
    emu::EmulatorLoop loop(options, pty, stop, transcript, unit);
    return loop.run();
}
