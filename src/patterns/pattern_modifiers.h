// The Misc menu's pattern modifiers: window size, checkerboard size and grey-scale PLUGE.
#pragma once

#include <span>

#include "link/command_channel.h"
#include "state/generator_state.h"
#include "state/generator_tables.h"

namespace kvr {

class PatternModifiers {
public:
    // Routes WSize, CBSize and GS_PLUGE of the state to their handlers.
    PatternModifiers(GeneratorState& state, CommandChannel& channel);

    void WSize_Action(int index);
    void CBSize_Action(int index);
    void GS_PLUGE_Action(int index);

private:
    void choose(MenuItemArray& array, int lastIndex, std::span<const ModifierRow> table, int index);

    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
