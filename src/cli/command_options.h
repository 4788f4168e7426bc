// Options that belong to one command and are given after its word, each with a value
// ("verify --formats 1080p50,720p60"). Before the command word an option is a common one, so
// "kvr4100-ctl --json verify" prints JSON while "kvr4100-ctl verify --json FILE" writes a report.
#pragma once

#include <algorithm>
#include <string_view>

namespace kvr {

struct CommandOption {
    std::string_view command;
    std::string_view option;
};

inline constexpr CommandOption kCommandOptions[] = {
    {"verify", "--formats"},   {"verify", "--outputs"},   {"verify", "--runs"},
    {"verify", "--tolerance"}, {"verify", "--settle-ms"}, {"verify", "--csv"},
    {"verify", "--json"},
};

// word: "--option" (its value is the next word) or "--option=value".
inline bool isCommandOption(std::string_view command, std::string_view word) {
    const std::string_view name = word.substr(0, word.find('='));
    return std::ranges::any_of(kCommandOptions, [&](const CommandOption& option) {
        return option.command == command && option.option == name;
    });
}

}  // namespace kvr
