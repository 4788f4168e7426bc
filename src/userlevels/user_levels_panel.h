// The controls of the "User Values" tab through which levels are typed and user patterns shown.
#pragma once

#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

struct UserLevelsPanel {
    TextField Red_TF, Green_TF, Blue_TF, Gray_TF;
    PushButton ColorWindow_BB{"Color Window"};
    PushButton ColorField_BB{"Color Field"};
    PushButton DefaultColor_PB{"Default Colors"};
    PushButton Window_BB{"Window"};
    PushButton Field_BB{"Field"};
    PushButton Checkerbd_BB{"Checkerboard"};
    PushButton InvCheckerbd_BB{"Inv Checkerboard"};
    PushButton WindowsBorder_PB{"Windows Border"};
    PushButton DefaultBorders_PB{"Default Borders"};
    // Uncaptioned buttons; the labels beside them say which mode each one is.
    RadioGroup UserValuesRB{"UserValuesRB", {"", "", ""}};
    Label Label_8b{"8-bit  16-235 1-254 min-max"};
    Label Label_10b{"10-bit  64-940 4-1019 min-max"};
    GroupBox GroupBox4{"Valid Range"};
    RadioGroup Range_RB{"Range_RB", {"Standard", "Full"}};
};

}  // namespace kvr
