// Choosing a test pattern from one of the nine Pattern submenus: mark it, show it in the status
// area, send its range and pattern commands and record it in the history.
#pragma once

#include "catalogue/pattern_catalogue.h"
#include "history/history_list.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class PatternSelection {
public:
    // Routes each of the nine pattern arrays of the state to its handler.
    PatternSelection(GeneratorState& state, CommandChannel& channel, HistoryList& history);

    // The handler shared by the nine submenus (Color75_Action to Grayfield_Action).
    void choose(PatternArray array, int index);

private:
    GeneratorState& m_state;
    CommandChannel& m_channel;
    HistoryList& m_history;
};

}  // namespace kvr
