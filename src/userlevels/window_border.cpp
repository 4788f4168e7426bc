#include "userlevels/window_border.h"

#include <cstddef>
#include <string>

#include "catalogue/user_pattern_table.h"
#include "panel/number_text.h"
#include "state/generator_tables.h"

namespace kvr {

WindowBorder::WindowBorder(UserLevelsPanel& panel, const UserLevels& levels, GeneratorState& state,
                           CommandChannel& channel)
    : m_panel(panel), m_levels(levels), m_state(state), m_channel(channel) {
    m_panel.WindowsBorder_PB.setHandler([this] { WindowsBorder_Action(); });
    m_panel.DefaultBorders_PB.setHandler([this] { DefaultBorders_Action(); });
}

void WindowBorder::WindowsBorder_Action() {
    const UserValueMode mode = m_levels.mode();
    const Level level = m_levels.readLevel(m_panel.Gray_TF);
    m_channel.SendCommand(mode == UserValueMode::Percent ? kPercentBorderCommand
                                                         : kCodeBorderCommand);
    // Kept with the mark of the mode it was set in: a later change of mode leaves it as it is.
    m_state.BorderValueText =
        level.text + std::string(kGrayLabelMarks[static_cast<std::size_t>(mode)]);
    // Written here rather than through UpdateWindowsBorderStatus, whatever pattern is showing.
    m_state.Border_LBL.setText(std::string(kGrayBorderPrefix) + m_state.BorderValueText);
    m_channel.SendCommand(unsignedNumber(tenBitCode(level.value, mode)));
    m_channel.SendCommand(kBorderPatternCommand);
    m_state.ClearPatternCheckmarks();
    m_state.pattern(kBorderItem.array).mark(kBorderItem.index);
}

void WindowBorder::DefaultBorders_Action() {
    m_state.BorderValueText.clear();
    m_state.UpdateWindowsBorderStatus();
    m_channel.SendCommand(kDefaultBordersCommand);
}

}  // namespace kvr
