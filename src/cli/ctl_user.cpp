#include "cli/ctl_user.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QString>

#include "cli/command_options.h"
#include "cli/ctl_outcome.h"

namespace kvr {

namespace {

constexpr std::string_view kModeOption = kUserOptions[0];
constexpr std::string_view kLevelsOption = kUserOptions[1];

// The tab's six pattern buttons by the words a command line names them with.
struct UserButton {
    std::string_view word;
    PushButton UserLevelsPanel::*button;
    bool color;  // three levels (red, green, blue) instead of one grey level
};
constexpr std::array<UserButton, 6> kUserButtons{{
    {"window", &UserLevelsPanel::Window_BB, false},
    {"field", &UserLevelsPanel::Field_BB, false},
    {"checkerboard", &UserLevelsPanel::Checkerbd_BB, false},
    {"inv-checkerboard", &UserLevelsPanel::InvCheckerbd_BB, false},
    {"color-window", &UserLevelsPanel::ColorWindow_BB, true},
    {"color-field", &UserLevelsPanel::ColorField_BB, true},
}};

// Indexed like the buttons of UserValuesRB.
constexpr std::array<std::string_view, 3> kModeWords{"percent", "8-bit", "10-bit"};

// The tab takes any text and reads its leading number; a command line's level is that number
// alone, so a slip ("23S") is refused instead of going out as something else.
bool isLevel(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CtlResult ctlUser(Controller& controller, const std::vector<std::string>& args) {
    const CommandOptions options = parseCommandOptions("user", args);
    if (!options.problem.empty()) {
        return ctlRefused(options.problem);
    }
    const auto* const button = std::ranges::find_if(kUserButtons, [&](const UserButton& b) {
        return options.operands.size() == 1 && b.word == options.operands.front();
    });
    if (button == kUserButtons.end()) {
        return ctlRefused(
            "user takes one pattern: window, field, checkerboard, inv-checkerboard, color-window "
            "or color-field");
    }
    UserLevelsPanel& panel = controller.userLevels;
    int mode = panel.UserValuesRB.selected();
    if (const std::string* word = options.value(kModeOption)) {
        const auto* const found = std::ranges::find(kModeWords, *word);
        if (found == kModeWords.end()) {
            return ctlRefused("--mode takes percent, 8-bit or 10-bit, not \"" + *word + "\"");
        }
        mode = static_cast<int>(found - kModeWords.begin());
    }
    const std::string* levelsText = options.value(kLevelsOption);
    if (levelsText == nullptr) {
        return ctlRefused("user needs --levels");
    }
    const std::vector<std::string> levels = splitAtCommas(*levelsText);
    const std::size_t wanted = button->color ? 3 : 1;
    if (levels.size() != wanted) {
        return ctlRefused(std::string(button->word) +
                          (button->color ? " takes three levels, red, green and blue: R,G,B"
                                         : " takes one grey level"));
    }
    for (const std::string& level : levels) {
        if (!isLevel(level)) {
            return ctlRefused("a level is a whole number, not \"" + level + "\"");
        }
    }

    // As on the tab: the mode button, the level fields as typed, then the pattern button. The
    // handler clamps each level to the mode's span, as it does for the window.
    panel.UserValuesRB.select(mode);
    if (button->color) {
        panel.Red_TF.setText(levels[0]);
        panel.Green_TF.setText(levels[1]);
        panel.Blue_TF.setText(levels[2]);
    } else {
        panel.Gray_TF.setText(levels[0]);
    }
    (panel.*(button->button)).click();

    CtlResult result;
    if (ctlLinkLost(controller, result)) {
        return result;
    }
    const GeneratorState& state = controller.state;
    result.text = "user pattern: " + state.Pattern_LBL.text() + "\n";
    result.json["group"] = QString::fromStdString(state.Group_LBL.text());
    result.json["pattern"] = QString::fromStdString(state.Pattern_LBL.text());
    return result;
}

}  // namespace kvr
