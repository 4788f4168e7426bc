// The controls of the "HDR-Rec 2020" tab: two editable metadata sets with their presets and
// transfer functions. The HDR mode, colour space and bit depth groups belong to the generator
// state.
#pragma once

#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

struct HdrMetadataSet {
    HdrMetadataSet(const char* redX, const char* redY, const char* greenX, const char* greenY,
                   const char* blueX, const char* blueY)
        : Red_x(redX),
          Red_y(redY),
          Green_x(greenX),
          Green_y(greenY),
          Blue_x(blueX),
          Blue_y(blueY) {}

    TextField Red_x, Red_y, Green_x, Green_y, Blue_x, Blue_y;
    TextField White_x{"0.3127"}, White_y{"0.3290"};
    TextField MaxL{"1000"}, MinL{"0.0050"}, MaxCLL{"1000"}, MaxFALL{"350"};
    PushButton R2020_Primaries{"Rec 2020"};
    PushButton DCIP3_Primaries{"DCI-P3"};
    PushButton R709_Primaries{"Rec 709"};
    RadioGroup EOTF_RB{"EOTF_RB", {"TG SDR", "TG HDR", "ST 2084"}, 2};
};

struct HdrPanel {
    HdrMetadataSet set1{"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600"};
    HdrMetadataSet set2{"0.7080", "0.2920", "0.1700", "0.7970", "0.1310", "0.0460"};
    PushButton Update_PB{"Update"};
};

}  // namespace kvr
