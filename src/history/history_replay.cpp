#include "history/history_replay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/pattern_catalogue.h"
#include "link/typed_value.h"
#include "panel/number_text.h"

namespace kvr {

namespace {

// How a level cell becomes its command line: as written, or as four times its leading number
// (an 8-bit level sent as its 10-bit code).
enum class Level { AsWritten, TimesFour };

constexpr int kGray = 1;
constexpr int kRed = 2;
constexpr int kGreen = 3;
constexpr int kBlue = 4;

struct UserLevelRule {
    std::string_view name;
    std::string_view firstCommand;  // sent before the levels; empty for none
    std::array<std::string_view, 3> levelCommands;
    std::array<int, 3> levelCells;
    int levelCount;
    Level form;
    std::string_view patternCommand;
    // Pattern text: prefix, then the level cells joined by separator, then suffix.
    std::string_view prefix, separator, suffix;
    std::string_view group;
    PatternLocation checkmark;
};

constexpr UserLevelRule grey(std::string_view name, std::string_view first,
                             std::string_view levelCommand, Level form,
                             std::string_view patternCommand, std::string_view prefix,
                             std::string_view suffix, std::string_view group,
                             PatternLocation checkmark) {
    return {name,   first, {levelCommand}, {kGray}, 1,        form, patternCommand,
            prefix, "",    suffix,         group,   checkmark};
}

constexpr UserLevelRule colour(std::string_view name, std::array<std::string_view, 3> commands,
                               Level form, std::string_view patternCommand, std::string_view prefix,
                               std::string_view separator, std::string_view suffix,
                               std::string_view group, PatternLocation checkmark) {
    return {name,      "",     commands,       {kRed, kGreen, kBlue},
            3,         form,   patternCommand, prefix,
            separator, suffix, group,          checkmark};
}

constexpr auto A = Level::AsWritten;
constexpr auto X4 = Level::TimesFour;
constexpr PatternLocation kUserField{PatternArray::Grayfield, 14};
constexpr PatternLocation kUserWindow{PatternArray::Grayscale100, 13};
constexpr PatternLocation kUserChecker{PatternArray::Special, 10};
constexpr PatternLocation kUserInvChecker{PatternArray::Special, 11};
constexpr PatternLocation kUserColorField{PatternArray::Color100, 15};
constexpr PatternLocation kUserColorWindow{PatternArray::Color75, 8};
constexpr std::array<std::string_view, 3> kPercentColour{"UvalColorR", "UvalColorG", "UvalColorB"};
// Unlike the Color Window button, which sends "UColorRGB10" and one twelve-digit line, a replayed
// colour window sends the three components separately, as the colour field does.
constexpr std::array<std::string_view, 3> kCodeColour{"UColorR10", "UColorG10", "UColorB10"};

// Tested in this order, before the catalogue. The names are those the user pattern buttons record.
constexpr UserLevelRule kUserLevelRules[] = {
    grey("GrayField%", "", "UvalField", A, "GFUser", "User Grayfield ", "%", "Grayfield",
         kUserField),
    grey("GrayField8b", "", "UField10", X4, "GFUser", "User Grayfield ", " 8-bit", "Grayfield",
         kUserField),
    grey("GrayField10b", "", "UField10", A, "GFUser", "User Grayfield ", " 10-bit", "Grayfield",
         kUserField),
    grey("GrayWindow%", "NormalGS", "UvalWindow", A, "GSUser", "User Gray Window ", "%",
         "Grayscale 0%-100%", kUserWindow),
    grey("GrayWindow8b", "NormalGS", "UWindow10", X4, "GSUser", "User Gray Window ", " 8-bit",
         "Grayscale 0%-100%", kUserWindow),
    grey("GrayWindow10b", "NormalGS", "UWindow10", A, "GSUser", "User Gray Window ", " 10-bit",
         "Grayscale 0%-100%", kUserWindow),
    grey("Checkerboard%", "", "UvalChkrBd", A, "UCheckerBd", "User Checkerboard ", "%", "Special",
         kUserChecker),
    grey("Checkerboard8b", "", "UChkrBd10", X4, "UCheckerBd", "User Checkerboard ", " 8-bit",
         "Special", kUserChecker),
    grey("Checkerboard10b", "", "UChkrBd10", A, "UCheckerBd", "User Checkerboard ", " 10-bit",
         "Special", kUserChecker),
    grey("InvCheckerboard%", "", "UvalChkrBd", A, "UInvChkerBd", "User Inv Checkerboard ", "%",
         "Special", kUserInvChecker),
    grey("InvCheckerboard8b", "", "UChkrBd10", X4, "UInvChkerBd", "User Inv Checkerboard ",
         " 8-bit", "Special", kUserInvChecker),
    grey("InvCheckerboard10b", "", "UChkrBd10", A, "UInvChkerBd", "User Inv Checkerboard ",
         " 10-bit", "Special", kUserInvChecker),
    colour("ColorField%", kPercentColour, A, "UColorField", "User Color Field ", "%,", "%",
           "Color 100", kUserColorField),
    colour("ColorWindow%", kPercentColour, A, "UColorWin", "User Color Window ", "%,", "%",
           "Color 75", kUserColorWindow),
    colour("ColorField8b", kCodeColour, X4, "UColorField", "User Color Field ", ",", "  8b",
           "Color 100", kUserColorField),
    colour("ColorWindow8b", kCodeColour, X4, "UColorWin", "User Color Window ", ",", "  8b",
           "Color 75", kUserColorWindow),
    colour("ColorField10b", kCodeColour, A, "UColorField", "User Color Field ", ",", "  10b",
           "Color 100", kUserColorField),
    colour("ColorWindow10b", kCodeColour, A, "UColorWin", "User Color Window ", ",", "  10b",
           "Color 75", kUserColorWindow),
};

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

Plan userLevelPlan(const UserLevelRule& rule, const ListBox::Row& row) {
    Plan plan;
    plan.checkmark = rule.checkmark;
    plan.group = rule.group;
    plan.pattern = rule.prefix;
    if (!rule.firstCommand.empty()) {
        plan.lines.emplace_back(rule.firstCommand);
    }
    for (int k = 0; k < rule.levelCount; ++k) {
        const int column = rule.levelCells[static_cast<std::size_t>(k)];
        const std::string& cell = row[static_cast<std::size_t>(column)];
        plan.lines.emplace_back(rule.levelCommands[static_cast<std::size_t>(k)]);
        if (rule.form == Level::TimesFour) {
            plan.lines.push_back(timesFour(cell));
        } else {
            if (plan.refusal = refusalFor(column, cell); !plan.refusal.empty()) {
                return plan;
            }
            plan.lines.push_back(cell);
        }
        if (k > 0) {
            plan.pattern += rule.separator;
        }
        plan.pattern += cell;
    }
    plan.pattern += rule.suffix;
    plan.lines.emplace_back(rule.patternCommand);
    return plan;
}

Plan planFor(const ListBox::Row& row, const GeneratorState& state) {
    const std::string& name = row[0];
    for (const auto& rule : kUserLevelRules) {
        if (rule.name == name) {
            return userLevelPlan(rule, row);
        }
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
