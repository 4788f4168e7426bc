// The Output and Deep-Color menus: how the unit encodes its HDMI output, and the controls of the
// user-level and analyzer tabs that follow the output type.
#pragma once

#include "link/command_channel.h"
#include "signal/signal_controls.h"
#include "state/generator_state.h"

namespace kvr {

class OutputSelection {
public:
    // Routes Output and DeepColor of the state to their handlers.
    OutputSelection(GeneratorState& state, CommandChannel& channel, SignalControls controls);

    void Output_Action(int index);
    void DeepColor_Action(int index);

private:
    void followOutputType(int index);
    void rewriteChannelCaptions(bool rgb);

    GeneratorState& m_state;
    CommandChannel& m_channel;
    SignalControls m_controls;
};

// Selects the colour space for the HDR modes: Rec 2020 (true) or Rec 709 (false); the colour-space
// group's own handler runs when the selection changes. Sends nothing itself.
void SetRec2020Menu(GeneratorState& state, bool rec2020);

}  // namespace kvr
