// The network patch source as the window shows it: one line in the status area with the
// calibration software's address and the last patch, a line below it with the check of the last
// patch against the analyzer, the Calibration menu's Disconnect, and whether patches go into the
// history and are read back.
#pragma once

#include "panel/check_box.h"
#include "panel/push_button.h"
#include "panel/text_control.h"

namespace kvr {

struct CalibrationPanel {
    CalibrationPanel() {
        Calibration_LBL.setVisible(false);
        Check_LBL.setVisible(false);
    }

    // Shown from the first connection attempt on.
    Label Calibration_LBL;
    // The verdict on the last patch and the session's counts; shown while patches are verified.
    Label Check_LBL;
    // Enabled by the client while a connection is up or being tried.
    PushButton DisconnectCalibration{"Disconnect"};
    // A run is hundreds of patches: they are kept out of the history unless the user asks.
    CheckBox RecordPatches{"Record Patches in History"};
    // Reads every patch back through the analyzer after its commands.
    CheckBox VerifyPatches{"Verify Patches with the Analyzer"};
    // Enabled once a patch has been checked.
    PushButton SavePatchReport{"Save Patch Report..."};
};

}  // namespace kvr
