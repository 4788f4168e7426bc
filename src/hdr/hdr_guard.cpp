/*
 * Judges the state afresh on each call, so callers keep no copy.
 */
#include "hdr/hdr_guard.h"

#include "hdr/hdr_tables.h"

namespace kvr {

bool fourTwoZeroGuardHolds(const GeneratorState& state) {
    return state.any420Marked() && state.HDR_BitDepth.isSelected(kStandard10Bits);
}

}  // namespace kvr
