#include "analyzer/quick_setup.h"

#include <string>

#include "catalogue/pattern_catalogue.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {

constexpr int k1080p5994 = 1;         // F5994(1)
constexpr int kUserColourField = 15;  // Color75(15)
constexpr int kRgbVideo = 3;          // Output(3)
constexpr int kDeepColorOff = 0;
constexpr std::string_view kUserColourFieldCommand = "UColorField";

}  // namespace

QuickSetup::QuickSetup(AnalyzerPanel& panel, GeneratorState& state, CommandChannel& channel)
    : m_panel(panel), m_state(state), m_channel(channel) {
    m_panel.QuickSetup_BB.setHandler([this] { QuickSetup_Action(); });
}

void QuickSetup::QuickSetup_Action() {
    // Every label is on screen before the command after it goes out: the window is not redrawn
    // while a send waits.
    const auto& format = kFormatTables.front().rows[k1080p5994];
    m_state.Format_LBL.setText(std::string(format.caption));
    m_state.Format_LBL.repaintNow();
    // No frame-rate command: the unit is left at the rate it runs at.
    m_channel.SendCommand(format.command);
    m_state.ClearFormatCheckmarks();
    m_state.F5994.mark(k1080p5994);
    m_state.setFormatFlags(kNoFlags);

    MenuItemArray& colour75 = m_state.pattern(PatternArray::Color75);
    m_state.Group_LBL.setText(std::string(patternGroup(PatternArray::Color75).groupName));
    m_state.Group_LBL.repaintNow();
    m_state.Pattern_LBL.setText(colour75.caption(kUserColourField));
    m_state.Pattern_LBL.repaintNow();
    m_channel.SendCommand(kUserColourFieldCommand);
    m_state.ClearPatternCheckmarks();
    colour75.mark(kUserColourField);

    m_state.Output_LBL.setText(m_state.Output.caption(kRgbVideo));
    m_state.Output_LBL.repaintNow();
    // Only the label: the channel items keep their captions.
    m_state.Channels_LBL.setText(std::string(kChannelsTable.front().labelRGB));
    m_state.Channels_LBL.repaintNow();
    m_channel.SendCommand(kOutputTable[kRgbVideo].command);
    m_state.ClearOutputCheckmarks();
    m_state.Output.mark(kRgbVideo);

    m_channel.SendCommand(kDeepColorTable[kDeepColorOff].command);
    m_state.DeepColor.mark(0);
    m_state.DeepColor.unmark(1);
    m_state.DeepColor.unmark(2);

    // Each selection that changes its control runs that control's handler here.
    m_panel.USBOut_RB.select(0);
    m_panel.USBRes_RB.select(0);
    m_panel.USBRange_RB.select(0);
    m_panel.ManualUSBOutBox.setChecked(false);
    m_panel.GroupBox13.setEnabled(false);
    m_panel.GroupBox14.setEnabled(true);

    m_state.UpdateLabels();
    m_state.Format_LBL.repaintNow();
    m_state.Output_LBL.repaintNow();
    m_state.DeepColor_LBL.repaintNow();
    m_channel.SendCommand(format.command);
}

}  // namespace kvr
