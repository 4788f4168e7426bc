/*
 * Rewrites the file names in a split command line as absolute paths, resolved against the current
 * folder of this process. withAbsoluteFiles walks the words once, looks up in a small table which
 * options of the command carry a file, and changes only those values and the operands of play.
 */
#include "cli/ctl_file_arguments.h"

#include <algorithm>
#include <string_view>

#include <QDir>
#include <QString>

namespace kvr {

namespace {

std::string absolute(const std::string& path) {
    return QDir::current().absoluteFilePath(QString::fromStdString(path)).toStdString();
}

// The options whose value names a file, by command.
struct FileOption {
    std::string_view command;
    std::string_view option;
};
constexpr FileOption kFileOptions[] = {{"verify", "--csv"}, {"verify", "--json"}};

bool namesFile(std::string_view command, std::string_view option) {
    return std::ranges::any_of(kFileOptions, [&](const FileOption& file) {
        return file.command == command && file.option == option;
    });
}

}  // namespace

std::vector<std::string> withAbsoluteFiles(std::vector<std::string> command) {
    if (command.empty()) {
        return command;
    }
    const std::string verb = command.front();
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string& word = command[i];
        if (word.starts_with("--")) {
            const std::size_t equals = word.find('=');
            std::string option = word.substr(0, equals);
            if (equals != std::string::npos) {
                if (namesFile(verb, option)) {
                    // In the folder /work, "--csv=bench.csv" becomes "--csv=/work/bench.csv".
                    word = option.append("=").append(absolute(word.substr(equals + 1)));
                }
            } else if (i + 1 < command.size()) {
                // The option's value follows it.
                ++i;
                // The value is stepped over whether or not it names a file; otherwise the 500 in
                // "play --delay-ms 500 steps.txt" would be made absolute as an operand.
                if (namesFile(verb, option)) {
                    command[i] = absolute(command[i]);
                }
            }
        } else if (verb == "play") {
            // play's operand is its history file.
            word = absolute(word);
        }
    }
    return command;
}

}  // namespace kvr
