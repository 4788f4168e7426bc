#include "cli/ctl_play.h"

#include <string_view>

#include <QString>

#include "cli/command_options.h"
#include "cli/ctl_outcome.h"
#include "history/history_file.h"
#include "link/typed_value.h"

namespace kvr {

namespace {

constexpr std::string_view kDelayOption = kPlayOptions[0];

// The command lines written to the unit while it lives.
class SentLines {
public:
    explicit SentLines(CommandChannel& channel)
        : m_subscription(channel.exchanged.connect([this](const ChannelEvent& event) {
              if (event.kind == ChannelEvent::Kind::Sent) {
                  ++m_count;
              }
          })) {}
    SentLines(const SentLines&) = delete;
    SentLines& operator=(const SentLines&) = delete;
    ~SentLines() = default;

    int count() const { return m_count; }

private:
    int m_count = 0;
    Subscription m_subscription;
};

// A name no replay rule knows sends nothing, as in the window, where the labels show the name all
// the same; listed like the other rows, it would read as shown on the unit. The name comes from
// the file: one that is not printable text is not echoed to the terminal.
std::string nothingSentText(const std::string& name) {
    if (name.empty()) {
        return "nothing sent, its Pattern cell is empty";
    }
    return sendableAsTyped(name) ? "nothing sent, no pattern is named \"" + name + "\""
                                 : "nothing sent, its Pattern cell names no pattern";
}

}  // namespace

CtlPlay::CtlPlay(Controller& controller) : m_controller(controller) {}

std::optional<CtlResult> CtlPlay::prepare(const std::vector<std::string>& args) {
    const CommandOptions options = parseCommandOptions("play", args);
    if (!options.problem.empty()) {
        return ctlRefused(options.problem);
    }
    if (options.operands.size() != 1) {
        return ctlRefused("play takes one history file");
    }
    if (const std::string* text = options.value(kDelayOption)) {
        const std::optional<long long> delayMs = wholeNumber(*text, 0, kMaxPlayDelayMs);
        if (!delayMs) {
            return ctlRefused("--delay-ms takes a whole number of milliseconds from 0 to " +
                              std::to_string(kMaxPlayDelayMs) + ", not \"" + *text + "\"");
        }
        m_delay = std::chrono::milliseconds(*delayMs);
    }
    m_path = options.operands.front();
    HistoryFileRead read = readHistoryFile(m_path);
    if (!read.problem.empty()) {
        return ctlRefused("the history could not be read from " + m_path + " because " +
                          read.problem);
    }

    // The rows join the list as the File menu's "Append" puts them there, so rows chosen earlier in
    // the session stay; the replay starts at the first of them.
    ListBox& list = m_controller.history.User_LB;
    m_first = list.rowCount();
    m_count = static_cast<int>(read.rows.size());
    list.appendRows(std::move(read.rows));
    return std::nullopt;
}

bool CtlPlay::sendNext() {
    // A refused row or a lost link ended the play early.
    if (m_result.status != CtlResult::kOk || m_row >= m_count) {
        return false;
    }
    HistoryList& history = m_controller.history;
    // The reply area's notes of this row alone.
    const ReplyAreaNotes notes(m_controller.channel);
    const SentLines sent(m_controller.channel);
    if (m_row == 0) {
        history.User_LB.select(m_first);
        history.Send_PB.click();
    } else {
        history.SendNext_PB.click();
    }
    const int row = m_row + 1;
    if (ctlLinkLost(m_controller, m_result)) {
        m_result.problem += " at " + m_path + " row " + std::to_string(row);
        return false;
    }
    if (!notes.last().empty()) {
        // The replay refused the row's cells before any of its lines went out.
        m_result.status = CtlResult::kRefused;
        m_result.problem = m_path + " row " + std::to_string(row) + ": " + notes.last();
        return false;
    }
    const std::string& pattern = m_controller.state.Pattern_LBL.text();
    m_played.append(
        QJsonObject{{"row", row},
                    {"group", QString::fromStdString(m_controller.state.Group_LBL.text())},
                    {"pattern", QString::fromStdString(pattern)},
                    {"lines", sent.count()}});
    m_result.text += "row " + std::to_string(row) + ": " +
                     (sent.count() == 0 ? nothingSentText(pattern) : pattern) + "\n";
    ++m_row;
    return m_row < m_count;
}

CtlResult CtlPlay::finish() {
    CtlResult result = m_result;
    result.json["played"] = m_played;
    result.json["rows"] = m_count;
    return result;
}

CtlResult ctlPlay(Controller& controller, const std::vector<std::string>& args) {
    CtlPlay play(controller);
    if (std::optional<CtlResult> refused = play.prepare(args)) {
        return *refused;
    }
    while (play.sendNext()) {
        controller.channel.clock().sleepFor(play.delay());
    }
    return play.finish();
}

}  // namespace kvr
