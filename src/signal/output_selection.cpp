#include "signal/output_selection.h"

#include <string>

#include "signal/check4_warning.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {
constexpr int kUsbOutVideo = 0;
constexpr int kUsbOutRgbPc = 1;
}  // namespace

OutputSelection::OutputSelection(GeneratorState& state, CommandChannel& channel,
                                 SignalControls controls)
    : m_state(state), m_channel(channel), m_controls(controls) {
    m_state.Output.setHandler([this](int i) { Output_Action(i); });
    m_state.DeepColor.setHandler([this](int i) { DeepColor_Action(i); });
}

void OutputSelection::Output_Action(int index) {
    if (index < 0 || index >= static_cast<int>(kOutputTable.size())) {
        return;
    }
    const OutputRow& row = kOutputTable[index];
    m_state.Output.unmarkAll();
    m_state.Output.mark(index);
    m_state.Output_LBL.setText(std::string(row.caption));
    m_state.Output_LBL.repaintNow();
    // A 2160p 4:2:0 format does not survive an output choice; Previous_420 stays, so the next 2D
    // format choice still knows to return the marks to 4:4:4.
    if (m_state.Previous_420()) {
        m_state.Format_LBL.setText({});
        m_state.Format_LBL.repaintNow();
        m_state.ClearFormatCheckmarks();
    }
    if (!row.sentBefore.empty()) {
        m_channel.SendCommand(row.sentBefore);
    }
    if (index <= kLast422Output || m_state.Format4K()) {
        m_state.DeepColor_LBL.setText(std::string(kNotApplicableText));
    } else {
        // The lowest marked item decides here, unlike the current index elsewhere.
        const int shown = m_state.DeepColor.isMarked(0) ? 0 : m_state.DeepColor.isMarked(1) ? 1 : 2;
        m_state.DeepColor_LBL.setText(std::string(kDeepColorTable[shown].labelText));
    }
    followOutputType(index);
    m_channel.SendCommand(row.command);
    rewriteChannelCaptions(index > kLastYCbCrOutput);
    m_state.UpdateChannelStatus();
    Check4Warning(m_state, m_controls.USBRes_RB, m_controls.WarningLabel);
}

// RGB-PC is full range only: the range groups are locked at "Full" and the analyzer reads PC
// levels. Selecting a radio button runs its own handler, which may send its own range command.
void OutputSelection::followOutputType(int index) {
    const bool rgbPc = index == kRgbPcOutput;
    m_controls.GroupBox4.setEnabled(!rgbPc);
    m_controls.GroupBox14.setEnabled(!rgbPc);
    if (rgbPc) {
        m_controls.USBRange_RB.select(kRangeFull);
    }
    if (!m_controls.ManualUSBOutBox.isChecked()) {
        m_controls.USBOut_RB.select(rgbPc ? kUsbOutRgbPc : kUsbOutVideo);
    }
}

// The same channel words select Y or G, Cb or B, Cr or R; only the captions follow the output. The
// marks stay where they are.
void OutputSelection::rewriteChannelCaptions(bool rgb) {
    for (int c = 0; c < static_cast<int>(kChannelsTable.size()); ++c) {
        const auto& row = kChannelsTable[c];
        m_state.Channels.setCaption(c, std::string(rgb ? row.captionRGB : row.captionYCbCr));
    }
}

void OutputSelection::DeepColor_Action(int index) {
    if (index < 0 || index >= static_cast<int>(kDeepColorTable.size())) {
        return;
    }
    const DeepColorRow& row = kDeepColorTable[index];
    m_state.DeepColor.unmarkAll();
    m_state.DeepColor.mark(index);
    m_state.DeepColor_LBL.setText(std::string(row.labelText));
    m_channel.SendCommand(row.command);
    Check4Warning(m_state, m_controls.USBRes_RB, m_controls.WarningLabel);
}

void SetRec2020Menu(GeneratorState& state, bool rec2020) {
    state.Color_Space.select(rec2020 ? 1 : 0);
}

}  // namespace kvr
