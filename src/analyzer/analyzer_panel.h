// The controls of the "Analyzer Demo" tab: the settings the measurement runs read, the result table
// and the explanatory and warning labels.
#pragma once

#include <string>

#include "analyzer/demo_messages.h"
#include "analyzer/result_table.h"
#include "panel/check_box.h"
#include "panel/list_box.h"
#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

struct AnalyzerPanel {
    AnalyzerPanel() { GroupBox13.setEnabled(false); }

    CheckBox ManualUSBOutBox{"Set USB Values independent of Output"};
    // Disabled until the check box is set, while its buttons themselves stay enabled.
    GroupBox GroupBox13{"USB Values"};
    RadioGroup USBOut_RB{"USBOut_RB", {"Video", "RGB-PC"}};
    RadioGroup USBRes_RB{"USBRes_RB", {"8-Bit", "10-Bit"}};
    GroupBox GroupBox14{"Valid Range"};
    RadioGroup USBRange_RB{"USBRange_RB", {"Standard", "Full"}};
    RadioGroup DisplayBits_RB{"DisplayBits_RB", {"USB Bits", "10-Bits", "12-Bits"}};
    Label DemoMessage{std::string(kDemoStartText)};
    PushButton QuickSetup_BB{"Quick Setup"};
    PushButton AnzGrayscale_BB{"Grayscale"};
    PushButton AnzColors_BB{"Colors"};
    TextField testfield;
    ListBox TLB{kResultTableColumns};
    PushButton ExportResults_BB{"Export Results..."};
    PushButton SaveChart_BB{"Save Chart..."};
    Label WarningLabel;
};

}  // namespace kvr
