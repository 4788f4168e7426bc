// The border of the grey-scale windows: "Windows Border" sets it from the grey level, "Default
// Borders" returns to the unit's defaults.
#pragma once

#include "link/command_channel.h"
#include "state/generator_state.h"
#include "userlevels/user_levels.h"

namespace kvr {

class WindowBorder {
public:
    // Wires WindowsBorder_PB and DefaultBorders_PB to their handlers.
    WindowBorder(UserLevelsPanel& panel, const UserLevels& levels, GeneratorState& state,
                 CommandChannel& channel);

    void WindowsBorder_Action();
    void DefaultBorders_Action();

private:
    UserLevelsPanel& m_panel;
    const UserLevels& m_levels;
    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
