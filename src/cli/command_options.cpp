/*
 * Looks up which options a command takes and splits its words into operands and option values. The
 * queries and parseCommandOptions read the same table through setOf, so adding an option there is
 * enough for it to be recognised. Failures come back as text in problem, not as exceptions.
 */
#include "cli/command_options.h"

#include <algorithm>
#include <charconv>

namespace kvr {

namespace {

std::string_view optionName(std::string_view word) {
    return word.substr(0, word.find('='));
}

// Gives null for a command that is not in the table; optionsOf and flagsOf turn that into empty
// spans, so such a command takes operands but no options.
const CommandOptionSet* setOf(std::string_view command) {
    const auto* const found =
        std::ranges::find(kCommandOptionSets, command, &CommandOptionSet::command);
    return found == std::end(kCommandOptionSets) ? nullptr : found;
}

}  // namespace

std::span<const std::string_view> optionsOf(std::string_view command) {
    const CommandOptionSet* set = setOf(command);
    return set == nullptr ? std::span<const std::string_view>{} : set->options;
}

std::span<const std::string_view> flagsOf(std::string_view command) {
    const CommandOptionSet* set = setOf(command);
    return set == nullptr ? std::span<const std::string_view>{} : set->flags;
}

// Searches flags as well as options with a value, and ignores anything after "=".
bool isCommandOption(std::string_view command, std::string_view word) {
    const std::string_view name = optionName(word);
    return std::ranges::find(optionsOf(command), name) != optionsOf(command).end() ||
           std::ranges::find(flagsOf(command), name) != flagsOf(command).end();
}

bool isOptionAheadOfCommon(std::string_view command, std::string_view word) {
    const CommandOptionSet* set = setOf(command);
    return set != nullptr && set->aheadOfCommonOptions && isCommandOption(command, word);
}

const std::string* CommandOptions::value(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

// Stops at the first problem. The result then still holds what was read before it, so callers have
// to look at problem first.
CommandOptions parseCommandOptions(std::string_view command, const std::vector<std::string>& args) {
    const std::span<const std::string_view> names = optionsOf(command);
    const std::span<const std::string_view> flags = flagsOf(command);
    CommandOptions result;
    const auto fail = [&](std::string problem) {
        result.problem = std::move(problem);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // A word with a single dash, such as "-5", counts as an operand.
        if (!word.starts_with("--")) {
            result.operands.emplace_back(word);
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        if (std::ranges::find(flags, name) != flags.end()) {
            if (equals != std::string_view::npos) {
                return fail(std::string(name) + " takes no value");
            }
            // emplace does not replace an existing entry, so a false second means a repeat.
            if (!result.values.emplace(std::string(name), std::string()).second) {
                return fail(std::string(name) + " is given more than once");
            }
            continue;
        }
        if (std::ranges::find(names, name) == names.end()) {
            return fail(std::string(command) + " has no option " + std::string(name));
        }
        std::string value;
        // Only the first "=" separates: "--csv=a=b" gives "a=b", and "--csv=" gives an empty value
        // that is accepted.
        if (equals != std::string_view::npos) {
            value = std::string(word.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, even with leading dashes, and the
            // loop then skips it.
            value = args[++i];
        } else {
            return fail(std::string(name) + " needs a value");
        }
        if (!result.values.emplace(std::string(name), std::move(value)).second) {
            return fail(std::string(name) + " is given more than once");
        }
    }
    return result;
}

std::optional<long long> wholeNumber(std::string_view text, long long least, long long most) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12ms" stops at the "m" and is refused, as are " 5" and
    // "+5". A value too large for long long sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> splitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma the count is npos and substr takes the rest, so n commas give n + 1
        // parts: "75,,0" gives "75", "" and "0".
        parts.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace kvr
