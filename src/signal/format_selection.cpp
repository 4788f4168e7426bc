#include "signal/format_selection.h"

#include <string>

#include "state/generator_tables.h"

namespace kvr {

namespace {

// The output the unit returns to when a 2160p 4:2:0 format is left.
constexpr int kOutput444 = 2;

}  // namespace

FormatSelection::FormatSelection(GeneratorState& state, CommandChannel& channel)
    : m_state(state), m_channel(channel) {
    const auto arrays = m_state.formatArrays();
    for (std::size_t family = 0; family < arrays.size(); ++family) {
        arrays[family]->setHandler([this, family](int i) { choose(family, i); });
    }
}

void FormatSelection::F5994_Action(int index) {
    choose(0, index);
}
void FormatSelection::F60_Action(int index) {
    choose(1, index);
}
void FormatSelection::F50_Action(int index) {
    choose(2, index);
}
void FormatSelection::F3DFP_Action(int index) {
    choose(3, index);
}
void FormatSelection::F3DSSH_Action(int index) {
    choose(4, index);
}
void FormatSelection::F3DTB_Action(int index) {
    choose(5, index);
}

void FormatSelection::choose(std::size_t family, int index) {
    if (family >= kFormatTables.size() || index < 0 ||
        index >= static_cast<int>(kFormatTables[family].rows.size())) {
        return;
    }
    if (kFormatTables[family].is3D) {
        choose3D(family, index);
    } else {
        choose2D(family, index);
    }
}

void FormatSelection::choose2D(std::size_t family, int index) {
    const auto& table = kFormatTables[family];
    const FormatRow& row = table.rows[index];
    m_state.ClearFormatCheckmarks();
    m_state.formatArrays()[family]->mark(index);
    m_state.Format_LBL.setText(std::string(row.caption));
    m_state.Format_LBL.repaintNow();
    // Sent on every choice: the unit runs the 59.94 and 60 Hz families on the same format words.
    if (!table.frameRateCommand.empty()) {
        m_channel.SendCommand(table.frameRateCommand);
    }
    m_channel.SendCommand(row.command);
    const bool left420 = m_state.Previous_420() && !row.flags.previous420;
    m_state.setFormatFlags(row.flags);
    // Leaving 4:2:0 the unit falls back to 4:4:4 by itself, so no output command goes out.
    if (left420) {
        m_state.ClearOutputCheckmarks();
        m_state.Output.mark(kOutput444);
    }
    m_state.UpdateLabels();
}

// A 3D format leaves the flags, the output marks and their labels as the last 2D format set them.
void FormatSelection::choose3D(std::size_t family, int index) {
    const auto& table = kFormatTables[family];
    const FormatRow& row = table.rows[index];
    m_state.ClearFormatCheckmarks();
    m_state.formatArrays()[family]->mark(index);
    m_state.Format_LBL.setText(std::string(row.caption) + std::string(table.labelSuffix));
    m_state.Format_LBL.repaintNow();
    if (!row.frameRateCommand.empty()) {
        m_channel.SendCommand(row.frameRateCommand);
    }
    m_channel.SendCommand(row.command);
}

}  // namespace kvr
