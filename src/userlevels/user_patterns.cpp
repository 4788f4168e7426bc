/*
 * Answers the pattern buttons by reading the typed levels, sending them to the unit and bringing
 * history, labels and menu marks into line. Each press takes its wording from a constant table and
 * uses one reading of the mode for commands, names and label marks, so these agree. Grey and
 * colour presses send in different orders, and both end in showPattern.
 */
#include "userlevels/user_patterns.h"

#include <array>
#include <cstddef>
#include <string>

#include "panel/number_text.h"
#include "state/ten_bit_codes.h"

namespace kvr {

UserPatterns::UserPatterns(UserLevelsPanel& panel, const UserLevels& levels, GeneratorState& state,
                           CommandChannel& channel, HistoryList& history)
    : m_panel(panel), m_levels(levels), m_state(state), m_channel(channel), m_history(history) {
    m_panel.Field_BB.setHandler([this] { pressGray(GrayButton::Field); });
    m_panel.Window_BB.setHandler([this] { pressGray(GrayButton::Window); });
    m_panel.Checkerbd_BB.setHandler([this] { pressGray(GrayButton::Checkerboard); });
    m_panel.InvCheckerbd_BB.setHandler([this] { pressGray(GrayButton::InvCheckerboard); });
    m_panel.ColorWindow_BB.setHandler([this] { pressColor(ColorButton::Window); });
    m_panel.ColorField_BB.setHandler([this] { pressColor(ColorButton::Field); });
}

void UserPatterns::pressGray(GrayButton button) {
    // The button's enum value is the row index, so enum and table must keep the same order; at()
    // throws for a value past the end.
    const GrayUserPattern& p = kGrayUserPatterns.at(static_cast<std::size_t>(button));
    if (!p.firstCommand.empty()) {
        m_channel.SendCommand(p.firstCommand);
    }
    const UserValueMode mode = m_levels.mode();
    const auto m = static_cast<std::size_t>(mode);
    const Level level = m_levels.readLevel(m_panel.Gray_TF);

    m_channel.SendCommand(p.levelCommand(mode));
    // Row and label show the level in the unit of the mode; only the command carries the code.
    m_history.appendUserRow({std::string(p.historyNames[m]), level.text, "", "", ""});
    m_state.Pattern_LBL.setText(std::string(p.labelPrefix) + level.text +
                                std::string(kGrayLabelMarks[m]));
    // Repainting at once shows the new label before the level and pattern commands go out.
    m_state.Pattern_LBL.repaintNow();
    m_channel.SendCommand(unsignedNumber(tenBitCode(level.value, mode)));
    m_channel.SendCommand(p.patternCommand);

    // The appended row is already the selected one.
    m_state.Group_LBL.setText(std::string(p.group));
    showPattern(p.item);
}

void UserPatterns::pressColor(ColorButton button) {
    const ColorUserPattern& p = kColorUserPatterns.at(static_cast<std::size_t>(button));
    const UserValueMode mode = m_levels.mode();
    const auto m = static_cast<std::size_t>(mode);
    // An empty field reads as 0 and is then raised to the span's minimum, for example 4 in 10-bit
    // mode with the restricted range.
    const std::array<Level, 3> levels{m_levels.readLevel(m_panel.Red_TF),
                                      m_levels.readLevel(m_panel.Green_TF),
                                      m_levels.readLevel(m_panel.Blue_TF)};

    const bool percent = mode == UserValueMode::Percent;
    // Percent levels go out before the history row and label change, while the code modes wait
    // until after the repaint. Percent needs no conversion, so the level's text is sent as it
    // stands.
    if (percent) {
        for (std::size_t c = 0; c < levels.size(); ++c) {
            m_channel.SendCommand(colorLevelCommands(mode)[c]);
            m_channel.SendCommand(levels[c].text);
        }
    }
    m_history.appendUserRow(
        {std::string(p.historyNames[m]), "", levels[0].text, levels[1].text, levels[2].text});
    m_state.Pattern_LBL.setText(
        std::string(p.labelPrefix) +
        colorLevelsText(mode, {levels[0].text, levels[1].text, levels[2].text}));
    m_state.Pattern_LBL.repaintNow();
    if (!percent) {
        std::array<std::int32_t, 3> codes{};
        for (std::size_t c = 0; c < levels.size(); ++c) {
            codes[c] = tenBitCode(levels[c].value, mode);
        }
        // The table decides the form: all three codes on one line after a single command, or a
        // command and a code for each component in red, green, blue order.
        if (p.joinedCodes) {
            m_channel.SendCommand(kJoinedCodesCommand);
            m_channel.SendCommand(joinedCodes(codes[0], codes[1], codes[2]));
        } else {
            for (std::size_t c = 0; c < codes.size(); ++c) {
                m_channel.SendCommand(colorLevelCommands(mode)[c]);
                m_channel.SendCommand(unsignedNumber(codes[c]));
            }
        }
    }

    m_state.Group_LBL.setText(std::string(p.group));
    m_state.Group_LBL.repaintNow();
    m_channel.SendCommand(p.patternCommand);
    showPattern(p.item);
}

void UserPatterns::showPattern(PatternLocation item) {
    // Clearing has to come first, or it would remove the new mark as well.
    m_state.ClearPatternCheckmarks();
    m_state.pattern(item.array).mark(item.index);
    m_state.UpdateWindowsBorderStatus();
}

}  // namespace kvr
