// A push or bevel button of the panel model: a caption, an enabled flag and what a click does.
#pragma once

#include <functional>
#include <string>

#include "panel/notifier.h"

namespace kvr {

class PushButton {
public:
    explicit PushButton(std::string caption) : m_caption(std::move(caption)) {}

    const std::string& caption() const { return m_caption; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) {
        if (enabled != m_enabled) {
            m_enabled = enabled;
            changed.notify();
        }
    }

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    // The one entry point for the user's click and a program-made press.
    void click() {
        if (m_enabled && m_handler) {
            m_handler();
        }
    }

    Notifier<> changed;

private:
    std::string m_caption;
    bool m_enabled = true;
    std::function<void()> m_handler;
};

}  // namespace kvr
