// The controls of the "HDR-Rec 2020" tab: two editable metadata sets with their presets and
// transfer functions. The HDR mode, colour space and bit depth groups belong to the generator
// state.
#pragma once

#include "hdr/hdr_tables.h"
#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

namespace kvr {

struct HdrMetadataSet {
    explicit HdrMetadataSet(const PrimariesPreset& primaries)
        : Red_x(std::string(primaries[0])),
          Red_y(std::string(primaries[1])),
          Green_x(std::string(primaries[2])),
          Green_y(std::string(primaries[3])),
          Blue_x(std::string(primaries[4])),
          Blue_y(std::string(primaries[5])),
          White_x(std::string(primaries[6])),
          White_y(std::string(primaries[7])) {}

    TextField Red_x, Red_y, Green_x, Green_y, Blue_x, Blue_y, White_x, White_y;
    TextField MaxL{"1000"}, MinL{"0.0050"}, MaxCLL{"1000"}, MaxFALL{"350"};
    PushButton R2020_Primaries{"Rec 2020"};
    PushButton DCIP3_Primaries{"DCI-P3"};
    PushButton R709_Primaries{"Rec 709"};
    RadioGroup EOTF_RB{"EOTF_RB", {"TG SDR", "TG HDR", "ST 2084"}, 2};
};

struct HdrPanel {
    // Set 1 starts with the DCI-P3 primaries, set 2 with Rec 2020.
    HdrMetadataSet set1{kDciP3Primaries};
    HdrMetadataSet set2{kRec2020Primaries};
    PushButton Update_PB{"Update"};
};

}  // namespace kvr
