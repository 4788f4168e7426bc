// The controls of the "User Values" tab through which levels are typed and user patterns shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

// Indexed by Range_RB: 0 "Standard", 1 "Full". Each label gives the nominal black-to-white span and
// then the min-max span; neither shows the RGB-PC exception.
inline constexpr std::array<std::string_view, 2> kLabel8bTexts{"8-bit  16-235 1-254 min-max",
                                                               "8-bit  16-235 0-255 min-max"};
inline constexpr std::array<std::string_view, 2> kLabel10bTexts{"10-bit  64-940 4-1019 min-max",
                                                                "10-bit  64-940 0-1023 min-max"};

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
    Label Label_8b{std::string(kLabel8bTexts[0])};
    Label Label_10b{std::string(kLabel10bTexts[0])};
    GroupBox GroupBox4{"Valid Range"};
    RadioGroup Range_RB{"Range_RB", {"Standard", "Full"}};
};

}  // namespace kvr
