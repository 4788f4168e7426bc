/*
 * Turns a choice in the HDR group into commands for the unit. A choice meets the 4:2:0 rule first
 * and then, for the HDR10 modes, the check of its metadata set; only after both does the mode word
 * go out, with the set's lines behind it. The Update handler sends the selected mode again and
 * leaves m_mode alone.
 */
#include "hdr/hdr_modes.h"

#include <utility>

#include "hdr/hdr_guard.h"
#include "hdr/hdr_tables.h"
#include "hdr/metadata_transmission.h"
#include "signal/output_selection.h"

namespace kvr {

namespace {
constexpr int kHdr10Set2 = 2;
}  // namespace

// m_mode starts at the group's present selection, so even the first refused choice has a mode to
// return to. The handlers capture this, so the object must stay in place while they can be called.
HdrModes::HdrModes(GeneratorState& state, HdrPanel& panel, CommandChannel& channel)
    : m_state(state), m_panel(panel), m_channel(channel), m_mode(state.HDR_RB.selected()) {
    m_state.HDR_RB.setHandler([this](int index) { HDR_RB_Action(index); });
    m_panel.Update_PB.setHandler([this] { Update_PB_Action(); });
}

// Any mode but 2 gets set 1, so callers deal with "Off" and HLG first.
const HdrMetadataSet& HdrModes::setFor(int mode) const {
    return mode == kHdr10Set2 ? m_panel.set2 : m_panel.set1;
}

std::vector<std::string> HdrModes::setLines(int mode) const {
    return metadataLines(setFor(mode), kHdrModeWords.at(mode));
}

bool HdrModes::refused(int mode) {
    const std::string refusal = metadataRefusal(setFor(mode));
    if (refusal.empty()) {
        return false;
    }
    m_channel.replyAreaText.notify(std::string(kHdrModeWords.at(mode)) +
                                   " was not sent: " + refusal + ".");
    return true;
}

void HdrModes::sendLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        m_channel.SendCommand(line);
    }
}

void HdrModes::HDR_RB_Action(int index) {
    if (m_restoring) {
        return;
    }
    // Stored before the branches: under the 4:2:0 rule the nested run for "Off" then overwrites it
    // with 0.
    const int previous = std::exchange(m_mode, index);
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
        if (refused(index)) {
            // The radio button is the HDR state, so it goes back to the mode the unit was given.
            m_mode = previous;
            // Without the flag, going from HDR10_1 to a refused HDR10_2 would run the handler for
            // HDR10_1 and send that mode again.
            m_restoring = true;
            m_state.HDR_RB.select(previous);
            m_restoring = false;
            return;
        }
        // The set is read before the mode's first line goes out.
        const auto lines = setLines(index);
        // The last of the set's lines repeats this word, so the unit gets it both before and after
        // the metadata.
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
        // A selection made here runs the ColourSpace handler, which sends its own command or turns
        // the group back to "Rec 709".
        m_state.Color_Space.select(kRec2020);
        m_channel.SendCommand(kHdrModeWords[kHdrHlg]);
    } else {
        if (refused(mode)) {
            return;
        }
        const auto lines = setLines(mode);
        m_state.Color_Space.select(kRec2020);
        m_channel.SendCommand(kHdrModeWords.at(mode));
        sendLines(lines);
    }
    m_state.UpdateLabels();
}

}  // namespace kvr
