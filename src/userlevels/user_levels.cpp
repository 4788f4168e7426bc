/*
 * Combines the mode buttons, the range selector and the output mark into the limits applied to
 * typed levels. mode() and fullRange() read the controls on every call and cache nothing, so a
 * level follows the selections in force when it is read.
 */
#include "userlevels/user_levels.h"

#include <string>

#include "catalogue/user_pattern_table.h"

namespace kvr {

UserLevels::UserLevels(UserLevelsPanel& panel, const GeneratorState& state, CommandChannel& channel)
    : m_panel(panel), m_state(state), m_channel(channel) {
    // The handlers capture this, so the object must stay in place while the panel can call them.
    m_panel.Range_RB.setHandler([this](int) { Range_RB_Action(); });
    m_panel.DefaultColor_PB.setHandler([this] { DefaultColor_Action(); });
}

UserValueMode UserLevels::mode() const {
    return userValueModeFor(m_panel.UserValuesRB.selected());
}

bool UserLevels::fullRange() const {
    return !m_panel.Range_RB.isSelected(0) || m_state.Output.isMarked(kRgbPcOutput);
}

std::int32_t UserLevels::LimitValue(std::int32_t value) const {
    return limitLevel(value, mode(), fullRange());
}

Level UserLevels::readLevel(const TextField& field) const {
    // The bare name would find this member, so kvr:: is needed to reach the free function.
    return kvr::readLevel(field.text(), mode(), fullRange());
}

void UserLevels::Range_RB_Action() {
    // Looks only at which button is now selected; typed values are not re-clamped.
    const std::size_t range =
        m_panel.Range_RB.isSelected(kRangeStandard) ? kRangeStandard : kRangeFull;
    m_panel.Label_8b.setText(std::string(kLabel8bTexts[range]));
    m_panel.Label_10b.setText(std::string(kLabel10bTexts[range]));
    m_channel.SendCommand(kRangeCommands[range]);
}

void UserLevels::DefaultColor_Action() {
    m_channel.SendCommand(kDefaultColorsCommand);
}

}  // namespace kvr
