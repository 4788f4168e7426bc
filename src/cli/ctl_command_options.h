// The options of one command (play, hdr, user): "--name VALUE" or "--name=VALUE", each option
// once, among the command's operands. Common options are taken out before a command sees its words.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

struct CommandOptions {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> values;  // by the option's name, dashes kept
    std::string problem;                                     // empty when the words were read

    // The option's value, or null when it was not given.
    const std::string* value(std::string_view name) const;
};

// names: the options the command takes, each with its value.
CommandOptions parseCommandOptions(std::string_view command, const std::vector<std::string>& args,
                                   std::span<const std::string_view> names);

// "a,b,c" split at each comma; an empty text gives one empty part.
std::vector<std::string> splitAtCommas(std::string_view text);

}  // namespace kvr
