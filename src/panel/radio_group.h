// A radio-button array: exactly one button selected; a selection that changes runs the handler,
// whether the user clicked or the program selected, and re-selecting the selected button runs
// nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panel/notifier.h"

namespace kvr {

class RadioGroup {
public:
    RadioGroup(std::string name, std::vector<std::string> captions, int selected = 0);

    const std::string& name() const { return m_name; }
    int count() const { return static_cast<int>(m_captions.size()); }
    const std::string& caption(int index) const { return m_captions.at(index); }

    int selected() const { return m_selected; }
    bool isSelected(int index) const { return m_selected == index; }
    // The one entry point for a click and a program-made selection; the handler runs after the new
    // selection is in place, and only when the selection changed.
    void select(int index);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    void setHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

    Notifier<> changed;

private:
    std::string m_name;
    std::vector<std::string> m_captions;
    int m_selected;
    bool m_enabled = true;
    std::function<void(int)> m_handler;
};

}  // namespace kvr
