#include "hdr/colour_space.h"

#include <string>

#include "hdr/hdr_guard.h"
#include "hdr/hdr_tables.h"

namespace kvr {

namespace {
constexpr int kGray2ColorOff = 0;
}  // namespace

ColourSpace::ColourSpace(GeneratorState& state, CommandChannel& channel)
    : m_state(state), m_channel(channel) {
    m_state.Color_Space.setHandler([this](int index) { Color_Space_Action(index); });
    m_state.HDR_BitDepth.setHandler([this](int index) { HDR_BitDepth_Action(index); });
}

void ColourSpace::Color_Space_Action(int index) {
    if (!m_state.Gray2Color.isMarked(kGray2ColorOff) || fourTwoZeroGuardHolds(m_state)) {
        // Selecting "Rec 709" runs this handler once more, which meets the same rule and stops.
        m_state.Color_Space.select(kRec709);
        return;
    }
    const std::string output = m_state.Output_LBL.text();
    const std::string format = m_state.Format_LBL.text();
    m_state.UpdateLabels();
    // A label that changed is put on screen before the command waits for the unit; one that did
    // not is already there, and repainting it would only slow down the HDR sequences.
    if (m_state.Output_LBL.text() != output) {
        m_state.Output_LBL.repaintNow();
    }
    if (m_state.Format_LBL.text() != format) {
        m_state.Format_LBL.repaintNow();
    }
    m_channel.SendCommand(kColorSpaceCommands.at(index));
}

void ColourSpace::HDR_BitDepth_Action(int index) {
    if (index == kStandard10Bits && m_state.Format4K6050() && !m_state.KestrelSummit) {
        m_state.Color_Space.select(kRec709);
        m_state.HDR_RB.select(kHdrOff);
    }
    m_channel.SendCommand(kBitDepthCommands.at(index));
    m_state.UpdateLabels();
}

}  // namespace kvr
