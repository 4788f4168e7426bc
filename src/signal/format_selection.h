// The Format menu: choosing a 2D or 3D video format sends its frame-rate and format words and keeps
// the format flags and the output picture that depend on 2160p and 4:2:0 operation.
#pragma once

#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class FormatSelection {
public:
    // Routes the six format arrays of the state to their handlers.
    FormatSelection(GeneratorState& state, CommandChannel& channel);

    void F5994_Action(int index);
    void F60_Action(int index);
    void F50_Action(int index);
    void F3DFP_Action(int index);
    void F3DSSH_Action(int index);
    void F3DTB_Action(int index);

    // family: the position of the array in the Format menu, F5994 (0) to F3DTB (5).
    void choose(std::size_t family, int index);

private:
    void choose2D(std::size_t family, int index);
    void choose3D(std::size_t family, int index);

    GeneratorState& m_state;
    CommandChannel& m_channel;
};

}  // namespace kvr
