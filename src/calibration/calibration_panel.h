// The network patch source as the window shows it: one line in the status area with the
// calibration software's address and the last patch, and whether patches go into the history.
#pragma once

#include "panel/text_control.h"

namespace kvr {

struct CalibrationPanel {
    CalibrationPanel() { Calibration_LBL.setVisible(false); }

    // Shown from the first connection attempt on.
    Label Calibration_LBL;
    // A run is hundreds of patches: they are kept out of the history unless the user asks.
    bool recordPatches = false;
};

}  // namespace kvr
