// A text-bearing control of the panel model: a label, a text field, a reply area or a group box.
// Handlers write it; the widget mirrors it and repaints at once when asked.
#pragma once

#include <string>

#include "panel/notifier.h"

namespace kvr {

class TextControl {
public:
    explicit TextControl(std::string text = {}) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(std::string text) {
        if (text != m_text) {
            m_text = std::move(text);
            changed.notify();
        }
    }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) {
        if (enabled != m_enabled) {
            m_enabled = enabled;
            changed.notify();
        }
    }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) {
        if (visible != m_visible) {
            m_visible = visible;
            changed.notify();
        }
    }

    // The window is not redrawn while a handler waits for the unit, so a text that must be on
    // screen before a command goes out asks for an immediate repaint.
    void repaintNow() const { repaintRequested.notify(); }
    void requestFocus() const { focusRequested.notify(); }

    Notifier<> changed;
    Notifier<> repaintRequested;
    Notifier<> focusRequested;

private:
    std::string m_text;
    bool m_enabled = true;
    bool m_visible = true;
};

using Label = TextControl;
using TextField = TextControl;
using TextArea = TextControl;
using GroupBox = TextControl;

}  // namespace kvr
