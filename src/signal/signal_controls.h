// The controls of the other tabs that the output and gray-to-colour choices reconfigure and the
// 8-bit warning reads, handed in by the controller so this layer needs none of those tabs.
#pragma once

#include "panel/check_box.h"
#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

struct SignalControls {
    // "User Values" tab: the user levels' "Valid Range" group.
    GroupBox& GroupBox4;
    // "Analyzer Demo" tab.
    GroupBox& GroupBox14;
    RadioGroup& USBRange_RB;
    CheckBox& ManualUSBOutBox;
    RadioGroup& USBOut_RB;
    RadioGroup& USBRes_RB;
    Label& WarningLabel;
    // "HDR-Rec 2020" tab; the HDR mode and colour-space groups belong to the generator state.
    PushButton& Update_PB;
};

}  // namespace kvr
