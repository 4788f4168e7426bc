// Replaying a history row: the stepping buttons Send, Send Next and Send Prev, and SendListCommand,
// which turns the selected row back into command lines, checkmarks and status labels.
#pragma once

#include <cstddef>

#include "history/history_list.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class HistoryReplay {
public:
    // A level line copied from a cell is refused above this length: the longest a 32-bit level can
    // be written ("-2147483648"). A real level has at most four digits.
    static constexpr std::size_t kMaxLevelChars = 11;

    // Routes the three stepping buttons of the history list to their handlers; refusals go to the
    // reply area through the channel, as replies do.
    HistoryReplay(GeneratorState& state, CommandChannel& channel, HistoryList& history);

    // Replays the selected row (Send); with no row selected nothing happens.
    void SendListCommand();

private:
    void sendNext();
    void sendPrev();

    GeneratorState& m_state;
    CommandChannel& m_channel;
    HistoryList& m_history;
};

}  // namespace kvr
