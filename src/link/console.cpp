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
        m_channel.SendCmdWOAuth(command);
        m_panel.RxText.setText(m_channel.Reply());
        m_panel.RxText.repaintNow();
    }
}

}  // namespace kvr
