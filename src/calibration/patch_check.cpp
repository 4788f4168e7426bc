/*
 * Judges one patch by bringing the sent levels and the analyzer's reading into the same component
 * order and scale. The input type decides how the reading is reordered and which components count,
 * and the loop at the end turns their differences into a single status. NoReply is not decided
 * here, since a reading must already be in hand.
 */
#include "calibration/patch_check.h"

#include <cstddef>

#include "analyzer/expected_levels.h"

namespace kvr {

std::int64_t PatchComparison::deltaOf(int component) const {
    const auto c = static_cast<std::size_t>(component);
    return delta(measured[c], expected[c]);
}

PatchComparison comparePatch(const std::array<std::int32_t, 3>& levels, int bits,
                             AnalyzerInput input, const std::array<std::int64_t, 3>& triple,
                             int tolerance) {
    PatchComparison result;
    for (std::size_t c = 0; c < 3; ++c) {
        result.expected[c] = shownUsbValue(levels[c], bits, DisplayDepth::UsbBits);
    }
    std::array<std::int64_t, 3> converted{};
    for (std::size_t c = 0; c < 3; ++c) {
        converted[c] = shownMeasuredValue(triple[c], bits, input.depth, DisplayDepth::UsbBits);
    }
    if (input.rgb) {
        // The analyzer answers green, blue, red.
        result.measured = {converted[2], converted[0], converted[1]};
        result.compared = {true, true, true};
    } else {
        result.measured = converted;
        const bool grey = levels[0] == levels[1] && levels[1] == levels[2];
        result.compared = {grey, false, false};
    }

    // Stays NotCompared only when the loop skips all three components. The first one out of
    // tolerance ends the loop, so a later match can't hide it.
    result.status = CheckStatus::NotCompared;
    for (int c = 0; c < 3; ++c) {
        if (!result.compared[static_cast<std::size_t>(c)]) {
            continue;
        }
        const std::int64_t d = result.deltaOf(c);
        const bool within = d >= -tolerance && d <= tolerance;
        if (!within) {
            result.status = CheckStatus::Mismatch;
            break;
        }
        result.status = CheckStatus::Verified;
    }
    return result;
}

}  // namespace kvr
