// A check box of the panel model: setting it runs its handler only when its state changes.
#pragma once

#include <functional>
#include <string>

#include "panel/notifier.h"

namespace kvr {

class CheckBox {
public:
    CheckBox(std::string caption, bool checked = false)
        : m_caption(std::move(caption)), m_checked(checked) {}

    const std::string& caption() const { return m_caption; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) {
        if (checked == m_checked) {
            return;
        }
        // The state is stored before anyone is told, so observers and the handler read the new
        // value, and a call back with that same value stops at the check above.
        m_checked = checked;
        changed.notify();
        if (m_handler) {
            m_handler(checked);
        }
    }

    bool isEnabled() const { return m_enabled; }
    // Notifies observers but does not run the handler, and leaves the checked state alone.
    void setEnabled(bool enabled) {
        if (enabled != m_enabled) {
            m_enabled = enabled;
            changed.notify();
        }
    }

    void setHandler(std::function<void(bool)> handler) { m_handler = std::move(handler); }

    // Carries no argument and covers both flags, so an observer has to read them again.
    Notifier<> changed;

private:
    std::string m_caption;
    bool m_checked;
    bool m_enabled = true;
    std::function<void(bool)> m_handler;
};

}  // namespace kvr
