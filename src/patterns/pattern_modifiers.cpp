/*
 * Turns a choice in one of three submenus into a moved checkmark and one command: the constructor
 * installs the handlers, and each passes its own array, unmark range and table to choose.
 */
#include "patterns/pattern_modifiers.h"

namespace kvr {

PatternModifiers::PatternModifiers(GeneratorState& state, CommandChannel& channel)
    : m_state(state), m_channel(channel) {
    // The handlers capture this, so the object must outlive any call the state makes to them.
    m_state.WSize.setHandler([this](int i) { WSize_Action(i); });
    m_state.CBSize.setHandler([this](int i) { CBSize_Action(i); });
    m_state.GS_PLUGE.setHandler([this](int i) { GS_PLUGE_Action(i); });
}

// The unmark ranges are fixed (0 to 7, 0 to 1), not taken from the submenu's item count.
void PatternModifiers::WSize_Action(int index) {
    choose(m_state.WSize, 7, kWSizeTable, index);
}

void PatternModifiers::CBSize_Action(int index) {
    choose(m_state.CBSize, 7, kCBSizeTable, index);
}

void PatternModifiers::GS_PLUGE_Action(int index) {
    choose(m_state.GS_PLUGE, 1, kGsPlugeTable, index);
}

void PatternModifiers::choose(MenuItemArray& array, int lastIndex,
                              std::span<const ModifierRow> table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return;
    }
    // Unmarking has to come first, or it would wipe the new mark.
    array.unmarkRange(0, lastIndex);
    array.mark(index);
    m_channel.SendCommand(table[index].command);
}

}  // namespace kvr
