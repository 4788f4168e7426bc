#include "hdr/hdr_modes.h"

#include "hdr/hdr_guard.h"
#include "hdr/hdr_tables.h"
#include "hdr/metadata_transmission.h"
#include "signal/output_selection.h"

namespace kvr {

namespace {
constexpr int kHdr10Set2 = 2;
}  // namespace

HdrModes::HdrModes(GeneratorState& state, HdrPanel& panel, CommandChannel& channel)
    : m_state(state), m_panel(panel), m_channel(channel) {
    m_state.HDR_RB.setHandler([this](int index) { HDR_RB_Action(index); });
    m_panel.Update_PB.setHandler([this] { Update_PB_Action(); });
}

std::vector<std::string> HdrModes::setLines(int mode) const {
    const HdrMetadataSet& set = mode == kHdr10Set2 ? m_panel.set2 : m_panel.set1;
    return metadataLines(set, kHdrModeWords.at(mode));
}

void HdrModes::sendLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        m_channel.SendCommand(line);
    }
}

void HdrModes::HDR_RB_Action(int index) {
    if (fourTwoZeroGuardHolds(m_state)) {
        // Selecting "Off" runs this handler once more, which meets the same rule and stops.
        m_state.HDR_RB.select(kHdrOff);
        return;
    }
    if (index == kHdrOff) {
        SetRec2020Menu(m_state, false);
        m_channel.SendCommand(kHdrModeWords[kHdrOff]);
    } else if (index == kHdrHlg) {
        SetRec2020Menu(m_state, true);
        m_channel.SendCommand(kHdrModeWords[kHdrHlg]);
    } else {
        // The set is read before the mode's first line goes out.
        const auto lines = setLines(index);
        m_channel.SendCommand(kHdrModeWords.at(index));
        SetRec2020Menu(m_state, true);
        sendLines(lines);
    }
    m_state.UpdateLabels();
}

void HdrModes::Update_PB_Action() {
    const int mode = m_state.HDR_RB.selected();
    if (mode == kHdrOff) {
        m_channel.SendCommand(kHdrModeWords[kHdrOff]);
        m_state.Color_Space.select(kRec709);
    } else if (mode == kHdrHlg) {
        m_state.Color_Space.select(kRec2020);
        m_channel.SendCommand(kHdrModeWords[kHdrHlg]);
    } else {
        const auto lines = setLines(mode);
        m_state.Color_Space.select(kRec2020);
        m_channel.SendCommand(kHdrModeWords.at(mode));
        sendLines(lines);
    }
    m_state.UpdateLabels();
}

}  // namespace kvr
