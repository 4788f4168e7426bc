#include "signal/channel_selection.h"

#include <string>

#include "state/generator_tables.h"

namespace kvr {

ChannelSelection::ChannelSelection(GeneratorState& state, CommandChannel& channel,
                                   SignalControls controls)
    : m_state(state), m_channel(channel), m_controls(controls) {
    m_state.Channels.setHandler([this](int i) { Channels_Action(i); });
    m_state.Gray2Color.setHandler([this](int i) { Gray2Color_Action(i); });
}

void ChannelSelection::Channels_Action(int index) {
    if (index < 0 || index >= static_cast<int>(kChannelsTable.size())) {
        return;
    }
    m_state.Channels.unmarkAll();
    m_state.Channels.mark(index);
    m_channel.SendCommand(kChannelsTable[index].command);
    m_state.UpdateChannelStatus();
}

void ChannelSelection::Gray2Color_Action(int index) {
    if (index < 0 || index >= static_cast<int>(kGray2ColorTable.size())) {
        return;
    }
    const Gray2ColorRow& row = kGray2ColorTable[index];
    m_state.Gray2Color.unmarkAll();
    m_state.Gray2Color.mark(index);
    m_channel.SendCommand(row.command);
    // The unit shows all channels again with a gray-to-colour change; no channel word is sent.
    m_state.Channels.unmarkRange(0, static_cast<int>(kChannelsTable.size()) - 1);
    m_state.Channels.mark(0);
    m_state.UpdateChannelStatus();
    m_state.Gray2Color_LBL.setText(std::string(row.caption));
    // While grays are rendered in one colour, the HDR modes and the colour space cannot change.
    const bool off = index == 0;
    m_state.Color_Space.setEnabled(off);
    m_state.HDR_RB.setEnabled(off);
    m_controls.Update_PB.setEnabled(off);
}

}  // namespace kvr
