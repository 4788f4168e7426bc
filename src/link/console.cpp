#include "link/console.h"

#include <string>

namespace kvr {

void Console::TxText_KeyDown(int key) {
    if (clear_TxText) {
        m_panel.TxText.setText({});
        clear_TxText = false;
    }
    if (key == kReturnKey) {
        clear_TxText = true;
        m_panel.RxText.setText({});
        m_panel.RxText.repaintNow();
        const std::string command = m_panel.TxText.text();
        // Shows the reply in RxText, a screenful at most.
        m_channel.SendCmdWOAuth(command);
    }
}

}  // namespace kvr
