// The command console: whatever is typed into TxText goes to the unit unchanged on Return, and the
// raw reply is shown in RxText.
#pragma once

#include "link/command_channel.h"
#include "link/link_panel.h"

namespace kvr {

class Console {
public:
    static constexpr int kReturnKey = 13;

    Console(CommandChannel& channel, LinkPanel& panel) : m_channel(channel), m_panel(panel) {}

    // Runs for every key typed into TxText before the field applies it; never consumes the key.
    void TxText_KeyDown(int key);

private:
    CommandChannel& m_channel;
    LinkPanel& m_panel;
    // The last key was a Return that sent a command: the next key first empties the field.
    bool clear_TxText = false;
};

}  // namespace kvr
