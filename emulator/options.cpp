/*
 * Turns the command line into Options through a table of rules, each pairing an option name with
 * whether it takes a value and a lambda that checks and stores it. parseOptions walks the
 * arguments from left to right, finds the rule by exact name, fetches the value and runs the
 * lambda, whose returned text is empty on success. The first error or help request ends the walk.
 * Values are stored as they are met, so a repeated option overwrites its earlier value, while
 * --error-on collects them.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "text_escapes.h"

namespace emu {
namespace {

// Accepts the text only if the whole of it is a number. std::from_chars skips no leading blanks
// and takes no plus sign, and the end check refuses leftovers, so "12x", " 12", "+12" and, for a
// whole number, "1.5" give nullopt. A value too large for T is refused through ec, and so is a
// minus sign for an unsigned T.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    // from_chars reads "inf" and "nan" as numbers. A NaN would get through applyRanged, since both
    // of its range comparisons are false for NaN.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

std::string badValue(std::string_view option, std::string_view value, std::string_view expected) {
    return "invalid value '" + std::string(value) + "' for " + std::string(option) + " (expected " +
           std::string(expected) + ")";
}

struct OptionRule {
    std::string_view name;
    // False makes an inline value such as --silent=1 an error; apply then receives an empty
    // string.
    bool takesValue;
    std::function<std::string(Options&, const std::string&)> apply;  // returns an error or ""
};

// Both limits are themselves allowed. T is deduced from the limits and the target together, so an
// int target needs limits such as 0 and 99, a double target 0.0 and 100.0. The target is written
// only after the check, so a refused value leaves it as it was.
template <typename T>
std::string applyRanged(std::string_view option, const std::string& value, T low, T high,
                        std::string_view expected, T& target) {
    auto number = parseNumber<T>(value);
    if (!number || *number < low || *number > high)
        return badValue(option, value, expected);
    target = *number;
    return {};
}

const std::vector<OptionRule>& optionRules() {
    // Built on the first call and kept for the whole run, so the rule pointer that parseOptions
    // takes stays valid.
    static const std::vector<OptionRule> rules = {
        {"--edition", true,
         [](Options& o, const std::string& v) -> std::string {
             if (v == "kestrel")
                 o.edition = Edition::Kestrel;
             else if (v == "summit")
                 o.edition = Edition::Summit;
             else
                 return badValue("--edition", v, "kestrel or summit");
             return {};
         }},
        {"--firmware", true,
         [](Options& o, const std::string& v) {
             return applyRanged("--firmware", v, 0, 99, "a whole number from 0 to 99", o.firmware);
         }},
        {"--input", true,
         [](Options& o, const std::string& v) -> std::string {
             if (v == "rgb")
                 o.input = InputType::Rgb;
             else if (v == "ycbcr")
                 o.input = InputType::YCbCr;
             else
                 return badValue("--input", v, "rgb or ycbcr");
             return {};
         }},
        {"--depth", true,
         [](Options& o, const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || (*n != 8 && *n != 10 && *n != 12))
                 return badValue("--depth", v, "8, 10 or 12");
             o.depth = *n;
             return {};
         }},
        {"--latency-ms", true,
         [](Options& o, const std::string& v) {
             return applyRanged("--latency-ms", v, 0, 60000, "milliseconds from 0 to 60000",
                                o.latencyMs);
         }},
        {"--transcript", true,
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--transcript needs a file name";
             o.transcriptPath = v;
             return {};
         }},
        {"--link", true,
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--link needs a path";
             o.linkPath = v;
             return {};
         }},
        {"--silent", false,
         [](Options& o, const std::string&) -> std::string {
             o.silent = true;
             return {};
         }},
        {"--error-on", true,
         [](Options& o, const std::string& v) -> std::string {
             // An empty value is kept too; UnitModel::answer compares whole lines, so it matches a
             // line that is just a CR.
             o.errorOn.push_back(v);
             return {};
         }},
        {"--byte-by-byte", false,
         [](Options& o, const std::string&) -> std::string {
             o.byteByByte = true;
             return {};
         }},
        {"--stray", true,
         [](Options& o, const std::string& v) -> std::string {
             auto decoded = decodeEscapes(v);
             if (!decoded)
                 return badValue("--stray", v, "text with only the escapes \\r \\n \\t \\\\ \\xHH");
             o.stray = *decoded;
             return {};
         }},
        {"--hangup-after", true,
         [](Options& o, const std::string& v) -> std::string {
             auto n = parseNumber<std::uint64_t>(v);
             if (!n)
                 return badValue("--hangup-after", v, "a whole number of command lines, 0 or more");
             o.hangupAfter = *n;
             return {};
         }},
        {"--dut-gain", true,
         [](Options& o, const std::string& v) {
             return applyRanged("--dut-gain", v, 0.0, 100.0, "a number from 0 to 100", o.dutGain);
         }},
        {"--dut-offset", true,
         [](Options& o, const std::string& v) {
             return applyRanged("--dut-offset", v, -1023.0, 1023.0,
                                "10-bit codes from -1023 to 1023", o.dutOffset);
         }},
        {"--dut-noise", true,
         [](Options& o, const std::string& v) {
             return applyRanged("--dut-noise", v, 0.0, 1023.0, "10-bit codes from 0 to 1023",
                                o.dutNoise);
         }},
        {"--seed", true,
         [](Options& o, const std::string& v) -> std::string {
             auto n = parseNumber<std::uint64_t>(v);
             if (!n)
                 return badValue("--seed", v, "a whole number, 0 or more");
             o.seed = *n;
             return {};
         }},
    };
    return rules;
}

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult result;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins over whatever follows it, but an error in an earlier argument has already
        // returned.
        if (arg == "--help" || arg == "-h") {
            result.showHelp = true;
            return result;
        }
        // The optional keeps "--error-on=", an empty inline value, apart from "--error-on", which
        // takes the next argument. The split is at the first '=', so "--stray=a=b" gives "a=b".
        std::optional<std::string> inlineValue;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const OptionRule* rule = nullptr;
        for (const auto& candidate : optionRules()) {
            if (candidate.name == arg)
                rule = &candidate;
        }
        if (!rule) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        std::string value;
        // The next argument is taken whatever it looks like, which lets "--dut-offset -5" work;
        // the ++i keeps the loop from reading it again as an option.
        if (rule->takesValue) {
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < argc)
                value = argv[++i];
            else {
                result.error = arg + " needs a value";
                return result;
            }
        } else if (inlineValue) {
            result.error = arg + " takes no value";
            return result;
        }
        if (auto error = rule->apply(result.options, value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    return result;
}

}  // namespace emu
