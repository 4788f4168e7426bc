// Command-line options of the emulator and their parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emu {

enum class Edition { Kestrel, Summit };
enum class InputType { Rgb, YCbCr };

struct Options {
    Edition edition = Edition::Summit;
    int firmware = 30;
    InputType input = InputType::Rgb;
    int depth = 12;
    int latencyMs = 0;
    std::string transcriptPath;
    std::string linkPath;

    bool silent = false;
    std::vector<std::string> errorOn;
    bool byteByByte = false;
    std::string stray;
    // Unset when the option is absent, as 0 is an accepted value.
    std::optional<std::uint64_t> hangupAfter;

    double dutGain = 1.0;
    double dutOffset = 0.0;
    double dutNoise = 0.0;
    // When unset, main draws a seed from std::random_device.
    std::optional<std::uint64_t> seed;
};

// After an error or a help request, options holds just what the earlier arguments set, so showHelp
// and error have to be checked first.
struct ParseResult {
    Options options;
    bool showHelp = false;
    std::string error;  // empty when the command line was accepted
};

ParseResult parseOptions(int argc, const char* const* argv);

}  // namespace emu
