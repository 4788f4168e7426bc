// The "HDR Modes" group and the "Update" button: Off, HDR10 with either metadata set, or HLG, and
// the re-sending of the current mode after a set was edited.
#pragma once

#include <string>
#include <vector>

#include "hdr/hdr_panel.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

namespace kvr {

class HdrModes {
public:
    // Routes HDR_RB of the state and the panel's Update_PB to their handlers.
    HdrModes(GeneratorState& state, HdrPanel& panel, CommandChannel& channel);

    // Runs with the new selection in place; under the 4:2:0 rule it turns HDR off and sends
    // nothing. An HDR10 set whose typed text the unit must not receive is refused: nothing is
    // sent, the reply area says which field, and the mode chosen before is selected again.
    void HDR_RB_Action(int index);
    // No 4:2:0 rule here, and the colour space is chosen before the mode word, except for "Off".
    // A refused set sends nothing and changes nothing but the reply area.
    void Update_PB_Action();

private:
    const HdrMetadataSet& setFor(int mode) const;
    // The metadata lines of the set that belongs to HDR10 mode 1 or 2.
    std::vector<std::string> setLines(int mode) const;
    void sendLines(const std::vector<std::string>& lines);
    // True, with the reason in the reply area, when the set of HDR10 mode 1 or 2 may not be sent.
    bool refused(int mode);

    GeneratorState& m_state;
    HdrPanel& m_panel;
    CommandChannel& m_channel;
    // The selection the last run of the mode handler left, which a refused choice goes back to.
    int m_mode;
    // Set while that selection is put back, so the handler does not run for it.
    bool m_restoring = false;
};

}  // namespace kvr
