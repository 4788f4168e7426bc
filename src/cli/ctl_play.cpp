#include "cli/ctl_play.h"

#include <array>
#include <charconv>
#include <chrono>
#include <string_view>

#include <QJsonArray>
#include <QString>

#include "cli/ctl_command_options.h"
#include "cli/ctl_outcome.h"
#include "history/history_file.h"

namespace kvr {

namespace {

constexpr std::string_view kDelayOption = "--delay-ms";
constexpr std::array<std::string_view, 1> kPlayOptions{kDelayOption};

// A whole number of milliseconds from 0 to kMaxPlayDelayMs; -1 when the text is not one.
long long delayFrom(std::string_view text) {
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kMaxPlayDelayMs) {
        return -1;
    }
    return value;
}

}  // namespace

CtlResult ctlPlay(Controller& controller, const std::vector<std::string>& args) {
    const CommandOptions options = parseCommandOptions("play", args, kPlayOptions);
    if (!options.problem.empty()) {
        return ctlRefused(options.problem);
    }
    if (options.operands.size() != 1) {
        return ctlRefused("play takes one history file");
    }
    long long delayMs = 0;
    if (const std::string* text = options.value(kDelayOption)) {
        delayMs = delayFrom(*text);
        if (delayMs < 0) {
            return ctlRefused("--delay-ms takes a whole number of milliseconds from 0 to " +
                              std::to_string(kMaxPlayDelayMs) + ", not \"" + *text + "\"");
        }
    }
    const std::string& path = options.operands.front();
    HistoryFileRead read = readHistoryFile(path);
    if (!read.problem.empty()) {
        return ctlRefused("the history could not be read from " + path + " because " +
                          read.problem);
    }

    // The rows join the list as the File menu's "Append" puts them there, so rows chosen earlier in
    // the session stay; the replay starts at the first of them.
    HistoryList& history = controller.history;
    ListBox& list = history.User_LB;
    const int first = list.rowCount();
    const int count = static_cast<int>(read.rows.size());
    list.appendRows(std::move(read.rows));

    CtlResult result;
    QJsonArray played;
    ReplyAreaNotes notes(controller.channel);
    for (int row = 0; row < count; ++row) {
        if (row == 0) {
            list.select(first);
            history.Send_PB.click();
        } else {
            controller.channel.clock().sleepFor(std::chrono::milliseconds(delayMs));
            history.SendNext_PB.click();
        }
        if (ctlLinkLost(controller, result)) {
            result.problem += " at " + path + " row " + std::to_string(row + 1);
            break;
        }
        if (!notes.last().empty()) {
            // The replay refused the row's cells before any of its lines went out.
            result.status = CtlResult::kRefused;
            result.problem = path + " row " + std::to_string(row + 1) + ": " + notes.last();
            break;
        }
        const std::string& pattern = controller.state.Pattern_LBL.text();
        played.append(
            QJsonObject{{"row", row + 1},
                        {"group", QString::fromStdString(controller.state.Group_LBL.text())},
                        {"pattern", QString::fromStdString(pattern)}});
        result.text += "row " + std::to_string(row + 1) + ": " + pattern + "\n";
    }
    result.json["played"] = played;
    result.json["rows"] = count;
    return result;
}

}  // namespace kvr
