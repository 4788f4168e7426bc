/*
 * Connects the preset buttons of both metadata sets to one shared routine that copies a table into
 * the text fields. Only the panel changes here.
 */
#include "hdr/primaries_presets.h"

#include <string>

namespace kvr {

namespace {

// The pointers follow the order of PrimariesPreset, and nothing but position links a text to its
// field. The loop runs to the preset's size, so both lists must keep the same length.
void applyPreset(HdrMetadataSet& set, const PrimariesPreset& preset) {
    TextField* fields[] = {&set.Red_x,  &set.Red_y,  &set.Green_x, &set.Green_y,
                           &set.Blue_x, &set.Blue_y, &set.White_x, &set.White_y};
    for (std::size_t i = 0; i < preset.size(); ++i) {
        fields[i]->setText(std::string(preset[i]));
    }
}

}  // namespace

PrimariesPresets::PrimariesPresets(HdrPanel& panel) {
    // Each handler keeps its own copy of the set pointer, so the panel must outlive the buttons'
    // use.
    for (HdrMetadataSet* set : {&panel.set1, &panel.set2}) {
        set->R2020_Primaries.setHandler([this, set] { R2020_Primaries_Action(*set); });
        set->DCIP3_Primaries.setHandler([this, set] { DCIP3_Primaries_Action(*set); });
        set->R709_Primaries.setHandler([this, set] { R709_Primaries_Action(*set); });
    }
}

void PrimariesPresets::R2020_Primaries_Action(HdrMetadataSet& set) {
    applyPreset(set, kRec2020Primaries);
}

void PrimariesPresets::DCIP3_Primaries_Action(HdrMetadataSet& set) {
    applyPreset(set, kDciP3Primaries);
}

void PrimariesPresets::R709_Primaries_Action(HdrMetadataSet& set) {
    applyPreset(set, kRec709Primaries);
}

}  // namespace kvr
