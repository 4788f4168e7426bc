/*
 * Turns a changed setting into an explanation text, a range command to the unit, or both. The
 * constructor gives the controls handlers that capture this object, so it must outlive every later
 * selection change on the panel. A handler may itself change a selection, and the handler for that
 * control then runs nested, before the outer one goes on.
 */
#include "analyzer/analyzer_settings.h"

#include <string>

#include "analyzer/demo_messages.h"
#include "signal/check4_warning.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {

// These indexes must follow the order in which AnalyzerPanel lists the button labels.
constexpr int kTenBit = 1;
constexpr int kVideo = 0;
constexpr int kRgbPc = 1;

}  // namespace

AnalyzerSettings::AnalyzerSettings(AnalyzerPanel& panel, GeneratorState& state,
                                   CommandChannel& channel)
    : m_panel(panel), m_state(state), m_channel(channel) {
    m_panel.USBRes_RB.setHandler([this](int) { USBRes_RB_Action(); });
    m_panel.USBOut_RB.setHandler([this](int index) { USBOut_RB_Action(index); });
    m_panel.USBRange_RB.setHandler([this](int) { USBRange_RB_Action(); });
    m_panel.ManualUSBOutBox.setHandler([this](bool) { ManualUSBOutBox_Action(); });
}

void AnalyzerSettings::USBRes_RB_Action() {
    m_panel.DemoMessage.setText(
        std::string(m_panel.USBRes_RB.isSelected(kTenBit) ? kDemo10BitText : kDemo8BitText));
    Check4Warning(m_state, m_panel.USBRes_RB, m_panel.WarningLabel);
}

void AnalyzerSettings::USBOut_RB_Action(int index) {
    if (index == kRgbPc) {
        // Runs the "Valid Range" handler first when this changes its selection.
        m_panel.USBRange_RB.select(kRangeFull);
    }
    // The unit is told full range for both buttons, "Video" included.
    m_channel.SendCommand(kRangeCommands[kRangeFull]);
    // Set last, because a range change made above has already put the valid-range text into this
    // label.
    m_panel.DemoMessage.setText(
        std::string(m_panel.USBOut_RB.isSelected(kVideo) ? kDemoVideoText : kDemoRgbPcText));
}

void AnalyzerSettings::USBRange_RB_Action() {
    const bool standard = m_panel.USBRange_RB.isSelected(kRangeStandard);
    m_channel.SendCommand(kRangeCommands[standard ? kRangeStandard : kRangeFull]);
    m_panel.DemoMessage.setText(std::string(standard ? kDemoStandardText : kDemoFullText));
}

void AnalyzerSettings::ManualUSBOutBox_Action() {
    if (m_panel.ManualUSBOutBox.isChecked()) {
        m_panel.GroupBox13.setEnabled(true);
        return;
    }
    m_panel.GroupBox13.setEnabled(false);
    // Checking the box keeps the current selection, but clearing it takes the selection from the
    // marked output again. If that changes it, USBOut_RB_Action runs and sends a range command.
    m_panel.USBOut_RB.select(m_state.Output.isMarked(kRgbPcOutput) ? kRgbPc : kVideo);
}

}  // namespace kvr
