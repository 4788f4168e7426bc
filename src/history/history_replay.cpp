#include "history/history_replay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/pattern_catalogue.h"
#include "catalogue/user_pattern_table.h"
#include "link/typed_value.h"
#include "panel/number_text.h"

namespace kvr {

namespace {

constexpr std::size_t kGrayCell = 1;
constexpr std::array<std::size_t, 3> kColorCells{2, 3, 4};

// A user-level history name read back through the table the user pattern buttons record from:
// the pattern it names and the mode its levels were written in.
struct UserLevelRule {
    const GrayUserPattern* gray = nullptr;  // one of the two is set
    const ColorUserPattern* color = nullptr;
    UserValueMode mode = UserValueMode::Percent;
};

std::optional<UserLevelRule> findUserLevelRule(std::string_view name) {
    for (const UserValueMode mode : kUserValueModes) {
        for (const auto& gray : kGrayUserPatterns) {
            if (gray.historyNames[modeIndex(mode)] == name) {
                return UserLevelRule{.gray = &gray, .mode = mode};
            }
        }
        for (const auto& color : kColorUserPatterns) {
            if (color.historyNames[modeIndex(mode)] == name) {
                return UserLevelRule{.color = &color, .mode = mode};
            }
        }
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 5> kCellNames{"Pattern", "Gray", "Red", "Green", "Blue"};

// What replaying a row means, decided before anything is sent.
struct Plan {
    std::vector<std::string> lines;
    std::optional<PatternLocation> checkmark;
    bool markBeforeSending = false;  // catalogue rows are marked first, user-level rows after
    std::string group;
    std::string pattern;
    // Set when a cell would put something other than one line of printable text on the serial
    // line; then nothing is sent and nothing else changes.
    std::string refusal;
};

// Four times the cell's leading number. The reading saturates at the 32-bit range a level has, so
// the product cannot overflow; the digits never carry a sign.
std::string timesFour(std::string_view cell) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return unsignedNumber(4 * std::clamp(leadingNumber(cell), lo, hi));
}

// A cell from a file can hold anything but a line break; one sent as written must stay one short
// line of printable text, or it could smuggle a command past the rule that chose the lines.
std::string refusalFor(int column, std::string_view cell) {
    const std::string name(kCellNames[static_cast<std::size_t>(column)]);
    if (std::string refusal = asTypedRefusal("its " + name + " cell", cell); !refusal.empty()) {
        return refusal;
    }
    if (cell.size() > HistoryReplay::kMaxLevelChars) {
        return "its " + name + " cell is longer than a level can be (" +
               std::to_string(cell.size()) + " characters)";
    }
    return {};
}

// The level line of a cell: an 8-bit level goes as its 10-bit code (four times its leading
// number), the other modes as written, after the check that keeps it one printable line.
bool appendLevel(Plan& plan, UserValueMode mode, std::size_t column, std::string_view cell) {
    if (mode == UserValueMode::EightBit) {
        plan.lines.push_back(timesFour(cell));
        return true;
    }
    plan.refusal = refusalFor(static_cast<int>(column), cell);
    if (!plan.refusal.empty()) {
        return false;
    }
    plan.lines.emplace_back(cell);
    return true;
}

Plan grayPlan(const GrayUserPattern& p, UserValueMode mode, const ListBox::Row& row) {
    Plan plan;
    plan.checkmark = p.item;
    plan.group = p.group;
    if (!p.firstCommand.empty()) {
        plan.lines.emplace_back(p.firstCommand);
    }
    plan.lines.emplace_back(p.levelCommand(mode));
    if (!appendLevel(plan, mode, kGrayCell, row[kGrayCell])) {
        return plan;
    }
    plan.lines.emplace_back(p.patternCommand);
    plan.pattern =
        std::string(p.labelPrefix) + row[kGrayCell] + std::string(kGrayLabelMarks[modeIndex(mode)]);
    return plan;
}

// Unlike the Color Window button, which sends "UColorRGB10" and one twelve-digit line, a replayed
// colour window sends the three components separately, as the colour field does.
Plan colorPlan(const ColorUserPattern& p, UserValueMode mode, const ListBox::Row& row) {
    Plan plan;
    plan.checkmark = p.item;
    plan.group = p.group;
    for (std::size_t c = 0; c < kColorCells.size(); ++c) {
        plan.lines.emplace_back(colorLevelCommands(mode)[c]);
        if (!appendLevel(plan, mode, kColorCells[c], row[kColorCells[c]])) {
            return plan;
        }
    }
    plan.lines.emplace_back(p.patternCommand);
    plan.pattern =
        std::string(p.labelPrefix) +
        colorLevelsText(mode, {row[kColorCells[0]], row[kColorCells[1]], row[kColorCells[2]]});
    return plan;
}

Plan planFor(const ListBox::Row& row, const GeneratorState& state) {
    const std::string& name = row[0];
    if (const auto rule = findUserLevelRule(name)) {
        return rule->gray != nullptr ? grayPlan(*rule->gray, rule->mode, row)
                                     : colorPlan(*rule->color, rule->mode, row);
    }
    Plan plan;
    plan.pattern = name;
    if (const auto found = findHistoryName(name)) {
        const PatternGroup& group = patternGroup(found->array);
        plan.checkmark = found;
        plan.markBeforeSending = true;
        plan.group = group.groupName;
        plan.pattern = state.pattern(found->array).caption(found->index);
        if (!group.rangeCommand.empty()) {
            plan.lines.emplace_back(group.rangeCommand);
        }
        plan.lines.emplace_back(group.commands[static_cast<std::size_t>(found->index)]);
    }
    // No rule knows the name: nothing is sent, and the labels show the raw name and no group.
    return plan;
}

}  // namespace

HistoryReplay::HistoryReplay(GeneratorState& state, CommandChannel& channel, HistoryList& history)
    : m_state(state), m_channel(channel), m_history(history) {
    m_history.Send_PB.setHandler([this] { SendListCommand(); });
    m_history.SendNext_PB.setHandler([this] { sendNext(); });
    m_history.SendPrev_PB.setHandler([this] { sendPrev(); });
}

void HistoryReplay::SendListCommand() {
    const ListBox& list = m_history.User_LB;
    const int selected = list.selectedIndex();
    if (selected < 0 || selected >= list.rowCount()) {
        return;
    }
    const Plan plan = planFor(list.row(selected), m_state);
    if (!plan.refusal.empty()) {
        m_channel.replyAreaText.notify("History row " + std::to_string(selected + 1) +
                                       " was not sent: " + plan.refusal + ".");
        return;
    }

    m_state.ClearPatternCheckmarks();
    const auto giveCheckmark = [&] {
        if (plan.checkmark) {
            m_state.pattern(plan.checkmark->array).mark(plan.checkmark->index);
        }
    };
    if (plan.markBeforeSending) {
        giveCheckmark();
    }
    for (const auto& line : plan.lines) {
        m_channel.SendCommand(line);
    }
    if (!plan.markBeforeSending) {
        giveCheckmark();
    }
    m_state.Group_LBL.setText(plan.group);
    m_state.Pattern_LBL.setText(plan.pattern);
    m_state.UpdateWindowsBorderStatus();
}

void HistoryReplay::sendNext() {
    ListBox& list = m_history.User_LB;
    const int selected = list.selectedIndex();
    // No wrap-around: the last row is the end of the script.
    if (selected >= 0 && selected + 1 < list.rowCount()) {
        list.select(selected + 1);
        SendListCommand();
    }
}

void HistoryReplay::sendPrev() {
    ListBox& list = m_history.User_LB;
    const int selected = list.selectedIndex();
    if (selected > 0) {
        list.select(selected - 1);
        SendListCommand();
    }
}

}  // namespace kvr
