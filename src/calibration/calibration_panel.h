// The network patch source as the window shows it: one line in the status area with the
// calibration software's address and the last patch, the Calibration menu's Disconnect, and
// whether patches go into the history.
#pragma once

#include "panel/check_box.h"
#include "panel/push_button.h"
#include "panel/text_control.h"

namespace kvr {

struct CalibrationPanel {
    CalibrationPanel() { Calibration_LBL.setVisible(false); }

    // Shown from the first connection attempt on.
    Label Calibration_LBL;
    // Enabled by the client while a connection is up or being tried.
    PushButton DisconnectCalibration{"Disconnect"};
    // A run is hundreds of patches: they are kept out of the history unless the user asks.
    CheckBox RecordPatches{"Record Patches in History"};
};

}  // namespace kvr
