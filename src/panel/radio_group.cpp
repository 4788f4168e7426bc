/*
 * Changes the selection and the enabled flag, notifying observers before the handler runs.
 * select() does not consult the enabled flag, so a program can still select in a disabled group.
 */
#include "panel/radio_group.h"

namespace kvr {

RadioGroup::RadioGroup(std::string name, std::vector<std::string> captions, int selected)
    : m_name(std::move(name)), m_captions(std::move(captions)), m_selected(selected) {}

void RadioGroup::select(int index) {
    if (index < 0 || index >= count() || index == m_selected) {
        return;
    }
    m_selected = index;
    changed.notify();
    if (m_handler) {
        m_handler(index);
    }
}

void RadioGroup::setEnabled(bool enabled) {
    if (m_enabled != enabled) {
        m_enabled = enabled;
        changed.notify();
    }
}

}  // namespace kvr
