#include "hdr/primaries_presets.h"

#include <string>

namespace kvr {

void applyPrimariesPreset(HdrMetadataSet& set, const PrimariesPreset& preset) {
    TextField* fields[] = {&set.Red_x,  &set.Red_y,  &set.Green_x, &set.Green_y,
                           &set.Blue_x, &set.Blue_y, &set.White_x, &set.White_y};
    for (std::size_t i = 0; i < preset.size(); ++i) {
        fields[i]->setText(std::string(preset[i]));
    }
}

void connectPrimariesPresets(HdrPanel& panel) {
    for (HdrMetadataSet* set : {&panel.set1, &panel.set2}) {
        set->R2020_Primaries.setHandler([set] { applyPrimariesPreset(*set, kRec2020Primaries); });
        set->DCIP3_Primaries.setHandler([set] { applyPrimariesPreset(*set, kDciP3Primaries); });
        set->R709_Primaries.setHandler([set] { applyPrimariesPreset(*set, kRec709Primaries); });
    }
}

}  // namespace kvr
