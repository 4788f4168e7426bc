// The six "Primary Presets" buttons: each fills a metadata set's eight chromaticity fields and
// sends nothing; the values reach the unit with the next HDR10 choice or "Update".
#pragma once

#include "hdr/hdr_panel.h"

namespace kvr {

// Writes red x, red y, green x, green y, blue x, blue y, white x, white y in that order.
void applyPrimariesPreset(HdrMetadataSet& set, const PrimariesPreset& preset);

// Routes the three preset buttons of both sets of the panel to their presets.
void connectPrimariesPresets(HdrPanel& panel);

}  // namespace kvr
