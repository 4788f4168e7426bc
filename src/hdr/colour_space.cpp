#include "hdr/colour_space.h"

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
    m_state.UpdateLabels();
    // The labels are on screen while the command waits for the unit.
    m_state.Output_LBL.repaintNow();
    m_state.Format_LBL.repaintNow();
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
