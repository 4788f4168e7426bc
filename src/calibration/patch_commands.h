// What one patch of the calibration software becomes on the unit: the user colour commands of a
// window or a field, the codes as the unit takes them (8-bit codes times four, clamped to the
// output range), and the window size nearest to the patch's area.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calibration/patch_message.h"
#include "userlevels/level_reading.h"

namespace kvr {

struct PatchCommands {
    // The codes' own unit: 8-bit or 10-bit (never percent).
    UserValueMode mode = UserValueMode::TenBit;
    // The clamped levels in that unit, red, green, blue.
    std::array<std::int32_t, 3> levels{};
    // A field covers the whole screen; anything smaller is a window.
    bool field = false;
    // The window size (an index of the Window Size menu) to choose before the window; none when
    // the unit already draws windows at that size, or for a field.
    std::optional<int> windowSize;
    // The user colour lines, in order, after the window size.
    std::vector<std::string> lines;
    // One text per clamped component ("red 1023 to 1019"); empty when nothing was clamped.
    std::vector<std::string> clamps;
};

// The Window Size item whose share of the screen is nearest to `area` (0 to 1); the smaller size
// wins a tie.
int nearestWindowSize(double area);

// currentWindowSize: the marked Window Size item, -1 when none is.
PatchCommands patchCommands(const Patch& patch, bool fullRange, int currentWindowSize);

// The levels as the status area and the log show them: "940,64,512  10b".
std::string levelsText(const PatchCommands& commands);

}  // namespace kvr
