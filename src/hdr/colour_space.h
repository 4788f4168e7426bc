// The "UHD/HD Color Space" and "HDR / Rec 2020 Bit Depth" groups: Rec 709 or Rec 2020
// colorimetry, and whether HDR and Rec 2020 signals may be 8-bit.
#pragma once

#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class ColourSpace {
public:
    // Routes Color_Space and HDR_BitDepth of the state to their handlers; a selection the program
    // makes runs them as a click does.
    ColourSpace(GeneratorState& state, CommandChannel& channel);

    // Runs with the new selection in place. Gray-to-colour or the 4:2:0 rule only turn the
    // selection back to "Rec 709", telling the unit nothing.
    void Color_Space_Action(int index);
    // On a Kestrel at 2160p 50/59.94/60, going back to "Standard 10-bits" first turns Rec 2020 and
    // HDR off, through their own handlers.
    void HDR_BitDepth_Action(int index);

private:
    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
