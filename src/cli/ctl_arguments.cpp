/*
 * Sorts the program's words into common settings and the command with its own words, in one pass
 * from left to right. Words meant for the command are kept in their order in result.command, its
 * name first, in the form parseCommandOptions expects after that name. Help, version and errors
 * come back as an outcome with finished text.
 */
#include "cli/ctl_arguments.h"

#include <string_view>

#include "app/command_line.h"
#include "cli/command_options.h"
#include "cli/ctl_session.h"

namespace kvr {

namespace {

// Starts from a fresh result, so settings gathered before the error are dropped.
CtlArguments error(const std::string& text) {
    CtlArguments result;
    result.outcome = CtlArguments::Outcome::Error;
    result.text = "kvr4100-ctl: " + text + "\nTry 'kvr4100-ctl --help'.\n";
    return result;
}

}  // namespace

CtlArguments parseCtlArguments(const std::vector<std::string>& arguments) {
    CtlArguments result;
    bool help = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        // -h and -v: the short forms the window's program takes too.
        const bool option =
            !optionsEnded && (word.starts_with("--") || word == "-h" || word == "-v");
        if (!option) {
            result.command.emplace_back(word);
            continue;
        }
        // Tested before the common options, so "verify --json FILE" passes both words on. The
        // empty check must come first, as front() needs an element.
        if (!result.command.empty() && isOptionAheadOfCommon(result.command.front(), word)) {
            // The command's own: it reads the option and its value from its arguments.
            result.command.emplace_back(word);
            // Without "=" the next word is taken as the value, so a command read ahead of the
            // common options must not have flags: one would swallow the word after it.
            if (word.find('=') == std::string_view::npos) {
                if (i + 1 >= arguments.size()) {
                    return error(std::string(word) + " needs a value");
                }
                result.command.push_back(arguments[++i]);
            }
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
        } else if (word == "--json") {
            result.json = true;
        } else if (word == "--quiet") {
            result.quiet = true;
        } else if (word == "--window") {
            result.window = true;
        } else if (word == "--help" || word == "-h") {
            // Only noted, so the rest is still read: "--help verify" and "verify --help" both show
            // verify's usage, and a later error wins over help. Version returns at once.
            help = true;
        } else if (word == "--version" || word == "-v") {
            result.outcome = CtlArguments::Outcome::ShowVersion;
            result.text = "kvr4100-ctl " + std::string(kProgramVersion) + "\n";
            return result;
        } else if (word == "--port" || word.starts_with("--port=")) {
            std::string device;
            if (word == "--port") {
                if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                    return error("--port needs a device");
                }
                device = arguments[++i];
            } else {
                // Skips the seven characters of "--port="; nothing after them leaves device empty,
                // which is refused below.
                device = std::string(word.substr(7));
            }
            if (device.empty()) {
                return error("--port needs a device");
            }
            result.ports.push_back(std::move(device));
        } else if (!result.command.empty()) {
            // After the command word, an option of that command's own (hdr's --max-l).
            result.command.emplace_back(word);
        } else {
            return error("unknown option " + std::string(word));
        }
    }
    // Must come before the check for a missing command, since "--help" alone is valid.
    if (help) {
        result.outcome = CtlArguments::Outcome::ShowHelp;
        result.text = ctlUsage(result.command.empty() ? std::string_view{} : result.command[0]);
        return result;
    }
    if (result.command.empty()) {
        return error("no command given");
    }
    return result;
}

}  // namespace kvr
