// The handlers of the analyzer's settings: "USB Bits", "USB Values", "Valid Range" and the check
// box that ties "USB Values" to the output type. They run for a click and for a selection the
// program makes, whenever the selection changes.
#pragma once

#include "analyzer/analyzer_panel.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class AnalyzerSettings {
public:
    // Installs the handlers on the panel's radio groups and check box.
    AnalyzerSettings(AnalyzerPanel& panel, GeneratorState& state, CommandChannel& channel);
    AnalyzerSettings(const AnalyzerSettings&) = delete;
    AnalyzerSettings& operator=(const AnalyzerSettings&) = delete;
    ~AnalyzerSettings() = default;

    void USBRes_RB_Action();
    void USBOut_RB_Action(int index);
    void USBRange_RB_Action();
    void ManualUSBOutBox_Action();

private:
    AnalyzerPanel& m_panel;
    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
