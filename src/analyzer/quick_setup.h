// "Quick Setup": puts the generator and the analyzer settings into the state the demonstration
// starts from (1080p59.94, the user-colour field, RGB video, 8-bit, video range).
#pragma once

#include "analyzer/analyzer_panel.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class QuickSetup {
public:
    // Installs the handler on QuickSetup_BB.
    QuickSetup(AnalyzerPanel& panel, GeneratorState& state, CommandChannel& channel);
    QuickSetup(const QuickSetup&) = delete;
    QuickSetup& operator=(const QuickSetup&) = delete;
    ~QuickSetup() = default;

    void QuickSetup_Action();

private:
    AnalyzerPanel& m_panel;
    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
