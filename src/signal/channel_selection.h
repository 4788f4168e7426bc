// The Channels and Gray2Color menus: which components carry signal, and grays rendered in one
// colour, which takes the channel mask and the HDR and colour-space controls out of play.
#pragma once

#include "link/command_channel.h"
#include "signal/signal_controls.h"
#include "state/generator_state.h"

namespace kvr {

class ChannelSelection {
public:
    // Routes Channels and Gray2Color of the state to their handlers.
    ChannelSelection(GeneratorState& state, CommandChannel& channel, SignalControls controls);

    void Channels_Action(int index);
    void Gray2Color_Action(int index);

private:
    GeneratorState& m_state;
    CommandChannel& m_channel;
    SignalControls m_controls;
};

}  // namespace kvr
