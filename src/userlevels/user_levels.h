// The "User Values" tab's shared part: the user value mode, the valid range selector, LimitValue,
// the reading of a level field, and "Default Colors".
#pragma once

#include <cstdint>

#include "link/command_channel.h"
#include "state/generator_state.h"
#include "userlevels/level_reading.h"
#include "userlevels/user_levels_panel.h"

namespace kvr {

class UserLevels {
public:
    // Wires Range_RB and "Default Colors" to their handlers.
    UserLevels(UserLevelsPanel& panel, const GeneratorState& state, CommandChannel& channel);

    // Read when a button is pressed; choosing a mode sends and converts nothing.
    UserValueMode mode() const;
    // "Full" selected, or RGB-PC output, which always counts as full range.
    bool fullRange() const;
    std::int32_t LimitValue(std::int32_t value) const;
    // The field's level in the current mode and range; the field itself is left as typed.
    Level readLevel(const TextField& field) const;

    void Range_RB_Action();
    void DefaultColor_Action();

private:
    UserLevelsPanel& m_panel;
    const GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
