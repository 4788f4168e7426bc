// The six "Primary Presets" buttons: each fills a metadata set's eight chromaticity fields and
// sends nothing; the values reach the unit with the next HDR10 choice or "Update".
#pragma once

#include "hdr/hdr_panel.h"

namespace kvr {

class PrimariesPresets {
public:
    // Routes the three preset buttons of both metadata sets of the panel to their handlers.
    explicit PrimariesPresets(HdrPanel& panel);
    PrimariesPresets(const PrimariesPresets&) = delete;
    PrimariesPresets& operator=(const PrimariesPresets&) = delete;
    ~PrimariesPresets() = default;

    // Each writes red x, red y, green x, green y, blue x, blue y, white x, white y of its set; the
    // luminances and the EOTF choice are left as they are.
    void R2020_Primaries_Action(HdrMetadataSet& set);
    void DCIP3_Primaries_Action(HdrMetadataSet& set);
    void R709_Primaries_Action(HdrMetadataSet& set);
};

}  // namespace kvr
