// The six user pattern buttons: a grey field, window, checkerboard and inverse checkerboard at the
// grey level, and a colour window and field at the red, green and blue levels.
#pragma once

#include "catalogue/user_pattern_table.h"
#include "history/history_list.h"
#include "link/command_channel.h"
#include "state/generator_state.h"
#include "userlevels/user_levels.h"

namespace kvr {

class UserPatterns {
public:
    // Wires the six buttons of the panel to their handlers.
    UserPatterns(UserLevelsPanel& panel, const UserLevels& levels, GeneratorState& state,
                 CommandChannel& channel, HistoryList& history);

    // Field_BB, Window_BB, Checkerbd_BB and InvCheckerbd_BB.
    void pressGray(GrayButton button);
    // ColorWindow_BB and ColorField_BB.
    void pressColor(ColorButton button);

private:
    void showPattern(PatternLocation item);

    UserLevelsPanel& m_panel;
    const UserLevels& m_levels;
    GeneratorState& m_state;
    CommandChannel& m_channel;
    HistoryList& m_history;
};

}  // namespace kvr
