// The options of each command, in one table, and how a command's words are read with them: each
// option "--name VALUE" or "--name=VALUE", once, among the command's operands. Before the command
// word an option is a common one; after it, verify's options are taken ahead of the common ones
// (so "kvr4100-ctl --json verify" prints JSON while "kvr4100-ctl verify --json FILE" writes a
// report), and the other commands' options pass to the command after the common ones are taken.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

struct CommandOptionSet {
    std::string_view command;
    std::span<const std::string_view> options;
    // Options that take no value ("--verify"); read as given with an empty value.
    std::span<const std::string_view> flags = {};
    // Its options are read, with their values, before the common options are looked for.
    bool aheadOfCommonOptions = false;
};

inline constexpr std::string_view kVerifyOptions[] = {
    "--formats", "--outputs", "--runs", "--tolerance", "--settle-ms", "--csv", "--json",
};
inline constexpr std::string_view kPlayOptions[] = {"--delay-ms"};
inline constexpr std::string_view kUserOptions[] = {"--mode", "--levels"};
inline constexpr std::string_view kHdrOptions[] = {
    "--max-l",     "--min-l", "--max-cll", "--max-fall", "--eotf",
    "--primaries", "--red",   "--green",   "--blue",     "--white",
};

inline constexpr std::string_view kPatchesOptions[] = {"--server", "--csv", "--tolerance",
                                                       "--count"};
inline constexpr std::string_view kPatchesFlags[] = {"--verify"};

inline constexpr CommandOptionSet kCommandOptionSets[] = {
    {"verify", kVerifyOptions, {}, true},
    {"play", kPlayOptions},
    {"user", kUserOptions},
    {"hdr", kHdrOptions},
    {"patches", kPatchesOptions, kPatchesFlags},
};

// The options the command takes with a value; none for a command without any.
std::span<const std::string_view> optionsOf(std::string_view command);
// The options the command takes without a value.
std::span<const std::string_view> flagsOf(std::string_view command);

// Whether the word ("--option" or "--option=value") is an option of the command that is read ahead
// of the common options.
bool isOptionAheadOfCommon(std::string_view command, std::string_view word);

// Whether the word ("--option" or "--option=value") names an option of the command.
bool isCommandOption(std::string_view command, std::string_view word);

struct CommandOptions {
    std::vector<std::string> operands;
    // By the option's name, dashes kept; a flag given has an empty value.
    std::map<std::string, std::string, std::less<>> values;
    std::string problem;  // empty when the words were read

    // The option's value, or null when it was not given.
    const std::string* value(std::string_view name) const;
};

// The command's words after its own word, read with the command's options from the table.
CommandOptions parseCommandOptions(std::string_view command, const std::vector<std::string>& args);

// The whole number the text is, in decimal and without a sign, when it lies from least to most.
std::optional<long long> wholeNumber(std::string_view text, long long least, long long most);

// "a,b,c" split at each comma; an empty text gives one empty part.
std::vector<std::string> splitAtCommas(std::string_view text);

}  // namespace kvr
