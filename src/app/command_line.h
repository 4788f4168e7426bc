// The program's command line: kvr4100-desktop [--port DEVICE]... [--help] [--version].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QStringList>

#include "version.h"

namespace kvr {

inline constexpr std::string_view kProgramName = "kvr4100-desktop";
inline constexpr std::string_view kProgramVersion = kVersion;

struct CommandLine {
    enum class Outcome { Run, ShowHelp, ShowVersion, Error };

    Outcome outcome = Outcome::Run;
    // The serial devices named with --port, in the order given; empty = every port found.
    std::vector<std::string> ports;
    // The help or version text for standard output, or the error for standard error.
    std::string text;
    // What the program exits with when it does not run: 0 after help or version, 2 after an error.
    int exitCode = 0;
};

// arguments: the whole list as the program received it, its own name first. The GUI toolkit's own
// options (-platform NAME, -style=NAME, -reverse and the like) are passed over, so the list can be
// read before the toolkit starts, with or without a display, and the toolkit still sees them.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace kvr
