#include "patterns/pattern_selection.h"

#include <string>

namespace kvr {

PatternSelection::PatternSelection(GeneratorState& state, CommandChannel& channel,
                                   HistoryList& history)
    : m_state(state), m_channel(channel), m_history(history) {
    for (std::size_t a = 0; a < kPatternArrayCount; ++a) {
        const auto array = static_cast<PatternArray>(a);
        m_state.pattern(array).setHandler([this, array](int index) { choose(array, index); });
    }
}

void PatternSelection::choose(PatternArray array, int index) {
    const PatternGroup& group = patternGroup(array);
    if (index < 0 || index >= group.count()) {
        return;
    }
    m_state.ClearPatternCheckmarks();
    m_state.pattern(array).mark(index);
    // Shown before the commands go out: the window is not redrawn while a send waits.
    m_state.Group_LBL.setText(std::string(group.groupName));
    m_state.Group_LBL.repaintNow();
    m_state.Pattern_LBL.setText(std::string(group.captions[index]));
    m_state.Pattern_LBL.repaintNow();
    // The range command goes out every time, even when the range did not change.
    if (!group.rangeCommand.empty()) {
        m_channel.SendCommand(group.rangeCommand);
    }
    m_channel.SendCommand(group.commands[index]);
    m_history.AddPattern2List(group.historyNames[index]);
}

}  // namespace kvr
